#include "files/whole_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <string>

namespace files {
namespace {

constexpr std::size_t READ_CHUNK = 65536;

[[noreturn]] void fail(const std::filesystem::path& path, const char* what, int error) {
    throw FileError(path.string(), fmt::format("{}: {}", what, std::strerror(error)));
}

// Closes the file on every way out.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int get() const { return fd_; }
    // Closes it now; returns 0 or the error.
    int close() {
        const int result = ::close(fd_) == 0 ? 0 : errno;
        fd_ = -1;
        return result;
    }

private:
    int fd_;
};

// A name of our own next to the target, so that the rename stays in one
// file system; O_EXCL keeps two writers apart.
int create_temp(const std::filesystem::path& path, std::string& temp) {
    static std::atomic<unsigned> counter{0};
    std::filesystem::path folder = path.parent_path();
    if (folder.empty()) folder = ".";
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = (folder / fmt::format(".{}.{}.{}.tmp", path.filename().string(), ::getpid(), counter++)).string();
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

int write_all(int fd, std::span<const u8> bytes, Sync sync) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        if (n == 0) return EIO;
        bytes = bytes.subspan(static_cast<std::size_t>(n));
    }
    if (sync == Sync::no) return 0;
    return ::fsync(fd) == 0 ? 0 : errno;
}

}  // namespace

// Read to the end, never past the cap: the size the file had when it was
// opened is not trusted.
std::vector<u8> read_file(const std::filesystem::path& path) {
    const Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.get() < 0) fail(path, "cannot open", errno);
    std::vector<u8> bytes;
    std::size_t size = 0;
    for (;;) {
        if (size > LARGEST_FILE)
            throw FileError(path.string(), fmt::format("it is larger than {} MiB", LARGEST_FILE >> 20));
        bytes.resize(size + READ_CHUNK);
        const ssize_t n = ::read(file.get(), bytes.data() + size, READ_CHUNK);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) fail(path, "cannot read", errno);
        if (n == 0) break;
        size += static_cast<std::size_t>(n);
    }
    bytes.resize(size);
    return bytes;
}

void write_file(const std::filesystem::path& path, std::span<const u8> bytes, Sync sync) {
    std::string temp;
    Descriptor file(create_temp(path, temp));
    if (file.get() < 0) fail(path, "cannot create", errno);
    int error = write_all(file.get(), bytes, sync);
    const int closed = file.close();
    if (error == 0) error = closed;
    if (error == 0 && ::rename(temp.c_str(), path.c_str()) != 0) error = errno;
    if (error != 0) {
        ::unlink(temp.c_str());
        fail(path, "cannot write", error);
    }
}

}  // namespace files
