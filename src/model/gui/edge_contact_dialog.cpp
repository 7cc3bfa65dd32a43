/*
 * Takes two surface numbers and has the sheet solved for the thickness at which their rims touch.
 * The button hands both texts over unparsed, and the result decides whether a message appears and
 * whether the dialog closes.
 */
#include "model/gui/edge_contact_dialog.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

#include "model/edge_contact.h"
#include "model/gui/dialog_parts.h"
#include "platform/message_box.h"

namespace voran {

FrmSolve::FrmSolve(LensDataSheet& sheet, QWidget* parent) : QDialog(parent), sheet_(sheet) {
    setObjectName(QStringLiteral("FrmSolve"));
    setWindowTitle(QStringLiteral("Solve for edge contact between....."));
    auto* solve = Named<QPushButton>(this, "Command1",
                                     QStringLiteral("Solve for edge contact between surfaces N°:"));
    solve->setDefault(true);
    Text1_ = Named<QLineEdit>(this, "Text1");
    Text2_ = Named<QLineEdit>(this, "Text2");
    auto* grid = new QGridLayout(this);
    grid->addWidget(solve, 0, 0, 2, 1);
    grid->addWidget(Text1_, 0, 1);
    grid->addWidget(Text2_, 1, 1);
    connect(solve, &QPushButton::clicked, this, &FrmSolve::Command1_Click);
}

void FrmSolve::Command1_Click() {
    // Only a solved contact closes the dialog; every other result leaves it open with the entries
    // in place, so that the user can correct them and press the button again.
    switch (SolveEdgeContact(sheet_, Text1_->text().toStdString(), Text2_->text().toStdString())) {
    case EdgeContactResult::OneSurface: MsgBox(QStringLiteral("One surface system!")); return;
    case EdgeContactResult::Error: MsgBox(QStringLiteral("ERROR!")); return;
    case EdgeContactResult::Solved: accept(); return;
    case EdgeContactResult::Refused: return; // the commit has said why
    }
}

} // namespace voran
