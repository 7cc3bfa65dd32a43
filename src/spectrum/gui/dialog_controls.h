// What the dialogs of the spectrum folder share: a fixed-size modal dialog
// centred on the screen whenever it is shown, controls with their names at
// places given in twips, label colours and the captions of the slot rows.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QWidget>
#include <array>
#include <cstdint>
#include <string_view>

#include "platform/center_form.h"
#include "platform/colors.h"
#include "platform/controls.h"
#include "platform/twips.h"

namespace voran::dialog {

class CenteredDialog : public QDialog {
    Q_OBJECT
public:
    CenteredDialog(QWidget* parent, const QString& name, const QString& title, double widthTwips,
                   double heightTwips)
        : QDialog(parent) {
        setObjectName(name);
        setWindowTitle(title);
        setModal(true);
        setFixedSize(TwipsSize(widthTwips, heightTwips));
    }

protected:
    void showEvent(QShowEvent* event) override {
        QDialog::showEvent(event);
        CenterForm(this, 2, 2);
    }
};

// A text of the core's tables as a QString.
inline QString Latin1(std::string_view s) {
    return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size()));
}

// The captions of the rows of wavelength slots 1..6.
inline constexpr std::array<const char*, 6> kSlotCaptions{"WL -1 ", "WL -2", "WL -3",
                                                          "WL -4",  "WL -5", "WL -6"};

using voran::BackColour;
using voran::SetBackColour;
using voran::SetTextColour;

template <typename W>
W* Make(QWidget* parent, const QString& name, double left, double top, double width,
        double height) {
    return MakeControl<W>(parent, name, left, top, width, height);
}
inline QLabel* Caption(QWidget* parent, const QString& name, const QString& text, double left,
                       double top, double width, double height) {
    return MakeCaption(parent, name, text, left, top, width, height);
}

} // namespace voran::dialog
