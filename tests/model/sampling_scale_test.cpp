// A design and its copy with every length times k give the same figures
// times k: the ray sampling's own lengths (the pupil patterns' tolerances
// and rows off the axis, the rim margin, near-axis rays, the focal-shift
// zone) follow an entrance beam narrower than 5 mm. Example designs and
// their copies down to a beam of 0.05 mm.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "analysis/aberrations/chief_ray_field.h"
#include "analysis/aberrations/field_curvature.h"
#include "analysis/aberrations/focal_shift.h"
#include "analysis/aberrations/spherical_zones.h"
#include "analysis/diffraction/geometric_mtf.h"
#include "analysis/diffraction/mtf.h"
#include "analysis/layout/footprint.h"
#include "analysis/layout/vignetting.h"
#include "analysis/spot/autofocus.h"
#include "analysis/spot/encircled_energy.h"
#include "analysis/spot/rms_sweeps.h"
#include "analysis/spot/spot_diagram.h"
#include "analysis/wavefront/wavefront_sampler.h"
#include "analysis/wavefront/wavefront_stats.h"
#include "common/number_text.h"
#include "model/first_order.h"
#include "model/opened_example.h"
#include "model/pupil_grid.h"
#include "test_designs.h"

namespace voran {
namespace {

using test::Example;
using test::OpenExample;

std::array<bool, kMaxWavelengths> SlotsInUse(const Design& d) {
    std::array<bool, kMaxWavelengths> slots{};
    for (int s = 1; s <= d.WavelengthCount; ++s)
        slots[static_cast<std::size_t>(s - 1)] = true;
    return slots;
}

// The figures compared, lengths in mm; counts stand apart.
struct Figures {
    std::vector<std::pair<std::string, double>> lengths, waves, ratios;
    std::vector<std::pair<std::string, double>> shares; // per cent
    std::vector<std::pair<std::string, double>> counts;
    std::array<double, 2> firstOrder{}; // focal length, back focal length
};

// The figures of `d` at the half-field angle `fieldY` (degrees), the focus
// swept by `defocus` mm either way; the MTF of `wave`, `d` with its
// wavelengths at the same scale.
Figures FiguresOf(const Design& d, const Design& wave, double fieldY, double defocus) {
    Figures f;
    const bool finite = d.ObjectDistance != 0;
    const double fractions[3] = {0, 0.7, 1};
    for (const double fraction : fractions) {
        SpotSettings s;
        s.gridDensity = 20;
        s.fullField = true;
        s.fieldYDegrees = fraction * fieldY;
        if (finite) s.objectHeight = fraction * d.ObjectHeight;
        s.imageDistance = d.ReferenceBfl;
        s.wavelengths = SlotsInUse(d);
        const SpotDiagramResult r = ComputeSpotDiagram(d, s);
        const std::string at = " at " + FixedText(fraction, 1) + " field";
        f.lengths.emplace_back("spot RMS" + at, r.rmsRadius);
        f.counts.emplace_back("spot rays vignetted" + at, r.vignetted);
    }
    RmsSweepSettings sweep;
    sweep.defocus = defocus;
    sweep.wavelengths = SlotsInUse(d);
    const RmsSweepResult focus = RmsSpotAgainstFocus(d, sweep);
    for (std::size_t i = 0; i < focus.radius.size(); ++i)
        f.lengths.emplace_back("RMS against focus, point " + std::to_string(i), focus.radius[i]);
    for (const double fraction : {0.0, 1.0}) {
        WavefrontSettings w;
        w.imageDistance = d.ReferenceBfl;
        w.fieldY = fraction * fieldY * kRadiansPerDegree;
        if (finite && fraction > 0) w.objectHeight = d.ObjectHeight; // else just off the axis
        f.waves.emplace_back("wavefront RMS at " + FixedText(fraction, 0) + " field",
                             ComputeWavefrontStats(SampleWavefront(d, w)).rms);
    }
    // At a quarter of the cut-off, which the wavelength scales with the lens.
    DiffractionMtfSettings m;
    m.imageDistance = wave.ReferenceBfl;
    m.fieldY = fieldY * kRadiansPerDegree;
    m.objectHeight = wave.ObjectHeight;
    const DiffractionMtfResult mtf = ComputeDiffractionMtf(wave, m);
    f.ratios.emplace_back("diffraction MTF, full field",
                          mtf.tangential[static_cast<std::size_t>(mtf.axisSamples() / 4)]);
    GeometricMtfSettings g;
    g.wavelengths = SlotsInUse(wave);
    g.imageDistance = wave.ReferenceBfl;
    g.fieldY = fieldY * kRadiansPerDegree;
    g.objectHeight = wave.ObjectHeight;
    f.ratios.emplace_back("geometric MTF, full field",
                          ComputeGeometricMtf(wave, g).tangential[kGeometricMtfSteps / 4 - 1]);
    VignettingSettings v;
    v.fieldYDegrees = fieldY;
    const VignettingPlotResult plot = ComputeVignettingPlot(d, v);
    for (int k = 1; k <= VignettingPlotResult::kSteps; ++k)
        f.counts.emplace_back("vignetting plot, step " + std::to_string(k),
                              plot.percent[static_cast<std::size_t>(k)]);
    FocalShiftSettings c; // zone 0, the F to C range
    c.shortWL = 0.48613;
    c.longWL = 0.65627;
    c.referenceBfl = d.ReferenceBfl;
    const FocalShiftResult shift = ComputeFocalShift(d, c);
    f.lengths.emplace_back("chromatic focal range", shift.focalRange);
    f.lengths.emplace_back("chromatic shift of the nearest focus", shift.nearest - c.referenceBfl);
    EncircledEnergySettings e; // on axis
    e.wavelengths = SlotsInUse(d);
    const EncircledEnergyResult energy = ComputeEncircledEnergy(d, e);
    for (std::size_t i = 3; i < energy.shares.size(); i += 5)
        f.shares.emplace_back("encircled energy, circle " + std::to_string(i), energy.shares[i]);

    const ZonalTables zones = SphericalAberrationAllWL(d, d.ReferenceBfl, {fieldY, 0});
    for (int j = 1; j <= ZonalTables::kZones; j += 3)
        f.lengths.emplace_back("longitudinal spherical aberration, zone " + std::to_string(j),
                               zones.slot(1).lsa[static_cast<std::size_t>(j)]);
    const FieldCurvatureResult curves = ComputeFieldCurvature(
        d, {.bfl = static_cast<float>(d.ReferenceBfl), .angles = {fieldY, 0}});
    // The field curves from their near-axis foci, wherever the plane stands.
    for (std::size_t j = 2; j < kFieldCurvatureSteps; j += 2) {
        const std::string step = ", field step " + std::to_string(j);
        f.lengths.emplace_back("sagittal field curve" + step, curves.zS[j] - curves.zS[0]);
        f.lengths.emplace_back("tangential field curve" + step, curves.zT[j] - curves.zT[0]);
    }
    const DistortionResult distortion =
        ComputeDistortion(d, {.bfl = d.ReferenceBfl, .angles = {fieldY, 0}, .grid = false});
    f.ratios.emplace_back("distortion, per cent", distortion.percent[kChiefRaySteps - 1]);
    const LateralColourResult colour =
        ComputeLateralColour(d, {.bfl = d.ReferenceBfl, .angles = {fieldY, 0}});
    f.lengths.emplace_back("lateral colour", colour.value[kChiefRaySteps - 1]);

    const FirstOrderResult first = ComputeFirstOrder(d, {fieldY, 0}, d.StopSurface == 1);
    f.firstOrder = {first.FocalLength, first.ReferenceBfl};
    return f;
}

struct Case {
    const char* file;
    double beam; // the original: the example at this beam half-diameter, mm
    double k;    // its copy: the original times k
    // A finite object in place of the example's at infinity, at the
    // original's scale, mm: its distance from surface 1 and height.
    double objectDistance = 0, objectHeight = 0;
};

TEST(SamplingScale, ACopyScaledByKGivesTheFiguresTimesK) {
    // A design at a beam of 5 mm or less and its copy are sampled alike. A
    // wider design is sampled with the lengths as written, its copy as at
    // 5 mm: the few rays at a rim it adds stay within the 1 %.
    const Case cases[] = {
        {"cooke_triplet_50_f5.vrn", 5, 0.1},
        {"cooke_triplet_50_f5.vrn", 5, 0.01},
        {"cooke_triplet_50_f5.vrn", 0.4, 0.125}, // f = 4 mm, to a beam of 0.05 mm
        {"cassegrain_250_f12.vrn", 125, 0.01},   // obstructed: rays vignetted
        {"cassegrain_250_f12.vrn", 5, 0.01},
        {"newtonian_150_f8.vrn", 5, 0.1}, // a tilted diagonal: the whole pupil
        {"cooke_triplet_50_f5.vrn", 5, 0.01, 400, 20},
    };
    for (const Case& c : cases) {
        Example example = OpenExample(c.file);
        if (c.objectDistance != 0) {
            Design& d = example.sheet->d();
            d.ObjectDistance = c.objectDistance * d.EntranceBeamRadius / c.beam;
            d.ObjectHeight = c.objectHeight * d.EntranceBeamRadius / c.beam;
            ComputeFirstOrder(d, {0, 0}, d.StopSurface == 1).assignTo(d);
        }
        const double normal = c.beam / example.sheet->d().EntranceBeamRadius;
        const auto original = test::ScaledDesign(example.sheet->d(), normal);
        const auto copy = test::ScaledDesign(*original, c.k);
        const auto originalWave = test::ScaledDesign(example.sheet->d(), normal, true);
        const auto copyWave = test::ScaledDesign(*originalWave, c.k, true);
        const double defocus = 0.02 * c.beam;
        const Figures a = FiguresOf(*original, *originalWave, example.fieldY, defocus);
        const Figures b = FiguresOf(*copy, *copyWave, example.fieldY, defocus * c.k);
        const std::string label = std::string(c.file) + " at a beam of " + FixedText(c.beam, 1) +
                                  " mm, times " + FixedText(c.k, 3);
        // A length below 1e-8 of the focal length (a point image, a mirror's
        // colour) is rounding noise, and so is a wavefront below 1e-6 waves
        // or a distortion below 1e-6 per cent.
        const double noise = 1e-8 * std::fabs(original->FocalLength);
        // Each of `to` is `from`'s times k, within `relative` of it plus `absolute`.
        auto expectScaled = [&](const auto& from, const auto& to, double k, double relative,
                                double absolute) {
            ASSERT_EQ(from.size(), to.size());
            for (std::size_t i = 0; i < from.size(); ++i) {
                const double want = from[i].second * k, got = to[i].second;
                EXPECT_NEAR(got, want, relative * std::fabs(want) + absolute)
                    << label << ": " << from[i].first << " " << from[i].second;
            }
        };
        expectScaled(a.lengths, b.lengths, c.k, 0.01, noise * c.k);
        expectScaled(a.waves, b.waves, c.k, 0.01, 1e-6 * c.k);
        expectScaled(a.ratios, b.ratios, 1, 0.01, 1e-6);
        expectScaled(a.shares, b.shares, 1, 0, 1); // to 1 per cent of the energy
        for (std::size_t i = 0; i < a.counts.size(); ++i)
            EXPECT_EQ(b.counts[i].second, a.counts[i].second) << label << ": " << a.counts[i].first;
        // The near-axis ray of the first-order figures: at the same share of
        // the beam in both when the original's beam is 5 mm or less.
        const double share = c.beam <= 5 ? 1e-9 : 1e-6;
        for (std::size_t i = 0; i < 2; ++i)
            EXPECT_NEAR(b.firstOrder[i], a.firstOrder[i] * c.k,
                        share * std::fabs(a.firstOrder[i] * c.k))
                << label << (i == 0 ? ": focal length" : ": back focal length");
    }
}

// The figure named `name` among those of `f`.
double FigureNamed(const Figures& f, const std::string& name) {
    if (name == "focal length") return f.firstOrder[0];
    if (name == "back focal length") return f.firstOrder[1];
    for (const auto* list : {&f.lengths, &f.waves, &f.ratios, &f.shares, &f.counts})
        for (const auto& [n, v] : *list)
            if (n == name) return v;
    ADD_FAILURE() << "no figure " << name;
    return 0;
}

// Each example design at its own beam (5 mm and more) shows the figures it
// showed before narrow beams were sampled in proportion.
TEST(SamplingScale, TheExamplesShowTheirFiguresAsBefore) {
    const char* const kFamilies[] = {"spot RMS at 0.0 field",
                                     "spot RMS at 1.0 field",
                                     "RMS against focus, point 0",
                                     "wavefront RMS at 0 field",
                                     "wavefront RMS at 1 field",
                                     "diffraction MTF, full field",
                                     "geometric MTF, full field",
                                     "encircled energy, circle 8",
                                     "spot rays vignetted at 1.0 field",
                                     "vignetting plot, step 9",
                                     "chromatic focal range",
                                     "longitudinal spherical aberration, zone 19",
                                     "sagittal field curve, field step 10",
                                     "distortion, per cent",
                                     "lateral colour",
                                     "focal length",
                                     "back focal length"};
    constexpr std::size_t kCount = std::size(kFamilies);
    // The full-field diffraction MTF of the Schmidt camera and the triplet
    // is that of the finer grid that holds their images, and that of the
    // Newtonian and the Cassegrain that of the finer grid that samples the
    // shadows of their secondaries; the geometric MTF that of the pattern
    // fine enough for each image.
    const struct {
        const char* file;
        double figures[kCount];
    } examples[] = {
        {"newtonian_150_f8.vrn",
         {4.7441246274769011e-09, 0.0088248642389723506, 0.067280474490166345,
          1.580200475984685e-07, 0.43536806869968403, 0.20762177517335351, 0.1504647562291144, 100,
          53, 4.4967880249023438, 0, -8.6303891355839393e-08, 3.3699442893330264e-08,
          -8.0080449667077053e-08, 0, 1199.9999970991666, 119.99999971199988}},
        {"cassegrain_250_f12.vrn",
         {1.1157143663456489e-06, 0.013592027980587463, 0.076240036952012452,
          1.2237376827000637e-05, 0.24547693082827485, 0.15913802435773933, 0.2353696173499937,
          100, 110, 9.4017095565795898, 0, -4.6449893165309537e-05, -0.31551131960329698,
          0.0049841142648964967, 0, 3000.0118416592527, 760.00299988912161}},
        {"schmidt_camera_200_f2.vrn",
         {4.3895498327436247e-05, 0.043845608338686129, 0.35678092694656582, 0.00076536936112345764,
          4.1013875193182106, 0.00055640852239677437, 0.00057822051591591985, 91.105769230769226, 6,
          0.42735043168067932, 0.03692344247406254, 0.0003208485615390699, -0.24413200278968117,
          0.00078518150919927013, 0, -402.36441338937152, -397.63558649737001}},
        {"achromat_100_f8.vrn",
         {0.017064556193223876, 0.014415587197059772, 0.056810853866493774, 0.0071345676921784028,
          0.092236609887976648, 0.43861827712655949, 0.037360508351673448, 79.246794871794862, 0, 0,
          0.4811725885128908, 0.027109414420335324, -0.051912334601120956, -6.597102655264151e-05,
          -6.7790395695155325e-05, 801.7267783310848, 793.94638486443057}},
        {"cooke_triplet_50_f5.vrn",
         {0.013600506245569006, 0.03966083641901607, 0.0067545244930497473, 0.38957793599638801,
          1.3742932134404096, 0.25891178766980122, 0.17149290934159139, 55.079365079365083, 234,
          5.9829058647155762, 0.083235412522597585, -0.24472069671276747, -0.3328113351533335,
          0.031781987274056796, -0.0083536164053850115, 50.021322201252836, 42.436411658133082}},
    };
    for (const auto& example : examples) {
        const Example e = OpenExample(example.file);
        const Design& d = e.sheet->d();
        ASSERT_GE(d.EntranceBeamRadius, 5) << example.file;
        const Figures f = FiguresOf(d, d, e.fieldY, 0.02 * d.EntranceBeamRadius);
        // Rounding noise (a point image's spot) aside, to the last digits.
        const double noise = 1e-10 * std::fabs(d.FocalLength);
        for (std::size_t i = 0; i < kCount; ++i) {
            const double was = example.figures[i];
            EXPECT_NEAR(FigureNamed(f, kFamilies[i]), was, 1e-9 * std::fabs(was) + noise)
                << example.file << ": " << kFamilies[i];
        }
    }
}

// The pupil patterns the analyses trace, each made for a beam of half-diameter `beam`.
using Pattern = std::function<void(double beam, std::vector<double>&, std::vector<double>&)>;
struct NamedPattern {
    const char* name;
    Pattern make;
};
const NamedPattern kPatterns[] = {
    {"pupil grid of density 20",
     [](double beam, std::vector<double>& xs, std::vector<double>& ys) {
         PupilGrid g;
         g.GridDensity = 20;
         BuildPupilGrid(g, beam, false);
         xs.assign(g.PupilGridX.begin(), g.PupilGridX.begin() + g.count() + 1);
         ys.assign(g.PupilGridY.begin(), g.PupilGridY.begin() + g.count() + 1);
     }},
    {"square grid of 32 rows",
     [](double beam, std::vector<double>& xs, std::vector<double>& ys) {
         SquarePupilGrid(beam, 32).InsidePoints(xs, ys);
     }},
    {"geometric MTF pattern",
     [](double beam, std::vector<double>& xs, std::vector<double>& ys) {
         GeometricMtfPattern(beam, 12, xs, ys);
     }},
    {"footprint grid",
     [](double beam, std::vector<double>& xs, std::vector<double>& ys) {
         const FootprintGrid g = BuildFootprintGrid(beam);
         xs = g.x;
         ys = g.y;
     }},
};

// Every pupil pattern of a narrow beam is the pattern of a 5 mm beam scaled:
// the same points in the same order.
TEST(SamplingScale, ANarrowBeamsPupilPatternsAreTheFiveMillimetreOnesScaled) {
    for (const auto& p : kPatterns) {
        std::vector<double> x5, y5;
        p.make(5, x5, y5);
        for (const double beam : {2.0, 0.444, 0.05}) {
            std::vector<double> xs, ys;
            p.make(beam, xs, ys);
            ASSERT_EQ(xs.size(), x5.size()) << p.name << " at a beam of " << beam;
            for (std::size_t i = 0; i < xs.size(); ++i) {
                const double k = beam / 5;
                ASSERT_NEAR(xs[i], x5[i] * k, 1e-6 * beam) << p.name << " " << beam << " " << i;
                ASSERT_NEAR(ys[i], y5[i] * k, 1e-6 * beam) << p.name << " " << beam << " " << i;
            }
        }
    }
}

// A wide beam's patterns hold the points of a 50 mm beam's, scaled, at any
// radius and whichever way the radius rounds in single precision: none of
// their rim points is lost. The row moved off the axis stays where it is
// written, in mm.
TEST(SamplingScale, AWideBeamsPupilPatternsAreThoseOfAFiftyMillimetreBeamScaled) {
    for (const auto& p : kPatterns) {
        std::vector<double> x50, y50;
        p.make(50, x50, y50);
        for (const double beam : {101.6, 317.3, 1000.0, 1200.0, 2083.7, 5000.3}) {
            std::vector<double> xs, ys;
            p.make(beam, xs, ys);
            ASSERT_EQ(xs.size(), x50.size()) << p.name << " at a beam of " << beam;
            const double k = beam / 50;
            for (std::size_t i = 0; i < xs.size(); ++i) {
                ASSERT_NEAR(xs[i], x50[i] * k, 1e-6 * beam) << p.name << " " << beam << " " << i;
                if (std::fabs(y50[i]) > 1) {
                    ASSERT_NEAR(ys[i], y50[i] * k, 1e-6 * beam)
                        << p.name << " " << beam << " " << i;
                }
            }
        }
    }
}

// A telescope of a 250 mm beam and its copy with every length times k, up
// to a beam of 4 m: the RMS spot against field and against wavelength and
// the geometric autofocus shift are the original's times k. At half the
// example's field, where no ray passes near a rim (the clipping margin
// beyond a half-diameter stays as written, in mm).
TEST(SamplingScale, ALargeTelescopesCopyScaledUpGivesTheFiguresTimesK) {
    const struct {
        const char* file;
        double toOriginal; // the example times this is the original
    } designs[] = {{"cassegrain_250_f12.vrn", 1},
                   {"cooke_triplet_50_f5.vrn", 25},
                   {"achromat_100_f8.vrn", 2.5}};
    for (const auto& design : designs) {
        const Example example = OpenExample(design.file);
        const auto original = test::ScaledDesign(example.sheet->d(), design.toOriginal);
        auto figures = [&](const Design& d) {
            std::vector<std::pair<std::string, double>> f;
            RmsSweepSettings s;
            s.fieldY = 0.5 * example.fieldY;
            s.wavelengths = SlotsInUse(d);
            s.shortWavelength = 0.4;
            s.longWavelength = 0.7;
            const RmsSweepResult field = RmsSpotAgainstField(d, s);
            const RmsSweepResult colour = RmsSpotAgainstWavelength(d, s);
            for (std::size_t i = 0; i < kRmsSweepPoints; ++i) {
                f.emplace_back("RMS against field, point " + std::to_string(i), field.radius[i]);
                f.emplace_back("RMS against wavelength, point " + std::to_string(i),
                               colour.radius[i]);
            }
            f.emplace_back("geometric autofocus shift", AutoFocusGeometric(d, SlotsInUse(d)));
            return f;
        };
        const auto a = figures(*original);
        for (const double k : {10.0, 16.0}) {
            const auto b = figures(*test::ScaledDesign(*original, k));
            const std::string label = std::string(design.file) + " at a beam of " +
                                      FixedText(original->EntranceBeamRadius, 0) + " mm, times " +
                                      FixedText(k, 0);
            ASSERT_EQ(a.size(), b.size());
            for (std::size_t i = 0; i < a.size(); ++i)
                EXPECT_NEAR(b[i].second, a[i].second * k, 0.01 * std::fabs(a[i].second * k))
                    << label << ": " << a[i].first << " " << a[i].second;
        }
    }
}

} // namespace
} // namespace voran
