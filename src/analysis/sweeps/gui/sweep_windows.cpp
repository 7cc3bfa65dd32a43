/*
 * Runs six kinds of wavefront sweep window from one table of texts and two layouts, one selecting
 * a design wavelength and one taking a wavelength range. The base constructor creates the shared
 * controls and the derived constructors place them. Form_Activate copies design values into the
 * boxes; a click on the update button goes to RunSweep, which gets a result from the derived
 * computeSweep, keeps it in result_ and passes it to ShowSweepResults. AutoFocus first writes a
 * new focus into Text4_, then takes the same path. A resize redraws from result_ without
 * computing.
 */
#include "analysis/sweeps/gui/sweep_windows.h"

#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <cmath>

#include "analysis/gui/spectrum_strip.h"
#include "analysis/spectrum_picture.h"
#include "analysis/spot/autofocus.h"
#include "analysis/sweeps/gui/sweep_results.h"
#include "common/number_text.h"
#include "model/lens_data_sheet.h"
#include "platform/controls.h"
#include "platform/drawing_surface.h"
#include "platform/fonts.h"
#include "platform/message_box.h"
#include "platform/wrap_button.h"

namespace voran {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Starts from the frame that belongs to the row and replaces only its help title and text. It
// takes the row's values rather than a window because it runs in the constructor's initialiser
// list, before the base window exists.
AnalysisFrame Frame(const SweepWindowValues& v) {
    AnalysisFrame f = DiffractionFrame(v.row);
    f.helpTitle = v.helpTitle;
    f.helpText = v.helpText;
    return f;
}

// A caption of the window's own colour.
QLabel* Caption(QWidget* parent, const char* name, const QString& text, double left, double top,
                const QColor& colour = Qt::black) {
    // The fixed width of 1700 twips suits the wavelength window's frame: a caption starting at 120
    // ends at 1820, just short of the boxes at 1850.
    QLabel* l = MakeCaption(parent, QString::fromLatin1(name), text, left, top, 1700, 255);
    SetTextColour(l, RgbFromColor(colour));
    return l;
}

// Puts the exception's own message on a second line under the caller's sentence, so the caller's
// text should say what state the window is left in.
void Fail(const QString& what, const std::exception& e) {
    MsgBox(what + QStringLiteral("\n") + QString::fromUtf8(e.what()), MsgButtons::Ok, QString(),
           MsgIcon::Exclamation);
}

// ---------------------------------------------------------------- window values

const QString kFieldHelpTail = QStringLiteral(
    "The Field label displays the max. Field value entered in the main window.\n"
    "It is  possible to change the wavelength and modify the bfl value by\n"
    "editing the Actual BFL textbox .\n");
// The argument replaces %1 in the sentence, so "RMS" gives "the RMS values"; it is read as
// Latin-1.
QString AutoFocusHelp(const char* what) {
    return QStringLiteral("By Clicking the Autofocus button the %1 values will be calculated at \n"
                          "the best focus position which minimize the rms values for the "
                          "reference wavel.\n")
        .arg(QLatin1String(what));
}
const QString kOutputHelp = QStringLiteral(
    "In the left part of the window the computed values will be displayed as numerical output.");
const QString kBflHelp =
    QStringLiteral("It is also possible modify the bfl value by editing the Actual BFL textbox .\n");
QString UpdateHelp(const char* what) {
    return QStringLiteral("Clicking the UPDATE button  will performs the computation of the %1.\n")
        .arg(QLatin1String(what));
}

// Builds one row by position, so the values must stay in the order in which SweepWindowValues
// declares its fields. The number after the axis label is the count of decimals the title shows
// for the swept quantity: 6 for wavelengths, 4 for field and defocus. objectName has to stay plain
// Latin-1, as the constructor converts it that way.
SweepWindowValues MakeRow(SweepKind kind) {
    const QString rmsValue = QStringLiteral(" RMS: "), strehlValue = QStringLiteral(" Strehl: ");
    const QString field = QStringLiteral("    Field : "), defocus = QStringLiteral("    Defocus : ");
    const QString wavelength = QStringLiteral("  WaveLength: ");
    switch (kind) {
    case SweepKind::RmsVsWavelength:
        return {"FrmRMSwavefrontVSWL", QStringLiteral("RMS-WaveFront vs. WaveLength"),
                QStringLiteral("RMS wavefront vs. WaveLength  ----   "),
                QStringLiteral("RMS wavefront vs. Wavelength  ----   "), rmsValue, wavelength, 6,
                QStringLiteral("RMS wavefront vs Wavelength Help"),
                QStringLiteral("This feature calculates the RMS wavefront as a function of "
                               "wavelength.\n"
                               "The computation is performed only for on-axis field point.\n"
                               "The horizontal axis is the range of wavelengths defined into the "
                               "special textboxes\n") +
                    kBflHelp + UpdateHelp("RMS") + AutoFocusHelp("RMS") + kOutputHelp,
                QStringLiteral("Update RMS"),
                QStringLiteral("WAVELENGTH") + QString(9, QLatin1Char(' ')) + QStringLiteral("RMS\n"),
                11500, 7600, DiffractionFrameRow::Sweep};
    case SweepKind::RmsVsFocus:
        return {"FrmRMSwavefrontVSFocus", QStringLiteral("RMS-WaveFront vs. Focus Shift"),
                QStringLiteral("RMS WaveFront vs Focus Shift  ----   "),
                QStringLiteral("RMS WaveFront vs Focus Shift  ----   "), rmsValue, defocus, 4,
                QStringLiteral("RMS Wavefront vs. Focus Shift"),
                QStringLiteral("This feature calculates the RMS Wavefront as a function of Focus "
                               "position (change in bfl).\n"
                               "The defocus textbox allows to edit the range of defocus.\n"
                               "VORAN simply adds and subtracts the specified defocus  shift to "
                               "the actual bfl.\n") +
                    kBflHelp + UpdateHelp("RMS") + AutoFocusHelp("RMS") +
                    QStringLiteral("The horizontal axis is the range of focus positions (bfl +/- "
                                   "defocus).\n"
                                   "The vertical axis is the RMS scale.\n") +
                    kOutputHelp,
                QStringLiteral(" Update    RMS "), QStringLiteral("DEFOCUS       RMS\n"), 11500,
                7410, DiffractionFrameRow::Sweep};
    case SweepKind::StrehlVsField:
        return {"FrmStrehlVSField", QStringLiteral("Strehl Ratio vs. Field"),
                QStringLiteral("Strehl Ratio vs Field  ----   "),
                QStringLiteral("Strehl Ratio vs Field  ----   "), strehlValue, field, 4,
                QStringLiteral("Strehl vs Field"),
                QStringLiteral("This feature calculates the Strehl ratio as a function of the "
                               "Field .\n") +
                    kFieldHelpTail + UpdateHelp("Strehl") + AutoFocusHelp("Strehl") +
                    QStringLiteral("The horizontal axis is the  field range.\n"
                                   "The vertical axis is the Strehl ratio scale.\n") +
                    kOutputHelp,
                QStringLiteral(" Update    Strehl "), QStringLiteral("FIELD       STREHL\n"), 11500,
                7410, DiffractionFrameRow::Sweep};
    case SweepKind::RmsVsField:
        return {"FrmRMSwavefrontVSField", QStringLiteral("RMS-WaveFront vs. Field"),
                QStringLiteral("RMS wavefront vs. Field  ----   "),
                QStringLiteral("RMS wavefront vs. Field  ----   "), rmsValue, field, 4,
                QStringLiteral("RMS vs. Field"),
                QStringLiteral("This feature calculates the RMS wavefront as a function of the "
                               "Field .\n") +
                    kFieldHelpTail + AutoFocusHelp("RMS") +
                    QStringLiteral("The horizontal axis is the  field range.\n"
                                   "The vertical axis is the RMS scale.\n") +
                    kOutputHelp,
                QStringLiteral(" Update    RMS "), QStringLiteral("FIELD       RMS\n"), 11500, 7410,
                DiffractionFrameRow::Sweep};
    case SweepKind::StrehlVsFocus:
        return {"FrmStrehlVSFocus", QStringLiteral("Strehl Ratio versus Focus Shift"),
                QStringLiteral("Strehl Ratio vs Focus Shift  ----   "),
                QStringLiteral("Strehl Ratio vs Focus Shift  ----   "), strehlValue, defocus, 4,
                QStringLiteral("Strehl vs Focus Shift"),
                QStringLiteral("This feature calculates the Strehl ratio as a function of Focus "
                               "position (change in bfl).\n"
                               "The defocus textbox allows to edit the range of defocus.\n"
                               "VORAN simply adds and subtracts the specified defocus  shift to "
                               "the actual bfl.\n") +
                    kBflHelp + UpdateHelp("Strehl") + AutoFocusHelp("Strehl") +
                    QStringLiteral("The horizontal axis is the range of focus positions (bfl +/- "
                                   "defocus).\n"
                                   "The vertical axis is the Strehl ratio scale.\n") +
                    kOutputHelp,
                QStringLiteral(" Update    Strehl "), QStringLiteral("DEFOCUS       STREHL\n"),
                11500, 7410, DiffractionFrameRow::StrehlVsFocus};
    case SweepKind::StrehlVsWavelength:
        return {"FrmStrehlVSWaveL", QStringLiteral("Strehl  Ratio versus WaveLength"),
                QStringLiteral("Strehl Ratio vs WaveLength  ----   "),
                QStringLiteral("Strehl Ratio vs Wavelength  ----   "), strehlValue, wavelength, 6,
                QStringLiteral("Strehl vs Wavelength Help"),
                QStringLiteral("This feature calculates the Strehl ratio as a function of "
                               "wavelength.\n"
                               "The computation is performed only for on-axis field point.\n"
                               "The horizontal axis is the range of wavelengths defined into the "
                               "special textboxes\n"
                               "(user may edit the wavel. range). The vertical axis is the Strehl "
                               "ratio scale.\n") +
                    kBflHelp + UpdateHelp("Strehl ") + AutoFocusHelp("Strehl") + kOutputHelp,
                QStringLiteral("Update Strehl "),
                QStringLiteral("WAVELENGTH         STREHL \n"), 11500, 7600,
                DiffractionFrameRow::StrehlVsWavelength};
    }
    // Reached only by a value that is none of the enumerators; a new kind needs its own case
    // above, or its window gets empty texts and a zero size.
    return {};
}

} // namespace

