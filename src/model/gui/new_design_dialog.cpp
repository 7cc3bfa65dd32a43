/*
 * Asks how many surfaces a new design should have and passes the typed text unparsed to
 * CreateNewDesign, whose result alone decides what happens next. Only a created design closes the
 * dialog as accepted; a refused count or a failure shows a message and leaves it open for another
 * try. The CANCEL button may first run the caller's callback, depending on the state of the shared
 * sheet.
 */
#include "model/gui/new_design_dialog.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "model/lens_data_sheet.h"
#include "model/new_design.h"
#include "platform/center_form.h"
#include "platform/controls.h"
#include "platform/message_box.h"

namespace voran {

Frmnumsup::Frmnumsup(LensDataSheet& sheet, std::function<void()> noDesign, QWidget* parent)
    : QDialog(parent), sheet_(sheet), noDesign_(std::move(noDesign)) {
    setObjectName(QStringLiteral("Frmnumsup"));
    setWindowTitle(QStringLiteral("New Design"));
    auto* grid = new QGridLayout(this);
    auto* label1 = new QLabel(QStringLiteral("How many surfaces ?"), this);
    label1->setObjectName(QStringLiteral("Label1"));
    auto* label2 = new QLabel(QStringLiteral("MAX.100 surf.--->"), this);
    label2->setObjectName(QStringLiteral("Label2"));
    Txtnumerosuperfici_ = new QLineEdit(this);
    Txtnumerosuperfici_->setObjectName(QStringLiteral("Txtnumerosuperfici"));
    SelectAllOnFocus(Txtnumerosuperfici_);
    auto* ok = new QPushButton(QStringLiteral("O.K."), this);
    ok->setObjectName(QStringLiteral("CmdOK"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("CANCEL"), this);
    cancel->setObjectName(QStringLiteral("Command1"));
    // With auto-default off, CANCEL does not become the default button when it has the focus, so
    // Enter still means O.K.
    cancel->setAutoDefault(false);
    grid->addWidget(label1, 0, 0, 1, 2);
    grid->addWidget(label2, 1, 0);
    grid->addWidget(Txtnumerosuperfici_, 1, 1);
    grid->addWidget(ok, 2, 0);
    grid->addWidget(cancel, 2, 1);
    connect(ok, &QPushButton::clicked, this, &Frmnumsup::CmdOK_Click);
    connect(cancel, &QPushButton::clicked, this, &Frmnumsup::Command1_Click);
}

void Frmnumsup::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    CenterForm(this, 2, 2);
}

void Frmnumsup::CmdOK_Click() {
    switch (CreateNewDesign(sheet_, Txtnumerosuperfici_->text().toStdString())) {
    case NewDesignResult::InvalidCount:
        MsgBox(QStringLiteral("Invalid Entry"));
        Txtnumerosuperfici_->setText(QStringLiteral(" 1"));
        return;
    case NewDesignResult::Failed: MsgBox(QStringLiteral(" Error!")); return;
    case NewDesignResult::Created:
        // Cleared only on success, so the dialog starts empty if it is shown again; after a
        // failure the typed count stays for correction.
        Txtnumerosuperfici_->clear();
        accept();
        return;
    }
}

void Frmnumsup::Command1_Click() {
    // The sheet's update button stands in for "a design exists": disabled means none. The callback
    // is tested because it defaults to empty, and calling an empty std::function throws.
    if (!sheet_.cmdupdate.enabled() && noDesign_) noDesign_();
    reject();
}

} // namespace voran
