// OPD fans against closed-form optics: a sphere's third-order spherical
// aberration on both fans, a paraboloid's perfect wavefront, the symmetry
// of centred systems on axis and of the sagittal fan off axis, vignetted
// zones as gaps, and one column per defined wavelength, never a stale one.
#include <cmath>
#include <gtest/gtest.h>

#include "analysis/wavefront/opd_fans.h"
#include "common/errors.h"
#include "common/number_text.h"
#include "model/kernel.h"
#include "model/opened_example.h"
#include "test_designs.h"

namespace voran {
namespace {

constexpr double kWaveUm = 0.58756;

OpdFanData Fans(const Design& d, double imageDistance, double fieldY = 0, double fieldX = 0) {
    OpdFanData f;
    LayOpdFanZones(f, d.EntranceBeamRadius);
    f.imageDistance = imageDistance;
    f.fieldY = fieldY;
    f.fieldX = fieldX;
    ComputeOpdFans(d, f);
    return f;
}

std::unique_ptr<Design> Mirror(double conic) {
    auto d = test::Mirror(-1000, conic, 50);
    d->Wavelength[1] = static_cast<float>(kWaveUm);
    return d;
}

// The zone mirrored through the pupil centre.
int Mirrored(const OpdFanData& f, int z) { return f.zonesPerFan - 1 - z; }

TEST(OpdFanZones, LaidFromPlusToMinusRadius) {
    OpdFanData f;
    LayOpdFanZones(f, 25);
    ASSERT_EQ(f.zonesPerFan, 21);
    EXPECT_EQ(f.zoneAt.front(), 25);
    EXPECT_EQ(f.zoneAt.back(), -25);
    EXPECT_EQ(f.zoneAt[10], 0);
    EXPECT_DOUBLE_EQ(f.zoneAt[3], 0.7 * 25);
    for (int z = 0; z < 21; ++z)
        EXPECT_EQ(f.zoneAt[static_cast<std::size_t>(z)], -f.zoneAt[static_cast<std::size_t>(20 - z)]);

    struct Case {
        double radius;
        int zones;
    };
    for (const Case c : {Case{0, 21}, Case{-5, 21}, Case{NAN, 21}, Case{10, 20}, Case{10, 1}}) {
        EXPECT_THROW(LayOpdFanZones(f, c.radius, c.zones), InputError) << c.radius << " " << c.zones;
    }
    OpdFanData empty;
    EXPECT_THROW(ComputeOpdFans(*Mirror(0), empty), InputError) << "no zones laid";
}

// A sphere at its paraxial focus: W = -W040 rho^4 with W040 = h^4 / (4 |R|^3),
// the same on both fans; a zone's path is shorter than the chief ray's, so
// the fan (zone minus chief) is negative.
TEST(OpdFans, SphereShowsThirdOrderSphericalOnBothFans) {
    auto d = Mirror(0);
    const OpdFanData f = Fans(*d, -500);
    const OpdFanSlot& s = f.slotFans[1];
    ASSERT_TRUE(s.traced);
    const double w040 = std::pow(50.0, 4) / (4 * std::pow(1000.0, 3)) / (kWaveUm * 1e-3);
    EXPECT_NEAR(w040, 2.659, 0.001);
    const double edge = *OpdFanRelative(s.tangential, 0);
    EXPECT_NEAR(edge / -w040, 1, 0.005) << edge;
    EXPECT_NEAR(edge, -2.656, 0.01);
    EXPECT_NEAR(*OpdFanRelative(s.tangential, 3) / edge, std::pow(0.7, 4), 0.02 * std::pow(0.7, 4));
    for (int z = 0; z < f.zonesPerFan; ++z) {
        EXPECT_NEAR(*OpdFanRelative(s.tangential, z), *OpdFanRelative(s.sagittal, z), 1e-9) << z;
        EXPECT_LE(*OpdFanRelative(s.tangential, z), 1e-9) << z;
    }
    EXPECT_NEAR(s.peak, std::fabs(edge), 1e-9);
    EXPECT_NEAR(OpdFanScale(f), std::fabs(edge), 1e-9);
    EXPECT_NEAR(f.exitPupil, 0, 1e-9) << "stop on the mirror";
}

TEST(OpdFans, ParaboloidIsPerfectOnAxis) {
    const OpdFanData f = Fans(*Mirror(-1), -500);
    for (const OpdFan* fan : {&f.slotFans[1].tangential, &f.slotFans[1].sagittal})
        for (int z = 0; z < f.zonesPerFan; ++z) {
            ASSERT_TRUE(fan->valid[static_cast<std::size_t>(z)]) << z;
            EXPECT_LT(std::fabs(*OpdFanRelative(*fan, z)), 1e-6) << z;
        }
    EXPECT_EQ(OpdFanScale(f), 0.001) << "a flat fan lies on a scale its labels show";
}

// On axis a centred system is round: each fan is even and both are the same.
// Off axis the sagittal fan stays even (the system is symmetric in x) while
// the tangential fan picks up odd terms (coma).
TEST(OpdFans, SymmetryOfCentredSystems) {
    struct Case {
        const char* name;
        std::unique_ptr<Design> design;
        double fieldDeg;
    };
    Case cases[] = {
        {"triplet on axis", test::CookeTriplet(), 0},
        {"triplet, inner stop, on axis", test::CookeTripletInnerStop(), 0},
        {"Schmidt on axis", test::SchmidtCamera(), 0},
        {"triplet at full field", test::CookeTriplet(), 10},
        {"Schmidt at full field", test::SchmidtCamera(), 3},
    };
    for (Case& c : cases) {
        const OpdFanData f = Fans(*c.design, c.design->ReferenceBfl, c.fieldDeg * kRadiansPerDegree);
        const OpdFanSlot& s = f.slotFans[1];
        double oddTangential = 0;
        for (int z = 0; z < f.zonesPerFan; ++z) {
            const auto sag = OpdFanRelative(s.sagittal, z), sagM = OpdFanRelative(s.sagittal, Mirrored(f, z));
            ASSERT_EQ(sag.has_value(), sagM.has_value()) << c.name << " " << z;
            if (sag) {
                EXPECT_NEAR(*sag, *sagM, 1e-9) << c.name << " " << z;
            }
            const auto tan = OpdFanRelative(s.tangential, z), tanM = OpdFanRelative(s.tangential, Mirrored(f, z));
            if (c.fieldDeg == 0) {
                ASSERT_TRUE(tan && tanM && sag) << c.name << " " << z;
                EXPECT_NEAR(*tan, *tanM, 1e-9) << c.name << " " << z;
                EXPECT_NEAR(*tan, *sag, 1e-9) << c.name << " " << z;
            } else if (tan && tanM) {
                oddTangential = std::max(oddTangential, std::fabs(*tan - *tanM));
            }
        }
        if (c.fieldDeg != 0) {
            EXPECT_GT(oddTangential, 1e-3) << c.name << ": no coma off axis";
        }
        EXPECT_GT(s.peak, 0) << c.name;
    }
}

// The Newtonian example, round about its axis, at 0.5 degree in Y, in X and
// along the diagonal: the same two fans each time, the tangential one along
// the field, whose lower rim reads -1.4954 waves (with the sines of the
// angles for the plane wave's path the diagonal read -1.5182). The fold
// flat's rounding leaves 1e-6 waves.
TEST(OpdFans, FansFollowTheField) {
    const test::Example e = test::OpenExample("newtonian_150_f8.vrn");
    const Design& d = e.sheet->d();
    const double half = 0.5 * kRadiansPerDegree;
    const double diagonal = std::atan(std::tan(half) / std::sqrt(2.0));
    struct Case {
        const char* name;
        double y, x; // radians
    };
    const Case cases[] = {
        {"in Y", half, 0}, {"in X", 0, half}, {"at 45 degrees", diagonal, diagonal}};
    std::vector<OpdFanData> fans;
    for (const Case& c : cases)
        fans.push_back(Fans(d, d.ReferenceBfl, c.y, c.x));
    EXPECT_NEAR(*OpdFanRelative(fans[0].slotFans[1].tangential, fans[0].zonesPerFan - 1), -1.4954,
                5e-5);
    for (std::size_t k = 1; k < 3; ++k)
        for (int z = 0; z < fans[0].zonesPerFan; ++z)
            for (const bool sagittal : {false, true}) {
                const auto fan = [&](const OpdFanData& f) {
                    return OpdFanRelative(
                        sagittal ? f.slotFans[1].sagittal : f.slotFans[1].tangential, z);
                };
                const char* name = sagittal ? " sagittal " : " tangential ";
                // The diagonal's screen blocks the same zones.
                ASSERT_EQ(fan(fans[k]).has_value(), fan(fans[0]).has_value())
                    << cases[k].name << name << z;
                if (fan(fans[0])) {
                    EXPECT_NEAR(*fan(fans[k]), *fan(fans[0]), 5e-6) << cases[k].name << name << z;
                }
            }
}

// A screen of half-diameter 12 in front of a paraboloid blocks the zones
// within 12 mm of the axis, the centre among them: those are gaps, and the
// rest of each fan is still the perfect wavefront.
TEST(OpdFans, VignettedZonesAreGaps) {
    auto d = test::MakeDesign({test::Srf{0, 100, 12, 1, 4}, test::Srf{-1000, 0, 50, -1, 2, -1}});
    d->EntranceBeamRadius = 50;
    d->Wavelength[1] = static_cast<float>(kWaveUm);
    const OpdFanData f = Fans(*d, -500);
    for (const OpdFan* fan : {&f.slotFans[1].tangential, &f.slotFans[1].sagittal})
        for (int z = 0; z < f.zonesPerFan; ++z) {
            const bool blocked = std::fabs(f.zoneAt[static_cast<std::size_t>(z)]) < 12;
            const auto v = OpdFanRelative(*fan, z);
            EXPECT_EQ(v.has_value(), !blocked) << z;
            EXPECT_EQ(fan->valid[static_cast<std::size_t>(z)], blocked ? 0 : 1) << z;
            if (v) {
                EXPECT_LT(std::fabs(*v), 1e-6) << z;
            }
        }
    EXPECT_FALSE(OpdFanRelative(f.slotFans[1].tangential, 10)) << "the centre is blocked too";
}

// Three wavelengths trace three slots. With every slot's index the same (a
// mirror has no colour) a path difference in waves scales as 1/wavelength.
// A slot dropped from the design is cleared on the next run.
TEST(OpdFans, OneColumnPerDefinedWavelength) {
    auto d = Mirror(0);
    d->WavelengthCount = 3;
    d->Wavelength[2] = 0.48613f;
    d->Wavelength[3] = 0.65627f;
    test::SameIndexInSlots(*d, kMaxWavelengths);
    OpdFanData f = Fans(*d, -500.2);
    for (int k = 1; k <= kMaxWavelengths; ++k) {
        const OpdFanSlot& s = f.slotFans[static_cast<std::size_t>(k)];
        EXPECT_EQ(s.traced, k <= 3) << "slot " << k << " (index set, no wavelength)";
        if (!s.traced) {
            EXPECT_EQ(s.peak, 0) << k;
            EXPECT_TRUE(s.tangential.opd.empty()) << k;
            continue;
        }
        const double scale = static_cast<double>(d->Wavelength[k]) / d->Wavelength[1];
        for (int z = 0; z < f.zonesPerFan; ++z)
            EXPECT_NEAR(*OpdFanRelative(s.tangential, z) * scale, *OpdFanRelative(f.slotFans[1].tangential, z), 1e-9)
                << k << " " << z;
    }

    d->Wavelength[3] = 0;
    ComputeOpdFans(*d, f);
    EXPECT_TRUE(f.slotFans[2].traced);
    EXPECT_FALSE(f.slotFans[3].traced);
    EXPECT_TRUE(f.slotFans[3].tangential.opd.empty()) << "no stale column";
    EXPECT_EQ(f.slotFans[3].peak, 0);

    d->setIndex(2, 1, 0); // a wavelength without indices is not traced either
    ComputeOpdFans(*d, f);
    EXPECT_FALSE(f.slotFans[2].traced);
}

// A ray that misses a surface ends the run and leaves the data as it was.
TEST(OpdFans, FailureKeepsTheData) {
    OpdFanData f = Fans(*Mirror(0), -500);
    const OpdFanData before = f;
    auto d = test::Mirror(-40, 0, 50); // rays beyond 40 mm miss the sphere
    EXPECT_THROW(ComputeOpdFans(*d, f), RayError);
    EXPECT_EQ(f.exitPupil, before.exitPupil);
    for (int k = 1; k <= kMaxWavelengths; ++k) {
        const auto i = static_cast<std::size_t>(k);
        EXPECT_EQ(f.slotFans[i].traced, before.slotFans[i].traced) << k;
        EXPECT_EQ(f.slotFans[i].tangential.opd, before.slotFans[i].tangential.opd) << k;
        EXPECT_EQ(f.slotFans[i].sagittal.valid, before.slotFans[i].sagittal.valid) << k;
    }
}

// The text tables: rounded to 6 decimals, the centre row 0, a slot not
// traced 0, a vignetted zone an empty cell, zones +100 .. -100 percent.
TEST(OpdFans, TableCells) {
    auto d = Mirror(0);
    d->WavelengthCount = 2;
    d->Wavelength[2] = 0.48613f;
    test::SameIndexInSlots(*d, 2);
    const OpdFanData f = Fans(*d, -500);
    for (const bool sagittal : {false, true}) {
        const OpdFanSlot& s = f.slotFans[1];
        const double edge = *OpdFanRelative(sagittal ? s.sagittal : s.tangential, 0);
        EXPECT_EQ(*OpdFanTableValue(f, sagittal, 1, 0), RoundDecimals(edge, 6));
        EXPECT_EQ(*OpdFanTableValue(f, sagittal, 1, 10), 0);
        EXPECT_FALSE(std::signbit(*OpdFanTableValue(f, sagittal, 1, 10)));
        EXPECT_NE(*OpdFanTableValue(f, sagittal, 2, 0), 0);
        for (int k = 3; k <= kMaxWavelengths; ++k)
            EXPECT_EQ(*OpdFanTableValue(f, sagittal, k, 0), 0) << k;
    }
    const double percent[] = {100, 90, 10, 0, -10, -100};
    const int zones[] = {0, 1, 9, 10, 11, 20};
    for (std::size_t i = 0; i < 6; ++i)
        EXPECT_EQ(OpdFanZonePercent(f, zones[i]), percent[i]);

    auto screened = test::MakeDesign({test::Srf{0, 100, 12, 1, 4}, test::Srf{-1000, 0, 50, -1, 2, -1}});
    screened->EntranceBeamRadius = 50;
    const OpdFanData g = Fans(*screened, -500);
    EXPECT_FALSE(OpdFanTableValue(g, false, 1, 9)) << "vignetted: an empty cell";
    EXPECT_TRUE(OpdFanTableValue(g, false, 1, 0));
}

} // namespace
} // namespace voran