const SweepWindowValues& SweepWindowRow(SweepKind kind) {
    // Built on the first call and kept until the program ends, so the references handed out stay
    // valid. Building late also lets the help strings above be constructed first; a static object
    // elsewhere that called this during start-up could find them still unset.
    static const std::array<SweepWindowValues, 6> rows = {
        MakeRow(SweepKind::RmsVsField),      MakeRow(SweepKind::StrehlVsField),
        MakeRow(SweepKind::RmsVsFocus),      MakeRow(SweepKind::RmsVsWavelength),
        MakeRow(SweepKind::StrehlVsFocus),   MakeRow(SweepKind::StrehlVsWavelength)};
    // The numeric value of the kind is the index and is not checked, so the array must list its
    // rows in the order of the SweepKind enumerators. Swapping two rows would give a window
    // another window's name, texts and help.
    return rows[static_cast<std::size_t>(kind)];
}

// ---------------------------------------------------------------- SweepWindow

SweepWindow::SweepWindow(LensDataSheet& sheet, SweepKind kind, QWidget* parent)
    : AnalysisWindow(QString::fromLatin1(SweepWindowRow(kind).objectName),
                     SweepWindowRow(kind).caption, Frame(SweepWindowRow(kind)), parent),
      sheet_(sheet), kind_(kind) {
    const SweepWindowValues& v = SweepWindowRow(kind);
    setSizeTwips(v.widthTwips, v.heightTwips);
    // A box closing over the window is no reason to look at the design again.
    activateOnWindowChange();
    QWidget* b = body();
    // These controls are only created here, on the body. Their positions differ between the two
    // layouts, so each derived constructor has to place them, and moves some into its own frame.
    Label3_ = Named<QLabel>(b, QStringLiteral("Label3"), QStringLiteral("Reference   B.F.L."));
    Label4_ = MakeValueLabel(b, QStringLiteral("Label4"), 0, 0, 0);
    SetBackColour(Label4_, RgbFromColor(QColor(224, 224, 224)));
    Label8_ = Named<QLabel>(b, QStringLiteral("Label8"), QStringLiteral("Actual   B.F.L."));
    Text4_ = Named<QLineEdit>(b, QStringLiteral("Text4"));
    selectAllOnFocus(Text4_);
    followReferenceFocus(sheet_.design(), Text4_, ZeroFocus::Vertex);
    showReferenceFocus(Label4_, {FocusText::Fixed, 3});
    Command1_ = Named<WrapButton>(b, QStringLiteral("Command1"), v.command1);
    Command2_ = Named<WrapButton>(b, QStringLiteral("Command2"), QStringLiteral("AutoFocus"));
    connect(Command1_, &QPushButton::clicked, this, &SweepWindow::Command1_Click);
    connect(Command2_, &QPushButton::clicked, this, &SweepWindow::Command2_Click);
    Picture1_ = Named<DrawingSurface>(b, QStringLiteral("Picture1"));
    Picture1_->setBackColor(Qt::white);
    Text3_ = Named<QPlainTextEdit>(b, QStringLiteral("Text3"));
    Text3_->setReadOnly(true);
    Text3_->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Until the first sweep the box holds just the column heading; ShowSweepResults then replaces
    // the whole text.
    Text3_->setPlainText(v.table);
    // Monospace, so that the table's columns line up.
    Text3_->setFont(CarriedFont(u"Courier New", Text3_->font().pointSizeF()));
    ProgressBar1_ = Named<QProgressBar>(b, QStringLiteral("ProgressBar1"));
    ProgressBar1_->setRange(0, 100);
    ProgressBar1_->setTextVisible(false);
    ProgressBar1_->hide();
    Label5_ = Named<QLabel>(b, QStringLiteral("Label5"));

    // The coordinates arrive in the scale ShowSweepResults set on the picture, that is, as swept
    // quantity and value, so readout can print them without converting pixels.
    connect(Picture1_, &DrawingSurface::MouseMove, this,
            [this](Qt::MouseButtons, Qt::KeyboardModifiers, double x, double y) {
                setWindowTitle(readout(x, y));
            });
    // Without tracking, Qt reports moves only while a button is held. The filter needs them all to
    // notice that the pointer has left the plot for the body and the title should stop showing a
    // reading.
    b->setMouseTracking(true);
    b->installEventFilter(this);
}

