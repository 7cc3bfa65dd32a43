/*
 * Turns doubles and floats into text and text back into numbers. Output first becomes a Decimal, a
 * digit string with a decimal point position, so rounding and layout work on characters and add no
 * binary error; CompactText then lays it out by magnitude, FormatNumber by a pattern. Input goes
 * through Val, which collects the characters of the number and leaves the conversion to
 * from_chars. RoundDecimals and LabelText chain both directions: format, read back, format again.
 * The functions share no state, so calls need no particular order.
 */
#include "common/number_text.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "common/errors.h"

namespace voran {

namespace {

// A carriage return is not blank here, so Val stops at one; IsNumberText drops it itself.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A decimal number as a digit string: value = 0.d1d2d3... x 10^point, i.e.
// `point` digits stand before the decimal point (may be <= 0 or > size).
struct Decimal {
    bool negative = false;
    std::string digits; // no leading zeros; empty means zero
    // 1250 is held as "125" with point 4, 0.025 as "25" with point -1.
    int point = 0;
};

// The value's decimal form with `significant` digits, correctly rounded.
Decimal ToDecimal(double v, int significant) {
    Decimal d;
    // Infinity and NaN come out as the empty Decimal too, so they are written like zero.
    if (v == 0 || !std::isfinite(v)) return d;
    d.negative = v < 0;
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific,
                             significant - 1);
    // For 1250 and 15 digits the text is "1.25000000000000e+03": the digits are gathered up to the
    // 'e' and the exponent 3 gives point 4, since scientific form has one digit before its point.
    std::string_view s(buf, static_cast<std::size_t>(res.ptr - buf));
    std::size_t e = s.find('e');
    for (std::size_t i = 0; i < e; ++i)
        if (IsDigit(s[i])) d.digits += s[i];
    int exp = 0;
    // from_chars accepts a minus sign but no plus sign, so a '+' has to be stepped over.
    std::from_chars(s.data() + e + 1 + (s[e + 1] == '+'), s.data() + s.size(), exp);
    d.point = exp + 1;
    return d;
}

Decimal ToDecimal(float v) {
    Decimal d;
    if (v == 0 || !std::isfinite(v)) return d;
    d.negative = v < 0;
    char buf[64];
    // Precision 6 counts the digits after the point, which makes seven significant digits with the
    // one before it.
    auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific, 6);
    std::string_view s(buf, static_cast<std::size_t>(res.ptr - buf));
    std::size_t e = s.find('e');
    for (std::size_t i = 0; i < e; ++i)
        if (IsDigit(s[i])) d.digits += s[i];
    int exp = 0;
    std::from_chars(s.data() + e + 1 + (s[e + 1] == '+'), s.data() + s.size(), exp);
    d.point = exp + 1;
    return d;
}

// Dropping trailing zeros leaves the value alone, because point counts from the front. When no
// digit is left, the sign and point are reset as well, so a negative value that rounded away shows
// no minus sign.
void TrimZeros(Decimal& d) {
    while (!d.digits.empty() && d.digits.back() == '0')
        d.digits.pop_back();
    if (d.digits.empty()) d = Decimal{};
}

// Keeps the first `keep` digits, rounding half away from zero on the rest.
void RoundDigits(Decimal& d, int keep) {
    // Returns without trimming, so the digits may still end in zeros afterwards.
    if (d.digits.empty() || keep >= static_cast<int>(d.digits.size())) return;
    // The cut lies at least one place above the first digit, so the value is below a tenth of the
    // last kept place and cannot round up: 0.004 to one decimal has point -2 and keep -1.
    if (keep < 0) {
        d = Decimal{};
        return;
    }
    bool up = d.digits[static_cast<std::size_t>(keep)] >= '5';
    d.digits.resize(static_cast<std::size_t>(keep));
    if (up) {
        // The carry runs left through the nines. 9.96 to one decimal keeps "99", which turns into
        // "00"; the inserted '1' and the raised point make it 10. With keep 0 the loop has nothing
        // to do and the same insert turns 0.05 into 0.1.
        int i = keep - 1;
        while (i >= 0 && d.digits[static_cast<std::size_t>(i)] == '9') {
            d.digits[static_cast<std::size_t>(i)] = '0';
            --i;
        }
        if (i >= 0) {
            ++d.digits[static_cast<std::size_t>(i)];
        } else {
            d.digits.insert(d.digits.begin(), '1');
            ++d.point;
        }
    }
    TrimZeros(d);
}

// The digits before the point are kept along with the decimals; point is negative for small
// values, so the sum can be zero or less.
void RoundToDecimals(Decimal& d, int decimals) { RoundDigits(d, d.point + decimals); }

