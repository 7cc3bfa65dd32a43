#include "analysis/sweeps/gui/strehl_windows.h"

#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <cmath>

#include "analysis/gui/spectrum_strip.h"
#include "analysis/spot/autofocus.h"
#include "analysis/sweeps/gui/sweep_results.h"
#include "common/number_text.h"
#include "model/lens_data_sheet.h"
#include "platform/controls.h"
#include "platform/drawing_surface.h"
#include "platform/message_box.h"
#include "platform/wrap_button.h"

namespace voran {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

AnalysisFrame Frame(DiffractionFrameRow row, const QString& title, const QString& text) {
    AnalysisFrame f = DiffractionFrame(row);
    f.helpTitle = title;
    f.helpText = text;
    return f;
}

// A caption of the window's own colour.
QLabel* Caption(QWidget* parent, const char* name, const QString& text, double left, double top,
                const QColor& colour = Qt::black) {
    QLabel* l = MakeCaption(parent, QString::fromLatin1(name), text, left, top, 1700, 255);
    SetTextColour(l, RgbFromColor(colour));
    return l;
}

void Fail(const QString& what, const std::exception& e) {
    MsgBox(what + QStringLiteral("\n") + QString::fromUtf8(e.what()), MsgButtons::Ok, QString(),
           MsgIcon::Exclamation);
}

} // namespace

// ---------------------------------------------------------------- StrehlWindow

StrehlWindow::StrehlWindow(LensDataSheet& sheet, const QString& objectName,
                           DiffractionFrameRow row, const Texts& texts, QWidget* parent)
    : AnalysisWindow(objectName, texts.caption, Frame(row, texts.helpTitle, texts.helpText), parent),
      sheet_(sheet), restCaption_(texts.restCaption) {
    setSizeTwips(texts.widthTwips, texts.heightTwips);
    // A box closing over the window is no reason to look at the design again.
    activateOnWindowChange();
    QWidget* b = body();
    Label3_ = Named<QLabel>(b, QStringLiteral("Label3"), QStringLiteral("Reference   B.F.L."));
    Label4_ = MakeValueLabel(b, QStringLiteral("Label4"), 0, 0, 0);
    SetBackColour(Label4_, RgbFromColor(QColor(224, 224, 224)));
    Label8_ = Named<QLabel>(b, QStringLiteral("Label8"), QStringLiteral("Actual   B.F.L."));
    Text4_ = Named<QLineEdit>(b, QStringLiteral("Text4"));
    selectAllOnFocus(Text4_);
    Command1_ = Named<WrapButton>(b, QStringLiteral("Command1"), texts.command1);
    Command2_ = Named<WrapButton>(b, QStringLiteral("Command2"), QStringLiteral("AutoFocus"));
    connect(Command1_, &QPushButton::clicked, this, &StrehlWindow::Command1_Click);
    connect(Command2_, &QPushButton::clicked, this, &StrehlWindow::Command2_Click);
    Picture1_ = Named<DrawingSurface>(b, QStringLiteral("Picture1"));
    Picture1_->setBackColor(Qt::white);
    Text3_ = Named<QPlainTextEdit>(b, QStringLiteral("Text3"));
    Text3_->setReadOnly(true);
    Text3_->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Monospace, so that the table's columns line up.
    QFont courier(QStringLiteral("Courier New"));
    courier.setStyleHint(QFont::TypeWriter);
    courier.setPointSizeF(Text3_->font().pointSizeF());
    Text3_->setFont(courier);
    ProgressBar1_ = Named<QProgressBar>(b, QStringLiteral("ProgressBar1"));
    ProgressBar1_->setRange(0, 100);
    ProgressBar1_->setTextVisible(false);
    ProgressBar1_->hide();
    Label5_ = Named<QLabel>(b, QStringLiteral("Label5"));

    connect(Picture1_, &DrawingSurface::MouseMove, this,
            [this](Qt::MouseButtons, Qt::KeyboardModifiers, double x, double y) {
                setWindowTitle(readout(x, y));
            });
    b->setMouseTracking(true);
    b->installEventFilter(this);
}

const Design& StrehlWindow::design() const { return sheet_.design(); }

