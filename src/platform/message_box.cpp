/*
 * Puts a question to the user and gives back the button pressed or the text typed. MsgBox and
 * InputBox each fill a request and pass it to Ask, which calls the installed responder or, when
 * that is empty, runs a modal Qt dialog. The responder is the one piece of shared state, read
 * afresh for each box, so a replacement takes effect from the next box on.
 */
#include "platform/message_box.h"

#include <QApplication>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>

namespace voran {

namespace {

// A local static is built at its first use, so a responder can be set or asked for before this
// file's own globals would be ready. The reference lets SetBoxResponder assign through it.
BoxResponder& Responder() {
    static BoxResponder responder;
    return responder;
}

// Both boxes are as wide as their titles need, as every dialog is
// (KeepDialogTitlesWhole).
BoxAnswer ShowRealBox(const BoxRequest& req) {
    // Null when no window of the program is active; the dialog then opens without a parent.
    QWidget* parent = QApplication::activeWindow();
    // Prompts carry file names and typed text: shown as they stand, never as markup.
    if (req.isInput) {
        QInputDialog dialog(parent);
        dialog.setWindowTitle(req.title);
        dialog.setInputMode(QInputDialog::TextInput);
        dialog.setLabelText(req.prompt);
        dialog.setTextValue(req.defaultText);
        // QInputDialog has no text format of its own, so it is set on the label inside. The search
        // finds only labels that already exist, hence its place after setLabelText.
        for (QLabel* label : dialog.findChildren<QLabel*>())
            label->setTextFormat(Qt::PlainText);
        if (dialog.exec() != QDialog::Accepted) return {MsgResult::Cancel, QString()};
        return {MsgResult::Ok, dialog.textValue()};
    }
    QMessageBox box(parent);
    box.setWindowTitle(req.title);
    box.setTextFormat(Qt::PlainText);
    box.setText(req.prompt);
    switch (req.icon) {
    case MsgIcon::Critical: box.setIcon(QMessageBox::Critical); break;
    case MsgIcon::Question: box.setIcon(QMessageBox::Question); break;
    case MsgIcon::Exclamation: box.setIcon(QMessageBox::Warning); break;
    case MsgIcon::Information: box.setIcon(QMessageBox::Information); break;
    case MsgIcon::None: break;
    }
    switch (req.buttons) {
    case MsgButtons::Ok: box.setStandardButtons(QMessageBox::Ok); break;
    case MsgButtons::OkCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    case MsgButtons::YesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    case MsgButtons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    case MsgButtons::RetryCancel:
        box.setStandardButtons(QMessageBox::Retry | QMessageBox::Cancel);
        break;
    }
    switch (box.exec()) {
    case QMessageBox::Ok: return {MsgResult::Ok, {}};
    case QMessageBox::Yes: return {MsgResult::Yes, {}};
    case QMessageBox::No: return {MsgResult::No, {}};
    case QMessageBox::Retry: return {MsgResult::Retry, {}};
    // Cancel, and whatever else exec() returns, counts as Cancel.
    default: return {MsgResult::Cancel, {}};
    }
}

BoxAnswer Ask(const BoxRequest& req) { return Responder() ? Responder()(req) : ShowRealBox(req); }

} // namespace

QString DefaultBoxTitle() { return QStringLiteral("VORAN"); }

MsgResult MsgBox(const QString& prompt, MsgButtons buttons, const QString& title, MsgIcon icon) {
    BoxRequest req;
    req.prompt = prompt;
    // Filled in before Ask, so a scripted responder sees the same title as the user would.
    req.title = title.isEmpty() ? DefaultBoxTitle() : title;
    req.buttons = buttons;
    req.icon = icon;
    return Ask(req).button;
}

QString InputBox(const QString& prompt, const QString& title, const QString& defaultText) {
    BoxRequest req;
    req.isInput = true;
    req.prompt = prompt;
    req.title = title.isEmpty() ? DefaultBoxTitle() : title;
    req.defaultText = defaultText;
    BoxAnswer a = Ask(req);
    // An empty text confirmed with Ok looks the same to the caller as Cancel.
    return a.button == MsgResult::Cancel ? QString() : a.text;
}

void SetBoxResponder(BoxResponder responder) { Responder() = std::move(responder); }

bool IsSystemBox(const QWidget* window) {
    // inherits() compares class names up the chain of base classes, so derived dialogs match too
    // and no dialog header is needed for the names. `window` must not be null.
    for (const char* system :
         {"QMessageBox", "QInputDialog", "QFileDialog", "QColorDialog", "QFontDialog",
          "QAbstractPrintDialog", "QPageSetupDialog", "QProgressDialog"})
        if (window->inherits(system)) return true;
    return false;
}

} // namespace voran