// The compact form shared by Str and the plain number text.
std::string CompactText(Decimal d, int significant, bool leadingBlank, bool leadingZero) {
    TrimZeros(d);
    std::string out;
    if (d.negative && !d.digits.empty())
        out += '-';
    else if (leadingBlank)
        out += ' ';
    if (d.digits.empty()) return out + '0';
    int e = d.point - 1;
    // With 15 digits, 1E+14 is still written out and 1E+15 is not; at the small end .0001 is
    // written out and 0.00001 becomes "1E-05".
    if (e >= significant || e < -4) {
        out += d.digits[0];
        if (d.digits.size() > 1) {
            out += '.';
            out.append(d.digits, 1);
        }
        out += e < 0 ? "E-" : "E+";
        int ae = std::abs(e);
        if (ae < 10) out += '0';
        out += std::to_string(ae);
        return out;
    }
    int n = static_cast<int>(d.digits.size());
    // Three layouts by the place of the point: "25" with point -1 gives ".025", "12" with point 4
    // gives "1200", and "125" with point 2 gives "12.5".
    if (d.point <= 0) {
        if (leadingZero) out += '0';
        out += '.';
        out.append(static_cast<std::size_t>(-d.point), '0');
        out += d.digits;
    } else if (d.point >= n) {
        out += d.digits;
        out.append(static_cast<std::size_t>(d.point - n), '0');
    } else {
        out.append(d.digits, 0, static_cast<std::size_t>(d.point));
        out += '.';
        out.append(d.digits, static_cast<std::size_t>(d.point));
    }
    return out;
}

struct Pattern {
    int intPlaces = 0; // digit places before the point
    int minInt = 0;    // of which required ('0')
    bool hasPoint = false;
    int minFrac = 0; // required decimals
    int maxFrac = 0; // all decimals
    bool exponent = false;
    bool expPlus = false; // "E+": sign always shown
    int expDigits = 0;
};

// Reads the pattern from the left and ignores whatever follows the part it understands. An 'E'
// without a sign after it is not taken as an exponent.
Pattern ParsePattern(std::string_view p) {
    Pattern pat;
    std::size_t i = 0;
    for (; i < p.size() && (p[i] == '#' || p[i] == '0' || p[i] == ','); ++i) {
        // A comma is accepted but has no effect: no digit grouping is written.
        if (p[i] == ',') continue;
        ++pat.intPlaces;
        if (p[i] == '0') ++pat.minInt;
    }
    if (i < p.size() && p[i] == '.') {
        pat.hasPoint = true;
        for (++i; i < p.size() && (p[i] == '0' || p[i] == '#'); ++i) {
            ++pat.maxFrac;
            // Every place up to the last '0' is required, so "0.#0" asks for two decimals.
            if (p[i] == '0') pat.minFrac = pat.maxFrac;
        }
    }
    if (i + 1 < p.size() && (p[i] == 'E' || p[i] == 'e') && (p[i + 1] == '+' || p[i + 1] == '-')) {
        pat.exponent = true;
        pat.expPlus = p[i + 1] == '+';
        for (i += 2; i < p.size() && p[i] == '0'; ++i)
            ++pat.expDigits;
    }
    return pat;
}

// Expects d to be rounded to the pattern already, since digits past maxFrac are simply not copied.
std::string FracText(const Decimal& d, const Pattern& pat) {
    // Digits after the point, padded to the required count.
    std::string frac;
    for (int k = 0; k < pat.maxFrac; ++k) {
        // An index below zero is a zero between the point and the first digit: 0.05 is "5" with
        // point -1, so two places read "05".
        int idx = d.point + k;
        frac += (idx >= 0 && idx < static_cast<int>(d.digits.size()))
                    ? d.digits[static_cast<std::size_t>(idx)]
                    : '0';
    }
    while (static_cast<int>(frac.size()) > pat.minFrac && frac.back() == '0')
        frac.pop_back();
    return frac;
}

} // namespace

