#include "common/tagged.h"

#include <gtest/gtest.h>

#include "common/errors.h"

namespace voran {
namespace {

TEST(Tagged, KeepsTheKindItWasGiven) {
    EXPECT_TRUE(Tagged().isEmpty());
    EXPECT_EQ(Tagged::integer(0).kind(), Tagged::Kind::Integer);
    EXPECT_EQ(Tagged::number(1.5).kind(), Tagged::Kind::Double);
    EXPECT_EQ(Tagged::text("BK7").kind(), Tagged::Kind::Text);
    // A cleared glass name (the number 0) and a never-set one are different values.
    EXPECT_NE(Tagged(), Tagged::integer(0));
    EXPECT_NE(Tagged::integer(1), Tagged::number(1.0));
}

TEST(Tagged, NumbersAndTextsReadBack) {
    EXPECT_EQ(Tagged().toNumber(), 0.0);
    EXPECT_EQ(Tagged::integer(-1).toNumber(), -1.0);
    EXPECT_EQ(Tagged::number(1.5168).toNumber(), 1.5168);
    EXPECT_EQ(Tagged::text("N-BK7").toText(), "N-BK7");
    EXPECT_EQ(Tagged::integer(0).toText(), "0");
    EXPECT_EQ(Tagged::number(0.25).toText(), "0.25");
    EXPECT_EQ(Tagged().toText(), "");
    EXPECT_THROW(Tagged::text("N-BK7").toNumber(), InputError);
}

TEST(Tagged, ATextIsGreaterThanAnyNumber) {
    // This is how an old numeric glass code (0 < code <= 1000) is told from a name.
    EXPECT_EQ(Tagged::compare(Tagged::text("BK7"), Tagged::number(1000)), 1);
    EXPECT_EQ(Tagged::compare(Tagged::text(""), Tagged::number(1e300)), 1);
    EXPECT_EQ(Tagged::compare(Tagged::number(5), Tagged::text("A")), -1);
    EXPECT_EQ(Tagged::compare(Tagged(), Tagged::integer(0)), 0);
    EXPECT_EQ(Tagged::compare(Tagged::integer(3), Tagged::number(2.5)), 1);
    EXPECT_EQ(Tagged::compare(Tagged::text("A"), Tagged::text("B")), -1);
}

} // namespace
} // namespace voran
