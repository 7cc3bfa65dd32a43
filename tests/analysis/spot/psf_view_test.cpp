// The isometric PSF view: colour bands, the all-zero rule, heights and the
// painting order, from hand-made counts.
#include "analysis/spot/psf_view.h"

#include <gtest/gtest.h>

#include "model/design.h"

namespace voran {
namespace {

// Counts of 0 but for the cells given as {row, column, count} (1-based).
PsfCells Cells(std::initializer_list<std::array<int, 3>> filled) {
    PsfCells c;
    for (const auto& f : filled) {
        c.counts[static_cast<std::size_t>(f[0] - 1)][static_cast<std::size_t>(f[1] - 1)] = f[2];
        c.maxCount = std::max(c.maxCount, f[2]);
    }
    return c;
}

const PsfViewCell& At(const std::vector<PsfViewCell>& view, int row, int column) {
    return view[static_cast<std::size_t>((row - 1) * 29 + column - 1)];
}

TEST(PsfView, ColoursHeightsAndTheAllZeroRule) {
    const PsfCells c = Cells({{10, 10, 10}, {20, 20, 2}, {5, 5, 7}});
    const auto view = BuildPsfView(c, 0, 0, 0);
    ASSERT_EQ(view.size(), 870u) << "29 quadrilaterals in each of 30 rows";
    struct Case {
        const char* what;
        int row, column;
        std::int32_t colour;
    };
    const Case cases[] = {
        {"empty, empty around", 1, 1, Rgb(0, 100, 250)},
        {"empty beside a full cell", 10, 9, Rgb(0, 0, 50)},
        {"the fullest", 10, 10, Rgb(255, 0, 0)},
        {"one fifth of the fullest: 305 taken as 255", 20, 20, Rgb(0, 0, 255)},
        {"7 of 10: band 4", 5, 5, Rgb(128, 255, 0)}, // 255 x 1 / 2 = 127.5 -> 128
    };
    for (const Case& k : cases)
        EXPECT_EQ(At(view, k.row, k.column).colour, k.colour) << k.what;
    // Angles 0: a profile over x, height -15 for the fullest, 0 for empty.
    const PsfViewCell& top = At(view, 10, 10);
    EXPECT_DOUBLE_EQ(top.corners[0][0], -5);
    EXPECT_DOUBLE_EQ(top.corners[0][1], -15);
    EXPECT_DOUBLE_EQ(top.corners[1][1], 0);
    EXPECT_DOUBLE_EQ(At(view, 20, 20).corners[0][1], -3);
    for (const PsfViewCell& v : view)
        EXPECT_DOUBLE_EQ(v.corners[0][0], v.column - 15) << "no depth in the profile";
}

TEST(PsfView, PaintedRowByRowAndAPlateauIsFlatRed) {
    PsfCells flat;
    for (auto& row : flat.counts)
        row.fill(4);
    flat.maxCount = 4;
    const auto view = BuildPsfView(flat, 25, 30, -10);
    ASSERT_EQ(view.size(), 870u);
    for (std::size_t k = 0; k < view.size(); ++k) {
        EXPECT_EQ(view[k].row, static_cast<int>(k / 29) + 1);
        EXPECT_EQ(view[k].column, static_cast<int>(k % 29) + 1);
        EXPECT_EQ(view[k].colour, Rgb(255, 0, 0));
    }
    // The last row falls to the empty row 31: its far corners lie lower
    // (greater y' in a picture whose y grows downwards) once turned back.
    const auto edgeOn = BuildPsfView(flat, 0, 0, 0);
    EXPECT_DOUBLE_EQ(edgeOn.back().corners[0][1], -15);
    EXPECT_DOUBLE_EQ(edgeOn.back().corners[3][1], 0);
}

TEST(PsfView, NothingCountedLeavesThePictureClearedAtAnyRotation) {
    for (const double angle : {0.0, 5.0, -90.0})
        EXPECT_TRUE(BuildPsfView(PsfCells{}, angle, angle, angle).empty()) << angle;
}

} // namespace
} // namespace voran
