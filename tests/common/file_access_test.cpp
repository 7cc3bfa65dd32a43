// Replacing a file: a failed save leaves the old file whole and no stray file.
//
// The tests run as root, for whom a read-only folder is no obstacle; the
// failures are made otherwise: a folder that is a file, a target that is a
// folder, and a file-size limit that stops the write half-way.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <future>
#include <sys/resource.h>
#include <sys/stat.h>

#include "common/file_access.h"
#include "scratch_mount.h"

namespace voran {
namespace {

namespace fs = std::filesystem;

struct TempFolder {
    fs::path path;
    TempFolder() {
        path = fs::temp_directory_path() /
               ("voran-files-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~TempFolder() { fs::remove_all(path); }
    std::string file(const std::string& name) const { return (path / name).string(); }
    int entries() const {
        return static_cast<int>(std::distance(fs::directory_iterator(path), {}));
    }
};

void Write(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

TEST(FileAccess, ReplacesTheWholeFileAndKeepsItsPermissions) {
    TempFolder dir;
    const std::string target = dir.file("design.vrn");
    Write(target, std::string(5000, 'x'));
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ReplaceFile(target, "short\r\n");
    EXPECT_EQ(ReadWholeFile(target), "short\r\n");
    EXPECT_EQ(fs::status(target).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(dir.entries(), 1) << "no temporary file left";

    ReplaceFile(dir.file("new.vrn"), "");
    EXPECT_EQ(ReadWholeFile(dir.file("new.vrn")), "");
}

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
    auto* handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = before;
    small.rlim_cur = 1000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    bool failed = false;
    try {
        ReplaceFile(target, std::string(5000, 'n'));
    } catch (const FileAccessError& e) {
        failed = true;
        EXPECT_NE(std::string(e.what()).find("design.vrn"), std::string::npos) << e.what();
    }
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, handler);

    EXPECT_TRUE(failed);
    EXPECT_EQ(ReadWholeFile(target), old);
    EXPECT_EQ(dir.entries(), 1) << "the half-written file is removed";
}

TEST(FileAccess, ReadingReportsMissingAndOversizedFiles) {
    TempFolder dir;
    EXPECT_THROW(ReadWholeFile(dir.file("missing.vrn")), FileAccessError);
    Write(dir.file("big.vrn"), std::string(2000, 'b'));
    EXPECT_THROW(ReadWholeFile(dir.file("big.vrn"), 1000), FileAccessError);
    EXPECT_EQ(ReadWholeFile(dir.file("big.vrn"), 2000).size(), 2000u);
    EXPECT_EQ(FileNameOf(dir.file("big.vrn")), "big.vrn");
}

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// A disk that runs full half-way through the new file: the old file stays
// whole, the half-written one goes, and the message gives the system's reason.
TEST(FileAccess, AFullDiskKeepsTheOldFileAndSaysWhy) {
    test::ScratchDisk disk(64);
    if (!disk.mounted()) GTEST_SKIP() << "a small file system of its own needs root";
    const std::string target = disk.file("design.vrn");
    const std::string old(3000, 'o');
    Write(target, old);
    disk.Fill("filler", 8192);
    try {
        ReplaceFile(target, std::string(40000, 'n'));
        FAIL() << "a file larger than the free space was saved";
    } catch (const FileAccessError& e) {
        EXPECT_EQ(e.reason(), "No space left on device");
        EXPECT_EQ(std::string(e.what()), "Cannot write " + target + ": No space left on device");
    }
    EXPECT_EQ(ReadWholeFile(target), old);
    EXPECT_EQ(disk.entries(), 2) << "nothing left beside the old file and the filler";
}

TEST(FileAccess, AFolderThatTakesNoFileSaysWhy) {
    test::ReadOnlyFolder folder([](const fs::path& p) { Write((p / "old.vrn").string(), "old"); });
    if (!folder.available()) GTEST_SKIP() << "no read-only folder to be had";
    for (const char* name : {"old.vrn", "new.vrn"}) {
        try {
            ReplaceFile(folder.file(name), "new");
            FAIL() << name << " written into a read-only folder";
        } catch (const FileAccessError& e) {
            EXPECT_EQ(e.reason(), folder.reason()) << name;
            EXPECT_TRUE(Contains(e.what(), folder.file(name))) << e.what();
        }
        EXPECT_THROW(CheckReplaceable(folder.file(name)), FileAccessError) << name;
    }
    EXPECT_EQ(ReadWholeFile(folder.file("old.vrn")), "old");
    EXPECT_EQ(folder.entries(), 1);
}

// Any name the file system takes can be saved: the temporary name beside it
// is short whatever the target's. A name beyond the limit is refused for
// what it is, not blamed on the folder.
TEST(FileAccess, NamesUpToTheSystemsLimitSave) {
    TempFolder dir;
    for (const std::size_t length : {5u, 200u, 242u, 250u, 255u}) {
        const std::string name = std::string(length - 4, 'n') + ".vrn";
        ASSERT_EQ(name.size(), length);
        const std::string target = dir.file(name);
        EXPECT_NO_THROW(ReplaceFile(target, "first")) << length;
        EXPECT_NO_THROW(ReplaceFile(target, "second")) << length;
        EXPECT_EQ(ReadWholeFile(target), "second") << length;
        EXPECT_NO_THROW(CheckReplaceable(target)) << length;
        fs::remove(target);
    }
    try {
        ReplaceFile(dir.file(std::string(252, 'n') + ".vrn"), "x");
        FAIL() << "a 256-byte name was saved";
    } catch (const FileAccessError& e) {
        EXPECT_EQ(e.reason(), "File name too long");
        EXPECT_FALSE(Contains(e.what(), "folder")) << e.what();
    }
    EXPECT_EQ(dir.entries(), 0);
}

// Reads `path` on another thread; a read still waiting after a generous while
// is woken by a writer that comes and goes, so the test itself never hangs.
std::string ReadOrHang(const std::string& path, bool* hung) {
    auto reading = std::async(std::launch::async, [path]() -> std::string {
        try {
            return "read: " + ReadWholeFile(path);
        } catch (const FileAccessError& e) {
            return e.what();
        }
    });
    *hung = reading.wait_for(std::chrono::seconds(20)) != std::future_status::ready;
    if (*hung) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) ::close(fd);
    }
    return reading.get();
}

// A named pipe, a device or a folder is no design file: refused at once, with
// what it is, and never written over.
TEST(FileAccess, OnlyRegularFilesAreReadOrReplaced) {
    TempFolder dir;
    const std::string pipe = dir.file("pipe.vrn");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    fs::create_symlink(pipe, dir.path / "link.vrn");
    fs::create_directory(dir.path / "folder.vrn");
    const struct {
        std::string path, kind;
    } cases[] = {
        {pipe, "it is a named pipe, not a file"},
        {dir.file("link.vrn"), "it is a named pipe, not a file"},
        {"/dev/null", "it is a device, not a file"},
        {dir.file("folder.vrn"), "it is a folder, not a file"},
    };
    for (const auto& c : cases) {
        bool hung = false;
        const std::string said = ReadOrHang(c.path, &hung);
        EXPECT_FALSE(hung) << c.path;
        EXPECT_TRUE(Contains(said, c.kind)) << c.path << ": " << said;
        EXPECT_TRUE(Contains(said, "Cannot open")) << said;
    }
    for (const auto& c : cases) {
        if (c.path == "/dev/null") continue; // never written, even by a failing test
        try {
            ReplaceFile(c.path, "new");
            FAIL() << c.path << " was replaced";
        } catch (const FileAccessError& e) {
            EXPECT_EQ(e.reason(), c.kind) << c.path;
        }
    }
    EXPECT_TRUE(fs::is_fifo(pipe));
    EXPECT_TRUE(fs::is_directory(dir.path / "folder.vrn"));
    EXPECT_EQ(dir.entries(), 3);
}

TEST(FileAccess, AReasonIsShownAfterTheCaptionWithoutControlCharacters) {
    EXPECT_EQ(WithReason("ERROR!", FileAccessError("Cannot write /d/a\tb\x1b.OPD: Disk full")),
              "ERROR!\n\nCannot write /d/a?b?.OPD: Disk full");
    EXPECT_EQ(WithReason("Print Error!", std::runtime_error("")), "Print Error!");
}

} // namespace
} // namespace voran
