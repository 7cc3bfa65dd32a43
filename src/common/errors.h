// Typed failures of the computations. A gui command handler catches these,
// shows its fixed message and keeps what its window showed before.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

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

// A pupil-grid size as a window offers it: the choice's caption ("32x32")
// and the rows (and columns) of pupil samples it lays.
struct PupilGridChoice {
    std::string caption;
    int rows = 0;
};

// A pupil grid too coarse for the wavefront it samples: too much of its
// light lands at the edge of the Fourier transform's span or beyond it, and
// folds back into it. No figure of that transform holds.
class PupilGridTooCoarse : public InputError {
public:
    // `rows` of the grid that is too coarse, `nearEdge` the share (0..1) of
    // its light that lands at the span's edge or beyond, `holdingRows` the
    // rows of the smallest grid found to hold the image (0: none of those
    // tried).
    PupilGridTooCoarse(int rows, double nearEdge, int holdingRows = 0);
    int rows() const { return rows_; }
    double nearEdge() const { return nearEdge_; }
    int holdingRows() const { return holdingRows_; }
    // The same failure with `holdingRows` as the grid that holds the image.
    PupilGridTooCoarse heldBy(int holdingRows) const;
    // What every window says of it, its grids named by `choices` (in
    // ascending rows, the finest last): "The 32x32 grid is too small for this
    // image: 128x128 would hold it.", the choice named being the first with
    // at least the holding rows; with none, "No grid up to 256x256 holds this
    // image: see the geometric encircled energy.", naming the finest choice.
    // A grid no choice lays is named as the choices name theirs ("16x16" by
    // its rows, or by its transform where the choices name transforms).
    std::string shownAs(const std::vector<PupilGridChoice>& choices) const;

private:
    int rows_;
    double nearEdge_;
    int holdingRows_;
};

// A picture that holds less of its image's light than this says so.
constexpr double kWholeImageShare = 0.995;

// What a window says of a figure formed on a finer grid than the chosen one
// (`formedRows` above `chosenRows`), the grids named as in shownAs: "Shown
// from the 128x128 grid: 32x32 is too small for this image.", and for a
// picture that holds less than kWholeImageShare of that grid's light,
// " The picture holds its middle, 62 % of the light.". Empty when the
// figure is formed on the chosen grid. A picture of something else than
// the image names it as `subject` ("these fringes").
std::string FinerGridNote(int chosenRows, int formedRows, double shareKept,
                          const std::vector<PupilGridChoice>& choices,
                          const std::string& subject = "this image");
// The same for figures formed on the grids `formedRows`, one each: where
// they were not all formed on one grid, "Shown from grids up to 128x128:
// 32x32 is too small for some of these images." (or "for these images."
// where none was formed on the chosen grid), the finest named.
std::string FinerGridNote(int chosenRows, const std::vector<int>& formedRows,
                          const std::vector<PupilGridChoice>& choices);

} // namespace voran
