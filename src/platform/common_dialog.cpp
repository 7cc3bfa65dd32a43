/*
 * Turns the state of a clsCommonDialog into a DialogRequest, has it answered and copies an
 * accepted DialogAnswer back into the object. The Show methods all pass through ShowDialog, which
 * asks the installed responder or else the Qt dialogs. A refused answer ends in NoChoice, which
 * returns false or throws, depending on CancelError. The printer dialog differs: its pages and
 * copies travel in the QPrinter itself, and the answer only says whether it was accepted.
 */
#include "platform/common_dialog.h"

#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QFontInfo>
#include <QGuiApplication>
#include <QPrintDialog>
#include <QPrinter>
#include <cmath>

#include "platform/colors.h"
#include "platform/program_printer.h"

namespace voran {

namespace {

// The function-local static is built at first use and stays empty until SetDialogResponder fills
// it.
DialogResponder& Responder() {
    static DialogResponder responder;
    return responder;
}

DialogAnswer ShowFileDialog(const DialogRequest& req) {
    const bool save = req.kind == DialogKind::Save;
    QFileDialog dlg(req.parent, req.title, req.initialDir);
    dlg.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dlg.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (!req.filters.isEmpty()) {
        dlg.setNameFilters(req.filters);
        // Filter indexes count from 1 and are clamped into the list: with three filters, 0 selects
        // the first and 9 the third.
        const int i = std::clamp(req.filterIndex, 1, static_cast<int>(req.filters.size())) - 1;
        dlg.selectNameFilter(req.filters[i]);
    }
    if (!req.defaultSuffix.isEmpty()) dlg.setDefaultSuffix(req.defaultSuffix);
    if (save && !req.confirmOverwrite) dlg.setOption(QFileDialog::DontConfirmOverwrite);
    if (!req.fileName.isEmpty()) dlg.selectFile(req.fileName);
    DialogAnswer a;
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return a;
    a.accepted = true;
    a.fileName = dlg.selectedFiles().first();
    // Back to counting from 1. A filter not found in the list, as when the request had none, gives
    // 0.
    a.filterIndex = static_cast<int>(req.filters.indexOf(dlg.selectedNameFilter())) + 1;
    return a;
}

DialogAnswer ShowRealDialog(const DialogRequest& req) {
    DialogAnswer a;
    // Nobody could answer a dialog here; refuse it rather than wait forever.
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
        qWarning("dialog not shown on the offscreen platform: %s", qPrintable(req.title));
        return a;
    }
    switch (req.kind) {
    case DialogKind::Open:
    case DialogKind::Save: return ShowFileDialog(req);
    case DialogKind::Color: {
        // Qt keeps the custom colours for the whole application, so they are set before the dialog
        // is built and stay for later colour dialogs.
        for (int i = 0; i < req.customColors.size() && i < QColorDialog::customCount(); ++i)
            QColorDialog::setCustomColor(i, req.customColors[i]);
        QColorDialog dlg(req.color, req.parent);
        if (dlg.exec() == QDialog::Accepted) {
            a.accepted = true;
            a.color = dlg.selectedColor();
        }
        return a;
    }
    case DialogKind::Font: {
        QFontDialog dlg(req.font, req.parent);
        if (dlg.exec() == QDialog::Accepted) {
            a.accepted = true;
            a.font = dlg.selectedFont();
        }
        return a;
    }
    case DialogKind::Printer: {
        if (!req.printer) return a;
        QPrintDialog dlg(req.printer, req.parent);
        // The dialog gets page limits only from a usable range; a maximum of 0 leaves it without
        // them.
        if (req.maxPage >= req.minPage && req.maxPage > 0) dlg.setMinMax(req.minPage, req.maxPage);
        // The dialog writes its choices straight into req.printer, so nothing else has to be
        // copied into the answer.
        a.accepted = dlg.exec() == QDialog::Accepted;
        return a;
    }
    case DialogKind::Help:
        // There is no outside help engine; the program's pages are shown by
        // its own help window.
        return a;
    }
    return a;
}

} // namespace

void SetDialogResponder(DialogResponder responder) { Responder() = std::move(responder); }

// The offscreen refusal sits in ShowRealDialog, so a responder still answers on that platform.
// Installing an empty responder brings the Qt dialogs back.
DialogAnswer ShowDialog(const DialogRequest& request) {
    return Responder() ? Responder()(request) : ShowRealDialog(request);
}

// Reads pairs of description and pattern: "Text|*.txt;*.log" becomes "Text (*.txt *.log)". A last
// description without a pattern gets "*".
QStringList FilterList(const QString& pipeFilter) {
    QStringList out;
    if (pipeFilter.isEmpty()) return out;
    const QStringList parts = pipeFilter.split(QLatin1Char('|'));
    for (int i = 0; i < parts.size(); i += 2) {
        const QString desc = parts[i];
        QString pattern = i + 1 < parts.size() ? parts[i + 1] : QStringLiteral("*");
        pattern.replace(QLatin1Char(';'), QLatin1Char(' '));
        // A description that already shows its pattern is used as it is.
        if (desc.trimmed().endsWith(QLatin1Char('(') + pattern + QLatin1Char(')')))
            out << desc;
        else
            out << desc + QStringLiteral(" (") + pattern + QLatin1Char(')');
    }
    return out;
}

