/*
 * Pins down how numbers are read from text and written back, largely through tables of cases
 * walked by a loop that puts the failing input in the message. Val goes from text to double; the
 * Str, Plain, Format and Label functions go the other way and differ in leading blank, zero before
 * the point and number of digits. One test closes the loop by feeding written text back to Val.
 * The tests stand alone, except that the last one changes the process-wide locale and has to put
 * it back.
 */
#include "common/number_text.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <locale>

#include "common/errors.h"

namespace voran {
namespace {

struct ValCase {
    const char* text;
    double value;
};

TEST(NumberText, ValReadsTheLeadingNumberLikeBasic) {
    // Blanks are dropped even inside a number, so "1 2 . 5 e 1" is read as 12.5e1 = 125. D works
    // as an exponent letter like E. Reading stops at the first character that does not fit, an
    // exponent without digits is ignored ("1e+" gives 1), and text with no leading number gives 0
    // instead of an error.
    const ValCase cases[] = {
        {"", 0},
        {"abc", 0},
        {"  12.5", 12.5},
        {"1 000", 1000},
        {"1,5", 1},
        {"12abc", 12},
        {"-1.5e3", -1500},
        {"1D2", 100},
        {"2.5d-1", 0.25},
        {"1e", 1},
        {"1e+", 1},
        {"1E+x", 1},
        {".5", 0.5},
        {"-.25", -0.25},
        {"- 5", -5},
        {"+3", 3},
        {"1.2.3", 1.2},
        {"\t7\n", 7},
        {"1e-400", 0},
        {"0.000", 0},
        {"00123", 123},
        {"--5", 0},
        {"5-3", 5},
        {"-", 0},
        {".", 0},
        {"99999999990", 99999999990.0},
        {"1.5E+20", 1.5e20},
        {"1 2 . 5 e 1", 125},
        {"0.54607", 0.54607},
        {"-0", 0},
        {"5.", 5},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(Val(c.text), c.value) << '"' << c.text << '"';
}

TEST(NumberText, ValFailsOnlyOnNumbersTooLargeForADouble) {
    EXPECT_THROW(Val("1e400"), MathError);
    // The exponent alone would fit; it is the nine digits before it that carry the value to about
    // 1.2e313, past the double limit near 1.8e308.
    EXPECT_THROW(Val("-123456789e305"), MathError);
    // The opposite end is no error: 1e-330 lies below the smallest double and may vanish quietly.
    EXPECT_NO_THROW(Val("0.0000000001e-320"));
    EXPECT_DOUBLE_EQ(Val("1.7e308"), 1.7e308);
}

struct HalfCase {
    double in, out;
};

TEST(NumberText, IntegerConversionRoundsHalfToEven) {
    // A tie goes to the even neighbour, so 2.5 falls to 2 while 3.5 rises to 4. Other values go to
    // the nearest integer.
    const HalfCase cases[] = {{2.5, 2}, {3.5, 4}, {-2.5, -2}, {-3.5, -4}, {0.5, 0},
                              {1.5, 2}, {2.4, 2}, {2.6, 3},   {-0.4, 0},  {100, 100}};
    for (const auto& c : cases)
        EXPECT_EQ(RoundHalfEven(c.in), c.out) << c.in;
    // The range counts after rounding: 32766.5 and -32768.5 tie to even values that still fit,
    // while 32767.5 becomes 32768 and throws.
    EXPECT_EQ(ToInt16(32766.5), 32766);
    EXPECT_EQ(ToInt16(-32768.5), -32768);
    EXPECT_THROW(ToInt16(32767.5), MathError);
    EXPECT_THROW(ToInt16(40000), MathError);
    EXPECT_EQ(ToInt32(2147483647.0), 2147483647);
    EXPECT_THROW(ToInt32(3e9), MathError);
}

struct TextCase {
    double value;
    const char* text;
};

TEST(NumberText, StrOfADoubleIsTheCompactForm) {
    // The first place holds a minus sign or a blank, and a zero before the point is dropped.
    // Fifteen significant digits are kept, which turns 0.1 + 0.2 (0.30000000000000004) into .3.
    // Whole numbers stay plain up to 15 digits; 1E+15 is the first to need an exponent.
    const TextCase cases[] = {
        {8, " 8"},
        {0.25, " .25"},
        {-0.25, "-.25"},
        {0, " 0"},
        {-0.0, " 0"},
        {-1.5, "-1.5"},
        {1234.568, " 1234.568"},
        {1e20, " 1E+20"},
        {1.5e-7, " 1.5E-07"},
        {0.1 + 0.2, " .3"},
        {123456789012345.0, " 123456789012345"},
        {1e15, " 1E+15"},
        {1234567890123456.0, " 1.23456789012346E+15"},
        {0.0001, " .0001"},
        {0.00001, " 1E-05"},
        {99999999990.0, " 99999999990"},
        {1.0 / 3.0, " .333333333333333"},
        {-500, "-500"},
        {-1e-300, "-1E-300"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StrDouble(c.value), c.text) << c.value;
}

TEST(NumberText, StrOfASingleCarriesSevenDigits) {
    EXPECT_EQ(StrSingle(0.54607f), " .54607");
    EXPECT_EQ(StrSingle(1.0f / 3.0f), " .3333333");
    // Ten million has eight digits, one more than a single carries, so it takes the exponent form;
    // 1234567 just fits.
    EXPECT_EQ(StrSingle(1e7f), " 1E+07");
    EXPECT_EQ(StrSingle(1234567.0f), " 1234567");
    EXPECT_EQ(StrSingle(0.1f), " .1");
    EXPECT_EQ(StrSingle(-20.5f), "-20.5");
    EXPECT_EQ(PlainSingle(0.001f), "0.001");
}

TEST(NumberText, PlainTextHasNoBlankAndAZeroBeforeThePoint) {
    EXPECT_EQ(PlainDouble(0.54607), "0.54607");
    EXPECT_EQ(PlainDouble(-1.5), "-1.5");
    EXPECT_EQ(PlainDouble(-0.5), "-0.5");
    EXPECT_EQ(PlainDouble(25), "25");
    EXPECT_EQ(PlainDouble(0), "0");
    EXPECT_EQ(PlainDouble(2.5e-9), "2.5E-09");
    EXPECT_EQ(PlainSingle(0.486133f), "0.486133");
}

TEST(NumberText, EveryFormReadsBackAsTheSameNumber) {
    const double values[] = {0.25, -1.5, 1e20, 1.5e-7, 99999999990.0, 1.0 / 7, -123.456};
    for (double v : values) {
        // 15 significant digits: a relative error of at most half a unit in the 15th.
        EXPECT_NEAR(Val(StrDouble(v)), v, std::fabs(v) * 5e-15);
        EXPECT_NEAR(Val(PlainDouble(v)), v, std::fabs(v) * 5e-15);
        // Seven digits do not always name one float: 1/7 comes back as .1428571, a few steps off.
        // EXPECT_FLOAT_EQ allows four such steps.
        EXPECT_FLOAT_EQ(static_cast<float>(Val(StrSingle(static_cast<float>(v)))),
                        static_cast<float>(v));
    }
}

struct FormatCase {
    const char* pattern;
    double value;
    const char* text;
};

TEST(NumberText, FormatRoundsHalfAwayFromZeroOnTheDecimalForm) {
    // Rounding a mantissa can carry into a new digit: 9.96 under 0.0E+00 becomes 10.0 and is shown
    // as 1.0E+01. E+ prints the sign of a positive exponent and E- leaves it out. With # in place
    // of 0 before the point, 0.5 loses its zero.
    const FormatCase cases[] = {
        {"0.000", 1250, "1250.000"},
        {"0.00", 25.678, "25.68"},
        {"#0.00", 0.5, "0.50"},
        {"0.000", 1234.56789, "1234.568"},
        {"0.00", 2.675, "2.68"}, // 2.67499999... in binary, 2.675 in its 15 digits
        {"0.00", 1.005, "1.01"},
        {"0.00", -0.001, "0.00"}, // no minus sign on a zero result
        {"0", 2.5, "3"},
        {"0", -2.5, "-3"},
        {"0.0", 9.96, "10.0"},
        {"0.0000", -0.25, "-0.2500"},
        {"#.##", 0.5, ".5"},
        {"0.00E+00", 12345, "1.23E+04"},
        {"0.00E+00", 0.000123, "1.23E-04"},
        {"0.000E+00", 0, "0.000E+00"},
        {"0.0E+00", 9.96, "1.0E+01"},
        {"0.00E-00", 12345, "1.23E04"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatNumber(c.value, c.pattern), c.text) << c.pattern << " " << c.value;
    EXPECT_EQ(FixedText(1234.56789, 3), "1234.568");
    EXPECT_EQ(FixedText(7.4, 0), "7");
}

TEST(NumberText, RoundingThroughTextAndLabels) {
    EXPECT_DOUBLE_EQ(RoundDecimals(1234.56789, 3), 1234.568);
    EXPECT_DOUBLE_EQ(RoundDecimals(7.996, 2), 8);
    EXPECT_DOUBLE_EQ(RoundDecimals(25.678, 2), 25.68);
    EXPECT_DOUBLE_EQ(RoundDecimals(-2.5, 0), -3);
    EXPECT_DOUBLE_EQ(RoundDecimals(1.005, 2), 1.01);
    // The Airy disk of an f/5 system at 0.54607 um: 5 decimals, then 4.
    double airy = 5 * 0.54607 * 2.44 / 1000;
    // The value is 0.006662054, giving 0.00666 and from that 0.0067.
    EXPECT_DOUBLE_EQ(RoundDecimals(airy, 5), 0.00666);
    EXPECT_DOUBLE_EQ(RoundDecimals(RoundDecimals(airy, 5), 4), 0.0067);

    // A label is rounded to the given decimals and then written in the compact form, so trailing
    // zeros go: 8 with 3 decimals is " 8", not " 8.000".
    EXPECT_EQ(LabelText(1234.56789, 3), " 1234.568");
    EXPECT_EQ(LabelText(8, 3), " 8");
    EXPECT_EQ(LabelText(0.123456, 5), " .12346");
    EXPECT_EQ(LabelText(-0.25, 3), "-.25");
    EXPECT_EQ(LabelText(1234567.891, 0), " 1234568");
    EXPECT_EQ(LabelText(-500.0000004, 3), "-500");
    EXPECT_EQ(LabelText(-100000, 3), "-100000");
}

// A user whose locale writes decimal commas gets the same texts and values.
TEST(NumberText, IndependentOfTheUsersLocale) {
    struct CommaPoint : std::numpunct<char> {
        char do_decimal_point() const override { return ','; }
    };
    // The locale owns the facet created with new and deletes it with its last copy, so there is no
    // delete here.
    std::locale saved = std::locale::global(std::locale(std::locale::classic(), new CommaPoint));
    // Returns null and changes nothing where de_DE is not installed; the C++ locale above still
    // has the comma then.
    const char* cLocale = std::setlocale(LC_ALL, "de_DE.UTF-8");
    EXPECT_DOUBLE_EQ(Val("1.5"), 1.5);
    EXPECT_DOUBLE_EQ(Val("1,5"), 1);
    EXPECT_EQ(StrDouble(1.5), " 1.5");
    EXPECT_EQ(FixedText(1250, 3), "1250.000");
    EXPECT_EQ(FormatNumber(12345, "0.00E+00"), "1.23E+04");
    // The checks above are EXPECT, not ASSERT, so a failed comparison still reaches these
    // restoring lines and later tests do not inherit the comma.
    std::locale::global(saved);
    std::setlocale(LC_ALL, "C");
    (void)cLocale;
}

} // namespace
} // namespace voran
