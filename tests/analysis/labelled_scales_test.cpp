// Every plot that scales to its largest value and labels that scale with a
// fixed number of decimals, against one rule: a largest value its labels
// write as 0 is rounding noise, drawn flat on a scale of at least one unit
// of their last decimal; any value the labels show keeps its own scale.
// Each plot is given a value a little under half a unit and one a little
// over it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <vector>

#include "analysis/aberrations/chief_ray_field.h"
#include "analysis/aberrations/field_curvature.h"
#include "analysis/aberrations/focal_shift.h"
#include "analysis/aberrations/spherical_zones.h"
#include "analysis/multi/multi_analysis.h"
#include "analysis/plot_range.h"
#include "analysis/spot/encircled_energy.h"
#include "analysis/spot/geometric_psf.h"
#include "analysis/spot/rms_sweeps.h"
#include "analysis/sweeps/sweep_plot.h"
#include "analysis/wavefront/opd_fans.h"
#include "analysis/wavefront/wavefront_map.h"
#include "model/first_order.h"
#include "test_designs.h"

namespace voran {
namespace {

// What a plot made of one case.
struct Seen {
    double largest = 0;          // the largest value it was given, as computed
    bool flat = false;           // drawn as rounding noise
    std::optional<double> range; // the scale it took, where it has one
    double nominal = 0;          // the scale it takes for noise, before the unit
};

struct Plot {
    const char* name;
    int decimals;                     // of its scale's labels
    std::function<Seen(double)> make; // a case from one parameter
    double noise, real;               // a parameter of each kind
};

std::unique_ptr<Design> Committed(std::unique_ptr<Design> d) {
    ComputeFirstOrder(*d, {}, d->StopSurface == 1).assignTo(*d);
    return d;
}

// f/5 paraboloid: focal length 1000 mm, beam 200 mm across.
std::unique_ptr<Design> Paraboloid() { return Committed(test::Mirror(-2000, -1, 100)); }

Seen FieldCurves(double v) {
    FieldCurvatureResult r;
    r.zS[5] = v;
    r.zT[7] = -v / 2;
    return {v, FieldCurvatureHalfWidth(r) == kNominalFieldCurvature, FieldCurvatureHalfWidth(r),
            kNominalFieldCurvature};
}

Seen OpdFans(double v) {
    OpdFanData f;
    f.zonesPerFan = 3;
    OpdFanSlot& s = f.slotFans[1];
    s.traced = true;
    s.tangential = {{v, 0, -v / 2}, {1, 1, 1}};
    s.sagittal = {{0.1 * v, 0, 0}, {1, 1, 1}};
    const double scale = OpdFanScale(f);
    return {v, scale != v, scale, 0};
}

Seen PsfSide(double v) {
    const std::vector<Landing> points = {{0, 0}, {v, v / 3}};
    const PsfCells c = CountPsfCells(points);
    return {c.side, c.pointImage, std::nullopt, 0};
}

Seen WavelengthSweep(double v) {
    SweepPlotInput in;
    in.kind = SweepKind::RmsVsWavelength;
    in.x0 = 0.4f;
    in.x1 = 0.7f;
    for (int k = 0; k < 41; ++k)
        in.values.push_back(static_cast<float>(v * (0.5 + k / 80.0)));
    const double largest = in.values.back();
    const SweepPlotLayout l = LayOutSweepPlot(in);
    return {largest, l.rMax != largest, l.rMax, 0.1};
}

Seen Wavefront(double v) { return {v, IsFlatWavefront(v), std::nullopt, 0}; }

// A mirror has no chromatic focal shift: measured from a back focus typed
// `v` beyond its own, every shift is -v.
Seen FocalShift(double v) {
    auto d = Paraboloid();
    FocalShiftSettings s;
    s.shortWL = 0.48;
    s.longWL = 0.66;
    const double focus = ComputeFocalShift(*d, s).backFocus[0];
    s.referenceBfl = focus + v;
    const FocalShiftResult r = ComputeFocalShift(*d, s);
    double largest = 0;
    for (double shift : r.shift)
        largest = std::max(largest, std::fabs(shift));
    return {largest, r.halfWidth != largest, r.halfWidth, r.diffractionRange / 2};
}

// The paraboloid's axial spot, `v` mm out of focus: a disc of radius v / 10.
Seen EncircledEnergy(double v) {
    auto d = Paraboloid();
    EncircledEnergySettings s;
    s.imageDistance = d->ReferenceBfl + v;
    const EncircledEnergyResult r = ComputeEncircledEnergy(*d, s);
    double largest = 0;
    for (const Landing& l : r.landings)
        largest = std::max(largest, std::hypot(l.x - r.referenceX, l.y - r.referenceY));
    return {largest, r.pointImage, r.rMax, d->AiryRadius};
}

// Nine planes within `v` of the paraboloid's focus.
Seen RmsAgainstFocus(double v) {
    auto d = Paraboloid();
    RmsSweepSettings s;
    s.defocus = v;
    s.wavelengths = {true};
    const RmsSweepResult r = RmsSpotAgainstFocus(*d, s);
    const double largest = *std::max_element(r.radius.begin(), r.radius.end());
    return {largest, r.pointImage, r.plotMax, d->AiryRadius};
}

// A sphere of radius 1000 mm over a beam of radius `v`: its rim ray meets
// the axis about v² / 4000 mm inside the paraxial focus.
Seen MultiSpherical(double v) {
    auto d = Committed(test::Mirror(-1000, 0, v));
    const MultiSphericalPane pane = ComputeMultiSpherical(*d, d->ReferenceBfl, {0, 0});
    double largest = 0;
    for (const MultiSphericalPane::Curve& c : pane.curves)
        for (int i = 0; i <= c.last; ++i)
            largest = std::max(largest, std::fabs(c.lsa[static_cast<std::size_t>(i)]));
    return {largest, pane.pointImage, pane.halfWidth, kNominalLongitudinal};
}

// The Cooke triplet's distortion at a half field of `v` degrees, which the
// distortion window's four decimals show and the pane's three may not.
Seen MultiDistortion(double v) {
    auto d = Committed(test::CookeTriplet());
    const MultiDistortionPane pane = ComputeMultiDistortion(*d, {v, 0});
    EXPECT_TRUE(pane.drawn) << pane.failure;
    DistortionSettings s;
    s.angles = {v, 0};
    s.grid = false;
    EXPECT_EQ(ComputeDistortion(*d, s).scale, pane.result.largest)
        << "the window's four decimals show it";
    return {pane.result.largest, pane.result.scale != pane.result.largest, pane.result.scale,
            kNominalDistortionScale};
}

TEST(LabelledScales, EachPlotDrawsWhatItsLabelsCannotShowFlat) {
    const Plot plots[] = {
        {"field curvature", kFieldCurvatureDecimals, FieldCurves, 0.00045, 0.00055},
        {"OPD fans", kOpdFanScaleDecimals, OpdFans, 0.00045, 0.00055},
        {"geometric PSF", kPsfSideDecimals, PsfSide, 0.000045, 0.000055},
        {"RMS wavefront against wavelength", kSweepValueDecimals, WavelengthSweep, 0.00045,
         0.00055},
        {"wavefront map", kWavefrontLabelDecimals, Wavefront, 0.000045, 0.000055},
        {"chromatic focal shift", kFocalShiftDecimals, FocalShift, 0.0000045, 0.0000055},
        {"encircled energy", kEncircledEnergyDecimals, EncircledEnergy, 0.0004, 0.0006},
        {"RMS spot against focus", kRmsPlotDecimals, RmsAgainstFocus, 0.0005, 0.0009},
        {"multi-analysis spherical aberration", kMultiScaleDecimals, MultiSpherical, 1.2, 1.6},
        {"multi-analysis distortion", kMultiScaleDecimals, MultiDistortion, 2, 3},
    };
    for (const Plot& p : plots)
        for (const double parameter : {p.noise, p.real}) {
            const bool noise = parameter == p.noise;
            SCOPED_TRACE(testing::Message() << p.name << (noise ? ", noise" : ", real"));
            const Seen s = p.make(parameter);
            ASSERT_EQ(ReadsAsZero(s.largest, p.decimals), noise)
                << s.largest << ": the case is " << (noise ? "noise" : "real");
            EXPECT_EQ(s.flat, noise) << s.largest;
            if (!s.range) continue;
            // Within the single precision a pane keeps its width in.
            const double want = noise ? std::max(s.nominal, LabelUnit(p.decimals)) : s.largest;
            EXPECT_NEAR(*s.range, want, 1e-7 * want)
                << (noise ? "the nominal scale" : "the scale the plot's own value gives");
        }
}

} // namespace
} // namespace voran
