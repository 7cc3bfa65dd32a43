/*
 * Turns failures into the texts a user reads. The exception constructors build their message once
 * and also keep its parts as fields, so a handler can act on them without parsing text. The
 * functions on pupil grids write whole sentences and name each grid through GridCaption, relying
 * on a list of choices in ascending order of rows.
 */
#include "common/errors.h"

#include <algorithm>
#include <cstdlib>

#include "common/number_text.h"

namespace voran {

IndexError::IndexError(long index, long lo, long hi)
    : VoranError("index " + std::to_string(index) + " outside " + std::to_string(lo) + ".." +
                 std::to_string(hi)),
      index_(index), lo_(lo), hi_(hi) {}

std::string Capitalised(std::string s) {
    // Changes only the ASCII letters a to z, whatever the locale; an empty text or one that starts
    // with another byte comes back as it was.
    if (!s.empty() && s[0] >= 'a' && s[0] <= 'z') s[0] = static_cast<char>(s[0] - 'a' + 'A');
    return s;
}

const char* RayFailureText(RayFailure kind) {
    switch (kind) {
    case RayFailure::NoIntersection: return "ray misses the surface";
    case RayFailure::TotalInternalReflection: return "total internal reflection";
    case RayFailure::NoConvergence: return "intersection does not converge";
    case RayFailure::Vignetted: return "ray vignetted";
    }
    // Reached only by a value that is none of the enumerators, such as one made by a cast.
    return "ray failure";
}

RayError::RayError(RayFailure kind, int surface)
    : VoranError(std::string(RayFailureText(kind)) + " at surface " + std::to_string(surface)),
      kind_(kind), surface_(surface) {}

MathError::MathError(MathFailure kind, const std::string& what, int surface)
    : VoranError(surface > 0 ? what + " at surface " + std::to_string(surface) : what), kind_(kind),
      surface_(surface) {}

FftLengthError::FftLengthError(long length)
    : VoranError("Fourier transform length " + std::to_string(length) +
                 " is not a power of two from 2 to 65536"),
      length_(length) {}

namespace {

// A grid no choice lays is named as the choices name theirs: by its rows
// where they name their pupil grids, by twice its rows where they name
// their transforms.
std::string GridCaption(int rows, const std::vector<PupilGridChoice>& choices) {
    for (const PupilGridChoice& c : choices)
        if (c.rows == rows) return c.caption;
    int side = rows;
    // atoi stops at the "x", so a last choice "256x256" with 128 rows gives a factor of 2 and 16
    // rows are named "32x32". With 256 rows the factor is 1 and the name is "16x16". The check on
    // rows above prevents a division by zero.
    if (!choices.empty() && choices.back().rows > 0)
        side = rows * (std::atoi(choices.back().caption.c_str()) / choices.back().rows);
    // A caption that does not start with a number makes the factor 0; the plain row count is used
    // then.
    if (side <= 0) side = rows;
    return std::to_string(side) + "x" + std::to_string(side);
}

} // namespace

PupilGridTooCoarse::PupilGridTooCoarse(int rows, double nearEdge, int holdingRows)
    : InputError("The pupil grid of " + std::to_string(rows) + " rows is too coarse for this " +
                 "image: " + FixedText(100 * nearEdge, 0) +
                 " % of its light lands at the edge of the transform or beyond"),
      rows_(rows), nearEdge_(nearEdge), holdingRows_(holdingRows) {}

PupilGridTooCoarse PupilGridTooCoarse::heldBy(int holdingRows) const {
    // The message depends only on the rows and the share, so the copy reads the same and differs
    // only in holdingRows().
    return PupilGridTooCoarse(rows_, nearEdge_, holdingRows);
}

std::string PupilGridTooCoarse::shownAs(const std::vector<PupilGridChoice>& choices) const {
    // A holding size of 0, or one no larger than the failed grid, means there is nothing to
    // recommend. If 100 rows are needed and the choices have 64 and 128, the second is named; if
    // no choice is large enough, the text below is used.
    if (holdingRows_ > rows_)
        for (const PupilGridChoice& c : choices)
            if (c.rows >= holdingRows_)
                return "The " + GridCaption(rows_, choices) +
                       " grid is too small for this image: " + c.caption + " would hold it.";
    // Few words: the status lines that show them are narrow.
    const int finest = choices.empty() ? rows_ : std::max(rows_, choices.back().rows);
    // Taking the larger of the failed grid and the last choice keeps the sentence from naming a
    // grid coarser than the one that has just failed.
    return "No grid up to " + GridCaption(finest, choices) +
           " holds this image: see the geometric encircled energy.";
}

std::string FinerGridNote(int chosenRows, int formedRows, double shareKept,
                          const std::vector<PupilGridChoice>& choices, const std::string& subject) {
    if (formedRows <= chosenRows) return {};
    std::string text = "Shown from the " + GridCaption(formedRows, choices) +
                       " grid: " + GridCaption(chosenRows, choices) + " is too small for " +
                       subject + ".";
    if (shareKept < kWholeImageShare)
        text +=
            " The picture holds its middle, " + FixedText(100 * shareKept, 0) + " % of the light.";
    return text;
}

std::string FinerGridNote(int chosenRows, const std::vector<int>& formedRows,
                          const std::vector<PupilGridChoice>& choices) {
    if (formedRows.empty()) return {};
    const auto [least, most] = std::minmax_element(formedRows.begin(), formedRows.end());
    // A single common grid gets the simpler sentence. The share of 1 leaves out the remark about
    // the picture's middle, and the result is empty if that grid is the chosen one.
    if (*least == *most) return FinerGridNote(chosenRows, *most, 1, choices);
    // With 32 rows chosen, grids of 32 and 128 give "some of these images", while 64 and 128 give
    // "these images", as none was formed on the chosen grid.
    return "Shown from grids up to " + GridCaption(*most, choices) + ": " +
           GridCaption(chosenRows, choices) + " is too small for " +
           (*least <= chosenRows ? "some of these images." : "these images.");
}

} // namespace voran
