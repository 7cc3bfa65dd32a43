// The example designs under examples/: the reflectors and the Schmidt camera
// come from the pre-design commits, the achromat from the doublet designer's
// solution, the Cooke triplet as typed from its prescription; each one is
// saved by the design-file writer after the sheet has opened it, as File >
// Open and File > Save do. With VORAN_WRITE_EXAMPLES naming a folder the
// files are written there afresh (examples/ to replace the shipped ones).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "common/number_text.h"
#include "files/design_file.h"
#include "model/direct_fit.h"
#include "model/sheet_fixture.h"
#include "test_designs.h"
#include "wizards/objectives/objective_glass.h"
#include "wizards/objectives/objective_solve.h"
#include "wizards/objectives/objective_thickness.h"
#include "wizards/reflector/newtonian.h"
#include "wizards/reflector/two_mirror.h"
#include "wizards/schmidt/schmidt_camera.h"

namespace voran {
namespace {

constexpr int kDirect = 4; // a typed-index medium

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

// A pre-design committed as its designer commits it, then saved.
std::string FromPredesign(const PredesignCommit& commit, const std::string& notes,
                          double fieldDegrees) {
    OpenSheet s;
    s.sheet.Txtangolo.setText(PlainDouble(fieldDegrees));
    s.sheet.Txtcaratteristiche.setText(notes);
    EXPECT_FALSE(CommitPredesign(s.sheet, commit));
    EXPECT_TRUE(s.messages.empty());
    return s.save();
}

// Glasses typed at e, F and C as a user types them, fitted.
void TypeIndices(Design& d, const std::vector<std::array<double, 3>>& glassAfter) {
    d.WavelengthCount = 3;
    for (int k = 0; k < 3; ++k)
        d.Wavelength[k + 1] = test::kObjectiveLines[static_cast<std::size_t>(k)];
    for (int i = 1; i <= d.SurfaceCount; ++i) {
        const std::array<double, 3>& n = glassAfter[static_cast<std::size_t>(i - 1)];
        for (int k = 1; k <= 3; ++k)
            d.setIndex(k, i, n[static_cast<std::size_t>(k - 1)]);
        if (n[0] == 1) continue;
        d.MediumSource[i] = kDirect;
        FitDirectMedium(d, i, n);
    }
}

std::string FromDesign(const Design& d, const std::string& notes, double fieldDegrees) {
    return DesignFileText(d, notes, fieldDegrees, 0);
}

struct Example {
    const char* file;
    double focalLength, focalRatio; // as designed
    std::function<std::string()> make;
};

std::vector<Example> Examples() {
    return {
        {"newtonian_150_f8.vrn", 1200, 8,
         [] {
             return FromPredesign(NewtonianCommit(SolveNewtonian({1200, 150, 120, 15})),
                                  "Newtonian 150 mm f/8, diagonal for a 15 mm field", 0.5);
         }},
        {"cassegrain_250_f12.vrn", 3000, 12,
         [] {
             const TwoMirrorSolution s =
                 SolveTwoMirror({3000, 750, 250, 200, 30},
                                {.layout = TwoMirrorLayout::Cassegrain, .lightShields = true});
             return FromPredesign(TwoMirrorCommit(s, TwoMirrorForm::Classical),
                                  "Classical Cassegrain 250 mm f/12", 0.25);
         }},
        {"schmidt_camera_200_f2.vrn", 400, 2,
         [] {
             const SchmidtCameraSolution s = SolveSchmidtCamera({.focalLength = 400,
                                                                 .correctorDiameter = 200,
                                                                 .fieldDiameter = 30,
                                                                 .thickness = 8,
                                                                 .neutralZone = 0.866,
                                                                 .index = 1.5187});
             return FromPredesign(SchmidtCameraCommit(s, kDirect, 1.5187),
                                  "Schmidt camera 200 mm f/2, BK7 corrector", 2);
         }},
        {"achromat_100_f8.vrn", 800, 8,
         [] {
             const LensIndices a = test::SchottIndices("N-BK7"), b = test::SchottIndices("F2");
             const std::vector<double> radii =
                 SolveAplanaticDoublet(800, 100, a, b).solution->radii;
             Design d;
             WriteObjectiveSurfaces(d, 100, {a, b}, radii);
             WriteObjectiveThicknesses(d, ComputeObjectiveThicknesses(100, radii, 3, 6, {0.0}));
             for (int i = 1; i <= d.SurfaceCount; ++i)
                 d.HalfDiameter[i] = Tagged::number(50);
             d.StopSurface = 1;
             d.EntranceBeamRadius = 50;
             d.CurrentTemperature = d.AmbientTemperature = 20;
             d.CurrentPressure = d.AmbientPressure = 1;
             TypeIndices(d, {a, {1, 1, 1}, b, {1, 1, 1}});
             return FromDesign(d, "Aplanatic achromat 100 mm f/8, N-BK7 and F2", 0.5);
         }},
        {"cooke_triplet_50_f5.vrn", 50, 5,
         [] {
             return FromDesign(*test::CookeTripletTyped(),
                               "Cooke triplet 50 mm f/5, SK16 - F2 - SK16", 20);
         }},
    };
}

std::string ExamplesFolder() { return std::string(VORAN_TEST_DATA) + "/../../examples"; }

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(ExampleDesigns, EachOpensAsDesignedAndSavesBackUnchanged) {
    const char* writeTo = std::getenv("VORAN_WRITE_EXAMPLES");
    for (const Example& e : Examples()) {
        SCOPED_TRACE(e.file);
        std::string text;
        if (writeTo) {
            // What the program saves after opening what the designer made.
            OpenSheet made;
            ASSERT_TRUE(made.open(e.make()));
            text = made.save();
            std::filesystem::create_directories(writeTo);
            std::ofstream(std::string(writeTo) + "/" + e.file, std::ios::binary) << text;
        } else {
            text = ReadFile(ExamplesFolder() + "/" + e.file);
            ASSERT_FALSE(text.empty()) << "missing from examples/";
        }
        OpenSheet s;
        ASSERT_TRUE(s.open(text));
        EXPECT_TRUE(s.messages.empty()) << s.messages.front();
        EXPECT_NEAR(std::fabs(s.d().FocalLength), e.focalLength, 0.02 * e.focalLength);
        EXPECT_NEAR(std::fabs(s.d().FocalRatio), e.focalRatio, 0.02 * e.focalRatio);
        EXPECT_EQ(s.save(), text);
    }
}

} // namespace
} // namespace voran
