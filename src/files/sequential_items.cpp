/*
 * Reads and writes comma-separated records, one item at a time. In the reader, item() cuts out the
 * next item and steps over its comma or line end; number() and tagOf() turn the text into a value,
 * and the read functions join the two steps. There is no way back, so items must be asked for in
 * the file's order, and what does not fit throws DesignFileError. The writer appends to one text
 * and relies on endRecord to start each new line.
 */
#include "files/sequential_items.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>

#include "common/number_text.h"

namespace voran {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

} // namespace

std::string QuotedForMessage(std::string_view text) {
    constexpr std::size_t kMax = 40;
    std::string out;
    // Control characters would upset a message, so they become '?'. The cast keeps bytes above 127
    // from counting as negative and being replaced too. A text of 45 characters shows its first 40
    // and "...".
    for (char c : text.substr(0, kMax))
        out += (static_cast<unsigned char>(c) < 32) ? '?' : c;
    if (text.size() > kMax) out += "...";
    return "\"" + out + "\"";
}

// Accepts "-1.5E+3", ".5", "5." and the exponent letter D, as in "1D3". Refuses an empty text, a
// lone ".", and "1E" without exponent digits.
bool IsBareNumber(std::string_view s) {
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    int digits = 0;
    while (i < s.size() && IsDigit(s[i]))
        ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && IsDigit(s[i]))
            ++i, ++digits;
    }
    if (digits == 0) return false;
    if (i < s.size() && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        int expDigits = 0;
        while (i < s.size() && IsDigit(s[i]))
            ++i, ++expDigits;
        if (expDigits == 0) return false;
    }
    // Anything left over, as in "12 mm", makes the whole text no number.
    return i == s.size();
}

// ---------------------------------------------------------------- reading

void SequentialReader::fail(const std::string& why) const {
    throw DesignFileError("line " + std::to_string(itemLine_) + ": " + why);
}

bool SequentialReader::lineEndAt(std::size_t p) const {
    return p < data_.size() && (data_[p] == '\r' || data_[p] == '\n');
}

// CR LF, CR or LF alone.
void SequentialReader::skipLineEnd() {
    if (pos_ < data_.size() && data_[pos_] == '\r') ++pos_;
    if (pos_ < data_.size() && data_[pos_] == '\n') ++pos_;
    ++line_;
}

SequentialItem SequentialReader::item() {
    while (pos_ < data_.size() && IsBlank(data_[pos_]))
        ++pos_;
    itemLine_ = line_;
    if (atEnd()) fail("the file ends before all its data are read");
    SequentialItem it;
    if (data_[pos_] == '"') {
        it.kind = SequentialItem::Kind::Quoted;
        ++pos_;
        const std::size_t close = data_.find('"', pos_);
        const std::size_t end = close == std::string_view::npos ? data_.size() : close;
        // A quoted text may run over several lines, which must be counted for later messages to
        // name the right line. In CR LF only the LF counts. Without a closing quote the text runs
        // to the end of the data.
        for (std::size_t p = pos_; p < end; ++p)
            if (data_[p] == '\n' || (data_[p] == '\r' && (p + 1 >= end || data_[p + 1] != '\n')))
                ++line_;
        it.text.assign(data_.substr(pos_, end - pos_));
        pos_ = close == std::string_view::npos ? end : end + 1;
        // Whatever follows the closing quote up to the separator is dropped.
        while (pos_ < data_.size() && data_[pos_] != ',' && !lineEndAt(pos_))
            ++pos_;
    } else {
        const std::size_t start = pos_;
        while (pos_ < data_.size() && data_[pos_] != ',' && !lineEndAt(pos_))
            ++pos_;
        std::size_t end = pos_;
        // Blanks at the end are dropped, those inside the item stay.
        while (end > start && IsBlank(data_[end - 1]))
            --end;
        it.text.assign(data_.substr(start, end - start));
        if (!it.text.empty()) it.kind = SequentialItem::Kind::Bare;
    }
    // Stays true at the end of the data, so a last line without a line end is still a full record.
    it.endsRecord = true;
    if (pos_ < data_.size()) {
        if (data_[pos_] == ',') {
            ++pos_;
            // A comma promises another item: "1," and a line end give two items, the second one
            // empty.
            it.endsRecord = false;
        } else {
            skipLineEnd();
        }
    }
    return it;
}

// Counts by consuming, so the record's items are gone afterwards. The item that ends the record is
// not counted in the loop, hence the start at 1; an empty line also gives 1.
int SequentialReader::itemsOfRecord() {
    int n = 1;
    while (!item().endsRecord)
        ++n;
    return n;
}

