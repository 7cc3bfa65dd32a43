// Making a window's controls: each with its name as objectName, placed in
// twips or left to a layout, and the colours a control takes from the
// stored RGB values of the design.
#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <type_traits>

#include "platform/colors.h"
#include "platform/focus_rules.h"
#include "platform/twips.h"

class QAbstractScrollArea;
class QPlainTextEdit;
class QComboBox;
class QFontMetrics;

namespace voran {

void KeepFrameWhole(QAbstractScrollArea* box); // below

// What every control of a kind is given as it is made. A label shows its
// text as it stands: a file name or a typed note that looks like markup is
// not rendered as markup. A text area keeps its whole frame (KeepFrameWhole).
template <typename W> void ShowTextAsTyped(W* w) {
    if constexpr (std::is_base_of_v<QLabel, W>) w->setTextFormat(Qt::PlainText);
    if constexpr (std::is_base_of_v<QPlainTextEdit, W>) KeepFrameWhole(w);
}

// A control named `name` at (left, top) with (width, height), in twips.
template <typename W>
W* MakeControl(QWidget* parent, const QString& name, double left, double top, double width,
               double height) {
    auto* w = new W(parent);
    w->setObjectName(name);
    ShowTextAsTyped(w);
    PlaceTwips(w, left, top, width, height);
    return w;
}

// A control named `name` for a layout to place, with its caption where it has one.
template <typename W> W* Named(QWidget* parent, const QString& name, const QString& text = {}) {
    auto* w = new W(parent);
    w->setObjectName(name);
    ShowTextAsTyped(w);
    if constexpr (requires { w->setText(text); })
        if (!text.isNull()) w->setText(text);
    return w;
}

// A label with its caption, placed in twips.
inline QLabel* MakeCaption(QWidget* parent, const QString& name, const QString& text, double left,
                           double top, double width, double height) {
    auto* l = MakeControl<QLabel>(parent, name, left, top, width, height);
    l->setText(text);
    return l;
}

// Every text box, from now on, shows the start of a text the program writes
// into it (not of one the user typed, pasted or dropped, nor while it has
// the focus), and of any text once the user leaves it for another control
// or window (WhenFocusReallyLeaves). Called once at start-up.
void ShowWrittenBoxesFromStart();
// The width `box` needs to show `text` whole, from its first character to
// its last, in its font and with its frame and margins, pixels.
int BoxWidthFor(const QLineEdit* box, const QString& text);
// The same in the font `metrics` measure.
int BoxWidthFor(const QLineEdit* box, const QString& text, const QFontMetrics& metrics);
// The caption a box is known by in `form` (the window or window body that
// holds it): the one its window gave it (SetBoxCaption), else the nearest
// visible label, option or button caption in the box's own frame on its left
// on the same line, else the nearest one above it, its own colon left off
// and a number shown there passed over; else the title of the frame that
// holds it, else the box's name.
QString BoxCaption(const QWidget* form, const QLineEdit* box);
// The same in the window that holds the box: its child window or dialog.
QString BoxCaption(const QLineEdit* box);
// Names `box` by `caption` wherever the program tells something about it,
// for a box the captions around it do not name alone: one of a column under
// a heading, or one whose label names a slot of a value shown elsewhere.
void SetBoxCaption(QLineEdit* box, const QString& caption);
// Every option button and check box, from now on, is chosen by a click
// anywhere in its box, not only on its circle, square or caption. Called
// once at start-up.
void ChooseOptionsAnywhereInTheirBox();
// Every disabled control, from now on, shows its caption greyed as the
// system shows one: a mid grey that reads on the windows' grey faces as on
// white (the style's own disabled grey is all but the grey of the faces).
// Called once at start-up.
void ShowDisabledCaptionsGreyed();
// Makes `box` a list the user may also type into: a typed text stays as
// typed, never completed from the list nor added to it.
void MakeTypableList(QComboBox* box);

// A framed box that scrolls (a notes box) keeps its whole frame at a
// fractional pixel ratio: its text and scroll bar end part way into the
// device pixel where the frame's bottom or right line starts and paint over
// it, so there the frame is drawn a pixel or so in from the box's edge, from
// a whole device pixel. Follows the box's size and screen.
void KeepFrameWhole(QAbstractScrollArea* box);

// Background and text colour of a control, as stored RGB values.
inline void SetBackColour(QWidget* w, std::int32_t rgb) {
    QPalette p = w->palette();
    p.setColor(QPalette::Window, ColorFromRgb(rgb));
    w->setPalette(p);
    w->setAutoFillBackground(true);
}
inline std::int32_t BackColour(const QWidget* w) {
    return RgbFromColor(w->palette().color(QPalette::Window));
}
// The colour of a control's caption, and of the captions within it, while
// it is enabled. Disabled, a control shows its caption in the program's grey
// all the same (ShowDisabledCaptionsGreyed): every writer of a caption or
// text colour passes here or through SetTextColour.
void SetCaptionColour(QWidget* w, const QColor& colour);
// The same for the caption and the text a box holds.
void SetTextColour(QWidget* w, const QColor& colour);
inline void SetTextColour(QWidget* w, std::int32_t rgb) { SetTextColour(w, ColorFromRgb(rgb)); }

// The fill of a box or a list: its face and, for a drop-down list, the list
// behind its entries. The highlight and the text keep the system's colours,
// so a highlighted entry reads on any fill.
void SetFillColour(QWidget* w, const QColor& fill);
// A coloured check box: `back` fills the box behind its caption, drawn in
// `caption`; the tick square keeps the style's own face and tick, so it reads
// ticked or not on any colour (a blue square on blue cannot be seen).
void SetCheckColours(QWidget* box, const QColor& back, const QColor& caption);

// A read-only value: a sunken white label, placed in twips.
inline QLabel* MakeValueLabel(QWidget* parent, const QString& name, double left, double top,
                              double width, double height = 255) {
    auto* l = MakeControl<QLabel>(parent, name, left, top, width, height);
    l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    SetBackColour(l, RgbFromColor(Qt::white));
    return l;
}

// The width in twips that `label` needs to show each of `texts` whole in its
// font, with its frame and margin: the room of a caption whose text the
// program changes at run time, so that every text it is given shows whole.
double TwipsForTexts(const QLabel* label, std::initializer_list<QString> texts);

} // namespace voran
