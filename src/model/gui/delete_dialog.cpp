/*
 * Asks for one surface or a range and deletes it from the sheet. The radio buttons decide which
 * text boxes are enabled and, on APPLY, which way the entries are read. The texts become a checked
 * request first, and the sheet is changed only when there is one.
 */
#include "model/gui/delete_dialog.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "model/gui/dialog_parts.h"
#include "model/insert_delete.h"
#include "model/lens_data_sheet.h"
#include "platform/center_form.h"

namespace voran {

FrmDelete::FrmDelete(LensDataSheet& sheet, QWidget* parent) : QDialog(parent), sheet_(sheet) {
    setObjectName(QStringLiteral("FrmDelete"));
    setWindowTitle(QStringLiteral("Delete Surface/s"));
    Option1_ = Named<QRadioButton>(this, "Option1", QStringLiteral("DeleteSurface N."));
    Text3_ = Named<QLineEdit>(this, "Text3", QStringLiteral("1"));
    Option2_ = Named<QRadioButton>(this, "Option2", QStringLiteral("Delete from surface"));
    Text1_ = Named<QLineEdit>(this, "Text1", QStringLiteral("1"));
    auto* label = Named<QLabel>(this, "Label2", QStringLiteral("To surface N."));
    Text2_ = Named<QLineEdit>(this, "Text2", QStringLiteral("1"));
    auto [apply, cancel] = ApplyCancelButtons(this);
    Option1_->setChecked(true);
    // Called directly because setChecked does not emit clicked, so the range boxes would otherwise
    // start enabled.
    Option1_Click();

    auto* grid = new QGridLayout(this);
    grid->addWidget(Option1_, 0, 0);
    grid->addWidget(Text3_, 0, 1);
    grid->addWidget(Option2_, 1, 0);
    grid->addWidget(Text1_, 1, 1);
    grid->addWidget(label, 2, 0, Qt::AlignRight);
    grid->addWidget(Text2_, 2, 1);
    grid->addWidget(apply, 3, 0);
    grid->addWidget(cancel, 3, 1);
    connect(Option1_, &QRadioButton::clicked, this, &FrmDelete::Option1_Click);
    connect(Option2_, &QRadioButton::clicked, this, &FrmDelete::Option2_Click);
    connect(apply, &QPushButton::clicked, this, &FrmDelete::Command1_Click);
    connect(cancel, &QPushButton::clicked, this, &FrmDelete::Command2_Click);
}

void FrmDelete::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Centred at each showing, after the base class has handled the event.
    CenterForm(this, 2, 2);
}

void FrmDelete::Option1_Click() {
    // Only the enabled state changes, so text typed for the other choice is still there on
    // switching back.
    Text3_->setEnabled(true);
    Text1_->setEnabled(false);
    Text2_->setEnabled(false);
}

void FrmDelete::Option2_Click() {
    Text1_->setEnabled(true);
    Text2_->setEnabled(true);
    Text3_->setEnabled(false);
}

void FrmDelete::Command1_Click() {
    // All three texts are passed, those of disabled boxes included; the flag tells the reader
    // whether a range is meant.
    const auto request =
        ReadDeleteRequest(sheet_.design(), Option2_->isChecked(), Text3_->text().toStdString(),
                          Text1_->text().toStdString(), Text2_->text().toStdString());
    ApplyRequest(this, request, QStringLiteral("Invalid Entry !!"),
                 [this](const DeleteRequest& r) { DeleteSurfaces(sheet_, r.N, r.K); });
}

void FrmDelete::Command2_Click() { reject(); }

} // namespace voran
