#include "cli/output.h"

#include <unistd.h>

#include <fmt/core.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace cli {
namespace {

void write_standard_output(std::span<const u8> bytes) {
    std::fflush(stdout);
    while (!bytes.empty()) {
        const ssize_t n = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0)
            throw std::runtime_error(
                fmt::format("standard output: cannot write: {}", std::strerror(n < 0 ? errno : EIO)));
        bytes = bytes.subspan(static_cast<std::size_t>(n));
    }
}

}  // namespace

bool is_standard_output(const std::string& path) { return path == "-"; }

void write_output(const std::string& path, std::span<const u8> bytes, files::Sync sync) {
    if (is_standard_output(path))
        write_standard_output(bytes);
    else
        files::write_file(path, bytes, sync);
}

void refuse_output_onto_inputs(const std::string& output, std::initializer_list<std::string> inputs) {
    if (is_standard_output(output)) return;
    for (const std::string& input : inputs)
        if (!input.empty() && files::same_file(output, input))
            throw files::FileError(output, fmt::format("it is the input {}: the output would destroy it", input));
}

std::FILE* report_stream(const std::string& output) { return is_standard_output(output) ? stderr : stdout; }

}  // namespace cli
