#include "platform/input_filter.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QValidator>
#include <algorithm>

#include "common/errors.h"
#include "common/number_text.h"
#include "platform/application_filter.h"
#include "platform/controls.h"
#include "platform/message_box.h"

namespace voran {

namespace {

// The text of `box` once `typed` is put at its caret, in place of its
// selection.
QString WithTyped(const QLineEdit& box, QChar typed) {
    QString text = box.text();
    if (box.hasSelectedText())
        return text.replace(box.selectionStart(), box.selectionLength(), typed);
    return text.insert(box.cursorPosition(), typed);
}

// Hands the characters typed into its box to the box's key handler. With
// `refused` (a cell editor's), a key the handler drops in a line edit is
// told through it, as the text the key would have made.
class TypedKeyFilter : public QObject {
public:
    TypedKeyFilter(QWidget* box, std::function<bool(int)> keyPress,
                   std::function<void(const QString&)> refused = {})
        : QObject(box), keyPress_(std::move(keyPress)), refused_(std::move(refused)) {}
    bool eventFilter(QObject* box, QEvent* e) override {
        if (e->type() != QEvent::KeyPress) return false;
        const std::optional<int> code = TypedCharacter(*static_cast<QKeyEvent*>(e));
        if (!code || keyPress_(*code)) return false;
        if (auto* line = qobject_cast<QLineEdit*>(box); line && refused_)
            refused_(WithTyped(*line, QChar(*code)));
        return true;
    }

private:
    std::function<bool(int)> keyPress_;
    std::function<void(const QString&)> refused_;
};

// A validator sees every change of its box's text, typed, pasted or dropped,
// whole. What the user put in is told apart from what was there by comparing
// the new text with the one shown before it: the characters between their
// common start and end are the inserted ones.
class NumberInputValidator : public QValidator {
public:
    // `accepts` empty: the box has no key filter. `keyPress` empty: a
    // character `accepts` refuses is told through `refused`, with the text
    // the change would have made, as the box's typed keys are.
    NumberInputValidator(QLineEdit* box, std::function<bool(int)> accepts,
                         std::function<bool(int)> keyPress,
                         std::function<void(const QString&)> refused)
        : QValidator(box), accepts_(std::move(accepts)), keyPress_(std::move(keyPress)),
          refused_(std::move(refused)), shown_(box->text()) {
        connect(box, &QLineEdit::textChanged, this, [this](const QString& text) {
            // A program's setText goes ahead whatever the validator says:
            // the text it refused is then shown, and nobody is told.
            if (pending_ && text == pendingText_) pending_ = false;
            shown_ = text;
        });
        box->installEventFilter(this);
    }

    State validate(QString& input, int&) const override {
        if (input == shown_) return Acceptable;
        if (accepts_) {
            const std::optional<int> code = refusedKey(input);
            if (code && keyPress_) {
                // Told as the same key typed is told, by the box's key handler.
                tellLater(input, [this, c = *code] { keyPress_(c); });
                return Invalid;
            }
            if (!code && inRange(input)) return Acceptable;
        } else if (canBecomeNumber(input)) {
            return Acceptable;
        }
        tellLater(input, [this] { refused_(pendingText_); });
        return Invalid;
    }

