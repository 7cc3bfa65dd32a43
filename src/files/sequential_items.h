// Basic's sequential text records: the items that Write # puts on a line and
// Input # reads back. Design files of every layout are made of
// them, so every reader and the writer go through these two classes.
//
// A record is one line ending in CR LF. Items are separated by commas; a text
// stands between double quotes (there is no escape for a quote inside it, and
// it may hold commas and line breaks); a number is written bare; an empty item
// is nothing between two commas. A line end separates items as a comma does.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/errors.h"
#include "common/tagged.h"

namespace voran {

// A file whose contents cannot be read as its layout says; the text says where
// and why.
class DesignFileError : public InputError {
public:
    using InputError::InputError;
};

// One item as Input # splits it.
struct SequentialItem {
    enum class Kind { Empty, Bare, Quoted };
    Kind kind = Kind::Empty;
    std::string text;        // a quoted text without its quotes; a bare one trimmed of blanks
    bool endsRecord = false; // a line end or the end of the data follows it
};

class SequentialReader {
public:
    explicit SequentialReader(std::string_view data) : data_(data) {}

    // The next item. DesignFileError when the data end before it.
    SequentialItem item();
    // Reads the items up to the end of the current record; their number.
    int itemsOfRecord();
    bool atEnd() const { return pos_ >= data_.size(); }
    // Line of the next character, from 1.
    int lineNumber() const { return line_; }

    // Items of a given type. A number item is a bare number; an empty item
    // reads 0. A text where a number belongs, a number beyond its type or
    // anything else that is no number is a DesignFileError.
    std::int16_t readI16(const char* what);
    std::int32_t readI32(const char* what);
    float readF32(const char* what);
    double readF64(const char* what);
    // Any item as text: a quoted text as it stands, a bare item as written.
    std::string readText();
    // A tagged item keeps the kind it was written with: empty, a whole number
    // (a bare number without point or exponent that fits 32 bits), a
    // floating-point number (any other bare number) or a text (quoted, or bare
    // and no number).
    Tagged readTag(const char* what);
    // A tagged item that must hold a number or nothing.
    Tagged readNumberTag(const char* what);

    // Throws DesignFileError naming the line where the last item began.
    [[noreturn]] void fail(const std::string& why) const;

private:
    double number(const SequentialItem& item, const char* what) const;
    Tagged tagOf(SequentialItem item, const char* what) const;
    // The next item rounded as Basic converts to a whole type, within lo..hi.
    double whole(const char* what, double lo, double hi);
    bool lineEndAt(std::size_t p) const;
    void skipLineEnd();

    std::string_view data_;
    std::size_t pos_ = 0;
    int line_ = 1;
    int itemLine_ = 1;
};

// Builds records as Write # does: comma-separated items, texts in quotes,
// numbers in the plain number text, CR LF after each record.
class SequentialWriter {
public:
    SequentialWriter& whole(long v);
    SequentialWriter& single(float v);
    SequentialWriter& real(double v);
    // A double quote cannot stand inside a text item; it is written as a
    // single quote.
    SequentialWriter& text(std::string_view v);
    SequentialWriter& tag(const Tagged& v);
    void endRecord();
    const std::string& data() const { return out_; }

private:
    void separate();
    std::string out_;
    bool lineStart_ = true;
};

// A text for a message: in double quotes, control characters as '?', cut
// after 40 characters.
std::string QuotedForMessage(std::string_view text);

// True when `text` is a whole bare number: an optional sign, digits with at
// most one point (at least one digit), and an optional exponent (E or D, an
// optional sign, digits).
bool IsBareNumber(std::string_view text);

} // namespace voran