const Design& SweepWindow::design() const { return sheet_.design(); }

// Val can throw on a number too large for a double, so callers need a handler: RunSweep has one
// around computeSweep, and readout has its own.
double SweepWindow::Number(const QLineEdit* box) { return Val(box->text().toStdString()); }

void SweepWindow::Command1_Click() { RunSweep(); }

// The search starts from the design's reference focus, not from the number typed in Text4_, so
// clicking again does not add one shift to another.
void SweepWindow::Command2_Click() {
    const Design& d = design();
    try {
        const float shift = AutoFocusWavefront(d, autoFocusSlot(), d.ReferenceBfl);
        // The shift is relative to the reference, hence the sum: a reference of 50 and a shift of
        // -0.0213 put 49.9787 in the box. RunSweep reads the box back, so the sweep uses the focus
        // rounded to four decimals.
        Text4_->setText(Q(FixedText(d.ReferenceBfl + shift, 4)));
    } catch (const std::exception& e) {
        Fail(QStringLiteral("AutoFocus failed; the focus stays as it was."), e);
        return;
    }
    RunSweep();
}

void SweepWindow::RunSweep() {
    // The whole sweep is computed before anything is drawn, so a failure
    // leaves the plot and the table as they were.
    ProgressBar1_->setValue(0);
    ProgressBar1_->show();
    // The sweep runs on this thread and holds up the event loop, so a paint merely queued would
    // appear after the work was done; repaint draws the bar at once.
    ProgressBar1_->repaint();
    std::optional<WavefrontSweepResult> fresh;
    try {
        fresh = computeSweep();
    } catch (const std::exception& e) {
        // On success ShowSweepResults hides the bar; this path never gets there and has to do it
        // itself.
        ProgressBar1_->hide();
        Fail(IsStrehlKind(kind_)
                 ? QStringLiteral("Strehl ratio not computed; the plot shows the last sweep.")
                 : QStringLiteral("RMS wavefront not computed; the plot shows the last sweep."),
             e);
        return;
    }
    ProgressBar1_->setValue(100);
    // Replaced only now, so after a failed sweep a resize still redraws the last good one.
    result_ = std::move(fresh);
    // Lets a window with a spectrum strip paint it before the curve that takes its colours from
    // the same spectrum.
    beforePlot();
    ShowSweepResults(Picture1_, Text3_, ProgressBar1_, result_->plot, curveColours());
    // The failure path returns earlier, so a sweep that threw never marks the window as current.
    markUpToDate();
}

