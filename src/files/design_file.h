// Design files: the text layout of the current version (".vrn"), its writer,
// and one reader for it and for the three older layouts.
//
// Current layout, one record a line (N surfaces give 6N + 9 lines):
//   1         "description"
//   2         surface count, wavelength count, Y half-field angle, X angle
//   3         wavelength slots 1..6 (micrometres)
//   per surface i, six lines:
//             half-diameter, radius (0 = plane), thickness
//             medium code, glass names SCHOTT, OHARA, CORNING, HOYA, LZOS,
//               SPECIAL, CHENGDU (older files: SCHOTT and OHARA only)
//             indices at slots 1..6 (negative after a reflection)
//             surface type, conic constant
//             0, A4, A6, A8
//             decenter Y, decenter X, tilt A, tilt B, tilt order
//   6N + 4    the tilt line of the image plane
//   6N + 5    object distance (0 = infinity), object height
//   6N + 6    stop surface, entrance-beam half-diameter
//   6N + 7    temperature, pressure of the stored data
//   6N + 8/9  0, 0 (reserved)
//
// Older layouts (read only): 5.1-6.1 ends after the image tilt line and has
// SCHOTT and OHARA names only; 4.0-5.0 has no X angle and ends after the last
// surface; before 3.5 also has no tilt lines. Their glass places may hold old
// numeric glass codes.
//
// Reading never touches the program's design: a file is read whole into a
// separate design, and only a complete read is made current (LoadIntoSheet).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "files/sequential_items.h"
#include "model/design.h"

namespace voran {

class LensDataSheet;

enum class DesignLayout {
    Current, // this version's layout
    V51,     // versions 5.1 to 6.1
    V40,     // versions 4.0 to 5.0
    V35,     // versions before 3.5
};

// The description line of a file: "No description" for empty notes, and every
// double quote (which the layout cannot hold) turned into a single quote;
// `replaced` tells whether there was one.
std::string FileDescription(std::string_view notes, bool* replaced = nullptr);

// The whole text of a design file of the current layout: the design as the
// last commit left it, with the description and the half-field angles given.
// A radius above 99999999 (a plane) is written as 0; the coefficients of a
// CONIC surface as 0.
std::string DesignFileText(const Design& d, std::string_view description, double angleY,
                           double angleX);

// A file read whole, ready to become the current design.
struct LoadedDesign {
    DesignLayout layout = DesignLayout::Current;
    // The current design with every surface cleared and the file's values in
    // it; old glass codes turned into names, typed-index media refitted.
    Design design;
    double angleY = 0, angleX = 0; // the file's half-field angles (degrees)
    int lastDirectSurface = 0;     // the last typed-index surface refitted
    // What the user should know: unknown old glass codes, glasses the
    // catalogs do not hold, typed indices that could not be fitted.
    std::vector<std::string> remarks;
};

// Reads a design file of `layout` on top of a copy of `current`. Refuses
// (DesignFileError, saying where and why) a file that ends early, an item of
// the wrong kind or out of its type's range, a surface count outside 1..100,
// a wavelength count outside 1..6 and a stop surface outside 0..N.
LoadedDesign ReadDesignFile(std::string_view bytes, DesignLayout layout, const Design& current);

// Makes a read file the sheet's design: the sheet loaded afresh, its grid and
// boxes written with the file's values, then the commit. The design's
// FilePath and DesignFileName are those of `loaded`. The file's conditions
// become both the design's and the ambient ones, so indices computed later
// hold at the conditions the file's indices do. Returns the commit's success.
bool LoadIntoSheet(LensDataSheet& sheet, const LoadedDesign& loaded);

} // namespace voran
