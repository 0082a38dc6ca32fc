// Whole files: written all or nothing with nothing left behind, read up to
// the cap, and every error one line that names the file.
#include "files/whole_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

template <class Action> std::string error_of(Action&& action) {
    try {
        action();
    } catch (const files::FileError& e) {
        return e.what();
    }
    return "no error";
}

class WholeFile : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() / ("vitrine-files-" + std::to_string(::getpid()));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override {
        fs::permissions(folder_, fs::perms::owner_all);
        fs::remove_all(folder_);
    }

    std::vector<std::string> names() const {
        std::vector<std::string> all;
        for (const auto& entry : fs::directory_iterator(folder_)) all.push_back(entry.path().filename().string());
        return all;
    }

    std::string refusal(const fs::path& path) const {
        return error_of([&] { files::write_file(path, bytes_, files::Sync::yes); });
    }

    fs::path folder_;
    const std::vector<u8> bytes_ = {'M', 'Z', 1, 2, 3};
};

TEST_F(WholeFile, WritesTheWholeFileAndNothingElse) {
    const fs::path target = folder_ / "SCREEN.EXE";
    files::write_file(target, std::vector<u8>(100, 'x'), files::Sync::yes);
    files::write_file(target, bytes_, files::Sync::no);
    EXPECT_EQ(files::read_file(target), bytes_);
    EXPECT_EQ(names(), std::vector<std::string>{"SCREEN.EXE"});
}

TEST_F(WholeFile, FolderThatIsNotWritable) {
    fs::permissions(folder_, fs::perms::owner_read | fs::perms::owner_exec);
    // Root writes anywhere but sysfs.
    const fs::path locked = ::access(folder_.c_str(), W_OK) == 0 ? fs::path("/sys") : folder_;
    const fs::path target = locked / "SCREEN.EXE";
    EXPECT_EQ(refusal(target), target.string() + ": cannot create: Permission denied");
    EXPECT_FALSE(fs::exists(target));
    EXPECT_TRUE(names().empty());
}

TEST_F(WholeFile, FolderThatDoesNotExist) {
    const fs::path target = folder_ / "missing" / "SCREEN.EXE";
    EXPECT_EQ(refusal(target), target.string() + ": cannot create: No such file or directory");
    EXPECT_TRUE(names().empty());
}

TEST_F(WholeFile, TargetThatCannotBeReplacedLeavesNoTemporaryFile) {
    const fs::path target = folder_ / "SCREEN.EXE";
    fs::create_directory(target);
    EXPECT_EQ(refusal(target), target.string() + ": cannot write: Is a directory");
    EXPECT_EQ(names(), std::vector<std::string>{"SCREEN.EXE"});
    EXPECT_TRUE(fs::is_directory(target));
}

std::vector<u8> read_back(const fs::path& path) { return files::read_file(path); }