double StrehlWindow::Number(const QLineEdit* box) { return Val(box->text().toStdString()); }

void StrehlWindow::Command1_Click() { RunStrehlSweep(); }

void StrehlWindow::Command2_Click() {
    const Design& d = design();
    try {
        const float shift = AutoFocusWavefront(d, autoFocusSlot(), d.ReferenceBfl);
        Text4_->setText(Q(FixedText(d.ReferenceBfl + shift, 4)));
    } catch (const std::exception& e) {
        Fail(QStringLiteral("AutoFocus failed; the focus stays as it was."), e);
        return;
    }
    RunStrehlSweep();
}

void StrehlWindow::RunStrehlSweep() {
    // The whole sweep is computed before anything is drawn, so a failure
    // leaves the plot and the table as they were.
    ProgressBar1_->setValue(0);
    ProgressBar1_->show();
    ProgressBar1_->repaint();
    std::optional<StrehlSweepResult> fresh;
    try {
        fresh = computeSweep();
    } catch (const std::exception& e) {
        ProgressBar1_->hide();
        Fail(QStringLiteral("Strehl ratio not computed; the plot shows the last sweep."), e);
        return;
    }
    ProgressBar1_->setValue(100);
    result_ = std::move(fresh);
    beforePlot();
    ShowSweepResults(Picture1_, Text3_, ProgressBar1_, result_->plot, curveColours());
}

void StrehlWindow::drawResult() {
    if (!result_) return;
    ShowSweepResults(Picture1_, nullptr, nullptr, result_->plot, curveColours());
}

void StrehlWindow::Form_Activate() {
    const Design& d = design();
    Label4_->setText(Q(FixedText(d.ReferenceBfl, 3)));
    Label5_->setText(Q(d.DesignFileName));
    std::array<float, 7> wavelengths{static_cast<float>(d.WavelengthCount)};
    for (int k = 1; k <= kMaxWavelengths; ++k)
        wavelengths[static_cast<std::size_t>(k)] = d.Wavelength[k];
    const bool focusChanged = filledBfl_ != d.ReferenceBfl;
    const bool wavelengthsChanged = filledWavelengths_ != wavelengths;
    filledBfl_ = d.ReferenceBfl;
    filledWavelengths_ = wavelengths;
    fillBoxes(focusChanged, wavelengthsChanged);
}

void StrehlWindow::Form_Resize() {
    // The plot is drawn at the picture's size: draw it again at the new one.
    drawResult();
}

bool StrehlWindow::eventFilter(QObject* watched, QEvent* e) {
    if (watched == body() && e->type() == QEvent::MouseMove) setWindowTitle(restCaption_);
    return AnalysisWindow::eventFilter(watched, e);
}

// ---------------------------------------------------------------- FrmStrehlVSFocus

namespace {

const QString kFocusHelp = QStringLiteral(
    "This feature calculates the Strehl ratio as a function of Focus position (change in bfl).\n"
    "The defocus textbox allows to edit the range of defocus.\n"
    "VORAN simply adds and subtracts the specified defocus  shift to the actual bfl.\n"
    "It is also possible modify the bfl value by editing the Actual BFL textbox .\n"
    "Clicking the UPDATE button  will performs the computation of the Strehl.\n"
    "By Clicking the Autofocus button the Strehl values will be calculated at \n"
    "the best focus position which minimize the rms values for the reference wavel.\n"
    "The horizontal axis is the range of focus positions (bfl +/- defocus).\n"
    "The vertical axis is the Strehl ratio scale.\n"
    "In the left part of the window the computed values will be displayed as numerical output.");

} // namespace