double Val(std::string_view text) {
    std::string num; // the number read, blanks dropped: sign, digits, point
    std::size_t i = 0;
    // Skips blanks and returns the next character without consuming it, or '\0' at the end; the
    // caller advances i once it accepts the character.
    auto next = [&]() -> char {
        while (i < text.size() && IsBlank(text[i]))
            ++i;
        return i < text.size() ? text[i] : '\0';
    };
    char c = next();
    bool negative = false;
    if (c == '+' || c == '-') {
        negative = c == '-';
        ++i;
        c = next();
    }
    bool anyDigit = false, seenPoint = false;
    int intDigits = 0;
    int lead = 0; // power of ten of the leading non-zero digit
    bool nonZero = false;
    for (;; c = next()) {
        if (IsDigit(c)) {
            anyDigit = true;
            if (!seenPoint) ++intDigits;
            if (c != '0' && !nonZero) {
                nonZero = true;
                // The first decimal also yields -1 here, the same value as the marker for an
                // integer digit. That does no harm: for "0.5" the count below gives 1 - 1 - 1,
                // again -1.
                lead = seenPoint ? -static_cast<int>(num.size() - num.find('.')) : 0;
                if (!seenPoint) lead = -1; // fixed up below from intDigits
            }
            num += c;
            ++i;
        } else if (c == '.' && !seenPoint) {
            seenPoint = true;
            num += '.';
            ++i;
        } else {
            break;
        }
    }
    if (!anyDigit) return 0.0;
    long exp = 0;
    if (c == 'e' || c == 'E' || c == 'd' || c == 'D') {
        std::size_t save = i;
        ++i;
        c = next();
        bool negExp = false;
        if (c == '+' || c == '-') {
            negExp = c == '-';
            ++i;
            c = next();
        }
        if (IsDigit(c)) {
            for (; IsDigit(c); c = next()) {
                // Further digits are consumed but no longer added, so a very long exponent cannot
                // overflow; the value stays below a million, far outside a double's range.
                if (exp < 100000) exp = exp * 10 + (c - '0');
                ++i;
            }
            if (negExp) exp = -exp;
        } else {
            i = save; // "1E" without digits: the exponent is not part of the number
        }
    }
    if (!nonZero) return 0.0;
    if (lead == -1) {
        // Leading digit in the integer part: count the digits from it to the point.
        std::size_t first = num.find_first_not_of('0');
        lead = intDigits - static_cast<int>(first) - 1;
    }
    num += 'e';
    num += std::to_string(exp);
    double v = 0;
    auto res = std::from_chars(num.data(), num.data() + num.size(), v);
    // The error code does not tell too large from too small, so the decimal magnitude decides:
    // "1e999" gives 0 + 999 and throws, "0.001e-400" gives -3 - 400 and reads as zero.
    if (res.ec == std::errc::result_out_of_range || !std::isfinite(v)) {
        if (lead + exp > 0) throw MathError(MathFailure::Overflow, "number too large: " + num);
        return 0.0; // underflow reads as zero
    }
    return negative ? -v : v;
}

bool IsNumberText(std::string_view text) {
    std::string t; // blanks dropped, as Val drops them
    for (char c : text)
        if (!IsBlank(c) && c != '\r') t += c;
    if (t.empty()) return true;
    std::size_t i = 0;
    if (t[i] == '+' || t[i] == '-') ++i;
    std::size_t digits = 0;
    for (; i < t.size() && IsDigit(t[i]); ++i)
        ++digits;
    if (i < t.size() && t[i] == '.')
        for (++i; i < t.size() && IsDigit(t[i]); ++i)
            ++digits;
    if (digits == 0) return false;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E' || t[i] == 'd' || t[i] == 'D')) {
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
        std::size_t expDigits = 0;
        for (; i < t.size() && IsDigit(t[i]); ++i)
            ++expDigits;
        if (expDigits == 0) return false;
    }
    if (i != t.size()) return false;
    // The shape is right by now; Val is called only to find out whether the number overflows.
    try {
        Val(t);
    } catch (const MathError&) {
        return false;
    }
    return true;
}

double RoundHalfEven(double v) {
    double f = std::floor(v);
    double diff = v - f;
    if (diff > 0.5) return f + 1;
    if (diff < 0.5) return f;
    // Exactly halfway, f is the lower neighbour, also for negatives: -2.5 has f = -3, which is
    // odd, so the result is -2.
    return std::fmod(f, 2.0) == 0 ? f : f + 1;
}

std::int16_t ToInt16(double v) {
    double r = RoundHalfEven(v);
    // The range is tested after rounding, so 32767.4 passes and 32767.5 does not. The negated form
    // also refuses NaN, for which both comparisons are false.
    if (!(r >= -32768 && r <= 32767)) throw MathError(MathFailure::Overflow, "integer overflow");
    return static_cast<std::int16_t>(r);
}

std::int32_t ToInt32(double v) {
    double r = RoundHalfEven(v);
    if (!(r >= -2147483648.0 && r <= 2147483647.0))
        throw MathError(MathFailure::Overflow, "long integer overflow");
    return static_cast<std::int32_t>(r);
}

std::string StrDouble(double v) { return CompactText(ToDecimal(v, 15), 15, true, false); }
// Seven digits hide the binary tail of a float: 0.1f shows as " .1", where 15 digits would show "
// .100000001490116".
std::string StrSingle(float v) { return CompactText(ToDecimal(v), 7, true, false); }