// Passes null for the table and the progress bar, which ShowSweepResults then leaves alone: the
// values have not changed, only the picture's size. Before the first successful sweep there is
// nothing to draw.
void SweepWindow::drawResult() {
    if (!result_) return;
    ShowSweepResults(Picture1_, nullptr, nullptr, result_->plot, curveColours());
}

// Builds the title from the row's prefix and labels, with the value to three decimals. In a focus
// sweep x is a defocus, so the focal distance is x plus the number now in Text4_: with 50 in the
// box, x = 0.05 reads "Defocus : 0.0500   BFL: 50.050".
QString SweepWindow::readout(double x, double y) const {
    const SweepWindowValues& v = SweepWindowRow(kind_);
    QString text = v.readoutPrefix + v.valueLabel + Q(FixedText(y, 3)) + v.axisLabel +
                   Q(FixedText(x, v.axisDecimals));
    if (IsFocusKind(kind_)) {
        double centre = 0;
        try {
            // Caught here because this runs inside a mouse event, and Qt does not support
            // exceptions passing through its event handling. The centre then stays 0 and the title
            // shows x alone as the BFL.
            centre = Number(Text4_);
        } catch (const std::exception&) {
            // A number beyond a double reads as no focus.
        }
        text += QStringLiteral("   BFL: ") + Q(FixedText(x + centre, 3));
    }
    return text;
}

