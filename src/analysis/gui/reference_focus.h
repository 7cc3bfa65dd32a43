// The actual back focus of an analysis window across commits of the design.
// The window fills it with the reference back focus; at a commit, a focus
// the program wrote (the fill, an AutoFocus) follows the new reference, so a
// recompute never traces the new design at the old design's focus. Only a
// focus the user typed is kept, and a note beside the results says that
// they are traced at a back focus other than the reference. The labels that
// show the reference are written in the same step, so that no window shows
// one design's reference beside another design's focus.
#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;

namespace voran {

struct Design;

// How a window writes a back focus, mm, into its box: Label is LabelText,
// Fixed is FixedText, Plain is PlainDouble of the value rounded, each with
// `decimals` decimals; Single is the shortest text that reads back as the
// value in single precision.
struct FocusText {
    enum Form { Label, Fixed, Plain, Single };
    Form form = Label;
    int decimals = 3;
    std::string operator()(double v) const;
};

// What the window traces at when its focus reads 0 (or is empty): the
// image surface at the last vertex, or the reference back focus.
enum class ZeroFocus { Vertex, Reference };

// Where a focus lives, read and written as text: a box, or a value the
// window keeps. `typed` tells whether the user typed the value it now
// holds; a write clears it. `makeRoom`, where it is shown, gives it the
// room a text needs.
struct FocusValue {
    std::function<QString()> read;
    std::function<void(const QString&)> write;
    std::function<bool()> typed;
    std::function<void(const QString&)> makeRoom = [](const QString&) {};
};

// The back focus a window's labels and boxes are made wide enough for, mm:
// six figures before the point, which holds the -100000 of a system with
// no focus and any real one.
inline constexpr double kWidestBackFocus = -888888.888888888;
// A box's focus is typed once the user's keys, paste or drop have changed
// what the program last wrote there (QLineEdit's modified flag, which every
// setText clears): what the fill or an AutoFocus writes is not the user's.
FocusValue BoxFocus(QLineEdit* box);

class ReferenceFocus {
public:
    // `note` (hidden until needed) is where the window shows the note.
    ReferenceFocus(const Design& d, FocusValue value, ZeroFocus zero, QLabel* note);

    // Writes the design's reference back focus as `text` writes it; later
    // commits write theirs the same way. The box is first made wide enough
    // for kWidestBackFocus so written.
    void fill(FocusText text);
    // `label` shows the design's reference back focus after `prefix`, as
    // `text` writes it: from now on and after every commit. A label shown
    // again takes the new form. It is first made wide enough for
    // kWidestBackFocus so written.
    void showReference(QLabel* label, FocusText text, const QString& prefix = {});
    // The labels `other` shows the reference in, shown here.
    void showReferences(const ReferenceFocus& other);
    // A commit changed the design: the reference labels show the new
    // reference; a focus the program wrote, or typed as last filled,
    // follows it; any other typed focus is kept and noted.
    void follow();
    // The note as the focus now stands: shown while the focus still holds
    // the value a commit kept, with that value and the present reference.
    void showNote();

private:
    struct ReferenceLabel {
        QLabel* label;
        FocusText text;
        QString prefix;
    };
    void writeReference(const ReferenceLabel& shown) const;
    QString referenceText() const;
    // Both texts read as the same number (a blank or a trailing zero aside).
    static bool sameNumber(const QString& a, const QString& b);
    bool tracesAtReference(const QString& focus) const;

    const Design& design_;
    FocusValue value_;
    ZeroFocus zero_;
    QLabel* note_;
    std::optional<FocusText> text_; // how it was last filled, if ever
    QString filled_;                // what it was last filled with
    std::optional<QString> kept_;   // what the last commit kept
    std::vector<ReferenceLabel> labels_;
};

} // namespace voran