double SequentialReader::number(const SequentialItem& it, const char* what) const {
    switch (it.kind) {
    case SequentialItem::Kind::Empty: return 0;
    case SequentialItem::Kind::Quoted:
        fail(std::string(what) + ": text " + QuotedForMessage(it.text) + " where a number belongs");
    case SequentialItem::Kind::Bare: break;
    }
    if (!IsBareNumber(it.text))
        fail(std::string(what) + ": " + QuotedForMessage(it.text) + " is no number");
    try {
        return Val(it.text);
    } catch (const MathError&) {
        fail(std::string(what) + ": " + QuotedForMessage(it.text) + " is too large");
    }
}

double SequentialReader::whole(const char* what, double lo, double hi) {
    const SequentialItem it = item();
    const double v = RoundHalfEven(number(it, what));
    // Written as a negated test so that NaN, which fails both comparisons, is refused too. The
    // rounding comes first: 32767.4 still fits a 16-bit item.
    if (!(v >= lo && v <= hi))
        fail(std::string(what) + ": " + QuotedForMessage(it.text) + " is out of range");
    return v;
}

std::int16_t SequentialReader::readI16(const char* what) {
    // whole() checks the range before the cast, which is undefined for a double outside the target
    // type.
    return static_cast<std::int16_t>(whole(what, INT16_MIN, INT16_MAX));
}

std::int32_t SequentialReader::readI32(const char* what) {
    return static_cast<std::int32_t>(whole(what, INT32_MIN, INT32_MAX));
}

float SequentialReader::readF32(const char* what) {
    const SequentialItem it = item();
    const double v = number(it, what);
    // 1E39 is a valid double but beyond float, so it is refused before the conversion.
    if (std::fabs(v) > FLT_MAX)
        fail(std::string(what) + ": " + QuotedForMessage(it.text) + " is too large");
    return static_cast<float>(v);
}

double SequentialReader::readF64(const char* what) { return number(item(), what); }

// Any kind of item will do: an unquoted word or number is returned as its characters, an empty
// place as an empty text.
std::string SequentialReader::readText() { return item().text; }

Tagged SequentialReader::tagOf(SequentialItem it, const char* what) const {
    switch (it.kind) {
    case SequentialItem::Kind::Empty: return Tagged();
    case SequentialItem::Kind::Quoted: return Tagged::text(std::move(it.text));
    case SequentialItem::Kind::Bare: break;
    }
    // Unquoted words are taken as text here; readNumberTag is the stricter way in.
    if (!IsBareNumber(it.text)) return Tagged::text(std::move(it.text));
    const double v = number(it, what);
    const bool whole = it.text.find_first_of(".EeDd") == std::string::npos;
    // "12" becomes an integer, "12.0" and "1E3" become doubles. Larger whole numbers stay doubles,
    // and so does -2147483648, because the limit is tested on the absolute value.
    if (whole && std::fabs(v) <= std::numeric_limits<std::int32_t>::max())
        return Tagged::integer(static_cast<std::int32_t>(v));
    return Tagged::number(v);
}

Tagged SequentialReader::readTag(const char* what) { return tagOf(item(), what); }

Tagged SequentialReader::readNumberTag(const char* what) {
    SequentialItem it = item();
    // Called only for its exception: tagOf alone would let text through. An empty item skips the
    // check and stays an empty tag instead of becoming 0.
    if (it.kind != SequentialItem::Kind::Empty) number(it, what); // refuses what is no number
    return tagOf(std::move(it), what);
}

// ---------------------------------------------------------------- writing

void SequentialWriter::separate() {
    // The comma goes before an item and not after it, since the reader would take a trailing comma
    // as one more item.
    if (!lineStart_) out_ += ',';
    lineStart_ = false;
}

SequentialWriter& SequentialWriter::whole(long v) {
    separate();
    out_ += std::to_string(v);
    return *this;
}

SequentialWriter& SequentialWriter::single(float v) {
    separate();
    out_ += PlainSingle(v);
    return *this;
}

SequentialWriter& SequentialWriter::real(double v) {
    separate();
    out_ += PlainDouble(v);
    return *this;
}

SequentialWriter& SequentialWriter::text(std::string_view v) {
    separate();
    out_ += '"';
    // The reader ends a text at the next double quote and knows no escape, so a quote inside would
    // cut the text short.
    for (char c : v)
        out_ += c == '"' ? '\'' : c;
    out_ += '"';
    return *this;
}

SequentialWriter& SequentialWriter::tag(const Tagged& v) {
    switch (v.kind()) {
    // Writes only the separator, which leaves an empty place that readTag turns back into an empty
    // tag.
    case Tagged::Kind::Empty: separate(); break;
    case Tagged::Kind::Integer: whole(static_cast<long>(v.toNumber())); break;
    case Tagged::Kind::Double: real(v.toNumber()); break;
    case Tagged::Kind::Text: text(v.toText()); break;
    }
    return *this;
}

void SequentialWriter::endRecord() {
    out_ += "\r\n";
    // Without this the next record would begin with a comma and all its items would move one
    // place.
    lineStart_ = true;
}

} // namespace voran