// True once the sheet's revision differs from the one stored when Form_Activate last filled the
// boxes.
bool SweepWindow::editsOutdated() const { return filledRevision_ != sheet_.revision(); }

void SweepWindow::Form_Activate() {
    const Design& d = design();
    Label5_->setText(Q(d.DesignFileName));
    // Element 0 holds the count and elements 1 onwards the wavelengths, so one comparison notices
    // a change in either. The seven places leave room for six wavelengths; raising kMaxWavelengths
    // beyond that needs a larger array.
    std::array<float, 7> wavelengths{static_cast<float>(d.WavelengthCount)};
    for (int k = 1; k <= kMaxWavelengths; ++k)
        wavelengths[static_cast<std::size_t>(k)] = d.Wavelength[k];
    // These three flags must be taken before the stores below, after which the remembered values
    // would equal the design's and no change would show.
    const bool firstActivation = !filledBfl_;
    const bool focusChanged = filledBfl_ != d.ReferenceBfl;
    const bool wavelengthsChanged = filledWavelengths_ != wavelengths;
    filledBfl_ = d.ReferenceBfl;
    filledWavelengths_ = wavelengths;
    filledRevision_ = sheet_.revision();
    fillBoxes(focusChanged, wavelengthsChanged);
    // Later references reach the box at each commit, and a typed focus stays.
    if (firstActivation) fillReferenceFocus({FocusText::Fixed, 3});
}

void SweepWindow::Form_Resize() {
    // The plot is drawn at the picture's size: draw it again at the new one.
    drawResult();
}

