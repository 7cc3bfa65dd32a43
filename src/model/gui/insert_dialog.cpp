/*
 * Asks where and how many surfaces to insert, then inserts them into the sheet. On APPLY the
 * entries become a checked request, and only a valid one reaches the sheet; CANCEL closes without
 * reading them.
 */
#include "model/gui/insert_dialog.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "model/gui/dialog_parts.h"
#include "model/insert_delete.h"
#include "model/lens_data_sheet.h"
#include "platform/center_form.h"

namespace voran {

FrmInsert::FrmInsert(LensDataSheet& sheet, QWidget* parent) : QDialog(parent), sheet_(sheet) {
    setObjectName(QStringLiteral("FrmInsert"));
    setWindowTitle(QStringLiteral("Insert Surface/s"));
    Option1_ = Named<QRadioButton>(this, "Option1", QStringLiteral("Insert after surface     N."));
    Option2_ = Named<QRadioButton>(this, "Option2", QStringLiteral("Insert before surface N."));
    // Both choices share one surface number, so switching between them needs no handler; the state
    // is read on APPLY.
    Option1_->setChecked(true);
    // Starts at the last surface, so pressing APPLY at once asks for one surface after the end.
    // The count is taken at construction and not refreshed when the dialog is shown again.
    Text1_ = Named<QLineEdit>(this, "Text1", QString::number(sheet_.design().SurfaceCount));
    auto* label = Named<QLabel>(this, "Label1", QStringLiteral("How many surfaces?"));
    Text2_ = Named<QLineEdit>(this, "Text2", QStringLiteral("1"));
    auto [apply, cancel] = ApplyCancelButtons(this);

    auto* grid = new QGridLayout(this);
    grid->addWidget(Option1_, 0, 0);
    grid->addWidget(Text1_, 0, 1, 2, 1, Qt::AlignVCenter);
    grid->addWidget(Option2_, 1, 0);
    grid->addWidget(label, 2, 0);
    grid->addWidget(Text2_, 2, 1);
    grid->addWidget(apply, 3, 0);
    grid->addWidget(cancel, 3, 1);
    connect(apply, &QPushButton::clicked, this, &FrmInsert::Command1_Click);
    connect(cancel, &QPushButton::clicked, this, &FrmInsert::Command2_Click);
}

void FrmInsert::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    CenterForm(this, 2, 2);
}

void FrmInsert::Command1_Click() {
    const auto request =
        ReadInsertRequest(sheet_.design(), Option1_->isChecked(), Text1_->text().toStdString(),
                          Text2_->text().toStdString());
    ApplyRequest(this, request, QStringLiteral("Invalid Entry !"),
                 [this](const InsertRequest& r) { InsertSurfaces(sheet_, r.N, r.k); });
}

void FrmInsert::Command2_Click() { reject(); }

} // namespace voran
