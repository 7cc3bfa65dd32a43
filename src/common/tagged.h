// A value that carries its own kind: empty, a whole number, a floating-point
// number or a text. The design keeps half-diameters, glass names, the fifth
// index column and the wavelength colours this way, and the design files write
// and read each kind in its own form, so a value comes back as it was stored.
#pragma once

#include <cstdint>
#include <string>
#include <variant>

namespace voran {

class Tagged {
public:
    enum class Kind { Empty, Integer, Double, Text };

    Tagged() = default;
    static Tagged integer(std::int32_t v) { return Tagged(Store(v)); }
    static Tagged number(double v) { return Tagged(Store(v)); }
    static Tagged text(std::string v) { return Tagged(Store(std::move(v))); }

    Kind kind() const { return static_cast<Kind>(value_.index()); }
    bool isEmpty() const { return kind() == Kind::Empty; }
    bool isNumber() const { return kind() == Kind::Integer || kind() == Kind::Double; }
    bool isText() const { return kind() == Kind::Text; }

    // The numeric value: 0 when empty. A text has no numeric value and throws
    // InputError ("Type mismatch"), as a text used as a number is a fault.
    double toNumber() const;
    // The text: empty when empty, the plain number text for a number.
    std::string toText() const;

    // Equal kind and value; an empty value equals nothing but another empty.
    bool operator==(const Tagged& o) const = default;

    // Basic's comparison of mixed values: empty counts as 0, numbers compare
    // by value, and a text is greater than any number. Returns -1, 0 or 1.
    static int compare(const Tagged& a, const Tagged& b);

private:
    using Store = std::variant<std::monostate, std::int32_t, double, std::string>;
    explicit Tagged(Store s) : value_(std::move(s)) {}
    Store value_;
};

} // namespace voran
