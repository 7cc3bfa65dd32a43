// Small pieces the surface-editing dialogs share.
#pragma once

#include <QDialog>
#include <QPushButton>
#include <QString>
#include <QWidget>
#include <optional>
#include <utility>

#include "platform/controls.h"
#include "platform/message_box.h"

namespace voran {

// The dialogs' APPLY and CANCEL buttons; APPLY is the default.
inline std::pair<QPushButton*, QPushButton*> ApplyCancelButtons(QWidget* parent) {
    auto* apply = Named<QPushButton>(parent, "Command1", QStringLiteral("APPLY"));
    apply->setDefault(true);
    auto* cancel = Named<QPushButton>(parent, "Command2", QStringLiteral("CANCEL"));
    cancel->setAutoDefault(false);
    return {apply, cancel};
}

// APPLY of an insert or delete: a refused request shows `refusal` and keeps
// the dialog open with the user's text; otherwise the operation runs and the
// dialog closes. An operation that fails has changed nothing and says nothing.
template <typename Request, typename Run>
void ApplyRequest(QDialog* dialog, const std::optional<Request>& request, const QString& refusal,
                  Run run) {
    if (!request) {
        MsgBox(refusal);
        return;
    }
    try {
        run(*request);
    } catch (const std::exception&) {
    }
    dialog->accept();
}

} // namespace voran
