#include "platform/paste_filter.h"

#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QValidator>

#include "common/errors.h"
#include "common/number_text.h"

namespace voran {

namespace {

// A validator sees every change the user makes, typed or pasted, whole.
class NumberInputValidator : public QValidator {
public:
    NumberInputValidator(QLineEdit* box, std::function<bool(int)> accepts,
                         std::function<void(const QString&)> refused)
        : QValidator(box), accepts_(std::move(accepts)), refused_(std::move(refused)) {}

    State validate(QString& input, int&) const override {
        bool ok = true;
        for (QChar c : input)
            if (!accepts_(c.unicode())) ok = false;
        if (ok) {
            try {
                Val(input.toStdString());
            } catch (const MathError&) {
                ok = false;
            }
        }
        if (ok) return Acceptable;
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
    std::function<bool(int)> accepts_;
    std::function<void(const QString&)> refused_;
    mutable bool pending_ = false;
};

} // namespace

void CheckNumberInput(QLineEdit* box, std::function<bool(int code)> accepts,
                      std::function<void(const QString& text)> refused) {
    box->setValidator(new NumberInputValidator(box, std::move(accepts), std::move(refused)));
}

} // namespace voran
