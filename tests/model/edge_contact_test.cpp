#include "model/edge_contact.h"

#include <gtest/gtest.h>

#include <cmath>

#include "sheet_fixture.h"

namespace voran {
namespace {

using test::kHeliumD;
using test::Row;
using test::SheetFixture;

// A biconvex lens of radii 100 and -100, both half-diameters 20, followed by
// a plane and a concave face.
struct Lens : SheetFixture {
    Lens() : SheetFixture({.wavelength = kHeliumD}) {
        enter({Row{"20", "100", "10", "DIRECT", "1.5"}, Row{"20", "-100", "5"},
               Row{"20", "0", "3", "DIRECT", "1.5"}, Row{"20", "-100", "0"}});
        for (int s : {1, 3})
            d().setIndex(1, s, 1.5);
        sheet.Text1.setText("10");
        commit();
        EXPECT_TRUE(messages.empty());
    }
};

TEST(EdgeContact, BiconvexLensGetsZeroEdgeThickness) {
    Lens l;
    ASSERT_EQ(SolveEdgeContact(l.sheet, "1", "2"), EdgeContactResult::Solved);
    // 8 / (1 + sqrt(0.96)) = 4.04082...
    EXPECT_EQ(l.cell(1, kColThickness), " 4.0408");
    EXPECT_EQ(l.d().Thickness[1], 4.0408);
    EXPECT_NEAR(SphericalRimSag(l.d(), 1), 4 / (1 + std::sqrt(0.96)), 1e-15);

    // A committed plane has practically no sag: the gap is the next face's sag.
    ASSERT_EQ(SolveEdgeContact(l.sheet, "3", "4"), EdgeContactResult::Solved);
    EXPECT_EQ(l.cell(3, kColThickness), " 2.0204");
    // Rims that would overlap at any thickness get "0".
    ASSERT_EQ(SolveEdgeContact(l.sheet, "2.5", "3"), EdgeContactResult::Solved);
    EXPECT_EQ(l.cell(2, kColThickness), "0");
}

TEST(EdgeContact, PairsThatAreRefused) {
    Lens l;
    const Design before = l.d();
    for (auto [a, b] : {std::pair{"2", "1"},
                        {"2", "2"},
                        {"1", "3"},
                        {"0", "1"},
                        {"20", "21"},
                        {"4", "5"},
                        {"", ""},
                        {"abc", "2"}})
        EXPECT_EQ(SolveEdgeContact(l.sheet, a, b), EdgeContactResult::Error) << a << "/" << b;
    // Beyond the last surface there is nothing to read.
    l.d().Radius[5] = 50;
    l.d().HalfDiameter[5] = Tagged::number(10);
    EXPECT_EQ(SolveEdgeContact(l.sheet, "4", "5"), EdgeContactResult::Error);
    l.d().Radius[5] = 0;
    l.d().HalfDiameter[5] = Tagged();
    // A rim beyond the sphere.
    l.d().HalfDiameter[2] = Tagged::number(120);
    EXPECT_EQ(SolveEdgeContact(l.sheet, "1", "2"), EdgeContactResult::Error);
    l.d().HalfDiameter[2] = before.HalfDiameter[2];
    EXPECT_TRUE(l.d() == before);
    EXPECT_EQ(l.cell(1, kColThickness), "10");
    EXPECT_TRUE(l.messages.empty());
}

TEST(EdgeContact, OneSurfaceSystem) {
    SheetFixture b{{.wavelength = kHeliumD}};
    b.enter({Row{"20", "100", "0"}});
    b.commit();
    EXPECT_EQ(SolveEdgeContact(b.sheet, "1", "2"), EdgeContactResult::OneSurface);
}

} // namespace
} // namespace voran