    // A drop the box refuses is not taken: the drag then ends as no move, and
    // its source keeps the text.
    bool eventFilter(QObject* box, QEvent* e) override {
        if (e->type() != QEvent::Drop) return false;
        auto* line = static_cast<QLineEdit*>(box);
        const QString before = line->text();
        static_cast<QObject*>(line)->event(e);
        if (line->text() == before) {
            auto* drop = static_cast<QDropEvent*>(e);
            drop->setDropAction(Qt::IgnoreAction);
            drop->ignore();
        }
        return true;
    }

private:
    // Told after the change is undone, outside the box's own handling.
    void tellLater(const QString& input, std::function<void()> tell) const {
        if (pending_) return;
        pending_ = true;
        pendingText_ = input;
        QTimer::singleShot(0, this, [this, tell = std::move(tell)] {
            if (!pending_) return;
            pending_ = false;
            tell();
        });
    }
    // The first character the change put in that the box's key filter
    // refuses, judged as if typed; blanks that only pad the text (the program
    // writes " 1068.125") pass. What the program wrote and the user left
    // stays as it is.
    std::optional<int> refusedKey(const QString& input) const {
        qsizetype head = 0;
        const qsizetype common = std::min(input.size(), shown_.size());
        while (head < common && input.at(head) == shown_.at(head))
            ++head;
        qsizetype tail = 0;
        while (tail < common - head &&
               input.at(input.size() - 1 - tail) == shown_.at(shown_.size() - 1 - tail))
            ++tail;
        qsizetype first = 0, last = input.size();
        while (first < last && input.at(first) == u' ')
            ++first;
        while (last > first && input.at(last - 1) == u' ')
            --last;
        for (qsizetype i = std::max(head, first); i < std::min(input.size() - tail, last); ++i)
            if (!accepts_(input.at(i).unicode())) return input.at(i).unicode();
        return {};
    }
    // The commit reads the text as a number within a double's range.
    static bool inRange(const QString& input) {
        try {
            Val(input.toStdString());
        } catch (const MathError&) {
            return false;
        }
        return true;
    }
    // A number as the commit reads it, or one on the way to it by typing on
    // at its end ("-", "1.", "100e", "1e-"), within a double's range.
    static bool canBecomeNumber(const QString& input) {
        const std::string text = input.toStdString();
        return IsNumberText(text) || IsNumberText(text + "0");
    }

    std::function<bool(int)> accepts_;
    std::function<bool(int)> keyPress_;
    std::function<void(const QString&)> refused_;
    QString shown_;
    mutable bool pending_ = false;
    mutable QString pendingText_;
};

} // namespace

std::optional<int> TypedCharacter(const QKeyEvent& key) {
    if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return {};
    const QString text = key.text();
    if (text.isEmpty()) return {};
    const int code = text.at(0).unicode();
    constexpr int kBackspace = 8, kDelete = 127;
    if (code == kBackspace || (code >= 32 && code != kDelete)) return code;
    return {};
}

void FilterTypedKeys(QWidget* box, std::function<bool(int code)> keyPress) {
    box->installEventFilter(new TypedKeyFilter(box, std::move(keyPress)));
}

void FilterKeys(QLineEdit* box, std::function<bool(int code)> keyPress,
                std::function<bool(int code)> accepts,
                std::function<void(const QString& text)> refused) {
    FilterTypedKeys(box, keyPress);
    CheckInputAsKeys(box, std::move(accepts), std::move(keyPress), std::move(refused));
}

void FilterCellKeys(QLineEdit* box, std::function<bool(int code)> keyPress,
                    std::function<bool(int code)> accepts,
                    std::function<void(const QString& text)> refused) {
    box->installEventFilter(new TypedKeyFilter(box, std::move(keyPress), refused));
    box->setValidator(new NumberInputValidator(box, std::move(accepts), {}, std::move(refused)));
}

void CheckInputAsKeys(QLineEdit* box, std::function<bool(int code)> accepts,
                      std::function<bool(int code)> keyPress,
                      std::function<void(const QString& text)> refused) {
    box->setValidator(
        new NumberInputValidator(box, std::move(accepts), std::move(keyPress), std::move(refused)));
}

void CheckNumberInput(QLineEdit* box, std::function<void(const QString& text)> refused) {
    box->setValidator(new NumberInputValidator(box, {}, {}, std::move(refused)));
}

namespace {

const char* const kTakesText = "voranTakesText";

// Gives each box the check as the toolkit polishes it, once, before it is
// first shown: by then the window has made its own checks.
class NumberBoxes : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() != QEvent::Polish) return false;
        auto* box = qobject_cast<QLineEdit*>(watched);
        if (!box || box->validator() || box->isReadOnly() || box->property(kTakesText).toBool())
            return false;
        if (qobject_cast<QComboBox*>(box->parentWidget()) ||
            qobject_cast<QAbstractSpinBox*>(box->parentWidget()) || IsSystemBox(box->window()))
            return false;
        CheckNumberInput(box, [box](const QString& text) {
            MsgBox(QString::fromStdString(
                NotANumberText(BoxCaption(box).toStdString(), text.toStdString())));
        });
        return false;
    }
};

} // namespace

void TakesText(QLineEdit* box) { box->setProperty(kTakesText, true); }

void CheckEveryNumberBox() { WatchApplication<NumberBoxes>(); }

} // namespace voran
