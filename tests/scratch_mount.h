// Real file-system faults for tests: a small tmpfs of its own that can run
// full, a folder that takes no new file, a named pipe. Mounting needs root
// (and a system that allows it); a test that needs a mount it cannot have
// skips itself.
#pragma once

#include <cerrno>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fcntl.h>

namespace voran::test {

// A fresh folder under the system's temporary folder, removed with its content.
class ScratchFolder {
public:
    ScratchFolder() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        path_ = std::filesystem::temp_directory_path() /
                ("voran-" + std::to_string(::getpid()) + "-" + info->name() + "-" +
                 std::to_string(Counter()++));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::string file(const std::string& name) const { return (path_ / name).string(); }
    // Files and folders in the folder, hidden ones included.
    int entries() const {
        return static_cast<int>(std::distance(std::filesystem::directory_iterator(path_), {}));
    }

private:
    static int& Counter() {
        static int n = 0;
        return n;
    }
    std::filesystem::path path_;
};

// A tmpfs of `bytes` on a scratch folder, unmounted at the end.
class ScratchDisk {
public:
    explicit ScratchDisk(int kibibytes = 64) {
        const std::string options = "size=" + std::to_string(kibibytes) + "k,mode=0777";
        mounted_ = ::geteuid() == 0 &&
                   ::mount("tmpfs", folder_.path().c_str(), "tmpfs", 0, options.c_str()) == 0;
    }
    ~ScratchDisk() {
        if (mounted_) ::umount2(folder_.path().c_str(), MNT_DETACH);
    }
    bool mounted() const { return mounted_; }
    const std::filesystem::path& path() const { return folder_.path(); }
    std::string file(const std::string& name) const { return folder_.file(name); }
    int entries() const { return folder_.entries(); }

    // Writes `name` until the disk is full, then gives back `spare` bytes.
    void Fill(const std::string& name, long spare = 0) const {
        const std::string p = file(name);
        const int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        static const char block[4096] = {};
        off_t written = 0;
        for (;;) {
            const ssize_t n = ::write(fd, block, sizeof block);
            if (n <= 0) break;
            written += n;
        }
        const bool gaveBack =
            spare <= 0 || ::ftruncate(fd, written > spare ? written - spare : 0) == 0;
        ::close(fd);
        ASSERT_TRUE(gaveBack);
    }
    // Makes the file system read-only; what is on it stays readable.
    bool MakeReadOnly() const {
        return mounted_ && ::mount(nullptr, folder_.path().c_str(), nullptr, MS_REMOUNT | MS_RDONLY,
                                   nullptr) == 0;
    }

private:
    ScratchFolder folder_;
    bool mounted_ = false;
};

// A folder that refuses new files, with the reason the system gives: a
// read-only tmpfs as root (whom permission bits do not stop), a folder
// without write permission otherwise. `Prepare` writes the files it should
// hold before it is closed. `available()` is false where neither can be had.
class ReadOnlyFolder {
public:
    template <class Prepare> explicit ReadOnlyFolder(Prepare prepare) {
        if (::geteuid() == 0) {
            if (!disk_.mounted()) return;
            prepare(disk_.path());
            available_ = disk_.MakeReadOnly();
            reason_ = "Read-only file system";
        } else {
            prepare(disk_.path());
            std::filesystem::permissions(disk_.path(), std::filesystem::perms::owner_read |
                                                           std::filesystem::perms::owner_exec);
            available_ = true;
            reason_ = "Permission denied";
        }
    }
    bool available() const { return available_; }
    const std::string& reason() const { return reason_; }
    const std::filesystem::path& path() const { return disk_.path(); }
    std::string file(const std::string& name) const { return disk_.file(name); }
    int entries() const { return disk_.entries(); }

private:
    ScratchDisk disk_;
    bool available_ = false;
    std::string reason_;
};

} // namespace voran::test
