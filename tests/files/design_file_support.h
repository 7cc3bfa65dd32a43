// Fixtures of the design-file tests.
#pragma once

#include <string>
#include <vector>

#include "common/file_access.h"

namespace voran::test {

inline std::string FixturePath(const std::string& name) {
    std::string path = VORAN_TEST_DATA;
    return path.append("/files/").append(name);
}

inline std::string Fixture(const std::string& name) { return ReadWholeFile(FixturePath(name)); }

// The CR LF lines of a file (without their line ends) and back.
inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        out.push_back(text.substr(start, end - start));
    if (start < text.size()) out.push_back(text.substr(start));
    return out;
}

inline std::string Joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines)
        out += l + "\r\n";
    return out;
}

// `text` with line `number` (from 1) replaced.
inline std::string WithLine(const std::string& text, int number, const std::string& line) {
    std::vector<std::string> lines = Lines(text);
    lines.at(static_cast<std::size_t>(number - 1)) = line;
    return Joined(lines);
}

} // namespace voran::test