TEST_F(WholeFile, KeepsTheModeOfTheFileItReplaces) {
    const fs::path target = folder_ / "SCREEN.EXE";
    files::write_file(target, std::vector<u8>(3, 'x'), files::Sync::no);
    ::chmod(target.c_str(), 0600);
    files::write_file(target, bytes_, files::Sync::no);
    struct stat status {};
    ASSERT_EQ(::stat(target.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0600u);
    EXPECT_EQ(read_back(target), bytes_);
}

// As cp and a shell's ">" do: refused unless the writer may write it anyway
// (root), and then it stays read-only.
TEST_F(WholeFile, ReadOnlyFileIsRefusedOrKeptReadOnly) {
    const fs::path target = folder_ / "SCREEN.EXE";
    const std::vector<u8> old(3, 'x');
    files::write_file(target, old, files::Sync::no);
    ::chmod(target.c_str(), 0444);
    if (::access(target.c_str(), W_OK) != 0) {
        EXPECT_EQ(refusal(target), target.string() + ": cannot write: Permission denied");
        EXPECT_EQ(read_back(target), old);
    } else {
        EXPECT_EQ(refusal(target), "no error");
        EXPECT_EQ(read_back(target), bytes_);
    }
    struct stat status {};
    ASSERT_EQ(::stat(target.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0444u);
    EXPECT_EQ(names(), std::vector<std::string>{"SCREEN.EXE"});
}

TEST_F(WholeFile, SymlinkIsFollowedToItsTarget) {
    fs::create_directory(folder_ / "art");
    const fs::path target = folder_ / "art" / "SCREEN.EXE";
    files::write_file(target, std::vector<u8>(3, 'x'), files::Sync::no);
    fs::create_symlink("art/SCREEN.EXE", folder_ / "link");
    fs::create_symlink("link", folder_ / "link2");
    fs::create_symlink("art/NEW.EXE", folder_ / "dangling");
    for (const char* name : {"link2", "dangling"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(refusal(folder_ / name), "no error");
        EXPECT_TRUE(fs::is_symlink(folder_ / name));
    }
    EXPECT_EQ(read_back(target), bytes_);
    EXPECT_EQ(read_back(folder_ / "art" / "NEW.EXE"), bytes_);

    fs::create_symlink("loop", folder_ / "loop");
    EXPECT_EQ(refusal(folder_ / "loop"),
              (folder_ / "loop").string() + ": cannot follow its link: Too many levels of symbolic links");
}

// A FIFO is written to as it is, for the one that reads it.
TEST_F(WholeFile, FifoIsWrittenToAndNeverReplaced) {
    const fs::path fifo = folder_ / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::vector<u8> read;
    std::thread reader([&] { read = read_back(fifo); });
    files::write_file(fifo, bytes_, files::Sync::yes);
    reader.join();
    EXPECT_EQ(read, bytes_);
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_EQ(names(), std::vector<std::string>{"pipe"});
}

// /proc/self/fd/N names no file, only what is open: here a pipe.
TEST_F(WholeFile, LinkOntoAPipeIsWrittenTo) {
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    std::vector<u8> read;
    std::thread reader([&] {
        u8 buffer[64];
        ssize_t n;
        while ((n = ::read(ends[0], buffer, sizeof buffer)) > 0) read.insert(read.end(), buffer, buffer + n);
    });
    EXPECT_EQ(refusal("/proc/self/fd/" + std::to_string(ends[1])), "no error");
    ::close(ends[1]);
    reader.join();
    ::close(ends[0]);
    EXPECT_EQ(read, bytes_);
}

// Device nodes of our own in the scratch folder: the null and the full
// device. They stay device nodes, whether the write succeeds or fails.
TEST_F(WholeFile, DeviceNodeIsWrittenToAndNeverReplaced) {
    const fs::path null = folder_ / "null", full = folder_ / "full";
    if (::mknod(null.c_str(), S_IFCHR | 0666, ::makedev(1, 3)) != 0 ||
        ::mknod(full.c_str(), S_IFCHR | 0666, ::makedev(1, 7)) != 0)
        GTEST_SKIP() << "device nodes need root";
    EXPECT_EQ(refusal(null), "no error");
    EXPECT_EQ(refusal(full), full.string() + ": cannot write: No space left on device");
    for (const fs::path& node : {null, full}) EXPECT_TRUE(fs::is_character_file(node)) << node;
    EXPECT_EQ(names().size(), 2u);
}

TEST_F(WholeFile, SameFileSeesThroughLinks) {
    const fs::path target = folder_ / "art.ans";
    files::write_file(target, bytes_, files::Sync::no);
    fs::create_symlink("art.ans", folder_ / "link");
    fs::create_hard_link(target, folder_ / "hard");
    EXPECT_TRUE(files::same_file(target, folder_ / "link"));
    EXPECT_TRUE(files::same_file(folder_ / "hard", folder_ / "link"));
    EXPECT_FALSE(files::same_file(target, folder_ / "missing"));
    files::write_file(folder_ / "other", bytes_, files::Sync::no);
    EXPECT_FALSE(files::same_file(target, folder_ / "other"));
}

TEST(ReadFile, NamesTheFileThatCannotBeRead) {
    EXPECT_EQ(error_of([] { files::read_file("/nonexistent/x.raw"); }),
              "/nonexistent/x.raw: cannot open: No such file or directory");
    EXPECT_EQ(error_of([] { files::read_file("/"); }), "/: cannot read: Is a directory");
}

TEST_F(WholeFile, ReadsUpTo16MiBAndRefusesMore) {
    const fs::path largest = folder_ / "largest.bin";
    std::ofstream(largest, std::ios::binary).flush();
    fs::resize_file(largest, files::LARGEST_FILE);
    EXPECT_EQ(files::read_file(largest).size(), files::LARGEST_FILE);

    const fs::path big = folder_ / "big.bin";
    std::ofstream(big, std::ios::binary).flush();
    fs::resize_file(big, files::LARGEST_FILE + 1);
    EXPECT_EQ(error_of([&] { files::read_file(big); }), big.string() + ": it is larger than 16 MiB");
}

// A device has no size to trust: the cap holds while it is read.
TEST(ReadFile, RefusesAnEndlessFileAtTheCap) {
    EXPECT_EQ(error_of([] { files::read_file("/dev/zero"); }), "/dev/zero: it is larger than 16 MiB");
}

// The size a file says it has only starts the reading: /proc's files say 0
// and hold more.
TEST(ReadFile, ReadsPastTheSizeTheFileSays) {
    std::ifstream status("/proc/self/status");
    const std::string first_line = [&] {
        std::string line;
        std::getline(status, line);
        return line;
    }();
    const std::vector<u8> bytes = files::read_file("/proc/self/status");
    ASSERT_GE(bytes.size(), first_line.size());
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + long(first_line.size())), first_line);
}

struct NamingCase {
    const char* name;
    std::function<void()> action;
    const char* message;
};

TEST(Naming, PrefixesTheFileOnceAndOnlyWhereItIsNotNamed) {
    const NamingCase cases[] = {
        {"plain error", [] { throw std::runtime_error("the file is empty"); }, "art.ans: the file is empty"},
        {"its own file error", [] { throw files::FileError("art.ans", "cannot open: gone"); },
         "art.ans: cannot open: gone"},
        {"another file's error", [] { throw files::FileError("out.png", "cannot create: gone"); },
         "art.ans: out.png: cannot create: gone"},
    };
    for (const NamingCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string message = error_of([&] { files::naming("art.ans", c.action); });
        EXPECT_EQ(message, c.message);
    }
    EXPECT_EQ(files::naming("art.ans", [] { return 7; }), 7);
}

}  // namespace
