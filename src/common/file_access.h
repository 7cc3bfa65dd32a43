// Reading a whole file and replacing a file safely. Paths are UTF-8.
//
// Every file the program writes (designs, exports, pictures, printed PDF
// files) goes through ReplaceFile, so a failed write never leaves a cut file
// in place of a good one; every file it reads goes through ReadWholeFile,
// which takes nothing but a regular file.
#pragma once

#include <exception>
#include <string>
#include <string_view>

#include "common/errors.h"

namespace voran {

// A file that cannot be opened, read or written. what() names the file and
// the reason ("Cannot write /d/a.vrn: No space left on device"); reason() is
// the reason alone ("No space left on device").
class FileAccessError : public VoranError {
public:
    FileAccessError(const std::string& what, std::string reason)
        : VoranError(what), reason_(std::move(reason)) {}
    explicit FileAccessError(const std::string& what) : VoranError(what), reason_(what) {}
    const std::string& reason() const { return reason_; }

private:
    std::string reason_;
};

// Design files are small; anything larger is no design file.
inline constexpr std::size_t kMaxDesignFileBytes = 16u << 20;

// The whole content of `path`. FileAccessError when it cannot be read, is no
// regular file (a folder, a named pipe, a device: refused before anything
// waits on it) or is larger than `limit` bytes.
std::string ReadWholeFile(const std::string& path, std::size_t limit = kMaxDesignFileBytes);

// Writes `bytes` to a new file in the folder of `path` and, once it is
// complete and on the disk, puts it in place of `path`. Any failure removes
// the new file, leaves `path` as it was and throws FileAccessError with the
// system's reason. A `path` that exists and is no regular file is refused.
void ReplaceFile(const std::string& path, std::string_view bytes);

// Fails as ReplaceFile would before it writes anything (a target that is no
// regular file, a folder that takes no new file), so a long job can stop
// before its work. Leaves nothing behind; throws FileAccessError.
void CheckReplaceable(const std::string& path);

// The file name of a path without its folder.
std::string FileNameOf(const std::string& path);

// What a failed command shows: its caption, a blank line and the reason the
// failure gives; control characters of the reason (a file name may hold
// them) are shown as '?'.
std::string WithReason(std::string_view caption, const std::exception& failure);

} // namespace voran
