// The system's common dialogs (open, save, colour, font, printer, help) and
// the wrapper object the windows hold for them.
//
// Every dialog goes through one responder, as the message boxes do: the
// program's own shows the Qt dialogs; tests install a scripted one. With the
// offscreen platform and no responder, a dialog is not shown and counts as
// cancelled, so a test can never hang on one.
#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <string>

#include "common/errors.h"

class QPrinter;

namespace voran {

enum class DialogKind { Open, Save, Color, Font, Printer, Help };

struct DialogRequest {
    DialogKind kind = DialogKind::Open;
    QWidget* parent = nullptr;
    // Open and save.
    QString title;
    QStringList filters; // Qt form: "Bitmap Image (*.bmp)"
    int filterIndex = 1; // 1-based
    QString initialDir;
    QString fileName;
    QString defaultSuffix; // without the point
    bool confirmOverwrite = false;
    // Colour.
    QColor color;
    QList<QColor> customColors;
    // Font.
    QFont font;
    // Printer: the dialog works on this printer and leaves the choices in it.
    QPrinter* printer = nullptr;
    int minPage = 0, maxPage = 0;
    // Help.
    QString helpFile;
    std::int32_t helpCommand = 0;
};

struct DialogAnswer {
    bool accepted = false;
    QString fileName;
    int filterIndex = 1;
    QColor color;
    QFont font;
};

using DialogResponder = std::function<DialogAnswer(const DialogRequest&)>;

// Replaces the responder; an empty one restores the real dialogs.
void SetDialogResponder(DialogResponder responder);
// Shows one dialog through the responder.
DialogAnswer ShowDialog(const DialogRequest& request);

// "Description|pattern|Description|pattern" as Qt name filters.
QStringList FilterList(const QString& pipeFilter);

// Raised by a dialog that ends without a choice while CancelError is set:
// error 32755, "Cancel.", with the dialog's name as source.
class CommonDialogCancel : public VoranError {
public:
    explicit CommonDialogCancel(std::string source);
    int number() const { return 32755; }
    const std::string& source() const { return source_; }

private:
    std::string source_;
};

// The common-dialog object: properties carry a dialog's inputs in and the
// user's choices out; each Show method shows one dialog modally and returns
// true when the user made a choice.
class clsCommonDialog {
public:
    // Flag bits that keep their meaning here.
    static constexpr std::int32_t OverwritePrompt = 0x2; // save: confirm replacing
    static constexpr std::int32_t PrintSelection = 0x1;  // printer: selection
    static constexpr std::int32_t PrintPageNums = 0x2;   // printer: page range
    static constexpr std::int32_t PrintCollate = 0x10;   // printer: collate
    static constexpr std::int32_t PrintToFile = 0x20;    // printer: to a file
    static constexpr std::int32_t UseDevModeCopies = 0x40000;
    static constexpr std::int32_t BufferTooSmall = 0x3003; // extended error
    // A MaxFileSize that takes any path the system does; the initial 256
    // refuses a file in a deep folder or with a long name.
    static constexpr std::int32_t LongestPath = 4096;

    bool CancelError = false;
    std::int32_t Flags = 0;
    QString DefaultExt;
    QString FileName;
    QString Filter;
    std::int32_t FilterIndex = 0;
    QString InitDir; // where an open or save dialog starts; the home folder where it does not exist
    std::int32_t MaxFileSize = 256;

    QString DialogTitle() const { return title_; }
    void setDialogTitle(const QString& t) { title_ = t; }
    std::int32_t ExtendedError() const { return extendedError_; }
    QWidget* Parent() const { return parent_; }
    void setParent(QWidget* owner) { parent_ = owner; }
    QString FileTitle() const { return fileTitle_; }

    // Page and copy members. Setting one moves the others so that
    // min <= from <= to <= max holds for values of 1 and more.
    std::int16_t Copies() const;
    void setCopies(std::int16_t v);
    std::int16_t Max() const { return max_; }
    void setMax(std::int16_t v);
    std::int16_t Min() const { return min_; }
    void setMin(std::int16_t v);
    std::int16_t FromPage() const { return fromPage_; }
    void setFromPage(std::int16_t v);
    std::int16_t ToPage() const { return toPage_; }
    void setToPage(std::int16_t v);

    // A stored RGB value, red in the low byte.
    std::int32_t Color() const { return color_; }
    void setColor(std::int32_t rgb) { color_ = rgb; }
    bool FontBold() const { return bold_; }
    void setFontBold(bool b) { bold_ = b; }
    bool FontItalic() const { return italic_; }
    void setFontItalic(bool b) { italic_ = b; }
    QString FontName() const { return fontName_; }
    void setFontName(const QString& n) { fontName_ = n; }
    std::int32_t FontSize() const { return fontSize_; }
    void setFontSize(std::int32_t points); // MathError(Overflow) beyond 16 bits
    bool FontStrikethru() const { return strike_; }
    void setFontStrikethru(bool b) { strike_ = b; }
    bool FontUnderline() const { return underline_; }
    void setFontUnderline(bool b) { underline_ = b; }
    void setHelpCommand(std::int32_t c) { helpCommand_ = c; }
    QString HelpContext() const { return helpContext_; }
    void setHelpContext(const QString& s) { helpContext_ = s; }
    QString HelpFile() const { return helpFile_; }
    void setHelpFile(const QString& s) { helpFile_ = s; }
    QString HelpKey() const { return helpKey_; }
    void setHelpKey(const QString& s) { helpKey_ = s; }

    bool ShowColor();
    bool ShowFont();
    bool ShowHelp();
    bool ShowOpen();
    bool ShowSave();
    // Works on CurrentPrinter(): the choices stay in it for the next print.
    bool ShowPrinter();

private:
    bool ShowFile(bool save);
    bool NoChoice(const char* source, bool setExtendedError, std::int32_t code = 0);

    QString title_;
    std::int32_t extendedError_ = 0;
    QPointer<QWidget> parent_;
    std::int32_t color_ = 0;
    QString fontName_;
    std::int16_t fontSize_ = 0;
    bool bold_ = false, italic_ = false, strike_ = false, underline_ = false;
    QString helpFile_;
    std::int32_t helpCommand_ = 0;
    QString helpContext_, helpKey_;
    QString fileTitle_;
    std::int16_t copies_ = 0, min_ = 0, max_ = 0, fromPage_ = 0, toPage_ = 0;
};

} // namespace voran
