// The PSF's peak ratio is the image's own peak at every grid, where the
// peak falls between the lattice's cells: the Newtonian and the Cooke
// triplet at their fields and a Cassegrain with a decentred secondary
// against a finely padded transform of the same wavefront; the direct sum
// between the cells against the transform on them; an aberration-free
// pupil's peak on the chief ray's point.
#include <gtest/gtest.h>

#include <string>

#include "analysis/diffraction/psf.h"
#include "analysis/diffraction/psf_peak_cases.h"
#include "model/opened_example.h"
#include "test_designs.h"

namespace voran {
namespace {

DiffractionPsfSettings CaseSettings(const test::PeakCase& c, const Design& d, int halfCount) {
    DiffractionPsfSettings s;
    s.halfCount = halfCount;
    s.imageDistance = d.ReferenceBfl;
    s.fullField = c.fieldY != 0;
    s.fieldYDegrees = c.fieldY;
    return s;
}

TEST(DiffractionPsfPeak, ThePeakRatioIsTheImagesPeakAtEveryGrid) {
    for (const test::PeakCase& c : test::kPeakCases) {
        test::Example e = test::OpenExample(c.example);
        Design& d = e.sheet->d();
        d.DecenterY[3] = static_cast<float>(c.decenterY);
        ASSERT_TRUE(e.sheet->sheet.cmdupdate_Click()) << c.example;
        for (const int halfCount : {16, 32, 64, 128}) {
            const std::string name = std::string(c.example) + " at " + std::to_string(c.fieldY) +
                                     " deg, " + std::to_string(2 * halfCount) + " rows";
            DiffractionPsfScratch scratch;
            const DiffractionPsfResult r =
                ComputeDiffractionPsf(d, CaseSettings(c, d, halfCount), scratch);
            // The wavefront the PSF was formed from, padded finely.
            ASSERT_EQ(scratch.sample.size, r.formedRows) << name;
            const double fine = test::FinePeakRatio(scratch.sample, d.EntranceBeamRadius);
            EXPECT_NEAR(r.strehl / fine, 1, test::kPeakTolerance) << name << ": " << fine;
            // Never below the largest cell.
            EXPECT_GE(r.strehl, r.max / (double(r.passing) * r.passing) * (1 - 1e-6)) << name;
        }
    }
}

// Summed between the cells, the transform meets its own cells where it is
// sampled on them: a PSF of lambda F cells meets the peak of its own
// wavefront in a transform four times as fine, whose cells hold its own.
TEST(DiffractionPsfPeak, TheDirectSumMeetsAFinerTransformOnItsCells) {
    test::Example e = test::OpenExample("cooke_triplet_50_f5.vrn");
    const Design& d = e.sheet->d();
    DiffractionPsfScratch scratch;
    const DiffractionPsfResult r =
        ComputeDiffractionPsf(d, CaseSettings(test::kPeakCases[2], d, 128), scratch);
    PsfSettings s;
    s.transformSize = 1024;
    const PointSpreadFunction fine =
        FormPointSpreadFunction(scratch.sample, d.EntranceBeamRadius, s);
    // The finer transform's peak is a lower bound, its refinement the same.
    const double finePeak = PointSpreadFunctionPeak(scratch.sample, d.EntranceBeamRadius, fine);
    EXPECT_GE(finePeak, fine.max * (1 - 1e-12));
    EXPECT_NEAR(r.strehl, finePeak / (double(fine.passing) * fine.passing), 1e-4);
}

TEST(DiffractionPsfPeak, AnAberrationFreePeakStaysOnTheChiefRaysPoint) {
    auto d = test::Mirror(-2000, -1, 100);
    for (const int halfCount : {16, 32, 64, 128}) {
        DiffractionPsfSettings s;
        s.halfCount = halfCount;
        s.imageDistance = -1000;
        const DiffractionPsfResult r = ComputeDiffractionPsf(*d, s);
        EXPECT_NEAR(r.strehl, 1, 1e-6) << halfCount;
    }
}

} // namespace
} // namespace voran
