// Typed failures of the computations. A gui command handler catches these,
// shows its fixed message and keeps what its window showed before.
#pragma once

#include <stdexcept>
#include <string>

namespace voran {

// Base of every failure the program raises on purpose.
class VoranError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An array was indexed outside its fixed bounds.
class IndexError : public VoranError {
public:
    IndexError(long index, long lo, long hi);
    long index() const { return index_; }
    long lower() const { return lo_; }
    long upper() const { return hi_; }

private:
    long index_, lo_, hi_;
};

enum class RayFailure {
    NoIntersection,          // the ray misses the surface
    TotalInternalReflection, // refraction impossible at the surface
    NoConvergence,           // the asphere intersection does not converge
    Vignetted,               // blocked, where the caller treats that as an error
};

const char* RayFailureText(RayFailure kind);

// `s` (a failure's text, which starts in lower case) with its first letter
// in upper case, to open a sentence.
std::string Capitalised(std::string s);

// A real ray that cannot be traced on. `surface` is the surface number where
// it failed (0 when no surface applies).
class RayError : public VoranError {
public:
    RayError(RayFailure kind, int surface);
    RayFailure kind() const { return kind_; }
    int surface() const { return surface_; }

private:
    RayFailure kind_;
    int surface_;
};

enum class MathFailure {
    Domain,         // square root of a negative, arc sine beyond 1, ...
    DivisionByZero, // a zero divisor
    Overflow,       // a value beyond its type's range
};

// An arithmetic failure. `surface` is 0 when no surface applies.
class MathError : public VoranError {
public:
    MathError(MathFailure kind, const std::string& what, int surface = 0);
    MathFailure kind() const { return kind_; }
    int surface() const { return surface_; }

private:
    MathFailure kind_;
    int surface_;
};

// Bad input from a file or a dialog; the message says what is wrong.
class InputError : public VoranError {
public:
    using VoranError::VoranError;
};

// A box or cell holds a text that is not a number; what() names the place
// and the text ("Surface 3, Radius: 'abc' is not a number").
class NumberTextError : public InputError {
public:
    using InputError::InputError;
};

// A Fourier transform asked for a length that is not a power of two from 2
// up to the largest the transform takes.
class FftLengthError : public VoranError {
public:
    explicit FftLengthError(long length);
    long length() const { return length_; }

private:
    long length_;
};

} // namespace voran
