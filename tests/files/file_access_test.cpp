// Replacing a file: a failed save leaves the old file whole and no stray file.
//
// The tests run as root, for whom a read-only folder is no obstacle; the
// failures are made otherwise: a folder that is a file, a target that is a
// folder, and a file-size limit that stops the write half-way.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sys/resource.h>

#include "files/file_access.h"

namespace voran {
namespace {

namespace fs = std::filesystem;

// A folder for one test, named after the process and the test so that parallel runs do not meet.
// It must be created inside a running test, because the name comes from the current test's info.
struct TempFolder {
    fs::path path;
    TempFolder() {
        path = fs::temp_directory_path() /
               ("voran-files-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted run with the same process number may have left, since
        // entries() counts on an empty start.
        fs::remove_all(path);
        fs::create_directories(path);
    }
    // Runs also when a failed ASSERT leaves the test early.
    ~TempFolder() { fs::remove_all(path); }
    std::string file(const std::string& name) const { return (path / name).string(); }
    // Counts everything in the folder, so a temporary file left by a save shows whatever its name
    // is.
    int entries() const {
        return static_cast<int>(std::distance(fs::directory_iterator(path), {}));
    }
};

// Binary mode keeps the bytes as given. The stream is a temporary that closes at the end of the
// statement, so the file is complete on return.
void Write(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

TEST(FileAccess, ReplacesTheWholeFileAndKeepsItsPermissions) {
    TempFolder dir;
    const std::string target = dir.file("design.vrn");
    // Much longer than the new text, so that any old bytes left behind it would show.
    Write(target, std::string(5000, 'x'));
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ReplaceFile(target, "short\r\n");
    EXPECT_EQ(ReadWholeFile(target), "short\r\n");
    EXPECT_EQ(fs::status(target).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(dir.entries(), 1) << "no temporary file left";

    // A target that does not exist yet is created, and an empty text is a valid content.
    ReplaceFile(dir.file("new.vrn"), "");
    EXPECT_EQ(ReadWholeFile(dir.file("new.vrn")), "");
}

// The path goes through a plain file as if it were a folder, so the system's own reason has to
// reach the message.
TEST(FileAccess, AFolderThatIsAFileIsReported) {
    TempFolder dir;
    const std::string plain = dir.file("plain");
    Write(plain, "old");
    try {
        ReplaceFile(plain + "/design.vrn", "new");
        FAIL() << "saved into a file";
    } catch (const FileAccessError& e) {
        EXPECT_NE(std::string(e.what()).find("Not a directory"), std::string::npos) << e.what();
    }
    EXPECT_EQ(ReadWholeFile(plain), "old");
    EXPECT_EQ(dir.entries(), 1);
}

// The save must fail without removing the folder in its way, and reading a folder must fail too.
TEST(FileAccess, AFolderInPlaceOfTheFileIsLeftAlone) {
    TempFolder dir;
    fs::create_directory(dir.path / "design.vrn");
    EXPECT_THROW(ReplaceFile(dir.file("design.vrn"), "new"), FileAccessError);
    EXPECT_TRUE(fs::is_directory(dir.path / "design.vrn"));
    EXPECT_EQ(dir.entries(), 1);
    EXPECT_THROW(ReadWholeFile(dir.file("design.vrn")), FileAccessError);
}

TEST(FileAccess, AWriteThatFailsHalfWayLeavesTheOldFileWhole) {
    TempFolder dir;
    const std::string target = dir.file("design.vrn");
    const std::string old(300, 'o');
    Write(target, old);

    // The disk "fills" after 1000 bytes.
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    // By default this signal ends the process when the limit is passed. Ignored, it lets the write
    // return an error that ReplaceFile can report.
    auto* handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = before;
    // Only the soft limit is lowered, since a process may raise that again up to the unchanged
    // hard limit.
    small.rlim_cur = 1000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    bool failed = false;
    try {
        ReplaceFile(target, std::string(5000, 'n'));
    } catch (const FileAccessError& e) {
        failed = true;
        EXPECT_NE(std::string(e.what()).find("design.vrn"), std::string::npos) << e.what();
    }
    // Both settings belong to the whole process, so they are put back before the checks and the
    // tests that follow.
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, handler);

    EXPECT_TRUE(failed);
    EXPECT_EQ(ReadWholeFile(target), old);
    EXPECT_EQ(dir.entries(), 1) << "the half-written file is removed";
}

// The optional second argument is the largest size accepted, the limit included: 2000 bytes fail
// at 1000 and pass at 2000.
TEST(FileAccess, ReadingReportsMissingAndOversizedFiles) {
    TempFolder dir;
    EXPECT_THROW(ReadWholeFile(dir.file("missing.vrn")), FileAccessError);
    Write(dir.file("big.vrn"), std::string(2000, 'b'));
    EXPECT_THROW(ReadWholeFile(dir.file("big.vrn"), 1000), FileAccessError);
    EXPECT_EQ(ReadWholeFile(dir.file("big.vrn"), 2000).size(), 2000u);
    EXPECT_EQ(FileNameOf(dir.file("big.vrn")), "big.vrn");
}

} // namespace
} // namespace voran
