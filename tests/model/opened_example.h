// A design of examples/ as File > Open leaves it: read into a sheet and
// committed, with the lens data's half-field angle.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "common/number_text.h"
#include "files/design_file.h"
#include "model/sheet_fixture.h"

namespace voran::test {

struct Example {
    std::unique_ptr<SheetFixture> sheet = std::make_unique<SheetFixture>();
    double fieldY = 0; // degrees
};

inline Example OpenExample(const std::string& file) {
    std::ifstream in(std::string(VORAN_TEST_DATA).append("/../../examples/").append(file));
    std::ostringstream text;
    text << in.rdbuf();
    Example e;
    const LoadedDesign loaded = ReadDesignFile(text.str(), DesignLayout::Current, e.sheet->d());
    EXPECT_TRUE(LoadIntoSheet(e.sheet->sheet, loaded)) << file;
    e.fieldY = Val(e.sheet->sheet.Txtangolo.text());
    return e;
}

} // namespace voran::test