FrmStrehlVSFocus::FrmStrehlVSFocus(LensDataSheet& sheet, QWidget* parent)
    : StrehlWindow(sheet, QStringLiteral("FrmStrehlVSFocus"), DiffractionFrameRow::StrehlVsFocus,
                   {.caption = QStringLiteral("Strehl Ratio versus Focus Shift"),
                    .restCaption = QStringLiteral("Strehl Ratio vs Focus Shift  ----   "),
                    .helpTitle = QStringLiteral("Strehl vs Focus Shift"),
                    .helpText = kFocusHelp,
                    .command1 = QStringLiteral(" Update    Strehl "),
                    .widthTwips = 11500,
                    .heightTwips = 7410},
                   parent) {
    QWidget* b = body();
    options_ = new WavelengthOptions(
        {"Option1", "Option2", "Option3", "Option4", "Option5", "Option6"},
        {"Label9", "Label10", "Label11", "Label12", "Label13", "Label14"}, b,
        QStringLiteral("W.Length Sel."), QStringLiteral("Frame2"));
    PlaceTwips(options_, 120, 120, 2100, 2200);
    PlaceTwips(Command1_, 2340, 300, 1200, 900);

    auto* frame = MakeControl<QGroupBox>(b, QStringLiteral("Frame1"), 120, 2420, 3420, 1900);
    Label3_->setParent(frame);
    Label4_->setParent(frame);
    Label8_->setParent(frame);
    Text4_->setParent(frame);
    Command2_->setParent(frame);
    PlaceTwips(Label3_, 120, 200, 1800, 255);
    PlaceTwips(Label4_, 1950, 180, 1350, 285);
    PlaceTwips(Label8_, 120, 560, 1800, 255);
    PlaceTwips(Text4_, 1950, 540, 1350, 300);
    MakeCaption(frame, QStringLiteral("Label1"), QStringLiteral("Defocus"), 120, 920, 1800, 255);
    Text1_ = MakeControl<QLineEdit>(frame, QStringLiteral("Text1"), 1950, 900, 1350, 300);
    Text1_->setText(QStringLiteral("0.100"));
    selectAllOnFocus(Text1_);
    PlaceTwips(Command2_, 120, 1320, 3180, 450);

    // The designed height holds the menu bar too.
    PlaceTwips(Text3_, 120, 4420, 3420, 2500);
    Text3_->setPlainText(QStringLiteral("DEFOCUS       STREHL\n"));
    PlaceTwips(Label5_, 3700, 60, 7650, 255);
    PlaceTwips(Picture1_, 3700, 360, 7650, 6380);
    PlaceTwips(ProgressBar1_, 3700, 6800, 7650, 150);
}

StrehlSweepResult FrmStrehlVSFocus::computeSweep() const {
    return StrehlAgainstFocus(design(), options_->slot(), Number(Text4_), Number(Text1_));
}

int FrmStrehlVSFocus::autoFocusSlot() const { return options_->slot(); }

void FrmStrehlVSFocus::fillBoxes(bool focusChanged, bool) {
    options_->showWavelengths(design());
    if (focusChanged) Text4_->setText(Label4_->text());
}

QString FrmStrehlVSFocus::readout(double x, double y) const {
    double centre = 0;
    try {
        centre = Number(Text4_);
    } catch (const std::exception&) {
        // A number beyond a double reads as no focus.
    }
    return QStringLiteral("Strehl Ratio vs Focus Shift  ----   ") + QStringLiteral(" Strehl: ") +
           Q(FixedText(y, 3)) + QStringLiteral("    Defocus : ") + Q(FixedText(x, 4)) +
           QStringLiteral("   BFL: ") + Q(FixedText(x + centre, 3));
}

// ---------------------------------------------------------------- FrmStrehlVSWaveL

namespace {

const QString kWavelengthHelp = QStringLiteral(
    "This feature calculates the Strehl ratio as a function of wavelength.\n"
    "The computation is performed only for on-axis field point.\n"
    "The horizontal axis is the range of wavelengths defined into the special textboxes\n"
    "(user may edit the wavel. range). The vertical axis is the Strehl ratio scale.\n"
    "It is also possible modify the bfl value by editing the Actual BFL textbox .\n"
    "Clicking the UPDATE button  will performs the computation of the Strehl .\n"
    "By Clicking the Autofocus button the Strehl values will be calculated at \n"
    "the best focus position which minimize the rms values for the reference wavel.\n"
    "In the left part of the window the computed values will be displayed as numerical output.");

} // namespace