CommonDialogCancel::CommonDialogCancel(std::string source)
    : VoranError("Cancel."), source_(std::move(source)) {}

// --- page and copy members -------------------------------------------------------

std::int16_t clsCommonDialog::Copies() const { return (Flags & UseDevModeCopies) ? 1 : copies_; }
// Anything below 1 is stored as 0, which ShowPrinter turns into one copy.
void clsCommonDialog::setCopies(std::int16_t v) { copies_ = v < 1 ? 0 : v; }

// For values from 1 up, the four page setters keep min, from, to and max in ascending order by
// moving the other values, not by refusing the new one. With limits 1 to 20 and pages 5 to 12,
// setMax(8) leaves pages 5 to 8.
void clsCommonDialog::setMax(std::int16_t v) {
    max_ = v < 1 ? 0 : v;
    if (v < toPage_) toPage_ = v;
    if (v < fromPage_) fromPage_ = v;
    if (v < min_) min_ = v;
}

void clsCommonDialog::setMin(std::int16_t v) {
    min_ = v < 1 ? 0 : v;
    if (v > max_) max_ = v;
    if (v > fromPage_) fromPage_ = v;
    if (v > toPage_) toPage_ = v;
}

// A page outside the limits widens them: with limits 1 to 8 and pages 2 to 6, setFromPage(10)
// raises both max_ and toPage_ to 10.
void clsCommonDialog::setFromPage(std::int16_t v) {
    fromPage_ = v < 1 ? 0 : v;
    if (v > max_) max_ = v;
    if (v < min_) min_ = v;
    if (v > toPage_) toPage_ = v;
}

void clsCommonDialog::setToPage(std::int16_t v) {
    toPage_ = v < 1 ? 0 : v;
    if (v > max_) max_ = v;
    if (v < min_) min_ = v;
    if (v < fromPage_) fromPage_ = v;
}

void clsCommonDialog::setFontSize(std::int32_t points) {
    // Checked before narrowing, so 32768 throws and the old size stays.
    if (points < INT16_MIN || points > INT16_MAX)
        throw MathError(MathFailure::Overflow, "font size beyond 16 bits");
    fontSize_ = static_cast<std::int16_t>(points);
}

// --- dialogs -----------------------------------------------------------------------------

bool clsCommonDialog::NoChoice(const char* source, bool setExtendedError, std::int32_t code) {
    // Stored before the throw, so a caller that catches CommonDialogCancel finds the code already
    // set.
    if (setExtendedError) extendedError_ = code;
    if (CancelError) throw CommonDialogCancel(source);
    return false;
}

bool clsCommonDialog::ShowColor() {
    extendedError_ = 0;
    DialogRequest req;
    req.kind = DialogKind::Color;
    req.parent = parent_;
    req.color = ColorFromRgb(color_);
    // A ramp of greys from white, rebuilt for every call.
    for (int i = 0; i < 16; ++i)
        req.customColors << ColorFromRgb(0xFFFFFF - i * 0x101010);
    const DialogAnswer a = ShowDialog(req);
    // An accepted answer without a valid colour counts as no choice, and color_ keeps its value.
    if (!a.accepted || !a.color.isValid()) return NoChoice("ColorDialog", true);
    color_ = RgbFromColor(a.color);
    return true;
}

bool clsCommonDialog::ShowFont() {
    extendedError_ = 0;
    DialogRequest req;
    req.kind = DialogKind::Font;
    req.parent = parent_;
    QFont f;
    // An empty name or a size of 0 leaves the application's default font in that respect.
    if (!fontName_.isEmpty()) f.setFamily(fontName_);
    if (fontSize_ > 0) f.setPointSize(fontSize_);
    f.setBold(bold_);
    f.setItalic(italic_);
    f.setUnderline(underline_);
    f.setStrikeOut(strike_);
    req.font = f;
    const DialogAnswer a = ShowDialog(req);
    if (!a.accepted) return NoChoice("FontDialog", true);
    fontName_ = a.font.family();
    // The size comes back in tenths of a point; whole points are kept.
    const double points =
        a.font.pointSizeF() > 0 ? a.font.pointSizeF() : QFontInfo(a.font).pointSizeF();
    // The division is between integers and drops the tenths: 10.5 points give 105 and then 10. A
    // font sized in pixels reports no point size, hence the QFontInfo fallback above.
    fontSize_ = static_cast<std::int16_t>(std::lround(points * 10) / 10);
    // Every weight above Normal counts as bold, so Medium and DemiBold do too.
    bold_ = a.font.weight() > QFont::Normal;
    italic_ = a.font.italic();
    strike_ = a.font.strikeOut();
    underline_ = a.font.underline();
    return true;
}

