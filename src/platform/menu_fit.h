// What keeps a menu usable on a screen too small for it.
#pragma once

namespace voran {

// Every menu, from now on, that is taller than its screen's available area
// shows as one column that scrolls (the style's scroll arrows, the arrow
// keys) instead of breaking into columns; one dropped from a menu bar opens
// beside the bar, below it where there is more room there, never over it.
// Called once at start-up, before any window opens.
void ScrollMenusTallerThanTheScreen();

} // namespace voran
