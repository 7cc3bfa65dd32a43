/*
 * Reads a design file whole and replaces one by way of a second file, so that the target holds
 * either the old or the new content. ReplaceFile settles the real target, lets WriteTemporary fill
 * a new file in the same folder, then renames it over the target. The Unix body of WriteTemporary
 * works on descriptors for exclusive creation and a sync; the other uses streams.
 */
#include "files/file_access.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#if defined(__unix__) || defined(__APPLE__)
#include <fcntl.h>
#include <unistd.h>
#endif

namespace voran {

namespace fs = std::filesystem;

namespace {

// The char8_t string makes fs::path take the bytes as UTF-8. A plain std::string would be read in
// the platform's own narrow encoding, which on Windows may be another one.
fs::path PathOf(const std::string& utf8) {
    return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string Utf8(const fs::path& p) {
    const std::u8string s = p.u8string();
    return std::string(s.begin(), s.end());
}

[[noreturn]] void Fail(const std::string& what, const fs::path& p, int error) {
    throw FileAccessError(what + " " + Utf8(p) + ": " + std::generic_category().message(error));
}

// A name no other file in the folder has yet.
fs::path TemporaryBeside(const fs::path& target, unsigned attempt) {
    static std::atomic<unsigned> counter{0};
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    // For "a.vrn", stamp 5123456 and counter 0 the first attempt gives ".a.vrn.123456-0.tmp". The
    // counter moves on with each call, so a retry gets another name even when the clock has not
    // advanced.
    const std::string name = "." + Utf8(target.filename()) + "." + std::to_string(stamp % 1000000) +
                             "-" + std::to_string(counter++ + attempt) + ".tmp";
    // It must be the target's own folder: a rename cannot cross file systems.
    return target.parent_path() / PathOf(name);
}

#if defined(__unix__) || defined(__APPLE__)

// Writes the new file and syncs it; returns its path.
fs::path WriteTemporary(const fs::path& target, std::string_view bytes) {
    for (unsigned attempt = 0;; ++attempt) {
        const fs::path tmp = TemporaryBeside(target, attempt);
        // O_EXCL makes an existing name fail with EEXIST instead of opening that file, and the
        // loop then tries another name.
        const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST && attempt < 100) continue;
            Fail("Cannot create a file in the folder of", target, errno);
        }
        const char* p = bytes.data();
        std::size_t left = bytes.size();
        int error = 0;
        while (left > 0 && error == 0) {
            // write may take fewer bytes than asked, so p and left advance by what was done. After
            // EINTR the same bytes are tried again.
            const ssize_t done = ::write(fd, p, left);
            if (done < 0) {
                if (errno != EINTR) error = errno;
                continue;
            }
            p += done;
            left -= static_cast<std::size_t>(done);
        }
        // Synced before the caller's rename; otherwise a crash could leave the target's name on
        // data that never reached the disk.
        if (error == 0 && ::fsync(fd) != 0) error = errno;
        if (::close(fd) != 0 && error == 0) error = errno;
        if (error != 0) {
            std::error_code ignored;
            fs::remove(tmp, ignored);
            Fail("Cannot write", target, error);
        }
        return tmp;
    }
}

#else

fs::path WriteTemporary(const fs::path& target, std::string_view bytes) {
    fs::path tmp;
    for (unsigned attempt = 0;; ++attempt) {
        tmp = TemporaryBeside(target, attempt);
        if (!fs::exists(tmp) || attempt >= 100) break;
    }
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out) Fail("Cannot create a file in the folder of", target, errno ? errno : EACCES);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the stream's buffer, so a disk error at that point still shows in the test
    // below.
    out.close();
    if (!out) {
        const int error = errno ? errno : EIO;
        std::error_code ignored;
        fs::remove(tmp, ignored);
        Fail("Cannot write", target, error);
    }
    return tmp;
}

#endif

} // namespace

std::string FileNameOf(const std::string& path) { return Utf8(PathOf(path).filename()); }

std::string ReadWholeFile(const std::string& path, std::size_t limit) {
    const fs::path p = PathOf(path);
    std::error_code ec;
    if (fs::is_directory(p, ec)) Fail("Cannot read", p, EISDIR);
    std::ifstream in(p, std::ios::binary);
    if (!in) Fail("Cannot open", p, errno ? errno : ENOENT);
    std::string data;
    char buffer[65536];
    while (in) {
        in.read(buffer, sizeof buffer);
        // The last block is usually short and sets eof and fail together; gcount still tells how
        // many bytes came. Hence only bad() counts as an error after the loop.
        data.append(buffer, static_cast<std::size_t>(in.gcount()));
        if (data.size() > limit)
            throw FileAccessError(Utf8(p) + " is too large for a design file.");
    }
    if (in.bad()) Fail("Cannot read", p, errno ? errno : EIO);
    return data;
}

void ReplaceFile(const std::string& path, std::string_view bytes) {
    fs::path target = PathOf(path);
    std::error_code ec;
    // Replacing a link replaces the file it points to.
    if (fs::is_symlink(target, ec)) {
        const fs::path real = fs::weakly_canonical(target, ec);
        if (!ec) target = real;
    }
    if (fs::is_directory(target, ec)) Fail("Cannot replace", target, EISDIR);
    const fs::file_status old = fs::status(target, ec);
    const fs::path tmp = WriteTemporary(target, bytes);
    // The new file has default permissions, so those of the old one are carried over. A failure
    // here is not reported: the rename sets ec anew.
    if (fs::exists(old)) fs::permissions(tmp, old.permissions(), ec);
    fs::rename(tmp, target, ec);
    if (ec) {
        std::error_code ignored;
        fs::remove(tmp, ignored);
        Fail("Cannot replace", target, ec.value());
    }
}

} // namespace voran
