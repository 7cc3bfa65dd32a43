#include "files/gui/file_commands.h"

#include <QDir>
#include <QFileInfo>
#include <QMdiSubWindow>

#include "app/main_window.h"
#include "app/program.h"
#include "common/number_text.h"
#include "files/design_file.h"
#include "files/file_access.h"
#include "model/design.h"
#include "model/gui/lens_data_window.h"
#include "model/lens_data_sheet.h"
#include "platform/common_dialog.h"
#include "platform/message_box.h"

namespace voran {

namespace {

const QString kFilter = QStringLiteral("file (*.vrn)|*.vrn");
constexpr int kMostRemarks = 12;

QString& LastFolder() {
    static QString folder;
    return folder;
}

// One dialog object serves every design-file command.
clsCommonDialog& DesignDialog() {
    static clsCommonDialog dialog;
    return dialog;
}

// The chosen file's path, or an empty text when the dialog was cancelled.
QString ChooseFile(bool save, const QString& title) {
    clsCommonDialog& dialog = DesignDialog();
    dialog.setParent(MainWindow());
    dialog.CancelError = false;
    dialog.Flags = save ? clsCommonDialog::OverwritePrompt : 0;
    dialog.InitDir = DesignFolder();
    dialog.setDialogTitle(title);
    dialog.Filter = kFilter;
    dialog.FilterIndex = 1;
    dialog.DefaultExt = save ? QStringLiteral("vrn") : QString();
    dialog.FileName = save ? QString::fromStdString(TheDesign().DesignFileName) : QString();
    const bool chosen = save ? dialog.ShowSave() : dialog.ShowOpen();
    if (!chosen || dialog.FileName.isEmpty()) return {};
    LastFolder() = QFileInfo(dialog.FileName).absolutePath();
    return dialog.FileName;
}

// A message shows no raw bytes of a file: control and undecodable characters
// become '?'.
QString PrintableText(const QString& text) {
    QString out;
    for (QChar c : text)
        out += (c == QLatin1Char('\n') || (c.isPrint() && c != QChar::ReplacementCharacter))
                   ? c
                   : QLatin1Char('?');
    return out;
}

void ShowProblem(const QString& text) {
    MsgBox(text, MsgButtons::Ok, QString(), MsgIcon::Exclamation);
}

void ShowRemarks(const std::vector<std::string>& remarks) {
    if (remarks.empty()) return;
    QString text = QStringLiteral("The design was read. Please note:\n");
    const int n = static_cast<int>(remarks.size());
    for (int i = 0; i < n && i < kMostRemarks; ++i)
        text += QLatin1Char('\n') + QString::fromStdString(remarks[static_cast<std::size_t>(i)]);
    if (n > kMostRemarks) text += QStringLiteral("\n... and %1 more.").arg(n - kMostRemarks);
    MsgBox(text, MsgButtons::Ok, QString(), MsgIcon::Information);
}

// Reads a file of `layout` chosen by the user. The current design is replaced
// only by a file read whole; a cancelled dialog or a refused file changes
// nothing.
void ReadDesignCommand(DesignLayout layout, const QString& title) {
    if (!ConfirmDiscardChanges()) return;
    const QString path = ChooseFile(false, title);
    if (path.isEmpty()) return;
    const std::string file = path.toStdString();
    LoadedDesign loaded;
    try {
        loaded = ReadDesignFile(ReadWholeFile(file), layout, TheDesign());
    } catch (const DesignFileError& e) {
        ShowProblem(QStringLiteral("Invalid File\n\n") + path + QLatin1Char('\n') +
                    PrintableText(QString::fromStdString(e.what())));
        return;
    } catch (const std::exception& e) {
        ShowProblem(QStringLiteral("Loading Error!\n\n") +
                    PrintableText(QString::fromStdString(e.what())));
        return;
    }
    loaded.design.FilePath = file;
    loaded.design.DesignFileName = FileNameOf(file);

    ResetDesign(TheDesign());
    if (MDIForm1* main = MainWindow()) main->DisableToolbarWithoutDesign();
    LoadIntoSheet(TheSheet(), loaded);
    if (Frmdati* lens = LensDataWindow())
        if (auto* sub = qobject_cast<QMdiSubWindow*>(lens->parentWidget())) sub->move(0, 0);
    TheSheet().changed = false;
    ShowRemarks(loaded.remarks);
}

} // namespace

QString DesignFolder() {
    const QString& last = LastFolder();
    return !last.isEmpty() && QFileInfo(last).isDir() ? last : QDir::homePath();
}

void OpenDesign() { ReadDesignCommand(DesignLayout::Current, QStringLiteral("Open File ...")); }

void ImportDesignV35() {
    ReadDesignCommand(DesignLayout::V35, QStringLiteral("Import from old Voran version (<3.5 )"));
}

void ImportDesignV40() {
    ReadDesignCommand(DesignLayout::V40, QStringLiteral("Import from Voran version 4.0-5.0"));
}

void ImportDesignV51() {
    ReadDesignCommand(DesignLayout::V51, QStringLiteral("Import from Voran version 5.1-6.1"));
}

bool ConfirmDiscardChanges() {
    if (!TheSheet().changed) return true;
    const std::string& file = TheDesign().DesignFileName;
    const QString name = file.empty() ? QStringLiteral("Untitled") : QString::fromStdString(file);
    switch (MsgBox(QStringLiteral("Save changes to %1?").arg(name), MsgButtons::YesNoCancel,
                   QString(), MsgIcon::Question)) {
    case MsgResult::Yes: return SaveDesignAs();
    case MsgResult::No: return true;
    default: return false;
    }
}

bool SaveDesignAs() {
    LensDataSheet& sheet = TheSheet();
    // What the window shows is what is saved. A closed window left the design
    // as its last commit.
    const bool wasChanged = sheet.changed;
    if (sheet.loaded() && !sheet.cmdupdate_Click()) {
        ShowProblem(QStringLiteral("The design was not saved: correct the lens data first."));
        return false;
    }
    sheet.changed = wasChanged;
    const QString path = ChooseFile(true, QStringLiteral("Save As..."));
    if (path.isEmpty()) return false;
    Design& d = TheDesign();
    d.FilePath = path.toStdString();

    bool replaced = false;
    const std::string description = FileDescription(sheet.Txtcaratteristiche.text(), &replaced);
    if (replaced) {
        ShowProblem(QStringLiteral("A design file cannot hold double quotes: those of the "
                                   "description are saved as single quotes."));
        sheet.Txtcaratteristiche.setText(description);
        d.DesignNotes = description;
    }
    try {
        const double angleY = Val(sheet.Txtangolo.text());
        const double angleX = Val(sheet.TxtangoloX.text());
        ReplaceFile(d.FilePath, DesignFileText(d, description, angleY, angleX));
    } catch (const std::exception& e) {
        ShowProblem(QStringLiteral("The design was not saved.\n\n") +
                    PrintableText(QString::fromStdString(e.what())));
        return false;
    }
    sheet.changed = false;
    return true;
}

void ConnectFileCommands(MDIForm1& main) {
    main.setCloseGuard([] { return ConfirmDiscardChanges(); });
    main.setCommandHandler(QStringLiteral("Mnufileopen"), [] { OpenDesign(); });
    main.setCommandHandler(QStringLiteral("mnuFileSave"), [] { SaveDesignAs(); });
    main.setCommandHandler(QStringLiteral("Mnufileopenold"), [] { ImportDesignV35(); });
    main.setCommandHandler(QStringLiteral("Mnufileopenold2"), [] { ImportDesignV40(); });
    main.setCommandHandler(QStringLiteral("Mnufileopenold3"), [] { ImportDesignV51(); });
}

} // namespace voran
