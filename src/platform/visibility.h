// What the user sees of a widget, and how to scroll it into view. A window
// smaller than its layout shows scroll bars of its own (form scroll bars);
// the main window's area shows bars where a window sticks out of it. A
// floating editor is one that its window places over a cell itself.
#pragma once

#include <QRect>
#include <QSize>
#include <Qt>

class QScrollBar;
class QWidget;

namespace voran {

// A floating editor that its window places over a cell itself: the layout
// never moves it (a grid marks the editors it opens over its cells).
void MarkFloating(QWidget* control);
bool IsFloating(const QWidget* control);

// Marks `bar`, a child of `root`, as one of the scroll bars `root` shows
// while its window is smaller than its layout.
void MarkFormScrollBar(QScrollBar* bar);
bool IsFormScrollBar(const QWidget* w);
// The form scroll bar of `root` in that orientation, or null.
QScrollBar* FormScrollBar(const QWidget* root, Qt::Orientation o);
// Marks `corner`, a child of `root`, as the square that fills the corner
// between its two form scroll bars while both show, as a scroll area's
// corner does, so that no control shows through there.
void MarkFormScrollCorner(QWidget* corner);
bool IsFormScrollCorner(const QWidget* w);
// The corner of `root`, or null.
QWidget* FormScrollCorner(const QWidget* root);
// The size of `root` less the form scroll bars it shows.
QSize ViewOf(const QWidget* root);

// The part of `rect` (in `w`'s coordinates) that the user sees: inside `w`
// and every widget that holds it up to its top-level window, and clear of
// the scroll bars a window smaller than its layout shows. A rectangle, in
// `w`'s coordinates; empty where nothing of it shows.
QRect ShownPart(const QWidget* w, const QRect& rect);
// Scrolls what holds `w` (a window smaller than its layout with its scroll
// bars, the main window's area with the bars a window sticking out of it
// shows) as little as brings `rect` (in `w`'s coordinates) into what they
// show, as far as it fits there.
void ScrollWindowsToShow(const QWidget* w, const QRect& rect);

} // namespace voran
