/*
 * Keeps an analysis window's back focus and its reference labels in step with the design. fill()
 * writes the reference through the window's own write function and remembers the text, which
 * follow() later compares with what the focus then holds to choose between refilling and keeping
 * it. follow() has to run after the design's ReferenceBfl has changed, since the labels, the
 * refill and the comparison all read it there. Focuses are compared as numbers in their written,
 * rounded form.
 */
#include "analysis/gui/reference_focus.h"

#include <QLabel>
#include <QLineEdit>
#include <charconv>
#include <exception>

#include "common/number_text.h"
#include "model/design.h"
#include "platform/resize_controls.h"

namespace voran {

std::string FocusText::operator()(double v) const {
    switch (form) {
    case Label: return LabelText(v, decimals);
    case Fixed: return FixedText(v, decimals);
    case Plain: return PlainDouble(RoundDecimals(v, decimals));
    case Single: break;
    }
    // The shortest form of a float, sign and exponent included, fits well within 32 characters, so
    // to_chars cannot run out of room.
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, static_cast<float>(v)).ptr;
    return std::string(buffer, end);
}

FocusValue BoxFocus(QLineEdit* box) {
    return {[box] { return box->text(); }, [box](const QString& text) { box->setText(text); },
            [box] { return box->isModified(); },
            [box](const QString& text) { MakeRoomFor(box, text); }};
}

ReferenceFocus::ReferenceFocus(const Design& d, FocusValue value, ZeroFocus zero, QLabel* note)
    : design_(d), value_(std::move(value)), zero_(zero), note_(note) {}

void ReferenceFocus::fill(FocusText text) {
    // The room depends only on the form and the decimals, so a refill from follow() does not ask
    // for it again.
    if (!text_ || text_->form != text.form || text_->decimals != text.decimals)
        value_.makeRoom(QString::fromStdString(text(kWidestBackFocus)));
    text_ = text;
    filled_ = QString::fromStdString(text(design_.ReferenceBfl));
    value_.write(filled_);
}

void ReferenceFocus::showReference(QLabel* label, FocusText text, const QString& prefix) {
    const auto same = [label](const ReferenceLabel& l) { return l.label == label; };
    // A label listed twice would be written twice at every commit, once in its old form.
    std::erase_if(labels_, same);
    MakeRoomFor(label, prefix + QString::fromStdString(text(kWidestBackFocus)));
    labels_.push_back({label, text, prefix});
    writeReference(labels_.back());
}

void ReferenceFocus::showReferences(const ReferenceFocus& other) {
    for (const ReferenceLabel& shown : other.labels_)
        showReference(shown.label, shown.text, shown.prefix);
}

void ReferenceFocus::writeReference(const ReferenceLabel& shown) const {
    shown.label->setText(shown.prefix + QString::fromStdString(shown.text(design_.ReferenceBfl)));
}

void ReferenceFocus::follow() {
    for (const ReferenceLabel& shown : labels_)
        writeReference(shown);
    if (!text_) return; // not filled yet: the window fills it when it needs it
    const QString now = value_.read();
    // What the program wrote says nothing of where the user wants the image:
    // it is the old design's reference or its best focus, both gone now.
    if (!value_.typed() || sameNumber(now, filled_)) {
        fill(*text_);
        kept_.reset();
    } else if (tracesAtReference(now)) {
        // The typed focus already is the new reference as written, so there is nothing to note:
        // with Fixed and 3 decimals, a reference of 95.1234 matches a typed 95.1230.
        kept_.reset();
    } else {
        kept_ = now;
    }
    showNote();
}

void ReferenceFocus::showNote() {
    if (!note_) return;
    // A focus since edited to another number hides the note, but kept_ stays, so the kept number
    // typed back can show it again.
    const bool shown = kept_ && sameNumber(value_.read(), *kept_);
    if (shown)
        note_->setText(QStringLiteral("Traced at B.F.L. %1 (reference %2)")
                           .arg(kept_->trimmed(), referenceText()));
    note_->setVisible(shown);
}

QString ReferenceFocus::referenceText() const {
    // As the window writes it; a value kept in single precision as its
    // reference label shows it.
    const double reference = design_.ReferenceBfl;
    const bool asWritten = text_ && text_->form != FocusText::Single;
    return QString::fromStdString(asWritten ? (*text_)(reference) : FixedText(reference, 3))
        .trimmed();
}

namespace {
// The number a focus text traces at; none beyond a double.
std::optional<double> FocusNumber(const QString& text) {
    try {
        return Val(text.toStdString());
    } catch (const std::exception&) {
        return std::nullopt;
    }
}
} // namespace

bool ReferenceFocus::sameNumber(const QString& a, const QString& b) {
    const std::optional<double> x = FocusNumber(a);
    // A text that gives no number equals nothing, not even the same text.
    return x && x == FocusNumber(b);
}

bool ReferenceFocus::tracesAtReference(const QString& focus) const {
    if (zero_ == ZeroFocus::Reference && FocusNumber(focus) == 0.0) return true;
    return sameNumber(focus, referenceText());
}

} // namespace voran
