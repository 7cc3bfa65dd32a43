/*
 * Reads whole files up to a size limit and replaces files without leaving a half-written one under
 * their name. A save settles the real target, writes all bytes to a temporary file beside it and
 * then renames that over the target, so a failed write leaves the old contents in place.
 * WriteTemporary, SyncFolder and ReadRegularFile exist twice with the same signatures, once on
 * POSIX calls and once on the standard library. Failures found on the way are thrown as
 * FileAccessError.
 */
#include "common/file_access.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#if defined(__unix__) || defined(__APPLE__)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace voran {

namespace fs = std::filesystem;

namespace {

// Going through u8string makes the path read the bytes as UTF-8; a plain std::string would be
// taken in the platform's own encoding, which on Windows need not be UTF-8.
fs::path PathOf(const std::string& utf8) {
    return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string Utf8(const fs::path& p) {
    const std::u8string s = p.u8string();
    return std::string(s.begin(), s.end());
}

// `error` is an errno value. Its text goes into the exception twice, within the full message and
// by itself as the reason.
[[noreturn]] void Fail(const std::string& what, const fs::path& p, int error) {
    const std::string reason = std::generic_category().message(error);
    throw FileAccessError(what + " " + Utf8(p) + ": " + reason, reason);
}

const char* KindText(fs::file_type type) {
    switch (type) {
    case fs::file_type::directory: return "a folder";
    case fs::file_type::fifo: return "a named pipe";
    case fs::file_type::character:
    case fs::file_type::block: return "a device";
    case fs::file_type::socket: return "a socket";
    default: return "no regular file";
    }
}

// A folder, a named pipe or a device is never read or replaced as a file: a
// pipe would keep the program waiting, a device would be written over.
[[noreturn]] void NotAFile(const std::string& what, const fs::path& p, fs::file_type type) {
    const std::string reason = std::string("it is ") + KindText(type) + ", not a file";
    throw FileAccessError(what + " " + Utf8(p) + ": " + reason, reason);
}

// A short name that no other file in the folder has yet. It does not grow
// with the target's name, so any name the file system allows can be saved.
fs::path TemporaryBeside(const fs::path& target, unsigned attempt) {
    // The counter is shared by all calls and atomic, so two saves in the same clock tick, even on
    // different threads, still get different names.
    static std::atomic<unsigned> counter{0};
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    const std::string name = ".~voran-" + std::to_string(stamp % 1000000) + "-" +
                             std::to_string(counter++ + attempt) + ".tmp";
    // The same folder means the same file system as a rule, which a rename needs. For a bare file
    // name the parent is empty and the result is relative to the current folder, like the target.
    return target.parent_path() / PathOf(name);
}

#if defined(__unix__) || defined(__APPLE__)

fs::file_type TypeOf(mode_t mode) {
    if (S_ISREG(mode)) return fs::file_type::regular;
    if (S_ISDIR(mode)) return fs::file_type::directory;
    if (S_ISFIFO(mode)) return fs::file_type::fifo;
    if (S_ISCHR(mode)) return fs::file_type::character;
    if (S_ISBLK(mode)) return fs::file_type::block;
    if (S_ISSOCK(mode)) return fs::file_type::socket;
    return fs::file_type::unknown;
}

// Closes the descriptor when the scope ends, also when Fail throws. A copy would close the same
// number twice, so it should stay where it was made.
struct Descriptor {
    int fd;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

// Writes the new file and syncs it; returns its path.
fs::path WriteTemporary(const fs::path& target, std::string_view bytes) {
    for (unsigned attempt = 0;; ++attempt) {
        const fs::path tmp = TemporaryBeside(target, attempt);
        // O_EXCL makes the open fail if the name is already taken, so no existing file is
        // overwritten; the loop then tries another name, up to 100 times. The umask narrows the
        // mode 0666.
        const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST && attempt < 100) continue;
            Fail("Cannot write", target, errno);
        }
        const char* p = bytes.data();
        std::size_t left = bytes.size();
        int error = 0;
        while (left > 0 && error == 0) {
            // write may take fewer bytes than asked: after 60 of 100 the loop goes on with the
            // other 40. An interrupted call is simply repeated.
            const ssize_t done = ::write(fd, p, left);
            if (done < 0) {
                if (errno != EINTR) error = errno;
                continue;
            }
            p += done;
            left -= static_cast<std::size_t>(done);
        }
        // The data must be on the disk before the rename; otherwise a power cut could leave the
        // target's name on an incomplete file.
        if (error == 0 && ::fsync(fd) != 0) error = errno;
        // Some file systems report a failed write only at close, so its result counts too, unless
        // an earlier error is already held.
        if (::close(fd) != 0 && error == 0) error = errno;
        if (error != 0) {
            std::error_code ignored;
            // The error was saved in a variable beforehand because this removal may change errno.
            fs::remove(tmp, ignored);
            Fail("Cannot write", target, error);
        }
        return tmp;
    }
}

// The new name reaches the disk with the folder.
void SyncFolder(const fs::path& folder) {
    const Descriptor dir{
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    // The result is ignored: by now the target has already been replaced, and reporting a failed
    // save would be wrong.
    if (dir.fd >= 0) ::fsync(dir.fd);
}

std::string ReadRegularFile(const fs::path& p, std::size_t limit) {
    // Without O_NONBLOCK a named pipe put there since the check would block
    // the open until some writer came.
    const Descriptor in{::open(p.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
    if (in.fd < 0) Fail("Cannot open", p, errno);
    struct stat st {};
    // Asks about the file actually opened, as the name may have come to mean another one since the
    // check in ReadWholeFile.
    if (::fstat(in.fd, &st) != 0) Fail("Cannot read", p, errno);
    if (!S_ISREG(st.st_mode)) NotAFile("Cannot open", p, TypeOf(st.st_mode));
    if (static_cast<unsigned long long>(st.st_size) > limit)
        throw FileAccessError(Utf8(p) + " is too large for a design file.");
    std::string data;
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(in.fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            Fail("Cannot read", p, errno);
        }
        if (got == 0) break;
        data.append(buffer, static_cast<std::size_t>(got));
        // Checked again while reading, since a file can grow after its size was taken.
        if (data.size() > limit)
            throw FileAccessError(Utf8(p) + " is too large for a design file.");
    }
    return data;
}

#else

fs::path WriteTemporary(const fs::path& target, std::string_view bytes) {
    fs::path tmp;
    for (unsigned attempt = 0;; ++attempt) {
        tmp = TemporaryBeside(target, attempt);
        if (!fs::exists(tmp) || attempt >= 100) break;
    }
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out) Fail("Cannot write", target, errno ? errno : EACCES);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // close() flushes the buffer, so an error such as a full disk may show only now; the stream is
    // therefore tested after it.
    out.close();
    if (!out) {
        const int error = errno ? errno : EIO;
        std::error_code ignored;
        fs::remove(tmp, ignored);
        Fail("Cannot write", target, error);
    }
    return tmp;
}

void SyncFolder(const fs::path&) {}

std::string ReadRegularFile(const fs::path& p, std::size_t limit) {
    std::ifstream in(p, std::ios::binary);
    if (!in) Fail("Cannot open", p, errno ? errno : ENOENT);
    std::string data;
    char buffer[65536];
    while (in) {
        in.read(buffer, sizeof buffer);
        // The last read usually comes up short and sets the stream's fail state, yet gcount()
        // still holds bytes that belong to the file. Hence they are appended before the loop tests
        // the stream.
        data.append(buffer, static_cast<std::size_t>(in.gcount()));
        if (data.size() > limit)
            throw FileAccessError(Utf8(p) + " is too large for a design file.");
    }
    // Reaching the end also sets the fail bit, so only bad() tells a real read error apart.
    if (in.bad()) Fail("Cannot read", p, errno ? errno : EIO);
    return data;
}

#endif

} // namespace

std::string FileNameOf(const std::string& path) { return Utf8(PathOf(path).filename()); }

std::string ReadWholeFile(const std::string& path, std::size_t limit) {
    const fs::path p = PathOf(path);
    // Looked at before it is opened: opening a pipe or a device can wait or
    // act on the device.
    std::error_code ec;
    const fs::file_status status = fs::status(p, ec);
    // A missing file passes this check and is reported by the open that follows, with the system's
    // own reason.
    if (fs::exists(status) && !fs::is_regular_file(status))
        NotAFile("Cannot open", p, status.type());
    return ReadRegularFile(p, limit);
}

namespace {

// The file a save writes: a link's own file, never anything but a regular file.
fs::path ReplaceTarget(const std::string& path) {
    fs::path target = PathOf(path);
    std::error_code ec;
    // Replacing a link replaces the file it points to.
    if (fs::is_symlink(target, ec)) {
        // Without this step the rename would put a regular file in the link's place and leave the
        // file it points to unchanged.
        const fs::path real = fs::weakly_canonical(target, ec);
        if (!ec) target = real;
    }
    const fs::file_status old = fs::status(target, ec);
    if (fs::exists(old) && !fs::is_regular_file(old)) NotAFile("Cannot write", target, old.type());
    return target;
}

} // namespace

void ReplaceFile(const std::string& path, std::string_view bytes) {
    const fs::path target = ReplaceTarget(path);
    std::error_code ec;
    const fs::file_status old = fs::status(target, ec);
    const fs::path tmp = WriteTemporary(target, bytes);
    // The temporary file has default permissions, so it takes over the old file's before it gets
    // the name. A failure here does not stop the save: the rename below sets ec anew.
    if (fs::exists(old)) fs::permissions(tmp, old.permissions(), ec);
    fs::rename(tmp, target, ec);
    if (ec) {
        std::error_code ignored;
        fs::remove(tmp, ignored);
        Fail("Cannot write", target, ec.value());
    }
    SyncFolder(target.parent_path());
}

void CheckReplaceable(const std::string& path) {
    // Runs the same checks as a save and creates an empty temporary file, so a folder that cannot
    // be written to throws here while the target stays untouched. It does not show whether the
    // disk has room for the data.
    const fs::path tmp = WriteTemporary(ReplaceTarget(path), {});
    std::error_code ignored;
    fs::remove(tmp, ignored);
}

std::string WithReason(std::string_view caption, const std::exception& failure) {
    std::string text(caption);
    const std::string_view reason = failure.what();
    if (reason.empty()) return text;
    text += "\n\n";
    for (const char c : reason) {
        // Where char is signed, the bytes of a UTF-8 letter are negative and would count as below
        // 0x20; the cast keeps them intact. Control characters other than a line break become "?",
        // so a tab between a and b reads "a?b".
        const auto u = static_cast<unsigned char>(c);
        text += (u < 0x20 && c != '\n') || u == 0x7f ? '?' : c;
    }
    return text;
}

} // namespace voran
