/*
 * Gives corrector windows a common frame: the glass group on a design, rows of inputs and results,
 * and the path from calculation to commit. A derived window lays out its rows and buttons, runs
 * its solver through calculate(), which switches the writer on or off, and hands a commit builder
 * to commitPlate(). The buttons and the power box start as null pointers, so makeButtons() must
 * run before a calculate() that names no buttons, and makePowerRows() before offerPower() or
 * actualPower().
 */
#include "wizards/common/gui/corrector_window.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "common/errors.h"
#include "common/number_text.h"
#include "model/design.h"
#include "model/lens_data_sheet.h"
#include "platform/controls.h"
#include "platform/message_box.h"
#include "wizards/schmidt/schmidt_camera.h"
#include "wizards/schmidt/wright_camera.h"

namespace voran {

// The initialisers follow the member order: working_ must exist before design_ is pointed at it,
// and glass_ is then bound to *design_. Without a working copy design_ is the program's design
// itself.
CorrectorWindow::CorrectorWindow(const PredesignWindowSpec& spec, CommandRegistry& app,
                                 LensDataSheet& sheet, const CorrectorGlassPlace& at,
                                 QWidget* parent, CorrectorGlassOptions options, bool workingCopy)
    : PredesignWindow(spec, app, sheet, parent),
      working_(workingCopy ? std::make_unique<Design>(sheet.design()) : nullptr),
      design_(working_ ? working_.get() : &sheet.design()), glass_(*design_, std::move(options)) {
    glassControls_ = new CorrectorGlassControls(body(), glass_, at);
    glassControls_->load();
}

// Deleting working_ needs Design as a complete type, which model/design.h gives here.
CorrectorWindow::~CorrectorWindow() = default;

QLineEdit* CorrectorWindow::inputRow(const char* name, const char* caption, double top,
                                     double height, bool selectAll,
                                     const CorrectorInputColumn& column) {
    QLabel* l = MakeCaption(body(), QStringLiteral("Caption%1").arg(QLatin1String(name)),
                            QString::fromLatin1(caption), column.captionLeft, top,
                            column.captionWidth, height);
    l->setWordWrap(height > 285);
    // Centres the 315-high box on the caption: a height of 285 puts it 15 above top, 570 puts it
    // 127.5 below.
    const double boxTop = top + (height - 315) / 2;
    if (!selectAll)
        return MakeControl<QLineEdit>(body(), QString::fromLatin1(name), column.boxLeft, boxTop,
                                      column.boxWidth, 315);
    return inputBox(name, column.boxLeft, boxTop, column.boxWidth, 315);
}

// The label is not added to results_; the caller must do that for showResults() to fill or clear
// it.
QLabel* CorrectorWindow::resultRow(const char* name, const char* caption, double left, double top,
                                   double captionWidth, double valueWidth) {
    MakeCaption(body(), QStringLiteral("Caption%1").arg(QLatin1String(name)),
                QString::fromLatin1(caption), left, top, captionWidth, 285);
    return MakeValueLabel(body(), QString::fromLatin1(name), left + captionWidth + 100, top,
                          valueWidth, 285);
}

// Connects no clicks; that is left to the caller.
void CorrectorWindow::makeButtons(const char* calculation, double calculationTop, double writerTop,
                                  const CorrectorButtonNames& names) {
    Command1_ = MakeControl<QPushButton>(body(), QString::fromLatin1(names.calculation), 240,
                                         calculationTop, 4260, 450);
    Command1_->setText(QString::fromLatin1(calculation));
    CommandOK_ = MakeControl<QPushButton>(body(), QString::fromLatin1(names.writer), 240, writerTop,
                                          4260, 450);
    CommandOK_->setText(QString::fromLatin1(names.writerCaption));
    CommandOK_->setEnabled(false);
}

void CorrectorWindow::makePowerRows(const char* heading, const char* referenceName, double left,
                                    double top, double step) {
    QWidget* b = body();
    MakeCaption(b, "LabelPower", QString::fromLatin1(heading), left, top, 4900, 285);
    const double y = top + step;
    MakeCaption(b, QStringLiteral("Caption%1").arg(QLatin1String(referenceName)),
                QStringLiteral("Reference"), left, y, 1000, 285);
    // Its place in results_, and so the text showResults() gives it, depends on when this is
    // called among the other rows.
    results_.push_back(
        MakeValueLabel(b, QString::fromLatin1(referenceName), left + 1100, y, 1500, 285));
    MakeCaption(b, "CaptionText10", "Actual", left + 2800, y, 800, 285);
    Text10_ = MakeControl<QLineEdit>(b, "Text10", left + 3600, y - 15, 1300, 315);
    Text10_->setToolTip(QStringLiteral("Change Power if necessary"));
}

// A reference of 0.1234567 is offered as 0.12346.
void CorrectorWindow::offerPower(double reference) {
    Text10_->setText(QString::fromStdString(StrDouble(RoundDecimals(reference, 5))));
}

// Read afresh on each call, so an edit made after offerPower() counts.
double CorrectorWindow::actualPower() const { return Val(Text10_->text().toStdString()); }

// On success solve must have shown its own results: the frame only enables the buttons. An
// exception other than InputError or MathError passes through to the caller, with the buttons left
// as they were.
bool CorrectorWindow::calculate(const std::function<void()>& solve,
                                const std::function<void()>& forget, const char* failure,
                                const PredesignBoxes& reads, std::vector<QPushButton*> next) {
    if (next.empty()) next.push_back(CommandOK_);
    try {
        solve();
    } catch (const InputError& e) {
        // A refusal: the last calculation and its writer stay as they were.
        MsgBox(QString::fromUtf8(e.what()));
        return false;
    } catch (const MathError& e) {
        // Nothing of a failed calculation may reach the writer.
        forget();
        showResults({});
        for (QPushButton* b : next)
            b->setEnabled(false);
        MsgBox(inputFailureText(QString::fromLatin1(failure), &e, reads));
        return false;
    }
    for (QPushButton* b : next)
        b->setEnabled(true);
    return true;
}

// Labels beyond the given texts are emptied, so {} clears them all; surplus texts are ignored.
void CorrectorWindow::showResults(const std::vector<std::string>& texts) {
    for (std::size_t k = 0; k < results_.size(); ++k)
        results_[k]->setText(k < texts.size() ? QString::fromStdString(texts[k]) : QString());
}

double CorrectorWindow::typedIndex() const {
    return Val(glassControls_->TextInd()->text().toStdString());
}

PredesignBox CorrectorWindow::indexBox() const {
    return {glassControls_->TextInd(), PredesignInput::Index};
}

std::optional<CorrectorWindow::PlateMedium> CorrectorWindow::plateMedium(double calculated) const {
    if (!glass_.direct()) return PlateMedium{glass_.mediumCode(), calculated};
    // Stays 0 when the typed number is out of range, so that case falls into the refusal below.
    double typed = 0;
    try {
        typed = typedIndex();
    } catch (const MathError&) {
    }
    // Typed after the calculation: checked as the calculation checks it.
    if (!(typed >= 1)) {
        MsgBox(QString::fromLatin1(kCorrectorIndexRefusal.data(),
                                   static_cast<int>(kCorrectorIndexRefusal.size())));
        return std::nullopt;
    }
    return PlateMedium{glass_.mediumCode(), typed};
}

void CorrectorWindow::commitPlate(double calculated,
                                  const std::function<PredesignCommit(const PlateMedium&)>& make) {
    // plateMedium() has already shown its own message when it returns none.
    const auto m = plateMedium(calculated);
    if (!m) return;
    PredesignCommit commit;
    try {
        // Each VoranError from make brings the same power message, whatever its cause.
        commit = make(*m);
    } catch (const VoranError&) {
        // No vertex radius for the plate, or a power out of range: nothing written.
        MsgBox(QString::fromLatin1(kCorrectorPowerRefusal.data(),
                                   static_cast<int>(kCorrectorPowerRefusal.size())));
        return;
    }
    // Outside the try, so an error from commitDesign() is not reported as a bad power.
    commitDesign(commit);
}

} // namespace voran