FrmStrehlVSWaveL::FrmStrehlVSWaveL(LensDataSheet& sheet, QWidget* parent)
    : StrehlWindow(sheet, QStringLiteral("FrmStrehlVSWaveL"),
                   DiffractionFrameRow::StrehlVsWavelength,
                   {.caption = QStringLiteral("Strehl  Ratio versus WaveLength"),
                    .restCaption = QStringLiteral("Strehl Ratio vs Wavelength  ----   "),
                    .helpTitle = QStringLiteral("Strehl vs Wavelength Help"),
                    .helpText = kWavelengthHelp,
                    .command1 = QStringLiteral("Update Strehl "),
                    .widthTwips = 11500,
                    .heightTwips = 7600},
                   parent) {
    QWidget* b = body();
    auto* frame = MakeControl<QGroupBox>(b, QStringLiteral("Frame1"), 120, 240, 3255, 1815);
    Caption(frame, "Label1", QStringLiteral("Actual Short WL"), 120, 180, QColor(192, 0, 192));
    Text1_ = MakeControl<QLineEdit>(frame, QStringLiteral("Text1"), 1850, 160, 1300, 300);
    Caption(frame, "Label2", QStringLiteral("Actual Long WL"), 120, 540, QColor(128, 0, 0));
    Text2_ = MakeControl<QLineEdit>(frame, QStringLiteral("Text2"), 1850, 520, 1300, 300);
    for (QLineEdit* box : {Text1_, Text2_}) {
        QFont f = box->font();
        f.setBold(true);
        box->setFont(f);
        selectAllOnFocus(box);
    }
    Label3_->setParent(frame);
    Label4_->setParent(frame);
    Label8_->setParent(frame);
    Text4_->setParent(frame);
    PlaceTwips(Label3_, 120, 900, 1700, 255);
    PlaceTwips(Label4_, 1850, 880, 1300, 285);
    PlaceTwips(Label8_, 120, 1260, 1700, 255);
    PlaceTwips(Text4_, 1850, 1240, 1300, 300);

    PlaceTwips(Command1_, 130, 2280, 1600, 450);
    PlaceTwips(Command2_, 1920, 2280, 1455, 450);
    PlaceTwips(Text3_, 120, 2880, 3255, 3855);
    Text3_->setPlainText(QStringLiteral("WAVELENGTH         STREHL \n"));
    PlaceTwips(Label5_, 3720, 120, 7455, 255);
    // The strip stands beside the plot (not over its left edge).
    Picture5_ = MakeControl<DrawingSurface>(b, QStringLiteral("Picture5"), 3480, 1200, 675, 4920);
    PlaceTwips(Picture1_, 4230, 600, 7065, 6135);
    PlaceTwips(ProgressBar1_, 3480, 6840, 7815, 135);
    beforePlot();
}

StrehlSweepResult FrmStrehlVSWaveL::computeSweep() const {
    return StrehlAgainstWavelength(design(), static_cast<float>(Number(Text1_)),
                                   static_cast<float>(Number(Text2_)), Number(Text4_));
}

void FrmStrehlVSWaveL::fillBoxes(bool focusChanged, bool wavelengthsChanged) {
    const Design& d = design();
    if (wavelengthsChanged) {
        float shortest = 100, longest = 0;
        for (int k = 1; k <= d.WavelengthCount; ++k) {
            if (d.Wavelength[k] < shortest) shortest = d.Wavelength[k];
            if (d.Wavelength[k] > longest) longest = d.Wavelength[k];
        }
        Text1_->setText(Q(FixedText(shortest, 4)));
        Text2_->setText(Q(FixedText(longest, 4)));
    }
    if (focusChanged) Text4_->setText(Label4_->text());
}

QString FrmStrehlVSWaveL::readout(double x, double y) const {
    return QStringLiteral("Strehl Ratio vs WaveLength  ----   ") + QStringLiteral(" Strehl: ") +
           Q(FixedText(y, 3)) + QStringLiteral("  WaveLength: ") + Q(FixedText(x, 6));
}

std::function<QColor(float)> FrmStrehlVSWaveL::curveColours() const {
    return [](float wavelength) { return SpectrumColour(StrehlSpectrum().colourOf(wavelength)); };
}

void FrmStrehlVSWaveL::beforePlot() { PaintSpectrum(*Picture5_, StrehlSpectrum()); }

void FrmStrehlVSWaveL::Form_Resize() {
    beforePlot();
    StrehlWindow::Form_Resize();
}

} // namespace voran
