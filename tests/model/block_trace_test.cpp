// The block trace against the one-ray trace: every ray of a dense pupil grid
// through designs that exercise every surface kind, frame and failure, on
// every instruction set this CPU runs. Landing points, directions, paths and
// flags must be the same bits; a lane fails exactly where the one-ray trace
// throws, and reports the same error.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>

#include "model/kernel.h"
#include "model/pupil_grid.h"
#include "test_designs.h"

namespace voran {
namespace {

using test::MakeDesign;
using test::Srf;

std::unique_ptr<Design> RitcheyChretien() {
    auto d = MakeDesign({
        Srf{-1600, -560, 100, -1, 2, -1.08},
        Srf{-700, 720, 35, 1, 2, -5.2},
    });
    d->EntranceBeamRadius = 100;
    d->ReferenceBfl = 720;
    return d;
}

// A Newtonian: the spider-less obstruction of the diagonal, a paraboloid and
// a flat diagonal at 45 degrees that folds the beam sideways.
std::unique_ptr<Design> ObstructedNewtonian() {
    auto d = MakeDesign({
        Srf{0, 900, 30, 1, 4},
        Srf{-2000, -850, 100, -1, 2, -1},
        Srf{0, 150, 40, 1},
    });
    d->TraceTiltA[3] = std::atan(1.0);
    d->EntranceBeamRadius = 100;
    d->ReferenceBfl = 150;
    return d;
}

// A lens, a flat mirror tilted both ways after a decenter (tilt first), a
// decentred and tilted lens behind it, and a tilted, shifted image plane.
std::unique_ptr<Design> TiltedDecentredFold() {
    auto d = MakeDesign({
        Srf{60, 5, 20, 1.5},
        Srf{-60, 30, 20, 1},
        Srf{0, -40, 30, -1},
        Srf{-80, -3, 20, -1.6},
        Srf{80, -30, 20, -1, 3, 0, 1e-6, -2e-9},
    });
    d->TraceTiltA[3] = 0.35;
    d->TraceTiltB[3] = -0.1;
    d->DecenterY[3] = 1.5f;
    d->TiltOrder[3] = 2;
    d->DecenterX[4] = 0.7f;
    d->TraceTiltB[4] = 0.05;
    d->TiltOrder[4] = 1;
    d->TraceTiltA[6] = 0.02;
    d->DecenterY[6] = 0.3f;
    d->UncenteredFlag = 1;
    d->EntranceBeamRadius = 8;
    d->ReferenceBfl = -30;
    return d;
}

// Outer rays miss the strong first sphere; some inner ones are reflected
// totally at the second.
std::unique_ptr<Design> MissesAndTotalReflection() {
    auto d = MakeDesign({Srf{10, 5, 50, 1.9}, Srf{-6, 0, 50, 1}});
    d->EntranceBeamRadius = 11;
    d->ReferenceBfl = 5;
    return d;
}

// A conic met beyond the height where its sag is defined, with a finite
// object.
std::unique_ptr<Design> AsphereBeyondItsRim() {
    auto d = MakeDesign({Srf{15, 3, 50, 1.5, 3, 2.0, 1e-5}, Srf{0, 0, 50, 1}});
    d->EntranceBeamRadius = 11;
    d->ObjectDistance = 400;
    d->ObjectHeight = 2;
    d->EntrancePupilPos = 4;
    d->ReferenceBfl = 30;
    return d;
}

// The triplet at a twentieth (a beam of 0.25 mm) with a conic first face
// and rims inside the beam: the rim margin and the asphere's tolerance
// follow the narrow beam.
std::unique_ptr<Design> NarrowBeamLens() {
    auto d = test::ScaledDesign(*test::CookeTriplet(), 0.05);
    d->SurfaceType[1] = 2;
    d->Conic[1] = -0.5;
    for (int i = 1; i <= 6; ++i)
        d->HalfDiameter[i] = Tagged::number(i == 3 || i == 4 ? 0.2 : 0.24);
    return d;
}

struct DesignCase {
    const char* name;
    std::unique_ptr<Design> (*make)();
    bool someFail; // the grid holds rays the trace cannot take on
};

struct OptionCase {
    const char* name;
    bool vignetting, trackPath;
    double imageRadius;
    BlockEnd end;
    double objectX;  // a finite object's point off the meridian
    int lastSurface; // 0: every surface
};

std::string Describe(const std::exception& e) {
    std::ostringstream s;
    if (const auto* r = dynamic_cast<const RayError*>(&e))
        s << "RayError " << static_cast<int>(r->kind()) << " at " << r->surface();
    else if (const auto* m = dynamic_cast<const MathError*>(&e))
        s << "MathError " << static_cast<int>(m->kind()) << " at " << m->surface();
    else
        s << "other";
    s << ": " << e.what();
    return s.str();
}

// The block's failure code for the one-ray trace's error.
steps::Failure CodeOf(const std::exception& e) {
    if (const auto* r = dynamic_cast<const RayError*>(&e)) {
        switch (r->kind()) {
        case RayFailure::NoIntersection: return steps::kMiss;
        case RayFailure::TotalInternalReflection: return steps::kTotalReflection;
        case RayFailure::NoConvergence: return steps::kNoConvergence;
        default: return -1;
        }
    }
    const std::string what = e.what();
    const struct {
        const char* text;
        steps::Failure code;
    } divisions[] = {{"ray parallel to the vertex plane", steps::kParallelToVertexPlane},
                     {"ray meets the surface from behind", steps::kMeetsFromBehind},
                     {"index 0 after the surface", steps::kIndexZero},
                     {"ray tangent to the asphere", steps::kTangentToAsphere},
                     {"object point in the pupil plane", steps::kObjectInPupilPlane},
                     {"ray parallel to the object plane", steps::kParallelToObjectPlane}};
    for (const auto& d : divisions)
        if (what.find(d.text) != std::string::npos) return d.code;
    return -1;
}

bool SameBits(double a, double b) {
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

// The first register of lane j that differs from the one-ray kernel's.
std::string Mismatch(const RayBlock& b, std::size_t j, const Kernel& k) {
    const struct {
        const char* name;
        double block, one;
    } regs[] = {{"RayX", b.RayX[j], k.RayX},
                {"RayY", b.RayY[j], k.RayY},
                {"RayZ", b.RayZ[j], k.RayZ},
                {"RayL", b.RayL[j], k.RayL},
                {"RayM", b.RayM[j], k.RayM},
                {"RayN", b.RayN[j], k.RayN},
                {"OpticalPath", b.OpticalPath[j], k.OpticalPath},
                {"ObjectPath", b.ObjectPath[j], k.ObjectPath},
                {"RayVignetted", b.RayVignetted[j], k.RayVignetted}};
    for (const auto& r : regs)
        if (!SameBits(r.block, r.one)) {
            std::ostringstream s;
            s.precision(17);
            s << r.name << " " << r.block << " vs " << r.one;
            return s.str();
        }
    return {};
}

TEST(BlockTrace, EqualsTheOneRayTraceBitForBitOnEveryTarget) {
    const DesignCase designs[] = {
        {"triplet, pupil inside", test::CookeTripletInnerStop, false},
        {"Schmidt camera", test::SchmidtCamera, false},
        {"Ritchey-Chretien", RitcheyChretien, false},
        {"obstructed Newtonian", ObstructedNewtonian, false},
        {"tilted decentred fold", TiltedDecentredFold, false},
        {"misses and total reflection", MissesAndTotalReflection, true},
        {"asphere beyond its rim", AsphereBeyondItsRim, true},
        {"narrow-beam lens", NarrowBeamLens, false},
    };
    const OptionCase options[] = {
        {"to a curved image, vignetting", true, false, -80, BlockEnd::Image, 0, 0},
        {"to the last surface with paths", false, true, 0, BlockEnd::LastSurface, 0, 0},
        {"object point off the meridian, flat image", true, true, 0, BlockEnd::Image, 1.5, 0},
        {"stopping after surface 2, vignetting", true, false, 0, BlockEnd::LastSurface, 0, 2},
    };
    const std::vector<BlockTarget> targets = RunnableBlockTargets();
    ASSERT_FALSE(targets.empty());
    EXPECT_EQ(targets.front(), BlockTarget::Baseline);

    for (const DesignCase& dc : designs) {
        auto d = dc.make();
        PupilGrid grid;
        grid.GridDensity = 24;
        BuildPupilGrid(grid, d->EntranceBeamRadius, true);
        for (const OptionCase& oc : options) {
            RayTraceOptions opt;
            opt.fieldM = std::sin(0.03);
            opt.fieldL = std::sin(0.01);
            opt.fieldN = std::sqrt(1 - opt.fieldM * opt.fieldM - opt.fieldL * opt.fieldL);
            opt.imageDistance = d->ReferenceBfl;
            opt.imageRadius = oc.imageRadius;
            opt.vignetting = oc.vignetting;
            opt.trackPath = oc.trackPath;
            opt.objectX = oc.objectX;
            opt.lastSurface = std::min<int>(oc.lastSurface, d->SurfaceCount);
            for (BlockTarget target : targets) {
                const std::string label =
                    std::string(dc.name) + ", " + oc.name + ", " + BlockTargetName(target);
                Kernel one(*d), block(*d);
                one.UseIndexSlot(1, true);
                block.UseIndexSlot(1, true);
                int traced = 0, failed = 0, vignetted = 0;
                for (int first = 0; first <= grid.count(); first += RayBlock::kLanes) {
                    RayBlock b;
                    b.count = std::min(RayBlock::kLanes, grid.count() + 1 - first);
                    for (int j = 0; j < b.count; ++j) {
                        const auto p = static_cast<std::size_t>(first + j);
                        b.startX[static_cast<std::size_t>(j)] = grid.PupilGridX[p];
                        b.startY[static_cast<std::size_t>(j)] = grid.PupilGridY[p];
                    }
                    block.TraceBlockLanes(b, opt, oc.end, target);
                    for (int j = 0; j < b.count; ++j) {
                        const auto lane = static_cast<std::size_t>(j);
                        const std::string ray = label + ", ray " + std::to_string(first + j);
                        std::string error;
                        steps::Failure code = steps::kTraced;
                        try {
                            one.StartRay(b.startX[lane], b.startY[lane], opt);
                            one.TraceSurfaces(opt);
                            if (oc.end == BlockEnd::Image)
                                one.LandOnImage(opt.imageDistance, opt.imageRadius);
                        } catch (const VoranError& e) {
                            error = Describe(e);
                            code = CodeOf(e);
                        }
                        if (error.empty()) {
                            ++traced;
                            vignetted += one.RayVignetted > 0;
                            ASSERT_EQ(b.failure[lane], steps::kTraced) << ray;
                            ASSERT_EQ(Mismatch(b, lane, one), "") << ray;
                            continue;
                        }
                        ++failed;
                        ASSERT_EQ(b.failure[lane], code) << ray << " should fail: " << error;
                        try {
                            block.RetraceLane(b, j, opt, oc.end);
                            FAIL() << ray << " retraced without " << error;
                        } catch (const VoranError& e) {
                            ASSERT_EQ(Describe(e), error) << ray;
                        }
                    }
                }
                EXPECT_GT(traced, 0) << label;
                // A trace that stops early may stop before the surfaces it fails at.
                if (oc.lastSurface == 0) {
                    EXPECT_EQ(failed > 0, dc.someFail) << label;
                }
                if (oc.vignetting && oc.lastSurface == 0 &&
                    (dc.make == ObstructedNewtonian || dc.make == NarrowBeamLens)) {
                    EXPECT_GT(vignetted, 0) << label << ": nothing casts a shadow";
                }
            }
        }
    }
}

TEST(BlockTrace, ABlockThrowsTheErrorOfItsFirstFailingRay) {
    auto d = MissesAndTotalReflection();
    Kernel one(*d), block(*d);
    RayTraceOptions opt;
    opt.imageDistance = 5;
    // The axis, then rays ever further out: the first to fail is the first
    // the one-ray trace cannot take on.
    RayBlock b;
    b.count = RayBlock::kLanes;
    std::string first;
    for (int j = 0; j < b.count; ++j) {
        const double y = 11.0 * j / (b.count - 1);
        b.startY[static_cast<std::size_t>(j)] = y;
        if (!first.empty()) continue;
        try {
            one.TraceRayToImage(0, y, opt);
        } catch (const VoranError& e) {
            first = Describe(e);
        }
    }
    ASSERT_FALSE(first.empty());
    try {
        block.TraceBlock(b, opt);
        FAIL() << "no error";
    } catch (const VoranError& e) {
        EXPECT_EQ(Describe(e), first);
    }
}

TEST(BlockTrace, PartBlocksAndAllTargetsAgreeWithTraceRayToImage) {
    auto d = test::SchmidtCamera();
    Kernel one(*d), block(*d);
    RayTraceOptions opt;
    opt.imageDistance = d->ReferenceBfl;
    for (int count : {1, 3, RayBlock::kLanes - 1}) {
        RayBlock b;
        b.count = count;
        for (int j = 0; j < count; ++j)
            b.startY[static_cast<std::size_t>(j)] = 10.0 * j;
        block.TraceBlock(b, opt);
        for (int j = 0; j < count; ++j) {
            one.TraceRayToImage(0, 10.0 * j, opt);
            EXPECT_EQ(Mismatch(b, static_cast<std::size_t>(j), one), "") << count << " " << j;
        }
    }
}

// One trace to the last surface landed on several image surfaces, from a
// block's lanes or the one-ray registers, gives the bits of a whole trace to
// each surface.
TEST(BlockTrace, OneTraceLandsOnSeveralImageSurfacesAsWholeTracesDo) {
    const struct {
        const char* name;
        std::unique_ptr<Design> (*make)();
        double radius;
    } cases[] = {{"triplet, pupil inside, flat", test::CookeTripletInnerStop, 0},
                 {"tilted decentred fold, curved", TiltedDecentredFold, -80},
                 {"asphere beyond its rim, finite object", AsphereBeyondItsRim, 0}};
    for (const auto& c : cases) {
        auto d = c.make();
        const double ref = d->ReferenceBfl;
        const std::array<double, 5> planes{ref, ref + 0.05, ref + 0.1, ref - 0.05, ref - 0.1};
        RayTraceOptions opt;
        opt.fieldM = std::sin(0.02);
        opt.fieldN = std::cos(0.02);
        opt.objectX = 0.4;
        opt.imageRadius = c.radius;
        Kernel block(*d), one(*d), whole(*d);
        RayBlock b;
        b.count = RayBlock::kLanes;
        for (int j = 0; j < b.count; ++j)
            b.startY[static_cast<std::size_t>(j)] = d->EntranceBeamRadius * 0.06 * (j - 7);
        block.TraceBlock(b, opt, BlockEnd::LastSurface);
        for (int j = 0; j < b.count; ++j) {
            const double y = b.startY[static_cast<std::size_t>(j)];
            // Each surface from the lane's registers, and from the one-ray
            // registers after the last surface, put back before each landing.
            std::array<double, 5> fromBlock{}, fromBlockY{}, fromOne{}, fromOneY{};
            for (std::size_t p = 0; p < planes.size(); ++p) {
                one.RestoreRay(Kernel::LaneRegisters(b, j));
                one.LandOnImage(planes[p], c.radius);
                fromBlock[p] = one.RayX, fromBlockY[p] = one.RayY;
            }
            one.StartRay(0, y, opt);
            one.TraceSurfaces(opt);
            const Kernel::RayRegisters after = one.SaveRay();
            for (std::size_t p = 0; p < planes.size(); ++p) {
                one.RestoreRay(after);
                one.LandOnImage(planes[p], c.radius);
                fromOne[p] = one.RayX, fromOneY[p] = one.RayY;
            }
            for (std::size_t p = 0; p < planes.size(); ++p) {
                opt.imageDistance = planes[p];
                whole.TraceRayToImage(0, y, opt);
                const std::string at = std::string(c.name) + ", ray " + std::to_string(j) +
                                       ", plane " + std::to_string(p);
                EXPECT_TRUE(SameBits(fromBlock[p], whole.RayX) &&
                            SameBits(fromBlockY[p], whole.RayY))
                    << at;
                EXPECT_TRUE(SameBits(fromOne[p], whole.RayX) && SameBits(fromOneY[p], whole.RayY))
                    << at;
            }
        }
    }
}

} // namespace
} // namespace voran
