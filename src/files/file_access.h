// Reading a whole file and replacing a file safely. Paths are UTF-8.
#pragma once

#include <string>
#include <string_view>

#include "common/errors.h"

namespace voran {

// A file that cannot be opened, read or written; the text gives the reason
// the system reported.
class FileAccessError : public VoranError {
public:
    using VoranError::VoranError;
};

// Design files are small; anything larger is no design file.
inline constexpr std::size_t kMaxDesignFileBytes = 16u << 20;

// The whole content of `path`. FileAccessError when it cannot be read or is
// larger than `limit` bytes.
std::string ReadWholeFile(const std::string& path, std::size_t limit = kMaxDesignFileBytes);

// Writes `bytes` to a new file in the folder of `path` and, once it is
// complete and on the disk, puts it in place of `path`. Any failure removes
// the new file, leaves `path` as it was and throws FileAccessError.
void ReplaceFile(const std::string& path, std::string_view bytes);

// The file name of a path without its folder.
std::string FileNameOf(const std::string& path);

} // namespace voran
