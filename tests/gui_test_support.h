// Helpers for the window tests: scripted message boxes, control texts and
// clicks, and screenshots.
#pragma once

#include <QRgb>
#include <QString>
#include <deque>
#include <functional>
#include <string>

#include "platform/message_box.h"

class QAction;
class QCheckBox;
class QImage;
class QLineEdit;
class QPlainTextEdit;
class QScrollBar;
class QWidget;

namespace voran {
class ChildWindow;
class DrawingSurface;
struct DrawnText;
class Grid;
} // namespace voran

namespace voran::test {

// Answers the next message or input boxes in order. A box beyond the script
// fails the current test and is answered with Cancel. Every box shown is
// recorded in `seen`.
class ScriptedBoxes {
public:
    ScriptedBoxes();
    ~ScriptedBoxes();
    ScriptedBoxes& answer(MsgResult button, const QString& text = QString());
    // From now on each message box is shown as the program shows it, a
    // modal box over the active window that takes the keys, and answered
    // with Enter once it has them: the focus leaves the window and comes
    // back as it does for a user.
    ScriptedBoxes& shown();
    const std::deque<BoxRequest>& seen() const { return seen_; }
    bool allAnswered() const { return script_.empty(); }

private:
    std::deque<BoxAnswer> script_;
    std::deque<BoxRequest> seen_;
    bool shown_ = false;
};

// The text control `name` of `w` shows: a line edit's, a button's, a combo
// box's, a plain text's or a label's text, or a group box's title. A missing
// control fails the test and gives an empty text.
QString ControlText(const QWidget* w, const QString& name);
// Clicks push button `name` of `w` with the mouse; a missing one fails the test.
void Click(QWidget* w, const QString& name);
// Clicks the entry `name` (its objectName) of child window `w`'s own menu
// bar with the mouse; a missing one fails the test.
void ClickMenu(ChildWindow* w, const char* name);

// The user brings child window `w` to the front: another child window is
// made active and then `w`, as clicks into them do. With no other child
// window, one of the program's own forms opens over it and closes.
void BringToFront(QWidget* w);
// One of the program's own modal forms (a dialog, not a message box) opens
// over `w`'s main window and closes again.
void CloseAFormOver(QWidget* w);
// Another program's window comes to the front, then `w`'s main window again,
// whose active child window stays what it was: the main window gets the
// deactivation and activation a window system sends.
void BringMainWindowBack(QWidget* w);

// Brings top-level window `w` to the front and waits until it is the active
// window, as the window system makes it a moment after the user's click
// (at once offscreen). QTest::qWaitForWindowActive would not wait for a
// dialog: it counts one active while the window it stands over is.
[[nodiscard]] bool Activate(QWidget* w);

// Clicks the arrow of `bar` that steps it up (right or down) `clicks` times.
void ClickScrollArrow(QScrollBar* bar, int clicks);
// Drags the thumb of `bar` with the mouse: a press on its middle, `moves`
// moves of `step` pixels along the bar, each followed by `during`, and the
// release where the last move ended.
void DragThumb(QScrollBar* bar, int step, int moves, const std::function<void()>& during);

// Drags the text selected in `source` onto the middle of `target` and drops
// it there, as the window system delivers a drag (enter, move, drop, through
// the application's event delivery). A drop taken as a move then removes the
// text from `source`, as its own drag does when it ends. Returns how the drag
// ended: Qt::IgnoreAction when the target did not take it.
Qt::DropAction DragSelectedText(QPlainTextEdit* source, QWidget* target);

// With VORAN_SCREENSHOTS naming a folder, saves the widget there as <name>.png.
void SaveScreenshot(QWidget* widget, const QString& name);

// Prints a window through its `print` action (the question answered Yes,
// the printer a PDF file) and saves it through its `save` action as a
// bitmap, in a temporary folder; checks that the question was asked and
// that both files hold what they should. Returns the saved image.
QImage PrintAndSave(QAction* print, QAction* save);

// How many pixels of `image` are exactly `colour`.
int CountPixels(const QImage& image, QRgb colour);
// The contrast ratio of two sRGB colours, from their relative luminances:
// 1 for equal luminance, 21 for black on white.
double Contrast(QRgb a, QRgb b);
// The colour most pixels of `image` have.
QRgb CommonestColour(const QImage& image);
// Clicks check box `box`'s tick square twice, as a user does, and checks that
// the square stands out from the box's colour `back`, ticked and not (apart
// by half the range in red, green or blue), and that the tick reads on it.
void ExpectTickSquareReads(QCheckBox* box, QRgb back);
// How many pixels of `image` differ from its top-left corner's (the background).
int InkedPixels(const QImage& image);
// The first text `p` drew that reads `text`, or nullptr when it drew none.
const DrawnText* DrawnTextNamed(const DrawingSurface& p, const QString& text);
// Under its frame's bottom line y = `bottom`, `p` shows the size of its
// horizontal scale and no sign: `end` under the left end and `middle` halfway
// to the axis, each where the scale reads minus its value, "0" under the
// axis, and nothing right of the axis.
void ExpectScaleSizeLabels(const DrawingSurface& p, double bottom, const QString& end,
                           const QString& middle);

// Every cell of `grid` holds its whole text in the font it is drawn in;
// `name` says which grid fails.
void ExpectCellsWhole(const Grid& grid, const std::string& name);

// Whether text box `box` shows its whole text at once, its first character
// and its last, in the state it is in (shown, its font): the caret moves to
// its end and back to where it stood.
bool ShowsWhole(QLineEdit* box);
// Whether text box `box` shows its text from its first character, as a box
// not scrolled along it does, in the state it is in; the caret stays.
bool ShowsFromStart(QLineEdit* box);

// The width a window manager's title bar needs for `window`'s whole title:
// the title in the manager's own font, bold and up to a quarter larger than
// the program's, centred over the bar, with room on either side of it for
// three buttons, each as wide as the bar is high.
int TitleBarNeeds(const QWidget* window);

// Installs the default responder: every box fails the test.
void InstallFailingResponder();

} // namespace voran::test
