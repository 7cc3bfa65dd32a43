// What makes every window fit whatever the desktop: one program font that the
// twip layouts were made for, set once at start-up, and child windows placed
// inside the visible part of the frame that holds them, arranged without
// losing their size.
#pragma once

#include <QFont>
#include <QRect>

class QMdiArea;
class QMdiSubWindow;
class QWidget;

namespace voran {

// Registers the fonts the program carries and sets the program font
// (ProgramFont, platform/fonts.h) on the application, so every window and
// dialog (message boxes included) takes it instead of the desktop's.
void ApplyProgramFont();

// The width a top-level window needs for its whole title under a window
// manager, which draws the title in a font of its own, commonly bold and
// larger than the program's: room for a bold one a quarter larger, and for
// the title bar's three buttons (each as wide as the bar is high) on either
// side of it, as a manager that centres the title over the whole bar keeps
// it clear of the buttons and the icon on both sides.
int TitleBarWidth(const QWidget* window);
// Every dialog, from now on (message and input boxes included), is at least
// TitleBarWidth wide whatever its layout, and a user cannot make it
// narrower. Called once at start-up.
void KeepDialogTitlesWhole();

// The program's look, set once at start-up before any window opens, by the
// program and by the window tests alike: the program font, boxes that show
// a written text from its start, disabled captions greyed, options chosen
// by a click anywhere in their box, dialog titles kept whole, menus that
// scroll where the screen is too small for them.
void ApplyProgramLook();

// A top-level window at `size` in the middle of its screen, or maximised
// where `size` does not fit the screen's available area. Call before showing
// the window; true when it should be shown maximised.
bool PlaceOnScreen(QWidget* window, const QSize& size);

// Moves `window` (a top-level window or an MDI sub-window) so that it lies
// inside `area`, shrinking it first where it is larger. Coordinates are those
// of the window's parent (the screen for a top-level window).
void PlaceInsideArea(QWidget* window, const QRect& area);
// The part of the MDI area of `sub` (which must have one) a user sees once
// `sub` lies inside it: the area less the scroll bars that the other windows sticking
// out of it make it show. The sub-window's own place does not count, so a
// window that sticks out until it is placed takes no room from itself.
QRect VisiblePartFor(const QMdiSubWindow* sub);
// Places a sub-window inside the visible part of its MDI area
// (VisiblePartFor), shrinking it where it is larger.
void PlaceInsideWorkArea(QMdiSubWindow* sub);
// Moves a sub-window to the middle of its MDI area's visible part (its
// top-left corner where it is larger). Nothing for a null or unplaced window.
void CentreInMdiArea(QMdiSubWindow* sub);

// The size a sub-window is designed for: the designed client size of its
// widget (SetDesignedSize) with the sub-window's frame, else its present size.
QSize DesignedFrameSize(const QMdiSubWindow* sub);
// The least a sub-window is given when windows are arranged: its menu bar
// whole and a third of the designed area below it.
QSize LeastArrangedSize(const QMdiSubWindow* sub);

// Cascade at the designed sizes: each window one title bar lower and to the
// right of the one before, at its designed size (cut only where it is larger
// than the area), starting again at the top-left corner where the next one
// would stick out or lie past the middle of the area. The active window
// comes last and stands in front.
void CascadeAtDesignedSizes(QMdiArea* area);
// Tiles the windows as a grid of equal cells, rows and columns chosen so the
// window shown least, as a share of its designed size, is shown most. Each
// window takes its cell, at most its designed size and at least its
// LeastArrangedSize (a larger window then overlaps its neighbour, kept inside
// the area), the active window over it. A window smaller than its designed
// size shows scroll bars; its fonts do not shrink.
void TileAsGrid(QMdiArea* area);

} // namespace voran
