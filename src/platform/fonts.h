// The fonts the program carries: DejaVu Sans and DejaVu Sans Mono, built into
// the binary, so a window looks the same on every machine whatever fonts it
// has installed. The layouts name Windows fonts ("Arial", "Courier New",
// "MS Sans Serif" ...); they map onto the carried families here and nowhere
// else, so no window asks the system for a font by a Windows name (fontconfig
// would hand it whatever metric look-alike the machine has).
#pragma once

#include <QFont>
#include <QString>
#include <QStringView>

namespace voran {

inline constexpr char kSansFamily[] = "DejaVu Sans";
inline constexpr char kMonoFamily[] = "DejaVu Sans Mono";

// The program font: a sans-serif face at a fixed point size, whatever the
// desktop's font. Point sizes follow the screen's logical DPI, as twips do.
QFont ProgramFont();
// Its size in whole points; no control's font is made smaller.
int ProgramFontPoints();

// Adds the carried fonts to the application's font database. Once, before
// the first window; later calls do nothing. False when a font could not be
// loaded.
bool RegisterProgramFonts();

// The carried family that stands for a font name: a fixed-pitch name
// ("Courier New", "Lucida Console" ...) gives DejaVu Sans Mono, any other
// name DejaVu Sans.
QString CarriedFamily(QStringView name);

// A font of the carried family that stands for `name`, at `points` (the
// application font's size when not positive). A "Black" or "Heavy" name is
// drawn bold, the heaviest weight carried. Missing glyphs are not taken from
// other fonts, so the metrics are the carried font's alone.
QFont CarriedFont(QStringView name, double points = 0);

// The same font with its family replaced by the carried family standing for
// it; size, weight and style stay.
QFont Carried(QFont font);

} // namespace voran
