// The damped-least-squares run on a headless lens-data sheet: mirrors whose
// best conic constant is known in closed form, the log it writes, the limits
// of a run (damping, a merit of 0, failures) and what it writes back.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "common/errors.h"
#include "common/number_text.h"
#include "common/parallel.h"
#include "model/cell_texts.h"
#include "model/sheet_fixture.h"
#include "model/trial_shape.h"
#include "optimize/dls_run.h"
#include "test_designs.h"

namespace voran {
namespace {

using test::Srf;

// A sheet with a committed design, the variable grid built for it, and the
// log and messages of the runs recorded.
struct Bench {
    test::SheetFixture f;
    OptimizerModel model;
    PickupTables tables;
    Optimizer run{f.sheet, model, tables};
    std::string log;

    Bench(const Design& d, const char* beam, const char* fieldY = "0") {
        EXPECT_TRUE(f.load(d, beam, fieldY));
        model.Form_Load(f.d());
        model.Refresh(f.d());
        run.hooks.appendLog = [this](const std::string& t) { log += t; };
        run.hooks.message = [this](const std::string& m) { f.messages.push_back(m); };
    }
    // The window's defaults; field point 2 without weight, so only the axis counts.
    OptimizerSettings settings(ErrorFunction function = ErrorFunction::Spot) const {
        OptimizerSettings s;
        s.function = function;
        s.FocalTarget = Val(FixedText(f.design->FocalLength, 3));
        s.fieldPoints[1].weight = 0;
        return s;
    }
    void mark(int surface, int col, VarMark m) { model.setMark(surface, col, m); }
    std::vector<std::string> lines() const {
        std::vector<std::string> out;
        std::size_t at = 0;
        for (std::size_t next; (next = log.find("\r\n", at)) != std::string::npos; at = next + 2)
            out.push_back(log.substr(at, next - at));
        return out;
    }
};

std::unique_ptr<Design> Cassegrain(double k2) {
    // Primary paraboloid f = 750, secondary 560 in front of it, focus 760
    // behind the secondary: magnification 4, so the classical secondary has
    // K = -((4 + 1) / (4 - 1))^2.
    auto d = test::MakeDesign({Srf{-1500, -560, 100, -1, 2, -1}, Srf{-506.6667, 0, 30, 1, 2, k2}});
    d->Wavelength[1] = 0.55f;
    return d;
}

TEST(Optimizer, SphericalMirrorBecomesAParaboloid) {
    for (const ErrorFunction function : {ErrorFunction::Spot, ErrorFunction::Wavefront}) {
        const char* label = function == ErrorFunction::Spot ? "spot" : "wavefront";
        Bench b(*test::Mirror(-2000, 0, 100), "100");
        b.mark(1, kOptColConicVar, VarMark::Variable);
        const RunEnd end = b.run.Run(b.settings(function));
        EXPECT_NE(end, RunEnd::Failed) << label;
        EXPECT_NEAR(b.f.d().Conic[1], -1, 1e-3) << label;
        EXPECT_EQ(b.f.d().SurfaceType[1], 2) << label;
        EXPECT_EQ(b.f.cell(1, kColType), "CONIC") << label;
        EXPECT_EQ(b.f.cell(1, kColRadius), "-2000") << label << ": only the conic was free";
        EXPECT_TRUE(b.f.messages.empty()) << label << ": " << b.f.messages.front();
    }
}

TEST(Optimizer, CassegrainSecondaryBecomesClassical) {
    Bench b(*Cassegrain(-2.5), "100");
    b.mark(2, kOptColConicVar, VarMark::Variable);
    EXPECT_NE(b.run.Run(b.settings()), RunEnd::Failed);
    EXPECT_NEAR(b.f.d().Conic[2], -25.0 / 9, 1e-3);
    EXPECT_EQ(b.f.d().Conic[1], -1) << "the primary was fixed";
}

TEST(Optimizer, JacobianOnEveryCoreEqualsOneCore) {
    auto result = [](int threads) {
        const int all = ParallelThreadCount();
        SetParallelThreadCount(threads);
        Bench b(*Cassegrain(-2.0), "100");
        b.mark(2, kOptColConicVar, VarMark::Variable);
        b.mark(1, kOptColThicknessVar, VarMark::Variable);
        b.mark(2, kOptColRadiusVar, VarMark::Variable);
        OptimizerSettings s = b.settings();
        s.IterationLimit = 2;
        b.run.Run(s);
        SetParallelThreadCount(all);
        return std::vector<double>{b.f.d().Conic[2], b.f.d().Radius[2], b.f.d().Thickness[1],
                                   b.run.meritAccepted()};
    };
    EXPECT_EQ(result(1), result(4));
}

TEST(OptimizerLog, LinesAsTheColumnsShowThem) {
    struct Case {
        std::string line, expected;
    };
    const Case cases[] = {
        {StartLogLine(1234.56789), "0           1234.5678900000             --  "},
        {IterationLogLine(9, 0.5, 12.5f), "9           0.5000000000         12.5000"},
        {IterationLogLine(10, 0.5, 12.5f), "10         0.5000000000         12.5000"},
        {StopLogLine(3, 2), "3           2.0000000000         0.0000"},
        {StopLogLine(12, 2), "12           2.0000000000         0.0000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.line, c.expected);
}

TEST(OptimizerLog, RunLogsStartEveryIterationAndTheEnd) {
    Bench b(*test::Mirror(-2000, 0, 100), "100");
    b.mark(1, kOptColConicVar, VarMark::Variable);
    const RunEnd end = b.run.Run(b.settings());
    const std::vector<std::string> lines = b.lines();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_TRUE(std::regex_match(lines[0], std::regex(R"(0 {11}\d+\.\d{10} {13}-- {2})")))
        << lines[0];
    if (end == RunEnd::IterationLimit) {
        ASSERT_EQ(lines.size(), 12u);
        EXPECT_TRUE(std::regex_match(lines[9], std::regex(R"(9 {11}\d+\.\d{10} {9}\d+\.\d{4})")))
            << lines[9];
        EXPECT_TRUE(std::regex_match(lines[10], std::regex(R"(10 {9}\d+\.\d{10} {9}\d+\.\d{4})")))
            << lines[10];
        EXPECT_EQ(lines[11], "");
    } else {
        ASSERT_EQ(end, RunEnd::NoGain);
        const std::size_t n = lines.size();
        EXPECT_TRUE(std::regex_match(lines[n - 3], std::regex(R"(\d+ {11}\d+\.\d{10} {9}0\.0000)")))
            << lines[n - 3];
        EXPECT_EQ(lines[n - 2], "");
        EXPECT_EQ(lines[n - 1], "");
    }
}

// Nothing marked "V" (pickups alone included): the run says there is
// nothing to vary and changes nothing, instead of iterating at 0 per cent.
TEST(Optimizer, WithoutVariablesSaysSoAndChangesNothing) {
    for (const bool pickup : {false, true}) {
        Bench b(*test::Mirror(-2000, 0, 100), "100");
        if (pickup) b.mark(1, kOptColConicVar, VarMark::PickupPlus);
        const Design before = b.f.d();
        const std::string cell = b.f.cell(1, kColThickness);
        EXPECT_EQ(b.run.Run(b.settings()), RunEnd::Refused) << pickup;
        EXPECT_EQ(b.f.messages, std::vector<std::string>{kNothingToVary}) << pickup;
        EXPECT_EQ(b.log, "") << pickup;
        EXPECT_EQ(b.run.iterations(), 0) << pickup;
        EXPECT_TRUE(b.f.d() == before) << pickup;
        EXPECT_EQ(b.f.cell(1, kColThickness), cell) << pickup;
    }
}

TEST(Optimizer, MeritOfZeroConvergesWithoutError) {
    // No weight anywhere: every row is 0, and nothing can improve.
    Bench b(*test::Mirror(-2000, 0, 100), "100");
    b.mark(1, kOptColConicVar, VarMark::Variable);
    b.mark(1, kOptColThicknessVar, VarMark::Variable);
    b.tables.BflWeight = 0;
    OptimizerSettings s = b.settings();
    s.fieldPoints[0].weight = 0;
    s.FocalWeight = 0;
    EXPECT_EQ(b.run.Run(s), RunEnd::Converged);
    const std::vector<std::string> lines = b.lines();
    ASSERT_EQ(lines.size(), 3u) << b.log;
    EXPECT_EQ(lines[1], "1           0.0000000000         0.0000");
    EXPECT_TRUE(b.f.messages.empty());
}

TEST(Optimizer, RefusesADampingOfZeroOrLess) {
    for (const double damping : {0.0, -1e-5}) {
        Bench b(*test::Mirror(-2000, 0, 100), "100");
        b.mark(1, kOptColConicVar, VarMark::Variable);
        OptimizerSettings s = b.settings();
        s.Damping = damping;
        const Design before = b.f.d();
        EXPECT_EQ(b.run.Run(s), RunEnd::Refused) << damping;
        ASSERT_EQ(b.f.messages.size(), 1u) << damping;
        EXPECT_EQ(b.f.messages[0], "Invalid damping factor: enter a number greater than 0");
        EXPECT_EQ(b.log, "");
        EXPECT_TRUE(b.f.d() == before) << damping;
    }
}

// A typed cell that is not a whole number stops the run before it starts,
// naming the cell, rather than aiming at the number it begins with.
TEST(Optimizer, RefusesACellThatIsNotANumber) {
    struct Case {
        int row, col;
        const char* text;
        const char* told;
    };
    for (const Case c :
         {Case{1, kOptColThickness, "1/2", "Back focal length: '1/2' is not a number"},
          Case{2, kOptColRadius, "-1e", "Image surface radius: '-1e' is not a number"}}) {
        Bench b(*test::Mirror(-2000, 0, 100), "100");
        b.mark(1, kOptColConicVar, VarMark::Variable);
        b.model.MSFlexGrid1.setText(c.row, c.col, c.text);
        const Design before = b.f.d();
        EXPECT_EQ(b.run.Run(b.settings()), RunEnd::Failed) << c.text;
        EXPECT_EQ(b.f.messages, std::vector<std::string>{c.told});
        EXPECT_EQ(b.log, "");
        EXPECT_EQ(b.f.d().Conic[1], before.Conic[1]) << c.text;
    }
}

TEST(Optimizer, WritesRadiiWithFourDecimalsAndGoesOnFromThem) {
    // A focal length of 1000.123456 asks for a radius of -2000.246912.
    Bench b(*test::Mirror(-2000, 0, 10), "10");
    b.mark(1, kOptColRadiusVar, VarMark::Variable);
    b.mark(1, kOptColThicknessVar, VarMark::Variable); // the back focal length is free
    b.tables.BflWeight = 0;
    OptimizerSettings s = b.settings();
    s.FocalTarget = -1000.123456;
    s.FocalWeight = 1;
    s.IterationLimit = 3;
    EXPECT_NE(b.run.Run(s), RunEnd::Failed);
    const std::string cell = b.f.cell(1, kColRadius);
    EXPECT_TRUE(std::regex_match(cell, std::regex(R"(-\d+\.\d{4})"))) << cell;
    EXPECT_EQ(b.f.d().Radius[1], Val(cell)) << "the design is what the grid says";
    EXPECT_NEAR(b.f.d().Radius[1], -2000.2469, 2e-4);
    EXPECT_EQ(FixedText(1234.56789, 4), "1234.5679");
}

TEST(Optimizer, HighOrderSurfaceKeepsItsCoefficients) {
    auto mirror = test::MakeDesign({Srf{-2000, 0, 100, -1, 3, 0, 1e-13, 1e-19, 0}});
    mirror->Wavelength[1] = 0.55f;
    Bench b(*mirror, "100");
    b.mark(1, kOptColConicVar, VarMark::Variable);
    OptimizerSettings s = b.settings();
    s.IterationLimit = 2;
    EXPECT_NE(b.run.Run(s), RunEnd::Failed);
    EXPECT_EQ(b.f.d().SurfaceType[1], 3);
    EXPECT_EQ(b.f.d().CoefA4[1], 1e-13);
    EXPECT_EQ(b.f.d().CoefA6[1], 1e-19);
    EXPECT_EQ(b.f.cell(1, kColType), "HIGH-ORDER");
    EXPECT_LT(b.f.d().Conic[1], -0.5) << "the conic still corrects the sphere";
}

TEST(Optimizer, UncheckedReferenceWavelengthIsSaidOnce) {
    auto mirror = test::Mirror(-2000, 0, 100);
    mirror->Wavelength[2] = 0.65f;
    mirror->WavelengthCount = 2;
    Bench b(*mirror, "100");
    b.mark(1, kOptColConicVar, VarMark::Variable);
    OptimizerSettings s = b.settings(ErrorFunction::Wavefront);
    s.ticked = {false, true, false, false, false, false};
    s.IterationLimit = 2;
    EXPECT_NE(b.run.Run(s), RunEnd::Failed);
    ASSERT_EQ(b.f.messages.size(), 1u);
    EXPECT_EQ(b.f.messages[0], "Error! Reference WL is not checked!");
}

TEST(Optimizer, RayFailureEndsTheRunWithItsKind) {
    // A beam wider than the mirror's radius: the rim rays miss the sphere.
    Bench b(*test::Mirror(-100, 0, 150), "150");
    b.mark(1, kOptColRadiusVar, VarMark::Variable);
    const Design before = b.f.d();
    EXPECT_EQ(b.run.Run(b.settings()), RunEnd::Failed);
    ASSERT_EQ(b.f.messages.size(), 1u);
    EXPECT_EQ(b.f.messages[0], "Ray failure: ray does not intersect surface !");
    EXPECT_EQ(b.log, "");
    EXPECT_EQ(b.f.d().Conic[1], before.Conic[1]);

    EXPECT_EQ(RunFailureText(RayError(RayFailure::TotalInternalReflection, 2)),
              "Ray failure: total internal reflection !");
    EXPECT_EQ(RunFailureText(MathError(MathFailure::DivisionByZero, "x")), "ERROR !!");
}

TEST(Optimizer, IterationBoxReadsAsACount) {
    struct Case {
        const char* text;
        int limit;
    };
    for (const Case& c : {Case{"0", 10}, Case{"", 10}, Case{"abc", 10}, Case{"1", 1},
                          Case{"2.5", 2}, Case{"3.5", 4}, Case{"-3", -3}})
        EXPECT_EQ(IterationLimitOf(c.text), c.limit) << c.text;
}

// The focal length the optimiser aims at is the committed one, also with
// the image behind a plane face in glass, where it is that of the image in air.
TEST(Optimizer, FocalLengthOfAnImageInGlassIsTheImageInAirs) {
    Bench air(*test::CookeTriplet(), "5");
    Bench glass(*test::ImageInGlass(*test::CookeTriplet(), 20, 1.5168), "5");
    for (Bench* b : {&air, &glass}) {
        b->mark(1, kOptColRadiusVar, VarMark::Variable);
        ASSERT_TRUE(b->run.Prepare(b->settings()));
    }
    const double a = air.run.Evaluate(ShapeOf(air.f.d())).ParaxialEfl;
    const double g = glass.run.Evaluate(ShapeOf(glass.f.d())).ParaxialEfl;
    EXPECT_EQ(a, air.f.d().FocalLength);
    EXPECT_EQ(g, glass.f.d().FocalLength);
    EXPECT_NEAR(g, a, 1e-7 * a);
}

} // namespace
} // namespace voran
