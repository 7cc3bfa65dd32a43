// The example designs under examples/ (made in the program's windows and
// saved by it: tests/files/gui/example_designs_open_test.cpp): each opens
// with the focal length and focal ratio it was designed for, uses only the
// wavelength slots it has wavelengths for, and saves back unchanged, as
// File > Open and File > Save do.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

#include "common/number_text.h"
#include "files/design_file.h"
#include "model/sheet_fixture.h"
#include "wizards/common/commit_predesign.h"

namespace voran {
namespace {

// A sheet that opens design files, on the e line as the pre-designs leave it.
struct OpenSheet : test::SheetFixture {
    OpenSheet() : SheetFixture({.wavelength = kMirrorWavelength}) {}
    // File > Open: the whole file read, then made the sheet's design.
    bool open(const std::string& text) {
        const LoadedDesign loaded = ReadDesignFile(text, DesignLayout::Current, d());
        EXPECT_TRUE(loaded.remarks.empty()) << loaded.remarks.front();
        return LoadIntoSheet(sheet, loaded);
    }
    // File > Save: the committed design with the sheet's notes and angles.
    std::string save() {
        return DesignFileText(d(), FileDescription(sheet.Txtcaratteristiche.text()),
                              Val(sheet.Txtangolo.text()), Val(sheet.TxtangoloX.text()));
    }
};

struct Example {
    const char* file;
    double focalLength, focalRatio; // as designed
};

const Example kExamples[] = {
    {"newtonian_150_f8.vrn", 1200, 8},     {"cassegrain_250_f12.vrn", 3000, 12},
    {"schmidt_camera_200_f2.vrn", 400, 2}, {"achromat_100_f8.vrn", 800, 8},
    {"cooke_triplet_50_f5.vrn", 50, 5},
};

std::string ExamplesFolder() { return std::string(VORAN_TEST_DATA).append("/../../examples"); }

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(ExampleDesigns, EachOpensAsDesignedAndSavesBackUnchanged) {
    for (const Example& e : kExamples) {
        SCOPED_TRACE(e.file);
        const std::string text = ReadFile(ExamplesFolder().append("/").append(e.file));
        ASSERT_FALSE(text.empty()) << "missing from examples/";
        OpenSheet s;
        ASSERT_TRUE(s.open(text));
        EXPECT_TRUE(s.messages.empty()) << s.messages.front();
        const Design& d = s.d();
        EXPECT_NEAR(std::fabs(d.FocalLength), e.focalLength, 0.02 * e.focalLength);
        EXPECT_NEAR(std::fabs(d.FocalRatio), e.focalRatio, 0.02 * e.focalRatio);
        // A slot whose surface-1 index is not 0 counts as a wavelength in
        // use: the slots above the count hold 0 at every surface.
        for (int k = d.WavelengthCount + 1; k <= kMaxWavelengths; ++k)
            for (int i = 1; i <= d.SurfaceCount; ++i)
                EXPECT_EQ(d.index(k, i), 0) << "slot " << k << " surface " << i;
        EXPECT_EQ(s.save(), text);
    }
}

} // namespace
} // namespace voran
