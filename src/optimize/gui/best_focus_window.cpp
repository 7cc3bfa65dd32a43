/*
 * Offers four best-focus searches and shows the distance found in a label. The position of the
 * checked radio button becomes the search mode, and the two field angles are read from the lens
 * data sheet at the start of each run. Picking an option clears the label, so a number found for
 * one option is not left beside another.
 */
#include "optimize/gui/best_focus_window.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "common/errors.h"
#include "common/number_text.h"
#include "model/lens_data_sheet.h"
#include "optimize/dls_run.h"
#include "platform/center_form.h"
#include "platform/controls.h"
#include "platform/message_box.h"
#include "platform/shapes.h"

namespace voran {

FrmBestFocus::FrmBestFocus(LensDataSheet& sheet, QWidget* parent) : QDialog(parent), sheet_(sheet) {
    setObjectName(QStringLiteral("FrmBestFocus"));
    setWindowTitle(QStringLiteral("Best Focus Position"));
    auto* frame = Named<QGroupBox>(this, "Frame1");
    frame->setTitle(QStringLiteral("Best  B.F.L  for ....."));
    const QString captions[4] = {
        QStringLiteral("Minumum on -axis  RMS  spot size (Monochromatic)"),
        QStringLiteral("Minumum on -axis  RMS  spot size (Polichromatic)"),
        QStringLiteral("Minumum Full-field  RMS  spot size (Monochromatic)"),
        QStringLiteral("Minumum Full-field  RMS  spot size (Polichromatic)"),
    };
    auto* options = new QVBoxLayout(frame);
    for (int i = 0; i < 4; ++i) {
        Option_[i] = Named<QRadioButton>(frame, QStringLiteral("Option%1").arg(i + 1), captions[i]);
        options->addWidget(Option_[i]);
        connect(Option_[i], &QRadioButton::clicked, this, &FrmBestFocus::Option_Click);
    }
    // setChecked does not emit clicked, so Option_Click does not run here, where Label1_ is still
    // null.
    Option_[0]->setChecked(true);

    // The button sits inside its border shape.
    auto* border = new Shape(this);
    border->setObjectName(QStringLiteral("Shape1"));
    border->setBorderWidth(2);
    Command1_ = Named<QPushButton>(border, "Command1", QStringLiteral("Best   Focus --->"));
    QFont bold = Command1_->font();
    bold.setBold(true);
    Command1_->setFont(bold);
    auto* around = new QVBoxLayout(border);
    around->setContentsMargins(4, 4, 4, 4);
    around->addWidget(Command1_);
    Label1_ = Named<QLabel>(this, "Label1");
    Label1_->setFont(bold);
    // The label starts empty; reserving the width of a long result keeps the layout from shifting
    // when one appears. The sample has six decimals, as RunBestFocus prints.
    Label1_->setMinimumWidth(QFontMetrics(bold).horizontalAdvance(QStringLiteral("-0000.000000")) +
                             8);

    auto* grid = new QGridLayout(this);
    grid->addWidget(frame, 0, 0, 1, 2);
    grid->addWidget(border, 1, 0);
    grid->addWidget(Label1_, 1, 1);
    connect(Command1_, &QPushButton::clicked, this, &FrmBestFocus::Command1_Click);
}

void FrmBestFocus::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    CenterForm(this, 3, 3); // a third of the free space above and left
}

void FrmBestFocus::Option_Click() { Label1_->clear(); }

void FrmBestFocus::Command1_Click() { RunBestFocus(); }

// Button i stands for the enum value i + 1, so the captions in the constructor must keep the order
// of BestFocusMode. The last return covers the case that no button is checked.
BestFocusMode FrmBestFocus::mode() const {
    for (int i = 0; i < 4; ++i)
        if (Option_[i]->isChecked()) return static_cast<BestFocusMode>(i + 1);
    return BestFocusMode::AxisMonochromatic;
}

QString BestFocusFailureText(const std::exception& e) {
    return QString::fromStdString(RunFailureText(e));
}

void FrmBestFocus::RunBestFocus() {
    BestFocusSearchSettings s;
    s.mode = mode();
    s.fieldAngleY = Val(sheet_.Txtangolo.text());
    s.fieldAngleX = Val(sheet_.TxtangoloX.text());
    try {
        // The label is written only after the search has returned, so a search that throws cannot
        // leave a partial result there.
        const double bfl = BestFocusSearch(sheet_.design(), s);
        Label1_->setText(QString::fromStdString(FixedText(bfl, 6)));
    } catch (const VoranError& e) {
        MsgBox(BestFocusFailureText(e)); // the shown result stays
    }
}

} // namespace voran
