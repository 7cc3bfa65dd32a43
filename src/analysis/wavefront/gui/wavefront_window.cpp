/*
 * Builds the controls the wavefront windows share and carries a run from its inputs to its status
 * line. The focus box Text1_ ties the parts together: activation replaces a zero in it, AutoFocus
 * overwrites it, and actualBfl() hands it to a derived window's update. That update reports
 * success through clearStatus() and failure through showNotComputed(). A grid note must come after
 * clearStatus(), since both write the same label and the later one wins.
 */
#include "analysis/wavefront/gui/wavefront_window.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "analysis/spot/autofocus.h"
#include "common/number_text.h"
#include "model/lens_data_sheet.h"
#include "platform/controls.h"
#include "platform/message_box.h"
#include "platform/wrap_button.h"

namespace voran {

namespace {
QString Q(const std::string& s) { return QString::fromStdString(s); }
// Can throw on a number too large to read, so a caller needs a try block around it, as
// Form_Activate has.
double Number(const QLineEdit* box) { return Val(box->text().toStdString()); }
} // namespace

WavefrontWindow::WavefrontWindow(LensDataSheet& sheet, const QString& objectName,
                                 const QString& caption, const WavefrontFrame& frame,
                                 QWidget* parent)
    : AnalysisWindow(objectName, caption, frame.frame, parent), sheet_(sheet), spec_(frame) {
    QWidget* b = body();
    setSizeTwips(spec_.widthTwips, spec_.heightTwips);
    // Without the options the pointer stays null: slot() then falls back to 1 and Form_Activate
    // skips the wavelengths.
    if (spec_.options)
        options_ = new WavelengthOptions(
            {"Option1", "Option2", "Option3", "Option4", "Option5", "Option6"},
            {"Label9", "Label10", "Label11", "Label12", "Label13", "Label14"}, b);
    refCaption_ = Named<QLabel>(b, QStringLiteral("LblRefBfl"), spec_.refBflCaption);
    Label4_ = MakeValueLabel(b, QStringLiteral("Label4"), 0, 0, 0);
    actualCaption_ =
        Named<QLabel>(b, QStringLiteral("LblActualBfl"), QStringLiteral("Actual B.F.L."));
    Text1_ = Named<QLineEdit>(b, QStringLiteral("Text1"), QStringLiteral("0"));
    curvCaption_ = Named<QLabel>(b, QStringLiteral("LblCurvRad"), QStringLiteral("Field Curv.Rad"));
    Text2_ = Named<QLineEdit>(b, QStringLiteral("Text2"), QStringLiteral("0"));
    selectAllOnFocus(Text1_);
    selectAllOnFocus(Text2_);
    // Activation replaces a focus of 0 by the reference.
    followReferenceFocus(sheet_.design(), Text1_, ZeroFocus::Reference);
    showReferenceFocus(Label4_, {FocusText::Fixed, 4});
    if (spec_.designLabel) designName_ = Named<QLabel>(b, QString::fromLatin1(spec_.designLabel));
    if (spec_.autoFocusName) {
        autoFocus_ =
            Named<WrapButton>(b, QString::fromLatin1(spec_.autoFocusName), spec_.autoFocusCaption);
        connect(autoFocus_, &QPushButton::clicked, this, &WavefrontWindow::AutoFocus_Click);
    }
    status_ = Named<QLabel>(b, QStringLiteral("LblStatus"));
    SetCaptionColour(status_, QColor(200, 0, 0));
    status_->setWordWrap(true);
}

const Design& WavefrontWindow::design() const { return sheet_.design(); }

int WavefrontWindow::slot() const { return options_ ? options_->slot() : 1; }

double WavefrontWindow::actualBfl() const { return Number(Text1_); }

double WavefrontWindow::curvRadius() const { return Number(Text2_); }

void WavefrontWindow::showStatus(const QString& cause) { status_->setText(cause); }

void WavefrontWindow::clearStatus() {
    // Every run that succeeds ends here.
    status_->clear();
    markUpToDate();
}

void WavefrontWindow::showGridUsed(int chosenRows, int formedRows, double shareKept,
                                   const std::string& subject) {
    status_->setText(Q(FinerGridNote(chosenRows, formedRows, shareKept, grids_, subject)));
}

void WavefrontWindow::showGridsUsed(int chosenRows, const std::vector<int>& formedRows) {
    status_->setText(Q(FinerGridNote(chosenRows, formedRows, grids_)));
}

// The two-argument arg() fills both places in one pass, so a "%2" that happens to stand inside
// `what` is left alone.
QString NotComputedText(const QString& what, const std::exception& e) {
    return QStringLiteral("%1 not computed: %2").arg(what, QString::fromUtf8(e.what()));
}

// Takes the exception by reference so that its real type survives for the cast that picks out a
// too-coarse grid. The status text is set before the box opens, and markUpToDate() is not called
// on this path.
void WavefrontWindow::showNotComputed(const QString& what, const std::exception& e,
                                      std::initializer_list<QWidget*> progress, FailureBox box) {
    for (QWidget* w : progress)
        w->hide();
    if (const auto* coarse = dynamic_cast<const PupilGridTooCoarse*>(&e)) {
        const QString text = Q(coarse->shownAs(grids_));
        showStatus(text);
        if (box == FailureBox::Error) MsgBox(text);
        return;
    }
    showStatus(NotComputedText(what, e));
    if (box == FailureBox::Error) MsgBox(QStringLiteral("ERROR!"));
}

void WavefrontWindow::Form_Activate() {
    const Design& d = design();
    if (designName_) designName_->setText(Q(d.DesignFileName));
    if (options_) options_->showWavelengths(d);
    // A number too large to read is left for the update to refuse.
    bool zero = false;
    // `zero` stays false if reading throws, so the typed text is kept. The "0" set by the
    // constructor is replaced here at the first activation.
    try {
        zero = Number(Text1_) == 0;
    } catch (const std::exception&) {
    }
    if (zero) fillReferenceFocus({FocusText::Fixed, 4});
}

// The shift is added to ReferenceBfl, not to the number in the box, so repeated clicks do not add
// up. With a reference of 97.25 and a shift of -0.0312 the box gets 97.2188, and the update works
// from that rounded text.
void WavefrontWindow::AutoFocus_Click() {
    const Design& d = design();
    try {
        const float shift =
            AutoFocusWavefront(d, spec_.autoFocusSlotOne ? 1 : slot(), d.ReferenceBfl);
        Text1_->setText(Q(FixedText(d.ReferenceBfl + shift, 4)));
    } catch (const std::exception& e) {
        showStatus(QStringLiteral("AutoFocus failed: %1").arg(QString::fromUtf8(e.what())));
        return;
    }
    // Kept outside the try block so that an error in the update is not reported as an AutoFocus
    // failure.
    runUpdate();
}

// Entry k of the result goes with texts[k] and the name Option(7 + k). `checked` is an index and
// must be 0 to 3: 2 opens with Option9 chosen. The frame owns the layout and the group, so callers
// delete nothing.
std::array<QRadioButton*, 4>
WavefrontWindow::makeGridOptions(const QString& title, const std::array<const char*, 4>& texts,
                                 double x, double y, double w, double h, int checked) {
    auto* frame = MakeControl<QGroupBox>(body(), QStringLiteral("Frame2"), x, y, w, h);
    frame->setTitle(title);
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->setSpacing(0);
    auto* group = new QButtonGroup(frame);
    const char* names[4] = {"Option7", "Option8", "Option9", "Option10"};
    std::array<QRadioButton*, 4> options{};
    for (std::size_t k = 0; k < 4; ++k) {
        options[k] = Named<QRadioButton>(frame, QString::fromLatin1(names[k]),
                                         QString::fromLatin1(texts[k]));
        layout->addWidget(options[k]);
        group->addButton(options[k]);
    }
    options[static_cast<std::size_t>(checked)]->setChecked(true);
    return options;
}

} // namespace voran
