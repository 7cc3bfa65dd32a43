#include "platform/input_filter.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QValidator>

#include "common/errors.h"
#include "common/number_text.h"

namespace voran {

namespace {

// Hands the characters typed into its box to the box's key handler.
class TypedKeyFilter : public QObject {
public:
    TypedKeyFilter(QWidget* box, std::function<bool(int)> keyPress)
        : QObject(box), keyPress_(std::move(keyPress)) {}
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() != QEvent::KeyPress) return false;
        const std::optional<int> code = TypedCharacter(*static_cast<QKeyEvent*>(e));
        return code && !keyPress_(*code);
    }

private:
    std::function<bool(int)> keyPress_;
};

// A validator sees every change the user makes, typed or pasted, whole.
class NumberInputValidator : public QValidator {
public:
    NumberInputValidator(QLineEdit* box, std::function<bool(int)> accepts,
                         std::function<void(const QString&)> refused)
        : QValidator(box), accepts_(std::move(accepts)), refused_(std::move(refused)) {}

    State validate(QString& input, int&) const override {
        if (readable(input)) return Acceptable;
        // A program's setText is checked too, but only the user is told.
        auto* box = static_cast<QLineEdit*>(parent());
        if (!box->hasFocus()) return Invalid;
        // Told after the change is undone, outside the box's own handling.
        if (!pending_) {
            pending_ = true;
            QTimer::singleShot(0, this, [this, text = input] {
                pending_ = false;
                refused_(text);
            });
        }
        return Invalid;
    }

private:
    // A text the commit reads as a number, blanks around it included (the
    // program writes " 1068.125"), or one on the way to a number that holds
    // only what the key filter lets through ("-", "1e").
    bool readable(const QString& input) const {
        const std::string text = input.toStdString();
        if (IsNumberText(text)) return true;
        qsizetype first = 0, last = input.size();
        while (first < last && input.at(first) == u' ')
            ++first;
        while (last > first && input.at(last - 1) == u' ')
            --last;
        for (qsizetype i = first; i < last; ++i)
            if (!accepts_(input.at(i).unicode())) return false;
        try {
            Val(text);
        } catch (const MathError&) {
            return false;
        }
        return true;
    }

    std::function<bool(int)> accepts_;
    std::function<void(const QString&)> refused_;
    mutable bool pending_ = false;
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
    FilterTypedKeys(box, std::move(keyPress));
    CheckNumberInput(box, std::move(accepts), std::move(refused));
}

void CheckNumberInput(QLineEdit* box, std::function<bool(int code)> accepts,
                      std::function<void(const QString& text)> refused) {
    box->setValidator(new NumberInputValidator(box, std::move(accepts), std::move(refused)));
}

} // namespace voran