bool clsCommonDialog::ShowHelp() {
    extendedError_ = 0;
    DialogRequest req;
    req.kind = DialogKind::Help;
    req.parent = parent_;
    req.helpFile = helpFile_;
    req.helpCommand = helpCommand_;
    // ShowRealDialog never accepts a help request; only a responder can make this succeed.
    if (!ShowDialog(req).accepted) return NoChoice("HelpDialog", true);
    return true;
}

bool clsCommonDialog::ShowOpen() { return ShowFile(false); }
bool clsCommonDialog::ShowSave() { return ShowFile(true); }

bool clsCommonDialog::ShowFile(bool save) {
    // A save neither clears nor sets extendedError_, so the code of an earlier dialog survives it.
    if (!save) extendedError_ = 0;
    // The size includes one place beyond the name: 100 allows 99 characters, and a size below 1
    // allows 254.
    const int n = MaxFileSize < 1 ? 255 : MaxFileSize;
    DialogRequest req;
    req.kind = save ? DialogKind::Save : DialogKind::Open;
    req.parent = parent_;
    req.title = title_;
    req.filters = FilterList(Filter);
    req.filterIndex = FilterIndex;
    // A dialog starts in a folder that exists: one that does not (a
    // Documents folder the account never had) would be offered as the name
    // of the file, in the folder above it.
    req.initialDir = InitDir.isEmpty() || QFileInfo(InitDir).isDir() ? InitDir : QDir::homePath();
    req.fileName = FileName.left(n - 1);
    // The leading dot is dropped because the code below adds its own: ".txt" and "txt" both turn
    // "plan" into "plan.txt". The length is checked after that.
    req.defaultSuffix = DefaultExt.startsWith(QLatin1Char('.')) ? DefaultExt.mid(1) : DefaultExt;
    req.confirmOverwrite = save && (Flags & OverwritePrompt);
    const DialogAnswer a = ShowDialog(req);
    QString chosen = a.fileName;
    if (a.accepted && !chosen.isEmpty() && !req.defaultSuffix.isEmpty() &&
        QFileInfo(chosen).suffix().isEmpty())
        chosen += QLatin1Char('.') + req.defaultSuffix;
    // A name longer than the buffer the caller allowed is a failed dialog.
    const bool tooLong = a.accepted && chosen.size() > n - 1;
    if (!a.accepted || chosen.isEmpty() || tooLong) {
        // A cancelled save keeps the name it was given; a cancelled open clears it.
        if (!save) FileName.clear();
        return NoChoice(save ? "FileSaveDialog" : "FileOpenDialog", !save,
                        tooLong ? BufferTooSmall : 0);
    }
    // Reached only after every check, so a failed dialog leaves FilterIndex and fileTitle_ as they
    // were.
    FilterIndex = a.filterIndex;
    FileName = chosen;
    fileTitle_ = QFileInfo(chosen).fileName();
    return true;
}

bool clsCommonDialog::ShowPrinter() {
    extendedError_ = 0;
    QPrinter& printer = CurrentPrinter();
    DialogRequest req;
    req.kind = DialogKind::Printer;
    req.parent = parent_;
    req.printer = &printer;
    req.minPage = min_;
    req.maxPage = max_;
    // Only a proper range from page 1 up is passed on; 0 and 0 tell QPrinter that no range is set
    // and the whole document prints.
    if (fromPage_ >= 1 && toPage_ >= fromPage_) {
        printer.setFromTo(fromPage_, toPage_);
    } else {
        printer.setFromTo(0, 0);
    }
    // With UseDevModeCopies set, Copies() gives 1 whatever number is stored.
    printer.setCopyCount(Copies() >= 1 ? Copies() : 1);
    if (!ShowDialog(req).accepted) return NoChoice("PrintDialog", true);
    // The dialog changed the printer, not the request, so the choices are read back from there.
    fromPage_ = static_cast<std::int16_t>(printer.fromPage());
    toPage_ = static_cast<std::int16_t>(printer.toPage());
    copies_ = static_cast<std::int16_t>(printer.copyCount());
    // Changes one bit and keeps the caller's other flags, such as OverwritePrompt.
    auto setBit = [this](std::int32_t bit, bool on) {
        Flags = on ? (Flags | bit) : (Flags & ~bit);
    };
    // Printing all pages clears both this bit and the next.
    setBit(PrintSelection, printer.printRange() == QPrinter::Selection);
    setBit(PrintPageNums, printer.printRange() == QPrinter::PageRange);
    setBit(PrintCollate, printer.collateCopies());
    setBit(PrintToFile, !printer.outputFileName().isEmpty());
    return true;
}

} // namespace voran
