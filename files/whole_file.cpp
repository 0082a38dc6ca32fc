#include "files/whole_file.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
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
// file system.
std::string temp_name(const std::filesystem::path& folder, const std::filesystem::path& path) {
    static std::atomic<unsigned> counter{0};
    return (folder / fmt::format(".{}.{}.{}.tmp", path.filename().string(), ::getpid(), counter++)).string();
}

// O_EXCL keeps two writers apart.
int create_temp(const std::filesystem::path& folder, const std::filesystem::path& path, std::string& temp) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = temp_name(folder, path);
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

std::filesystem::path folder_of(const std::filesystem::path& path) {
    const std::filesystem::path folder = path.parent_path();
    return folder.empty() ? "." : folder;
}

// The file a path names once its symlinks are followed, as a shell's ">"
// follows them: a link is never replaced, its target is written.
std::filesystem::path followed(const std::filesystem::path& path, struct stat& status, bool& exists) {
    constexpr int MOST_LINKS = 40;
    std::filesystem::path at = path;
    for (int links = 0; links <= MOST_LINKS; ++links) {
        exists = ::lstat(at.c_str(), &status) == 0;
        if (!exists || !S_ISLNK(status.st_mode)) return at;
        char target[PATH_MAX];
        const ssize_t n = ::readlink(at.c_str(), target, sizeof target);
        if (n < 0 || static_cast<std::size_t>(n) == sizeof target)
            fail(path, "cannot follow its link", n < 0 ? errno : ENAMETOOLONG);
        const std::filesystem::path next(std::string(target, static_cast<std::size_t>(n)));
        at = next.is_absolute() ? next : folder_of(at) / next;
    }
    fail(path, "cannot follow its link", ELOOP);
}

// A file with no name until it is whole: a kill leaves nothing behind. Where
// the file system has no such files, a named one in the same folder.
int create_unnamed(const std::filesystem::path& folder, const std::filesystem::path& path, std::string& temp) {
    const int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR)) return fd;
    return create_temp(folder, path, temp);
}

// Links the unnamed file in under `name`: 0, or the errno.
int link_as(int fd, const std::string& name) {
    const std::string self = fmt::format("/proc/self/fd/{}", fd);
    return ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0 ? 0 : errno;
}

// Over an existing file the unnamed one gets a name of its own first (a link
// cannot replace a name), and the rename then replaces the target whole.
int give_name(int fd, const std::filesystem::path& folder, const std::filesystem::path& path, std::string& temp) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = temp_name(folder, path);
        const int error = link_as(fd, temp);
        if (error == 0) return 0;
        if (error != EEXIST) {
            temp.clear();
            return error;
        }
    }
    temp.clear();
    return EEXIST;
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

// A regular file's size and a byte more, so that its end shows at the first
// read; a device or a pipe says nothing of what it holds.
std::size_t first_buffer(int fd) {
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) return READ_CHUNK;
    return std::min(static_cast<std::size_t>(status.st_size), LARGEST_FILE) + 1;
}

}  // namespace

// Read to the end, never past the cap: the size the file had when it was
// opened is where the buffer starts, not where the reading stops.
std::vector<u8> read_file(const std::filesystem::path& path) {
    const Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.get() < 0) fail(path, "cannot open", errno);
    std::vector<u8> bytes(first_buffer(file.get()));
    std::size_t size = 0;
    for (;;) {
        if (size > LARGEST_FILE)
            throw FileError(path.string(), fmt::format("it is larger than {} MiB", LARGEST_FILE >> 20));
        if (size == bytes.size()) bytes.resize(size + READ_CHUNK);
        const ssize_t n = ::read(file.get(), bytes.data() + size, bytes.size() - size);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) fail(path, "cannot read", errno);
        if (n == 0) break;
        size += static_cast<std::size_t>(n);
    }
    bytes.resize(size);
    return bytes;
}

namespace {

// A device or a FIFO takes the bytes as they come, as it would from cp or
// a shell; it is never replaced by a file.
void write_directly(const std::filesystem::path& path, std::span<const u8> bytes) {
    Descriptor file(::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC));
    if (file.get() < 0) fail(path, "cannot open", errno);
    int error = write_all(file.get(), bytes, Sync::no);
    const int closed = file.close();
    if (error == 0) error = closed;
    if (error != 0) fail(path, "cannot write", error);
}

// A file that is there keeps its mode, and one that may not be written
// stays as it is.
void replace(const std::filesystem::path& path, const std::filesystem::path& target, const struct stat* old,
             std::span<const u8> bytes, Sync sync) {
    if (old && !S_ISDIR(old->st_mode) && ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
        fail(path, "cannot write", errno);
    const std::filesystem::path folder = folder_of(target);
    std::string temp;
    Descriptor file(create_unnamed(folder, target, temp));
    if (file.get() < 0) fail(path, "cannot create", errno);
    int error = write_all(file.get(), bytes, sync);
    if (error == 0 && old && !S_ISDIR(old->st_mode) && ::fchmod(file.get(), old->st_mode & 07777) != 0) error = errno;
    // A new file takes its name at once and whole: no other name ever shows.
    bool linked = false;
    if (error == 0 && temp.empty() && !old) {
        const int link_error = link_as(file.get(), target.string());
        linked = link_error == 0;
        if (link_error != EEXIST) error = link_error;  // EEXIST: it came meanwhile, and is replaced
    }
    if (error == 0 && temp.empty() && !linked) error = give_name(file.get(), folder, target, temp);
    const int closed = file.close();
    if (error == 0) error = closed;
    if (error == 0 && !linked && ::rename(temp.c_str(), target.c_str()) != 0) error = errno;
    if (error != 0) {
        if (!temp.empty()) ::unlink(temp.c_str());
        fail(path, "cannot write", error);
    }
}

}  // namespace

void write_file(const std::filesystem::path& path, std::span<const u8> bytes, Sync sync) {
    // What the path opens, through links that name no file (/dev/stdout onto
    // a pipe) too.
    struct stat opened {};
    if (::stat(path.c_str(), &opened) == 0 && !S_ISREG(opened.st_mode) && !S_ISDIR(opened.st_mode))
        return write_directly(path, bytes);
    struct stat status {};
    bool exists = false;
    const std::filesystem::path target = followed(path, status, exists);
    replace(path, target, exists ? &status : nullptr, bytes, sync);
}

bool same_file(const std::filesystem::path& a, const std::filesystem::path& b) {
    struct stat first {}, second {};
    return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

}  // namespace files