// Acts only on moves over the body itself; moves over the plot reach the picture and set a reading
// instead. The event is passed on, so the base class still sees it.
bool SweepWindow::eventFilter(QObject* watched, QEvent* e) {
    if (watched == body() && e->type() == QEvent::MouseMove)
        setWindowTitle(SweepWindowRow(kind_).restCaption);
    return AnalysisWindow::eventFilter(watched, e);
}

// ---------------------------------------------------------------- SlotSweepWindow

SlotSweepWindow::SlotSweepWindow(LensDataSheet& sheet, SweepKind kind, QWidget* parent)
    : SweepWindow(sheet, kind, parent) {
    QWidget* b = body();
    // The number of the chosen option is the wavelength slot that both the sweep and AutoFocus
    // use.
    options_ = new WavelengthOptions(
        {"Option1", "Option2", "Option3", "Option4", "Option5", "Option6"},
        {"Label9", "Label10", "Label11", "Label12", "Label13", "Label14"}, b,
        QStringLiteral("W.Length Sel."), QStringLiteral("Frame2"));
    PlaceTwips(options_, 120, 120, 2100, 2200);
    PlaceTwips(Command1_, 2340, 300, 1200, 900);

    auto* frame = MakeControl<QGroupBox>(b, QStringLiteral("Frame1"), 120, 2420, 3420, 1900);
    // Qt places a child relative to its parent, so the shared controls move into the frame first
    // and the positions below count from the frame's corner, not the body's.
    Label3_->setParent(frame);
    Label4_->setParent(frame);
    Label8_->setParent(frame);
    Text4_->setParent(frame);
    Command2_->setParent(frame);
    PlaceTwips(Label3_, 120, 200, 1800, 255);
    PlaceTwips(Label4_, 1950, 180, 1350, 285);
    PlaceTwips(Label8_, 120, 560, 1800, 255);
    PlaceTwips(Text4_, 1950, 540, 1350, 300);
    // One box serves two purposes: an editable defocus range for the focus kinds, or a read-only
    // display of the field for the field kinds.
    const bool focus = IsFocusKind(kind);
    Label1_ = MakeCaption(frame, QStringLiteral("Label1"),
                          focus ? QStringLiteral("Defocus") : QStringLiteral("Half-Field"), 120,
                          920, 1800, 255);
    Text1_ = MakeControl<QLineEdit>(frame, QStringLiteral("Text1"), 1950, 900, 1350, 300);
    if (focus) {
        Text1_->setText(QStringLiteral("0.100"));
        selectAllOnFocus(Text1_);
    } else {
        // It shows the lens data's field; the sweep reads the field there.
        Text1_->setReadOnly(true);
    }
    PlaceTwips(Command2_, 120, 1320, 3180, 450);

    // The designed height holds the menu bar too.
    PlaceTwips(Text3_, 120, 4420, 3420, 2500);
    PlaceTwips(Label5_, 3700, 60, 7650, 255);
    PlaceTwips(Picture1_, 3700, 360, 7650, 6380);
    PlaceTwips(ProgressBar1_, 3700, 6800, 7650, 150);
}

// Both field components are read from the lens data's text boxes at the moment of the call. Text1_
// can show only one number, so the sweep does not take the field from there.
double SlotSweepWindow::fieldY() const { return Val(sheet().Txtangolo.text()); }
double SlotSweepWindow::fieldX() const { return Val(sheet().TxtangoloX.text()); }

// The last arguments depend on the kind. A focus sweep gets the centre from Text4_ and the defocus
// from Text1_, for example 50 and 0.1; a field sweep gets the focus and then Y before X. A box
// that cannot be read throws, and RunSweep reports it.
WavefrontSweepResult SlotSweepWindow::computeSweep() const {
    if (IsFocusKind(kind()))
        return SweepAgainstFocus(design(), kind(), options_->slot(), Number(Text4_),
                                 Number(Text1_));
    return SweepAgainstField(design(), kind(), options_->slot(), Number(Text4_), fieldY(),
                             fieldX());
}

// The slot is the one the sweep uses, so the focus found belongs to the wavelength about to be
// plotted.
int SlotSweepWindow::autoFocusSlot() const { return options_->slot(); }

