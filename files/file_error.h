#pragma once
// Errors about a file. Every message names the file it is about, once.

#include <fmt/format.h>

#include <stdexcept>
#include <string>

namespace files {

// One line that begins with the file's name: "art.ans: cannot open: No such
// file or directory".
class FileError : public std::runtime_error {
public:
    FileError(const std::string& path, const std::string& problem)
        : std::runtime_error(fmt::format("{}: {}", path, problem)), path_(path) {}
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// Runs `action`, whose errors are about the file at `path`: each comes out as
// a FileError that names it. One that names that file already stays as it
// is; one about another file gets the name in front too.
template <class Action> auto naming(const std::string& path, Action&& action) -> decltype(action()) {
    try {
        return action();
    } catch (const FileError& e) {
        if (e.path() == path) throw;
        throw FileError(path, e.what());
    } catch (const std::exception& e) {
        throw FileError(path, e.what());
    }
}

}  // namespace files
