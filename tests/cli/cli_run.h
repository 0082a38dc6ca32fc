#pragma once
// Runs the built `vitrine` in a folder of its own: exit code, standard
// output and standard error.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/types.h"
#include "files/whole_file.h"

namespace cli_test {

namespace fs = std::filesystem;

struct Result {
    int exit_code;
    std::string out, err;
};

inline std::string slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

inline std::vector<u8> bytes_of(const std::string& text) { return {text.begin(), text.end()}; }

// The video memory that a snapshot's JSON holds, as bytes.
inline std::vector<u8> snapshot_video(const std::string& json) {
    const std::string key = "\"video\":\"";
    const std::size_t at = json.find(key) + key.size();
    std::vector<u8> video;
    for (std::size_t i = at; json[i] != '"'; i += 2) video.push_back(static_cast<u8>(std::stoi(json.substr(i, 2), nullptr, 16)));
    return video;
}

class Cli : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() / ("vitrine-cli-test-" + std::to_string(::getpid()));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    Result run(const std::string& arguments) const {
        const std::string command = std::string(VITRINE_EXE) + " " + arguments + " >" + path("stdout") + " 2>" +
                                    path("stderr");
        const int status = std::system(command.c_str());
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, slurp(folder_ / "stdout"), slurp(folder_ / "stderr")};
    }

    std::string path(const std::string& name) const { return (folder_ / name).string(); }

    std::string file(const std::string& name, const std::vector<u8>& bytes) const {
        files::write_file(path(name), bytes, files::Sync::no);
        return path(name);
    }

    std::vector<u8> read(const std::string& name) const { return files::read_file(path(name)); }

    fs::path folder_;
};

}  // namespace cli_test
