/*
 * Exercises the code that fills the lens-data sheet from stored values, checking the texts that
 * land in the cells and boxes. Single rows are first written to a bare grid pre-filled with a
 * marker, which tells a cell left alone from one written. A whole design is then committed,
 * written back row by row and committed again, and must come out equal. The last test covers the
 * stop mark and the field-angle and object boxes, with no commit involved.
 */
#include "model/sheet_rows.h"

#include <gtest/gtest.h>

#include <vector>

#include "sheet_fixture.h"

namespace voran {
namespace {

using test::SheetFixture;

// The six cells of a row after "Half-Diam." .. "Surf. Type".
std::vector<std::string> Cells(const TextTable& g, int r) {
    // Relies on the column constants running without a gap from half-diameter to type, since the
    // expected lists are compared by position.
    std::vector<std::string> out;
    for (int c = kColHalfDiameter; c <= kColType; ++c)
        out.push_back(g.text(r, c));
    return out;
}

TEST(SheetRows, EachWriterShowsItsRowTheSameWay) {
    // Half-diameter and thickness are the same in every case, so the expected texts differ only
    // through the arguments given here.
    auto row = [](double radius, int medium, std::string glass = {}, bool negative = false,
                  double typedIndex = 0, float type = 1) {
        SurfaceRow s;
        s.halfDiameter = Tagged::number(12.5);
        s.radius = radius;
        s.thickness = 4;
        s.medium = medium;
        s.glass = std::move(glass);
        s.negative = negative;
        s.typedIndex = typedIndex;
        s.type = type;
        return s;
    };
    using Texts = std::vector<std::string>;
    const std::string x = "x"; // a cell the writer leaves
    struct Case {
        const char* what;
        SurfaceRow row;
        // Empty braces write all six cells; `cells` narrows that to the named ones. `plane`
        // replaces the test for a radius shown as 0: 2e7 gives "20000000" by default but "0" with
        // IsScaledPlane, and so does -2e7. A medium above `lastMedium` (5 against 4) leaves both
        // medium cells alone, and a type above `lastType` leaves the type cell.
        RowTexts texts;
        Texts cells;
    } cases[] = {
        {"a sphere in air",
         row(-100, 0),
         {},
         {"12.5", "-100", "4", "AIR (Posit)", "+ 1", "SPHERE"}},
        {"reflected air", row(-100, 1), {}, {"12.5", "-100", "4", "AIR (Negat)", "- 1", "SPHERE"}},
        {"a stored plane",
         row(kPlaneRadius, 0),
         {},
         {"12.5", "0", "4", "AIR (Posit)", "+ 1", "SPHERE"}},
        {"a large radius is no plane in the lens data",
         row(2e7, 0),
         {.cells = kRadiusCell},
         {x, "20000000", x, x, x, x}},
        {"but is one after scaling",
         row(2e7, 0),
         {.cells = kRadiusCell, .plane = IsScaledPlane},
         {x, "0", x, x, x, x}},
        {"either way after scaling",
         row(-2e7, 0),
         {.cells = kRadiusCell, .plane = IsScaledPlane},
         {x, "0", x, x, x, x}},
        {"a glass crossed backwards",
         row(50, 2, "N-BK7", true),
         {.cells = kMediumCells},
         {x, x, x, "SCHOTT", "- N-BK7", x}},
        {"a typed index",
         row(50, 4, {}, true, -1.5),
         {},
         {"12.5", "50", "4", "DIRECT", "-1.5", "SPHERE"}},
        {"a medium an older file does not know",
         row(50, 5, "A63-65"),
         {.lastMedium = 4},
         {"12.5", "50", "4", x, x, "SPHERE"}},
        {"a type an older file does not know",
         row(0, 0, {}, false, 0, 4),
         {.cells = kTypeCell, .lastType = 3},
         {x, x, x, x, x, x}},
        {"an obstruction screen",
         row(0, 0, {}, false, 0, 4),
         {.cells = kTypeCell},
         {x, x, x, x, x, "OBS.SCREEN"}},
    };
    for (const Case& c : cases) {
        TextTable g;
        g.setRows(2);
        g.setCols(kGridColumns);
        for (int col = kColHalfDiameter; col <= kColType; ++col)
            g.setText(1, col, x);
        WriteSurfaceRow(g, 1, c.row, c.texts);
        EXPECT_EQ(Cells(g, 1), c.cells) << c.what;
    }
}

TEST(SheetRows, ARowOfADesignRoundTripsThroughTheCommit) {
    SheetFixture b{{.wavelength = test::kHeliumD}};
    b.enter({test::Row{"20", "100", "5", "DIRECT", "1.5"}, test::Row{"20", "0", "0"}});
    // The arguments are wavelength slot, surface, index.
    b.d().setIndex(1, 1, 1.5);
    b.sheet.Text1.setText("10");
    ASSERT_TRUE(b.commit());
    // Copied after the first commit, so whatever that commit changes in the design is on both
    // sides of the final comparison.
    const Design before = b.d();
    for (int r = 1; r <= 2; ++r)
        WriteSurfaceRow(b.grid(), r, SurfaceRowOf(b.d(), r));
    EXPECT_EQ(Cells(b.grid(), 1),
              (std::vector<std::string>{"20", "100", "5", "DIRECT", "1.5", "SPHERE"}));
    EXPECT_EQ(Cells(b.grid(), 2),
              (std::vector<std::string>{"20", "0", "0", "AIR (Posit)", "+ 1", "SPHERE"}));
    // This commit reads the texts just written, such as "+ 1" where "1" was entered, so the
    // written form must be readable too.
    ASSERT_TRUE(b.commit());
    EXPECT_EQ(b.d(), before);
}

TEST(SheetRows, OneStopMarkAndTheBoxes) {
    SheetFixture b;
    b.sheet.txtnumsup.setText("4");
    // An earlier mark on another row shows that SetStopRow removes it as well as setting its own.
    b.grid().setText(2, kColStop, "AS");
    SetStopRow(b.grid(), 3);
    EXPECT_EQ(b.markedRows(), std::vector<int>{3});

    // The first value is the Y angle, the second the X angle.
    WriteFieldAngles(b.sheet, {1.25, -0.5});
    const FieldAngles a = ReadFieldAngles(b.sheet);
    EXPECT_EQ(a.y, 1.25);
    EXPECT_EQ(a.x, -0.5);

    WriteFiniteObject(b.sheet, 1500, 20);
    EXPECT_EQ(b.sheet.Option2.value(), 1);
    EXPECT_EQ(b.sheet.Option1.value(), 0);
    EXPECT_EQ(b.sheet.Text2.text(), "1500");
    EXPECT_EQ(b.sheet.Text3.text(), "20");
    EXPECT_TRUE(b.sheet.Text2.enabled());
}

} // namespace
} // namespace voran