bool ShowsDouble(std::string_view text, double held) { return text == StrDouble(held); }

bool ShowsSingle(std::string_view text, float held) { return text == StrSingle(held); }

double ValOrInfinity(std::string_view text) {
    try {
        return Val(text);
    } catch (const MathError&) {
        // The result is positive even for "-1e999", because Val throws before it applies the sign.
        return std::numeric_limits<double>::infinity();
    }
}

double ReadShownSingle(std::string_view text, float held) {
    // While the box shows " .1" for 0.1f, the result is the float's own value,
    // 0.100000001490116..., and not the 0.1 that reading the text would give.
    return ShowsSingle(text, held) ? held : ValOrInfinity(text);
}

std::string PlainDouble(double v) { return CompactText(ToDecimal(v, 15), 15, false, true); }
std::string PlainSingle(float v) { return CompactText(ToDecimal(v), 7, false, true); }

std::string FormatNumber(double v, std::string_view pattern) {
    Pattern pat = ParsePattern(pattern);
    Decimal d = ToDecimal(v, 15);
    std::string out;
    if (pat.exponent) {
        int nInt = std::max(1, pat.intPlaces);
        int exp = 0;
        if (!d.digits.empty()) {
            // Rounding comes before the exponent is taken, because a carry moves the point: 99999
            // in "0.00E+00" becomes "1" with point 6, hence exponent 5 and "1.00E+05". Setting
            // point to nInt then places the digits for FracText.
            RoundDigits(d, nInt + pat.maxFrac);
            exp = d.point - nInt;
            d.point = nInt;
        } else {
            d.point = nInt;
        }
        if (d.negative && !d.digits.empty()) out += '-';
        std::string intPart;
        for (int k = 0; k < nInt; ++k)
            intPart +=
                k < static_cast<int>(d.digits.size()) ? d.digits[static_cast<std::size_t>(k)] : '0';
        out += intPart;
        std::string frac = FracText(d, pat);
        if (pat.hasPoint) out += '.';
        out += frac;
        // Copies the letter in the pattern's own case.
        out += pattern[pattern.find_first_of("Ee")];
        if (exp < 0)
            out += '-';
        else if (pat.expPlus)
            out += '+';
        std::string ed = std::to_string(std::abs(exp));
        if (static_cast<int>(ed.size()) < pat.expDigits)
            ed.insert(0, static_cast<std::size_t>(pat.expDigits) - ed.size(), '0');
        return out + ed;
    }
    RoundToDecimals(d, pat.maxFrac);
    if (d.negative && !d.digits.empty()) out += '-';
    std::string intPart;
    // Runs to the point even past the stored digits, which may have lost trailing zeros, and is
    // not limited by intPlaces. Below 1 it adds nothing, and only the padding to minInt supplies a
    // zero.
    for (int k = 0; k < d.point; ++k)
        intPart +=
            k < static_cast<int>(d.digits.size()) ? d.digits[static_cast<std::size_t>(k)] : '0';
    if (static_cast<int>(intPart.size()) < pat.minInt)
        intPart.insert(0, static_cast<std::size_t>(pat.minInt) - intPart.size(), '0');
    out += intPart;
    // The point stays even when no decimals follow: "0.#" of 2 gives "2.".
    if (pat.hasPoint) out += '.';
    out += FracText(d, pat);
    return out;
}

// Zero or negative `decimals` gives a whole number without a point.
std::string FixedText(double v, int decimals) {
    std::string pattern = "0";
    if (decimals > 0) pattern += '.' + std::string(static_cast<std::size_t>(decimals), '0');
    return FormatNumber(v, pattern);
}

// The value passes through 15 significant digits first. 2.675 is held slightly below that, yet its
// 15-digit form ends in 5 at the third decimal, so two decimals give 2.68.
double RoundDecimals(double v, int decimals) { return Val(FixedText(v, decimals)); }

std::string LabelText(double v, int decimals) { return StrDouble(RoundDecimals(v, decimals)); }

std::string NotANumberText(const std::string& place, const std::string& text) {
    constexpr std::size_t kShown = 24;
    std::string shown;
    // Works byte by byte, so a UTF-8 character of several bytes becomes several '?'. As this
    // happens before the cut, shortening cannot split a character.
    for (char c : text)
        shown += (c >= 32 && c < 127) ? c : '?';
    if (shown.size() > kShown) {
        shown.resize(kShown);
        shown.append("...");
    }
    // Appended piece by piece: gcc 12 warns falsely on a chain of + here.
    std::string message = place;
    message.append(": '").append(shown).append("' is not a number");
    return message;
}

} // namespace voran