// Ignores both flags: the wavelength options are refreshed at every activation, and the field too
// for field sweeps. A focus sweep returns early so that a typed defocus range survives.
void SlotSweepWindow::fillBoxes(bool, bool) {
    const Design& d = design();
    options_->showWavelengths(d);
    if (IsFocusKind(kind())) return;
    // The field follows the lens data at every activation; it is never typed.
    if (d.ObjectDistance != 0) {
        Label1_->setText(QStringLiteral("Object Height"));
        Text1_->setText(Q(PlainDouble(d.ObjectHeight)));
    } else {
        Label1_->setText(QStringLiteral("Field Angle"));
        const double y = fieldY(), x = fieldX();
        // With an object distance of 0 the field is an angle and the larger of the two components
        // is shown: Y = 5 and X = 3 give 5.
        Text1_->setText(Q(PlainDouble(y >= x ? y : x)));
    }
}

// ---------------------------------------------------------------- WavelengthSweepWindow

WavelengthSweepWindow::WavelengthSweepWindow(LensDataSheet& sheet, SweepKind kind,
                                             QWidget* parent)
    : SweepWindow(sheet, kind, parent) {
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
    // As in the other layout, the shared focus controls join the frame before they are placed,
    // since their positions are relative to it.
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
    PlaceTwips(Label5_, 3720, 120, 7455, 255);
    // The strip stands beside the plot (not over its left edge).
    Picture5_ = MakeControl<DrawingSurface>(b, QStringLiteral("Picture5"), 3480, 1200, 675, 4920);
    PlaceTwips(Picture1_, 4230, 600, 7065, 6135);
    PlaceTwips(ProgressBar1_, 3480, 6840, 7815, 135);
    // Shows the strip before any sweep has run. It needs Picture5_, so it must follow that
    // control's creation; called from this constructor, it runs this class's own version.
    beforePlot();
}

// The strip and the curve both get their spectrum here, so a colour on the curve matches the one
// beside it.
const SpectrumPicture& WavelengthSweepWindow::spectrum() const {
    return IsStrehlKind(kind()) ? StrehlSpectrum() : RmsSpectrum();
}

// The range comes from the two boxes as typed, narrowed to float, and Text4_ supplies the focus.
// No wavelength slot is passed, because the wavelength is what varies.
WavefrontSweepResult WavelengthSweepWindow::computeSweep() const {
    return SweepAgainstWavelength(design(), kind(), static_cast<float>(Number(Text1_)),
                                  static_cast<float>(Number(Text2_)), Number(Text4_));
}

// Refills the range only when the design's wavelengths or their count have changed; otherwise
// coming back to the window would overwrite a range the user typed.
void WavelengthSweepWindow::fillBoxes(bool, bool wavelengthsChanged) {
    if (!wavelengthsChanged) return;
    const Design& d = design();
    // The starting values lie outside any usual wavelength in micrometres, so the first one
    // replaces both. Wavelengths of 0.5876, 0.4861 and 0.6563 in any order give 0.4861 and 0.6563.
    float shortest = 100, longest = 0;
    for (int k = 1; k <= d.WavelengthCount; ++k) {
        if (d.Wavelength[k] < shortest) shortest = d.Wavelength[k];
        if (d.Wavelength[k] > longest) longest = d.Wavelength[k];
    }
    Text1_->setText(Q(FixedText(shortest, 4)));
    Text2_->setText(Q(FixedText(longest, 4)));
}

std::function<QColor(float)> WavelengthSweepWindow::curveColours() const {
    // The function keeps a pointer to the spectrum, not a copy, so the spectrum must outlive it.
    // It does not hold the window itself.
    const SpectrumPicture* s = &spectrum();
    return [s](float wavelength) { return SpectrumColour(s->colourOf(wavelength)); };
}

void WavelengthSweepWindow::beforePlot() { PaintSpectrum(*Picture5_, spectrum()); }

// Repaints the strip even before the first sweep, when the base's redraw returns without drawing
// anything.
void WavelengthSweepWindow::Form_Resize() {
    beforePlot();
    SweepWindow::Form_Resize();
}

} // namespace voran
