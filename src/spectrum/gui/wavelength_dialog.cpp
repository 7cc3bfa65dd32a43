/*
 * Lets the user edit up to six rows of wavelength, weight and pen colour and hands them over in
 * one commit. Until then the edits live in the widgets, in count_ and in swatch_; the design is
 * read on loading and written through CommitWavelengths. Changes of the row count pass through
 * OptionClick, colour changes through SetSwatch, and key presses in the fields through eventFilter
 * to KeyPress. The strip painted by DrawSpectrum is also the source from which the automatic pen
 * colours are read.
 */
#include "spectrum/gui/wavelength_dialog.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>

#include "common/number_text.h"
#include "model/lens_data_sheet.h"
#include "platform/common_dialog.h"
#include "platform/drawing_surface.h"
#include "platform/input_filter.h"
#include "platform/message_box.h"
#include "platform/shapes.h"
#include "spectrum/gui/dialog_controls.h"
#include "spectrum/wavelength_table.h"

namespace voran {

using dialog::Caption;
using dialog::Make;

namespace {

// The characters a wavelength or a weight is typed with.
bool IsWavelengthKey(int code) { return (code >= '0' && code <= '9') || code == '.' || code == 8; }

// A number beyond a double's range, told as a refused key is.
void RefuseTooLarge(const QString&) { MsgBox(dialog::Latin1(kInvalidEntryMessage)); }

constexpr int kClientWidth = 10650, kClientHeight = 7110;
// 10650 - 1980 = 8670 twips: the strip takes the rest of the width, and the horizontal white lines
// end at its left edge.
constexpr int kStripLeft = kClientWidth - 1980;
// Row j starts at 2400 + 360 * j, so the sixth starts at 4200 and, 330 high, ends at 4530, above
// the pen button at 4740.
constexpr int kRowTop = 2400, kRowStep = 360;
constexpr std::int32_t kBack = Rgb(0, 64, 96);

QString Indexed(const char* name, int i) { return QStringLiteral("%1_%2").arg(name).arg(i); }

// A white separating line between two points, in twips.
void WhiteLine(QWidget* parent, int x1, int y1, int x2, int y2) {
    auto* line = new LineShape(parent);
    line->setBorderColor(Qt::white);
    line->setLine(TwipsToPixels(x1), TwipsToPixels(y1), TwipsToPixels(x2), TwipsToPixels(y2));
}

// A frame drawn around a control, `margin` twips outside it.
Shape* FrameAround(QWidget* parent, const QString& name, const QWidget* around, QColor colour,
                   int margin = 60) {
    auto* s = new Shape(parent);
    s->setObjectName(name);
    s->setBorderColor(colour);
    s->setBorderWidth(2);
    const int m = TwipsToPixels(margin);
    // The geometry is read once and in the parent's coordinates, so the control must already be
    // placed and must share this parent; the frame does not follow a later move.
    s->setGeometry(around->geometry().adjusted(-m, -m, m, m));
    return s;
}

} // namespace

FrmWL::FrmWL(LensDataSheet& sheet, QWidget* parent)
    : CenteredDialog(parent, QStringLiteral("FrmWL"), QStringLiteral("WaveLength  Selection"),
                     kClientWidth, kClientHeight),
      sheet_(sheet) {
    dialog::SetBackColour(this, kBack);
    // build() has to come first: Form_Load() works through control pointers that are null until
    // build() has set them.
    build();
    Form_Load();
}

void FrmWL::build() {
    auto white = [](QLabel* l) {
        dialog::SetTextColour(l, Rgb(255, 255, 255));
        return l;
    };

    // Presets along the top, each with the frame that marks it as applied last.
    for (std::size_t p = 0; p < kWavelengthPresets.size(); ++p) {
        const WavelengthPreset& preset = kWavelengthPresets[p];
        // The buttons start at 600, 3300 and 6000; the last ends at 8300, clear of the strip at
        // 8670.
        auto* b = Make<QPushButton>(this, dialog::Latin1(preset.button),
                                    600 + 2700 * static_cast<int>(p), 240, 2300, 495);
        b->setText(dialog::Latin1(preset.caption));
        // In a dialog an auto-default button becomes the default one while it has the focus, which
        // would take Enter away from CmdOK_.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, p] { ApplyPreset(static_cast<int>(p)); });
        presetFrame_[p] = FrameAround(this, dialog::Latin1(preset.frame), b, QColor(255, 255, 0));
        presetFrame_[p]->hide();
    }
    WhiteLine(this, 0, 1000, kStripLeft, 1000);

    white(Caption(this, QStringLiteral("Label2"), QStringLiteral("Number   of Wave-L."), 120, 1700,
                  1200, 600))
        ->setWordWrap(true);
    auto* frame = Make<QGroupBox>(this, QStringLiteral("Frame1"), 120, kRowTop - 60, 1100, 2280);
    dialog::SetBackColour(frame, Rgb(192, 192, 192));
    auto* group = new QButtonGroup(this);
    for (int k = 1; k <= 6; ++k) {
        // The frame starts 60 above kRowTop and its buttons start 60 inside it, so option k lines
        // up with row k - 1.
        auto* o = Make<QRadioButton>(frame, QStringLiteral("Option%1").arg(k), 240,
                                     60 + kRowStep * (k - 1), 700, 330);
        o->setText(QString::number(k));
        group->addButton(o, k);
        Option_[static_cast<std::size_t>(k - 1)] = o;
        connect(o, &QRadioButton::clicked, this, [this, k] { OptionClick(k); });
    }

    white(Caption(this, QStringLiteral("Label3"),
                  QStringLiteral("Pen  colors for drawing Graphics"), 1440, 1700, 2500, 600))
        ->setWordWrap(true);
    auto* wavelengthHeading = white(Caption(this, QStringLiteral("Label4"),
                                            QStringLiteral("Select / Enter W.L.        [microns]"),
                                            3960, 1700, 1560, 600));
    wavelengthHeading->setWordWrap(true);
    auto* weightHeading = white(
        Caption(this, QStringLiteral("Label5"), QStringLiteral("Weight"), 5580, 1940, 700, 300));

    static constexpr const char* kSwatchCaptions[6] = {" WL1(ref) ", "WL 2", "WL 3",
                                                       "WL 4",       "WL 5", "WL 6"};
    auto keyPress = [this](int code) { return KeyPress(code); };
    for (int j = 0; j < 6; ++j) {
        const auto J = static_cast<std::size_t>(j);
        const int top = kRowTop + kRowStep * j;
        Cmd1_[J] = Make<QPushButton>(this, Indexed("Cmd1", j), 1440, top, 900, 330);
        Cmd1_[J]->setText(QStringLiteral("Select"));
        Cmd1_[J]->setAutoDefault(false);
        connect(Cmd1_[J], &QPushButton::clicked, this, [this, j] { Cmd1_Click(j); });

        Label1_[J] = Caption(this, Indexed("Label1", j), QString::fromLatin1(kSwatchCaptions[J]),
                             2400, top, 1440, 330);
        Label1_[J]->setAlignment(Qt::AlignCenter);
        dialog::SetTextColour(Label1_[J], j == 0 ? Rgb(0, 128, 0) : Rgb(255, 255, 255));
        // Form_Load overwrites the swatches of the stored rows only; the rows above the stored
        // count keep this colour.
        SetSwatch(j, kSwatchColours[J]);

        ComboWL_[J] = Make<QComboBox>(this, Indexed("ComboWL", j), 3960, top, 1500, 330);
        MakeTypableList(ComboWL_[J]);
        // Keys reach the combo box, the focus proxy of its text field.
        ComboWL_[J]->installEventFilter(this);
        CheckInputAsKeys(ComboWL_[J]->lineEdit(), IsWavelengthKey, keyPress, RefuseTooLarge);
        // What the user types enables O.K.; a choice from the list does not.
        connect(ComboWL_[J]->lineEdit(), &QLineEdit::textEdited, this,
                [this] { CmdOK_->setEnabled(true); });

        Text1_[J] = Make<QLineEdit>(this, Indexed("Text1", j), 5580, top, 700, 330);
        Text1_[J]->setText(QStringLiteral("1"));
        Text1_[J]->installEventFilter(this);
        CheckInputAsKeys(Text1_[J], IsWavelengthKey, keyPress, RefuseTooLarge);
    }
    // A weight as the dialog writes it back, a single's seven digits after
    // its blank and point (" .1234568"), shows whole: its box takes the room
    // from the wavelength boxes, which keep more than a line's digits need.
    const double weightWidth =
        std::max(700.0, PixelsToTwips(BoxWidthFor(Text1_[0], QStringLiteral(" .8888888"))));
    // The box must end 60 short of the line at 6420. At the width of 700 it stays at 5580; at 1000
    // it moves to 6420 - 60 - 1000 = 5360, and the wavelength boxes then end at 5280.
    const double weightLeft = std::min(5580.0, 6420 - 60 - weightWidth);
    // A second pass over the rows, because the width is measured on a weight box that had to exist
    // first.
    for (int j = 0; j < 6; ++j) {
        const auto J = static_cast<std::size_t>(j);
        const int top = kRowTop + kRowStep * j;
        ComboWL_[J]->setGeometry(TwipsRect(3960, top, weightLeft - 80 - 3960, 330));
        Text1_[J]->setGeometry(TwipsRect(weightLeft, top, weightWidth, 330));
    }
    weightHeading->setGeometry(TwipsRect(weightLeft, 1940, weightWidth, 300));
    wavelengthHeading->resize(TwipsToPixels(std::min(1560.0, weightLeft - 60 - 3960)),
                              wavelengthHeading->height());
    WhiteLine(this, 6420, 1100, 6420, 6000);

    white(Caption(this, QStringLiteral("Label6"), QStringLiteral("Standard wave-lengths"), 6540,
                  1700, 2040, 300));
    List1_ = Make<QListWidget>(this, QStringLiteral("List1"), 6540, 2040, 2040, 3720);
    // For reference only: disabled, yet readable.
    List1_->setEnabled(false);
    List1_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QFont small = List1_->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    List1_->setFont(small);
    QPalette grey = List1_->palette();
    // The list is disabled, so it is drawn from the Disabled colour group; colours set for the
    // active state would not show.
    grey.setColor(QPalette::Disabled, QPalette::Base, QColor(192, 192, 192));
    grey.setColor(QPalette::Disabled, QPalette::Text, Qt::black);
    List1_->setPalette(grey);

    auto* autoPen = Make<QPushButton>(this, QStringLiteral("CmdAutoPen"), 1440, 4740, 3300, 450);
    autoPen->setText(QStringLiteral("Automatic  Pen Color Selection"));
    autoPen->setAutoDefault(false);
    connect(autoPen, &QPushButton::clicked, this, &FrmWL::CmdAutoPen_Click);
    FrameAround(this, QStringLiteral("Shape5"), autoPen, Qt::white);

    WhiteLine(this, 0, 5520, kStripLeft, 5520);
    CmdOK_ = Make<QPushButton>(this, QStringLiteral("CmdOK"), 2100, 5940, 3900, 735);
    CmdOK_->setText(QStringLiteral("O.K.  Store  WaveLengths"));
    CmdOK_->setDefault(true);
    // Form_Load enables it when it writes the first row through SetWavelengthText.
    CmdOK_->setEnabled(false);
    connect(CmdOK_, &QPushButton::clicked, this, &FrmWL::Cmdok_Click);
    FrameAround(this, QStringLiteral("Shape1"), CmdOK_, Qt::red);

    Picture5_ =
        Make<DrawingSurface>(this, QStringLiteral("Picture5"), kStripLeft, 0, 1980, kClientHeight);
    auto* stripCaption = Caption(Picture5_, QStringLiteral("Label7"),
                                 QStringLiteral("VISIBLE  SPECTRUM"), 0, 60, 1980, 285);
    stripCaption->setAlignment(Qt::AlignCenter);
    dialog::SetTextColour(stripCaption, Rgb(255, 255, 255));
    connect(Picture5_, &DrawingSurface::Resized, this, &FrmWL::DrawSpectrum);
    // The first painting; later ones come from Resized. CmdAutoPen_Click reads pixels of this
    // image, so it must be painted before that button can be used.
    DrawSpectrum();
}

// The strip: long wavelengths at the top; the right-most ten columns of the
// reference picture are black.
void FrmWL::DrawSpectrum() {
    Picture5_->EditImage([](QImage& image) {
        const int w = image.width(), h = image.height();
        // Integer division keeps the proportion at other widths: 260 columns give 20 black ones,
        // 240 to 259.
        const int black = w * 10 / 130;
        for (int y = 0; y < h; ++y) {
            // The colour is taken at the middle of the pixel row: with h = 100 the rows run from
            // 0.005 to 0.995. A height of 0 never gets here, so nothing is divided by zero.
            const QRgb c = ColorFromRgb(SpectrumColour((y + 0.5) / h)).rgb();
            for (int x = 0; x < w; ++x)
                image.setPixel(x, y, x < w - black ? c : qRgb(0, 0, 0));
        }
    });
    // Puts the strip's coordinates in twips for its present size, so this has to follow each
    // resize. CmdAutoPen_Click hands the scaled size to SpectrumPointOf, whose margins of 10 units
    // are then 10 twips.
    Picture5_->Scale(0, 0, PixelsToTwips(Picture5_->width()), PixelsToTwips(Picture5_->height()));
}

// Lays the stored table over the defaults that build() set. Rows above the stored count keep a
// blank wavelength, the weight 1 and their default swatch.
void FrmWL::Form_Load() {
    QStringList standard;
    for (std::string_view s : kStandardWavelengths)
        standard << dialog::Latin1(s);
    for (QComboBox* c : ComboWL_) {
        c->addItems(standard);
        // Filling an empty combo box selects its first item; without this, unused rows would show
        // 1.0139.
        c->setCurrentIndex(-1);
        c->setEditText(QString());
    }
    const WavelengthEntries e = WavelengthEntriesOf(sheet_.design());
    SelectCount(e.count);
    for (int j = 0; j < e.count; ++j) {
        const auto J = static_cast<std::size_t>(j);
        SetSwatch(j, e.colour[J]);
        // The text goes in exactly as WavelengthEntriesOf wrote it. CommitWavelengths compares it
        // with the stored value to keep all its digits and to tell whether anything was typed.
        SetWavelengthText(j, QString::fromStdString(e.wavelength[J]));
        Text1_[J]->setText(QString::fromStdString(e.weight[J]));
    }
    for (std::string_view line : kNamedLines)
        List1_->addItem(dialog::Latin1(line));
}

void FrmWL::SelectCount(int count) {
    // count must be 1 to 6, as count - 1 is the index; the stored count comes clamped and the
    // presets use 3 or 5. setChecked does not emit clicked, so OptionClick has to be called here.
    Option_[static_cast<std::size_t>(count - 1)]->setChecked(true);
    OptionClick(count);
}

// Rows beyond the count are hidden, not cleared: going from 5 to 3 and back to 5 brings the old
// entries of rows 4 and 5 back.
void FrmWL::OptionClick(int count) {
    count_ = count;
    for (int j = 0; j < 6; ++j) {
        const auto J = static_cast<std::size_t>(j);
        const bool shown = j < count;
        for (QWidget* w : {static_cast<QWidget*>(Cmd1_[J]), static_cast<QWidget*>(Label1_[J]),
                           static_cast<QWidget*>(ComboWL_[J]), static_cast<QWidget*>(Text1_[J])})
            w->setVisible(shown);
    }
}

void FrmWL::SetSwatch(int row, std::int32_t rgb) {
    // The commit takes its colours from this array and the label only displays them, so both are
    // changed together here.
    swatch_[static_cast<std::size_t>(row)] = rgb;
    dialog::SetBackColour(Label1_[static_cast<std::size_t>(row)], rgb);
}

void FrmWL::SetWavelengthText(int row, const QString& text) {
    ComboWL_[static_cast<std::size_t>(row)]->setEditText(text);
    // textEdited is emitted for the user's typing only, not for text set by the program, so the
    // button is enabled by hand.
    CmdOK_->setEnabled(true);
}

void FrmWL::ApplyPreset(int preset) {
    const WavelengthPreset& p = kWavelengthPresets[static_cast<std::size_t>(preset)];
    // Shows the chosen preset's frame and hides the others. Later edits by hand leave the frame
    // showing.
    for (std::size_t f = 0; f < presetFrame_.size(); ++f)
        presetFrame_[f]->setVisible(static_cast<int>(f) == preset);
    SelectCount(p.count);
    for (int j = 0; j < p.count; ++j) {
        const auto J = static_cast<std::size_t>(j);
        // The positions count from 0 in the list Form_Load added, so reordering
        // kStandardWavelengths changes the presets. The visible preset's 10, 14 and 4 select
        // 0.5460, 0.4861 and 0.6562. Swatches keep their colours.
        ComboWL_[J]->setCurrentIndex(p.positions[J]);
        Text1_[J]->setText(dialog::Latin1(p.weights[J]));
    }
}

void FrmWL::Cmd1_Click(int row) {
    clsCommonDialog dlg;
    dlg.setParent(this);
    dlg.setColor(swatch(row));
    // When ShowColor returns false the row keeps its colour.
    if (dlg.ShowColor()) SetSwatch(row, dlg.Color());
}

void FrmWL::CmdAutoPen_Click() {
    const double w = Picture5_->ScaleWidth(), h = Picture5_->ScaleHeight();
    // Hidden rows are left out, so their swatches do not change.
    for (int j = 0; j < count_; ++j) {
        double v = 0;
        try {
            v = Val(ComboWL_[static_cast<std::size_t>(j)]->currentText().toStdString());
        } catch (const std::exception&) {
            v = 0; // no wavelength: the bottom of the strip
        }
        // On a strip 1980 by 7110, 0.5460 gives y = 7110 - 0.166 / 0.34 * 7110, rounded to 3639,
        // about 0.51 of the way down, where the strip is green. The x of 990 is the middle column,
        // away from the black edge. A v of 0 falls below the strip and is moved to 7100.
        const StripPoint at = SpectrumPointOf(static_cast<float>(v), w, h);
        const QColor c = Picture5_->Point(at.x, at.y);
        if (c.isValid()) SetSwatch(j, RgbFromColor(c));
    }
}

void FrmWL::Cmdok_Click() {
    WavelengthEntries e;
    e.count = count_;
    // All six rows are copied, hidden ones included; CommitWavelengths reads only the first count
    // of them.
    for (std::size_t j = 0; j < 6; ++j) {
        e.wavelength[j] = ComboWL_[j]->currentText().toStdString();
        e.weight[j] = Text1_[j]->text().toStdString();
        e.colour[j] = swatch_[j];
    }
    // On any other result the dialog stays open with its entries as typed, so the user can correct
    // them; CommitWavelengths reports the reason through the sheet's message hook.
    if (CommitWavelengths(sheet_, e) == WavelengthCommit::Stored) accept();
}

bool FrmWL::KeyPress(int code) {
    // Backspace, code 8, passes, so deleting brings up no message; a comma, a minus sign or the e
    // of an exponent does.
    if (IsWavelengthKey(code)) return true;
    MsgBox(dialog::Latin1(kInvalidEntryMessage));
    return false;
}

// Sees the events of the wavelength and weight boxes before they do. Returning true keeps the key
// from the box; false lets it through.
bool FrmWL::eventFilter(QObject*, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    // Neither code passes IsWavelengthKey, so handing one to KeyPress always shows the message.
    constexpr int kEnter = 13, kEscape = 27;
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // The default button's, while it is enabled; else a refused code.
        if (CmdOK_->isEnabled())
            CmdOK_->click();
        else
            KeyPress(kEnter);
        // Swallowed, because a QDialog that receives Enter clicks its default button, which would
        // run the commit a second time.
        return true;
    case Qt::Key_Escape:
        // Refused like any control code: the dialog has no Cancel, and
        // Escape throws no edit away.
        KeyPress(kEscape);
        return true;
    default: break;
    }
    const std::optional<int> code = TypedCharacter(*key);
    // A key without a character code goes on to the box. With one, 5 gives false and is typed,
    // while a minus sign shows the message and gives true, so it never arrives.
    return code && !KeyPress(*code);
}

} // namespace voran
