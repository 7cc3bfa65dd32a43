// A control's font as its window grows: as many points as the window's growth
// allows, as far as the texts the control shows still fit its new place, and
// of controls side by side or one above another in one frame the least any of
// them fits. The resizer (platform/resize_controls.h) places the controls and
// gives each its growth and group; the fit is kept as the control paints, so a
// text written after the window was laid out is fitted too.
#pragma once

#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

class QEvent;
class QLabel;
class QWidget;

namespace voran {

// The property that holds the texts MakeRoomFor gave a control.
inline constexpr char kRoomFor[] = "voranRoomFor";

// Whether a control shows texts its font is fitted to: a caption, a button,
// an option, a frame's title, a text box or a list.
bool ShowsTexts(const QWidget* c);

// How far a control's font may grow: from `least` to `grown` points. At
// `designedPoints` the control was `designed` large.
struct FontGrowth {
    double least = 0, grown = 0;
    int designedPoints = 0;
    QSize designed;
};

// Sets the control's font to `points`, unless it has them already.
void SetPoints(QWidget* c, double points);

// A word-wrapped caption breaks only at its blanks: where its text would
// break inside a word at its place, its place is narrowed, on the side away
// from its alignment, to where the line breaks at the blank before that
// word, as long as its lines then still fit its height.
void BreakAtBlanks(QLabel* l);

class FontFit;
// Controls side by side or one above another in one frame, of one designed
// font: their fonts end at one size, the least any of them fits.
using FontGroup = std::vector<QPointer<FontFit>>;

// The font the resizer gave a control with texts, kept fitting them: a
// caption or number written after the window was laid out is measured as
// the control paints it, before it is drawn.
class FontFit : public QObject {
public:
    static FontFit& Of(QWidget* control);
    // The control's font grows as `growth` allows, as far as its texts fit
    // it at `size`, and no further than those of `group` (none: a group of its
    // own). A group's fonts change once all its controls are fitted: see
    // ShowGroup.
    void fit(const FontGrowth& growth, const QSize& size, std::shared_ptr<const FontGroup> group);
    // The fonts of `group` at the least size any of its shown controls fits.
    static void ShowGroup(const FontGroup& group);
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    explicit FontFit(QWidget* control);
    QWidget* control() const { return static_cast<QWidget*>(parent()); }
    void refit(const QSize& size, bool show = true);
    // The control's points, or of its group the least that a shown control
    // fits. An editor floated over a cell is none of its group's.
    void showGroup();

    FontGrowth growth_;
    std::shared_ptr<const FontGroup> group_;
    double points_ = 0;                       // what the control's own texts fit
    std::optional<QStringList> programTexts_; // the texts last fitted but typed ones
    QString fitted_;                          // the texts and size last fitted
};

} // namespace voran
