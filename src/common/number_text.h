// Numbers as the user sees and types them. Everything here is locale-free: a
// user with a comma-decimal locale gets the same texts and the same values.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace voran {

// Reads the leading number of a text the way Basic's Val does: blanks, tabs
// and line feeds are ignored wherever they stand; an optional sign, digits
// with '.' as the decimal point and an optional exponent (E or D, signed) are
// read as far as they form a number; the rest is ignored. A text that does not
// begin with a number reads 0; "1,5" reads 1. Throws MathError(Overflow) for a
// number too large for a double.
double Val(std::string_view text);
// Val, with a number too large for a double read as infinity, which every
// range check then refuses, instead of thrown.
double ValOrInfinity(std::string_view text);
// Whether the whole text is one number that Val reads (blanks ignored) and
// within a double's range; an empty text counts (it reads 0). "12.5", " -.5",
// "1E+20" are numbers; "abc", "12,5", "1/2", "1e999" are not.
bool IsNumberText(std::string_view text);

// Rounds to the nearest integer, a half going to the even neighbour (2.5 -> 2,
// 3.5 -> 4), as Basic does when it converts to an integer type.
double RoundHalfEven(double v);
// Basic's CInt and CLng: RoundHalfEven, then MathError(Overflow) outside the type.
std::int16_t ToInt16(double v);
std::int32_t ToInt32(double v);

// Compact number form (Basic's Str): a leading blank when not negative, no zero
// before the point below 1, no trailing zeros, up to 15 significant digits for
// a double and 7 for a single, exponent form ("1E+20", "2.5E-07") for very
// large and very small magnitudes. 8 -> " 8", 0.25 -> " .25", -0.25 -> "-.25".
std::string StrDouble(double v);
std::string StrSingle(float v);

// Whether a box or cell that the program filled with the compact form of
// `held` (StrDouble, StrSingle) still shows it. Untouched, it stands for
// `held` itself, every digit of it, not for the value of its shown digits,
// so a value shown in fewer digits than it is held with goes through a window
// and back unchanged; edited, it stands for the number typed.
bool ShowsDouble(std::string_view text, double held);
bool ShowsSingle(std::string_view text, float held);
// A box filled with StrSingle(held) read for a range check: `held` while it
// shows it, else ValOrInfinity.
double ReadShownSingle(std::string_view text, float held);
// Plain number text, the general conversion used for files and for numbers
// written back into boxes and cells: no leading blank and a zero before the
// point: 0.54607 -> "0.54607", -1.5 -> "-1.5".
std::string PlainDouble(double v);
std::string PlainSingle(float v);

// Basic's Format with a digit pattern: '0' a required digit, '#' an optional
// one, '.' the point, and an optional exponent part "E+00" / "E-00".
// Rounding is half away from zero on the value's 15-significant-digit decimal
// form. "0.000" of 1250 -> "1250.000", "#0.00" of 0.5 -> "0.50",
// "0.00E+00" of 12345 -> "1.23E+04". A result that rounds to zero carries no
// minus sign.
std::string FormatNumber(double v, std::string_view pattern);
// FormatNumber with "0.000..." and `decimals` decimals.
std::string FixedText(double v, int decimals);

// The value rounded half away from zero to `decimals` decimals through its
// decimal text: what a value stored "rounded to d decimals" reads back as.
double RoundDecimals(double v, int decimals);

// Label text: RoundDecimals then the compact form. 1234.56789, 3 -> " 1234.568";
// 7.996, 2 -> " 8"; -0.25, 3 -> "-.25".
std::string LabelText(double v, int decimals);

// The refusal of a typed text that is not a number, naming where it was
// typed: "<place>: '<text>' is not a number", the text cut short and only
// its printable characters shown.
std::string NotANumberText(const std::string& place, const std::string& text);

} // namespace voran
