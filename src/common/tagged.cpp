/*
 * Reads a tagged value as a number or a text and orders two of them. Each switch returns for the
 * kinds it converts and lets Text drop to the line after it.
 */
#include "common/tagged.h"

#include "common/errors.h"
#include "common/number_text.h"

namespace voran {

double Tagged::toNumber() const {
    switch (kind()) {
    case Kind::Empty: return 0.0;
    case Kind::Integer: return std::get<std::int32_t>(value_);
    case Kind::Double: return std::get<double>(value_);
    case Kind::Text: break;
    }
    throw InputError("Type mismatch: \"" + std::get<std::string>(value_) + "\" is not a number");
}

std::string Tagged::toText() const {
    switch (kind()) {
    case Kind::Empty: return {};
    case Kind::Integer: return std::to_string(std::get<std::int32_t>(value_));
    case Kind::Double: return PlainDouble(std::get<double>(value_));
    case Kind::Text: break;
    }
    return std::get<std::string>(value_);
}

int Tagged::compare(const Tagged& a, const Tagged& b) {
    if (a.isText() && b.isText()) {
        int c = a.toText().compare(b.toText());
        return (c > 0) - (c < 0);
    }
    if (a.isText()) return 1;
    if (b.isText()) return -1;
    // No text is left here, and an empty value reads as 0, so it ties with Integer 0 although ==
    // tells them apart.
    double x = a.toNumber(), y = b.toNumber();
    return (x > y) - (x < y);
}

} // namespace voran
