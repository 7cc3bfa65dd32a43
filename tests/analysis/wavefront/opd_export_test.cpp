// The ".OPD" export: the node list and the file's exact layout, a perfect
// wavefront written as zeros, the export against the wavefront sampler's
// own OPD, masked nodes and the refusal of a beam of 0.
#include <cmath>
#include <gtest/gtest.h>
#include <sstream>

#include "analysis/wavefront/opd_export.h"
#include "common/errors.h"
#include "common/number_text.h"
#include "model/kernel.h"
#include "test_designs.h"

namespace voran {
namespace {

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start) + "<no CR LF>");
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

// The nodes (i, j) with i^2 + j^2 <= N^2, whatever the beam: the rim is kept.
TEST(OpdExport, NodeCountsDependOnTheGridAlone) {
    struct Case {
        int half;
        std::size_t nodes;
    };
    for (const Case& c : {Case{1, 5}, Case{2, 13}, Case{50, 7845}, Case{100, 31417},
                          Case{200, 125629}}) {
        const std::vector<OpdExportNode> nodes = OpdExportNodes(c.half);
        EXPECT_EQ(nodes.size(), c.nodes) << c.half;
        // Rows from the bottom up, each from left to right.
        EXPECT_EQ(nodes.front().i, 0);
        EXPECT_EQ(nodes.front().j, -c.half);
        EXPECT_EQ(nodes.back().i, 0);
        EXPECT_EQ(nodes.back().j, c.half);
        for (std::size_t k = 1; k < nodes.size(); ++k)
            EXPECT_TRUE(nodes[k - 1].j < nodes[k].j ||
                        (nodes[k - 1].j == nodes[k].j && nodes[k - 1].i < nodes[k].i));
    }
    for (double beam : {1.0, 3.7, 100.0}) {
        auto d = test::Mirror(-1000, -1, beam);
        OpdExportSettings s;
        s.imageDistance = d->ReferenceBfl;
        EXPECT_EQ(ComputeOpdExport(*d, s).nodes.size(), 7845u) << beam;
    }
}

// A paraboloid on axis: R 100, N 50 gives 7845 nodes in 15,692 lines, every
// value 0 to 1e-6 waves, every mask 1.
TEST(OpdExport, APerfectWavefrontInTheExactLayout) {
    auto d = test::Mirror(-4000, -1, 100);
    OpdExportSettings s;
    s.imageDistance = d->ReferenceBfl;
    const OpdExport e = ComputeOpdExport(*d, s);
    ASSERT_EQ(e.nodes.size(), 7845u);
    const std::string text = OpdFileText(e);
    EXPECT_EQ(text.find(' '), std::string::npos) << "no blanks";
    EXPECT_EQ(text.find("\r\n\r\n"), std::string::npos) << "no empty line";
    const std::vector<std::string> lines = Lines(text);
    ASSERT_EQ(lines.size(), 15692u);
    // The wavelength in nm (single precision) and the pupil diameter.
    EXPECT_EQ(lines[0], "550,200");
    EXPECT_EQ(lines[1].rfind("0,-50,", 0), 0u) << lines[1];
    EXPECT_EQ(lines[7845].rfind("0,50,", 0), 0u) << lines[7845];
    EXPECT_EQ(lines[7846], "MASK");
    EXPECT_EQ(lines[7847], "0,-50,1");
    EXPECT_EQ(lines[15691], "0,50,1");
    for (std::size_t k = 1; k <= 7845; ++k) {
        const std::string& l = lines[k];
        const std::size_t comma = l.rfind(',');
        const double w = Val(l.substr(comma + 1));
        EXPECT_LT(std::fabs(w), 1e-6) << l;
        // The node's own indices, the same in the mask section.
        EXPECT_EQ(lines[k + 7846], l.substr(0, comma) + ",1");
    }
}

// Each number at most 15 significant digits, '.' for the point, integers
// plain; the progress reaches 100 at the end of each section.
TEST(OpdExport, NumbersAndProgress) {
    OpdExport e;
    e.wavelengthNm = 0.58756f * 1000.0f;
    e.diameter = 2 * 12.345678901234567;
    e.nodes = {{-1, 0}, {0, 0}, {1, 0}};
    e.waves = {0.123456789012345678, -2.5, 1.0 / 3};
    e.mask = {1, 0, 1};
    std::vector<int> seen;
    const std::vector<std::string> lines =
        Lines(OpdFileText(e, [&](int percent) { seen.push_back(percent); }));
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[0], "587.56,24.6913578024691");
    EXPECT_EQ(lines[1], "-1,0,0.123456789012346");
    EXPECT_EQ(lines[2], "0,0,-2.5");
    EXPECT_EQ(lines[3], "1,0,0.333333333333333");
    EXPECT_EQ(lines[4], "MASK");
    EXPECT_EQ(lines[6], "0,0,0");
    EXPECT_EQ(seen, (std::vector<int>{100, 100})) << "each section to its end";
}

