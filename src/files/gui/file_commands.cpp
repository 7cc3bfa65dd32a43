/*
 * Runs the open, import and save commands for design files and guards unsaved work. Reading asks
 * ConfirmDiscardChanges first, reads the chosen file into a separate LoadedDesign and only then
 * resets the current design and fills the sheet. Saving commits an open sheet, asks for a path,
 * checks it with MayReplace and writes through ReplaceFile. Both note the file's stamp in OwnFile,
 * which the next save compares with the disk, and both finish with markSaved, which the save
 * question relies on.
 */
#include "files/gui/file_commands.h"

#include <QDir>
#include <QFileInfo>
#include <QMdiSubWindow>
#include <filesystem>
#include <optional>

#include "common/file_access.h"
#include "common/number_text.h"
#include "files/design_file.h"
#include "model/design.h"
#include "model/gui/lens_data_window.h"
#include "model/lens_data_sheet.h"
#include "model/sheet_rows.h"
#include "platform/command_registry.h"
#include "platform/common_dialog.h"
#include "platform/message_box.h"

namespace voran {

namespace {

const QString kFilter = QStringLiteral("file (*.vrn)|*.vrn");
constexpr int kMostRemarks = 12;

// Shared by the open and save dialogs for as long as the program runs; empty until a file has been
// chosen.
QString& LastFolder() {
    static QString folder;
    return folder;
}

// What tells a file's versions apart: its modification time and size.
struct FileStamp {
    std::filesystem::file_time_type modified;
    std::uintmax_t size = 0;
    bool operator==(const FileStamp&) const = default;
};

std::optional<FileStamp> StampOf(const std::string& path) {
    std::error_code ec;
    FileStamp stamp;
    stamp.modified = std::filesystem::last_write_time(path, ec);
    if (ec) return std::nullopt;
    stamp.size = std::filesystem::file_size(path, ec);
    // The time alone still makes a usable stamp, so a size that cannot be read becomes 0 and does
    // not void it.
    if (ec) stamp.size = 0;
    return stamp;
}

// The design's own file as it was when the design was read from it or
// written to it; an empty path for a design with no file.
struct DesignFileOnDisk {
    std::string path;
    // Empty when the file's time could not be read. Any stamp found later then differs from it,
    // and MayReplace asks.
    std::optional<FileStamp> stamp;
};

DesignFileOnDisk& OwnFile() {
    static DesignFileOnDisk file;
    return file;
}

// The canonical forms resolve links and relative parts, so two spellings of one file match. If
// either cannot be formed, the texts are compared as they stand.
bool SamePath(const std::string& a, const std::string& b) {
    std::error_code ea, eb;
    const auto ca = std::filesystem::weakly_canonical(a, ea);
    const auto cb = std::filesystem::weakly_canonical(b, eb);
    return ea || eb ? a == b : ca == cb;
}

// Before `path` is written: true unless it is the design's own file, changed
// on the disk since, and the user keeps it. A file that is gone holds nothing
// to lose.
bool MayReplace(const std::string& path) {
    const DesignFileOnDisk& own = OwnFile();
    // Only the design's own file is compared here; for other existing files the save dialog is
    // opened with OverwritePrompt.
    if (own.path.empty() || !SamePath(own.path, path)) return true;
    const std::optional<FileStamp> now = StampOf(path);
    // A file opened at 5000 bytes and since rewritten to 5200 has another stamp, so the user is
    // asked. The same size with a later time is enough too.
    if (!now || now == own.stamp) return true;
    const QString name = QString::fromStdString(FileNameOf(path));
    return MsgBox(QStringLiteral("%1 was changed by another program since it was opened. "
                                 "Overwrite it?")
                      .arg(name),
                  MsgButtons::YesNo, QString(), MsgIcon::Exclamation) == MsgResult::Yes;
}

// One dialog object serves every design-file command.
clsCommonDialog& DesignDialog() {
    static clsCommonDialog dialog;
    return dialog;
}

// The chosen file's path, or an empty text when the dialog was cancelled.
QString ChooseFile(CommandRegistry& app, const Design& d, bool save, const QString& title) {
    // The dialog object keeps its properties from the command before, so each one that differs
    // between opening and saving is set again here, also when its value is empty.
    clsCommonDialog& dialog = DesignDialog();
    dialog.setParent(app.frameWindow());
    dialog.CancelError = false;
    dialog.Flags = save ? clsCommonDialog::OverwritePrompt : 0;
    dialog.MaxFileSize = clsCommonDialog::LongestPath;
    dialog.InitDir = DesignFolder();
    dialog.setDialogTitle(title);
    dialog.Filter = kFilter;
    dialog.FilterIndex = 1;
    dialog.DefaultExt = save ? QStringLiteral("vrn") : QString();
    dialog.FileName = save ? QString::fromStdString(d.DesignFileName) : QString();
    const bool chosen = save ? dialog.ShowSave() : dialog.ShowOpen();
    if (!chosen || dialog.FileName.isEmpty()) return {};
    // Reached only with a chosen file, so a cancelled dialog leaves the starting folder as it was.
    LastFolder() = QFileInfo(dialog.FileName).absolutePath();
    return dialog.FileName;
}

// A message shows no raw bytes of a file: control and undecodable characters
// become '?'.
QString PrintableText(const QString& text) {
    // The loop sees UTF-16 units. Halves of a surrogate pair are not printable, so a character
    // beyond the basic plane comes out as two '?'.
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
    // With 15 remarks the first 12 are listed, followed by "... and 3 more.", which keeps the
    // message box to a bounded height.
    if (n > kMostRemarks) text += QStringLiteral("\n... and %1 more.").arg(n - kMostRemarks);
    MsgBox(text, MsgButtons::Ok, QString(), MsgIcon::Information);
}

// Reads a file of `layout` chosen by the user. The current design is replaced
// only by a file read whole; a cancelled dialog or a refused file changes
// nothing.
void ReadDesignCommand(CommandRegistry& app, LensDataSheet& sheet, DesignLayout layout,
                       const QString& title) {
    // Comes before the file dialog: Cancel, or a save that did not happen, ends the command with
    // the design still in place.
    if (!ConfirmDiscardChanges(app, sheet)) return;
    Design& d = sheet.design();
    const QString path = ChooseFile(app, d, false, title);
    if (path.isEmpty()) return;
    const std::string file = path.toStdString();
    // Taken before the read: a change made while reading counts as a change.
    const std::optional<FileStamp> stamp = StampOf(file);
    LoadedDesign loaded;
    try {
        // The result goes to `loaded`, so an exception leaves d alone. The bytes are a temporary
        // that lives until the call returns, long enough for the reader's view of them.
        loaded = ReadDesignFile(ReadWholeFile(file), layout, d);
    } catch (const DesignFileError& e) {
        // The error's text tells the place inside the file, so the path is added here. Only the
        // error's text can carry bytes of the file and needs PrintableText.
        ShowProblem(QStringLiteral("Invalid File\n\n") + path + QLatin1Char('\n') +
                    PrintableText(QString::fromStdString(e.what())));
        return;
    } catch (const std::exception& e) {
        ShowProblem(QStringLiteral("Loading Error!\n\n") +
                    PrintableText(QString::fromStdString(e.what())));
        return;
    }
    // Set before LoadIntoSheet, which takes the design's path and name from `loaded`.
    loaded.design.FilePath = file;
    loaded.design.DesignFileName = FileNameOf(file);

    // Not earlier: d served as the base of the read above, and a refused file must leave it
    // untouched.
    ResetDesign(d);
    OwnFile() = {file, stamp};
    app.DisableToolbarWithoutDesign();
    LoadIntoSheet(sheet, loaded);
    if (QWidget* lens = app.showLensDataWindow())
        if (auto* sub = qobject_cast<QMdiSubWindow*>(lens->parentWidget())) sub->move(0, 0);
    // After the sheet is filled, so that nothing the loading did to it counts as an unsaved
    // change.
    sheet.markSaved();
    ShowRemarks(loaded.remarks);
}

} // namespace

QString DesignFolder() {
    // The folder may have been deleted or unmounted since it was noted, so it is tested at each
    // use.
    const QString& last = LastFolder();
    return !last.isEmpty() && QFileInfo(last).isDir() ? last : QDir::homePath();
}

void StartUntitledDesign(LensDataSheet& sheet) {
    Design& d = sheet.design();
    d.DesignFileName.clear();
    d.FilePath.clear();
    sheet.Lblnome.setText("");
    // Without this, MayReplace would still compare the new design's target with the file of the
    // previous one.
    OwnFile() = {};
    sheet.markSaved();
}

bool ConfirmDiscardChanges(CommandRegistry& app, LensDataSheet& sheet) {
    if (!sheet.unsaved()) return true;
    const std::string& file = sheet.design().DesignFileName;
    const QString name = file.empty() ? QStringLiteral("Untitled") : QString::fromStdString(file);
    switch (MsgBox(QStringLiteral("Save changes to %1?").arg(name), MsgButtons::YesNoCancel,
                   QString(), MsgIcon::Question)) {
    // The result of the save is passed on: cancelling its dialog also stops the caller, so the
    // changes are not lost after a Yes.
    case MsgResult::Yes: return SaveDesignAs(app, sheet);
    case MsgResult::No: return true;
    default: return false;
    }
}

bool SaveDesignAs(CommandRegistry& app, LensDataSheet& sheet) {
    // What the window shows is what is saved. A closed window left the design
    // as its last commit.
    if (sheet.loaded() && !sheet.cmdupdate_Click()) {
        ShowProblem(QStringLiteral("The design was not saved: correct the lens data first."));
        return false;
    }
    Design& d = sheet.design();
    const QString path = ChooseFile(app, d, true, QStringLiteral("Save As..."));
    if (path.isEmpty()) return false;
    if (!MayReplace(path.toStdString())) return false;
    d.FilePath = path.toStdString();

    bool replaced = false;
    const std::string description = FileDescription(sheet.Txtcaratteristiche.text(), &replaced);
    if (replaced) {
        ShowProblem(QStringLiteral("A design file cannot hold double quotes: those of the "
                                   "description are saved as single quotes."));
        // The window and the design both take the changed text, so they agree with what the file
        // will hold.
        sheet.Txtcaratteristiche.setText(description);
        d.DesignNotes = description;
    }
    try {
        const FieldAngles angles = ReadFieldAngles(sheet);
        // The whole text is built in memory before ReplaceFile starts, so an exception from the
        // angles or the text leaves the old file alone.
        ReplaceFile(d.FilePath, DesignFileText(d, description, angles.y, angles.x));
        // Stamped after the write; an earlier stamp would make the program's own save look like
        // another program's change.
        OwnFile() = {d.FilePath, StampOf(d.FilePath)};
    } catch (const std::exception& e) {
        ShowProblem(QStringLiteral("The design was not saved.\n\n") +
                    PrintableText(QString::fromStdString(e.what())));
        return false;
    }
    sheet.markSaved();
    return true;
}

void ConnectFileCommands(CommandRegistry& app, LensDataSheet& sheet) {
    // The handlers here hold app and sheet by reference, so both must outlive every call of them.
    app.setCloseGuard([&app, &sheet] { return ConfirmDiscardChanges(app, sheet); });
    app.setCommandHandler(QStringLiteral("mnuFileSave"),
                          [&app, &sheet] { SaveDesignAs(app, sheet); });
    struct Reader {
        const char* command;
        DesignLayout layout;
        const char* title;
    };
    static const Reader kReaders[] = {
        {"Mnufileopen", DesignLayout::Current, "Open File ..."},
        {"Mnufileopenold", DesignLayout::V35, "Import from old Voran version (<3.5 )"},
        {"Mnufileopenold2", DesignLayout::V40, "Import from Voran version 4.0-5.0"},
        {"Mnufileopenold3", DesignLayout::V51, "Import from Voran version 5.1-6.1"},
    };
    // Each handler keeps its own copy of the table row: "Mnufileopenold3" reads with V51 and shows
    // that row's title. A new layout needs only another row.
    for (const Reader& r : kReaders)
        app.setCommandHandler(QString::fromLatin1(r.command), [&app, &sheet, r] {
            ReadDesignCommand(app, sheet, r.layout, QString::fromLatin1(r.title));
        });
}

} // namespace voran
