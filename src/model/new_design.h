// "New Design": a neutral design of a typed number of surfaces, written into
// the lens-data sheet and committed.
#pragma once

#include <string>

namespace voran {

class LensDataSheet;

// What the new-design dialog's OK did with the typed count.
enum class NewDesignResult { Created, InvalidCount, Failed };
// Turns the sheet into a neutral design of the typed number of surfaces
// (planes in air 1 mm apart, half-diameter 1, one wavelength) and commits it.
// A count below 1 or above 100 changes nothing (InvalidCount).
NewDesignResult CreateNewDesign(LensDataSheet& sheet, const std::string& countText);

} // namespace voran