// Against the sampler: on axis the chief ray meets the sphere at the
// exit-pupil plane, so the export is the map's OPD at the same points; off
// axis the two differ by a piston only (the centre term).
TEST(OpdExport, EqualsTheSampledWavefrontUpToAPiston) {
    struct Case {
        const char* what;
        std::unique_ptr<Design> design;
        double fieldY, piston;
    };
    Case cases[] = {{"sphere on axis", test::Mirror(-1000, 0, 50), 0, 0},
                    {"Cooke triplet at 10 degrees", test::CookeTriplet(), 10, -1}};
    for (Case& c : cases) {
        const Design& d = *c.design;
        OpdExportSettings s;
        s.imageDistance = d.ReferenceBfl;
        s.fieldY = c.fieldY * kRadiansPerDegree;
        const OpdExport e = ComputeOpdExport(d, s);
        WavefrontSettings ws;
        ws.singleIndex = false;
        ws.imageDistance = d.ReferenceBfl;
        ws.fieldY = s.fieldY;
        ws.stopAtClip = true;
        const double step = d.EntranceBeamRadius / 50;
        for (const OpdExportNode& n : e.nodes) {
            const double y = n.j * step;
            ws.points.push_back({n.i * step, std::fabs(y) < 0.005 ? 0.0000005 : y});
        }
        const WavefrontSample w = SampleWavefront(d, ws);
        ASSERT_EQ(w.opd.size(), e.waves.size());
        double first = 0;
        bool any = false;
        for (std::size_t k = 0; k < e.waves.size(); ++k) {
            ASSERT_EQ(e.mask[k], w.valid[k]) << c.what;
            if (!e.mask[k]) continue;
            const double diff = e.waves[k] - w.opd[k] / w.wavelengthMm;
            if (!any) first = diff;
            any = true;
            EXPECT_NEAR(diff, first, 1e-9) << c.what << " node " << k;
        }
        ASSERT_TRUE(any);
        if (c.piston == 0) {
            EXPECT_NEAR(first, 0, 1e-9) << c.what;
        }
        double largest = 0;
        for (double v : e.waves)
            largest = std::max(largest, std::fabs(v));
        EXPECT_GT(largest, 0.05) << c.what << ": aberrated";
    }
}

// A node behind an obstruction is written with mask 0 (and w 0), in its place.
TEST(OpdExport, ObstructedNodesAreMasked) {
    auto d = test::MakeDesign({test::Srf{0, 500, 20, 1, 4}, test::Srf{-2000, 0, 60, -1, 2, -1}});
    d->EntranceBeamRadius = 50;
    d->ReferenceBfl = -1000;
    OpdExportSettings s;
    s.imageDistance = d->ReferenceBfl;
    const OpdExport e = ComputeOpdExport(*d, s);
    int masked = 0;
    for (std::size_t k = 0; k < e.nodes.size(); ++k) {
        const double h = std::hypot(e.nodes[k].i, e.nodes[k].j) * 1.0; // step 1 mm
        EXPECT_EQ(e.mask[k], h < 20 ? 0 : 1) << h;
        if (!e.mask[k]) {
            ++masked;
            EXPECT_EQ(e.waves[k], 0);
        }
    }
    EXPECT_GT(masked, 1000);
    const std::vector<std::string> lines = Lines(OpdFileText(e));
    EXPECT_EQ(lines.size(), 2 * e.nodes.size() + 2);
    EXPECT_EQ(lines[e.nodes.size() + 2 + 3922], "0,0,0") << "the centre, behind the screen";
}

TEST(OpdExport, RefusesABeamOfZero) {
    auto d = test::Mirror(-1000, -1, 50);
    d->EntranceBeamRadius = 0;
    EXPECT_THROW(ComputeOpdExport(*d, OpdExportSettings{}), InputError);
}

} // namespace
} // namespace voran
