// Arithmetic with every fault raised at once as a
// MathError, instead of a NaN or an infinity that would flow on into the
// results.
#pragma once

#include <cmath>
#include <string>

#include "common/errors.h"

namespace voran::checked {

// `v` itself when finite; `what` names the formula in the error.
inline double Finite(double v, const char* what) {
    if (std::isnan(v))
        throw MathError(MathFailure::Domain, std::string("invalid value in ") + what);
    if (std::isinf(v)) throw MathError(MathFailure::Overflow, std::string("overflow in ") + what);
    return v;
}

inline double Quotient(double a, double b, const char* what) {
    if (b == 0) {
        if (a == 0 || std::isnan(a))
            throw MathError(MathFailure::Domain, std::string("0/0 in ") + what);
        throw MathError(MathFailure::DivisionByZero, std::string("division by zero in ") + what);
    }
    return Finite(a / b, what);
}

inline double Root(double v, const char* what) {
    if (v < 0 || std::isnan(v))
        throw MathError(MathFailure::Domain, std::string("square root of a negative in ") + what);
    return Finite(std::sqrt(v), what);
}

// x^e with a pole at x = 0 for negative e raised as a division by zero.
inline double Power(double x, double e, const char* what) {
    if (x == 0 && e < 0)
        throw MathError(MathFailure::DivisionByZero, std::string("division by zero in ") + what);
    return Finite(std::pow(x, e), what);
}

} // namespace voran::checked
