// Writing screen files: all or nothing, and nothing left behind.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "writer/file_io.h"

namespace {

namespace fs = std::filesystem;

class WriteScreenFile : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() / ("vitrine-writer-" + std::to_string(::getpid()));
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
        try {
            writer::write_screen_file(path, bytes_);
        } catch (const std::runtime_error& e) {
            return e.what();
        }
        return "written";
    }

    fs::path folder_;
    const std::vector<u8> bytes_ = {'M', 'Z', 1, 2, 3};
};

TEST_F(WriteScreenFile, WritesTheWholeFileAndNothingElse) {
    const fs::path target = folder_ / "SCREEN.EXE";
    writer::write_screen_file(target, std::vector<u8>(100, 'x'));
    writer::write_screen_file(target, bytes_);
    EXPECT_EQ(writer::read_file_bytes(target), bytes_);
    EXPECT_EQ(names(), std::vector<std::string>{"SCREEN.EXE"});
}

TEST_F(WriteScreenFile, FolderThatIsNotWritable) {
    fs::permissions(folder_, fs::perms::owner_read | fs::perms::owner_exec);
    // Root writes anywhere but sysfs.
    const fs::path locked = ::access(folder_.c_str(), W_OK) == 0 ? fs::path("/sys") : folder_;
    const fs::path target = locked / "SCREEN.EXE";
    EXPECT_EQ(refusal(target), target.string() + ": cannot create: Permission denied");
    EXPECT_FALSE(fs::exists(target));
    EXPECT_TRUE(names().empty());
}

TEST_F(WriteScreenFile, FolderThatDoesNotExist) {
    const fs::path target = folder_ / "missing" / "SCREEN.EXE";
    EXPECT_EQ(refusal(target), target.string() + ": cannot create: No such file or directory");
    EXPECT_TRUE(names().empty());
}

TEST_F(WriteScreenFile, TargetThatCannotBeReplacedLeavesNoTemporaryFile) {
    const fs::path target = folder_ / "SCREEN.EXE";
    fs::create_directory(target);
    EXPECT_EQ(refusal(target), target.string() + ": cannot write: Is a directory");
    EXPECT_EQ(names(), std::vector<std::string>{"SCREEN.EXE"});
    EXPECT_TRUE(fs::is_directory(target));
}

TEST(ReadFileBytes, NamesTheFileThatCannotBeRead) {
    auto refusal = [](const fs::path& path) {
        try {
            writer::read_file_bytes(path);
        } catch (const std::runtime_error& e) {
            return std::string(e.what());
        }
        return std::string("read");
    };
    EXPECT_EQ(refusal("/nonexistent/x.raw"), "/nonexistent/x.raw: cannot open: No such file or directory");
    EXPECT_EQ(refusal("/"), "/: cannot read: Is a directory");
}

}  // namespace
