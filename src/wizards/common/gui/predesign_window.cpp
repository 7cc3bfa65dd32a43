/*
 * Shared behaviour of the pre-design windows: it sizes the window and clears the sheet's tilt data
 * on construction, makes input boxes, words calculation failures and commits a solved design. A
 * commit passes from checks that refuse outright, through a question about designs that cannot be
 * built, to the write into the lens data. Both ways out without a commit come before any window or
 * the sheet is touched.
 */
#include "wizards/common/gui/predesign_window.h"

#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <algorithm>
#include <limits>
#include <string_view>

#include "common/errors.h"
#include "common/number_text.h"

#include "model/design.h"
#include "model/lens_data_sheet.h"
#include "platform/command_registry.h"
#include "platform/controls.h"
#include "platform/focus_rules.h"
#include "platform/message_box.h"
#include "wizards/common/commit_predesign.h"

namespace voran {

namespace {

AnalysisFrame FrameOf(const PredesignWindowSpec& spec) {
    AnalysisFrame frame;
    frame.help = FrameHelp::MessageBox;
    frame.helpTitle = QString::fromLatin1(spec.helpTitle);
    QStringList lines;
    for (const char* line : spec.helpLines)
        lines << QString::fromLatin1(line);
    frame.helpText = lines.join(QLatin1Char('\n'));
    return frame;
}

} // namespace

// Picks the boxes to name in falling order of certainty, and a later list is used only when the
// earlier ones are empty. A division by zero with one box holding 5 and another 0 names only the
// second. `failure` may be null: both casts then give null, and just the boxes without a number
// can be named.
QString PredesignWindow::inputFailureText(const QString& caption, const std::exception* failure,
                                          const PredesignBoxes& reads) const {
    const auto* laid = dynamic_cast<const PredesignInputError*>(failure);
    QStringList named, zero, negative;
    for (const PredesignBox& r : reads) {
        const QString text = r.box->text().trimmed();
        const bool number = !text.isEmpty() && IsNumberText(text.toStdString());
        const QString line = BoxCaption(body(), r.box) + QStringLiteral(": ") +
                             (number ? text : QStringLiteral("no number"));
        // Hidden or disabled boxes are not blamed on their content alone, but one the failure is
        // laid at is named regardless. Visibility is asked relative to the body, so it does not
        // depend on the window itself being on screen.
        const bool usable = r.box->isVisibleTo(body()) && r.box->isEnabled();
        // A box holding no number reads 0: named whatever failed.
        if ((laid && std::ranges::find(laid->inputs(), r.input) != laid->inputs().end()) ||
            (usable && !number))
            named << line;
        else if (usable && Val(text.toStdString()) == 0)
            zero << line;
        else if (usable && Val(text.toStdString()) < 0)
            negative << line;
    }
    const auto* math = dynamic_cast<const MathError*>(failure);
    QStringList lines = named;
    if (lines.isEmpty() && math &&
        (math->kind() == MathFailure::DivisionByZero ||
         std::string_view(math->what()).starts_with("0/0")))
        lines = zero;
    // A root or an arc of a negative value: the boxes typed negative.
    if (lines.isEmpty() && math && math->kind() == MathFailure::Domain) lines = negative;
    if (lines.isEmpty() && failure) lines << QString::fromUtf8(failure->what());
    // Only a null `failure` with no box to name gets here, as any failure has added at least its
    // own text.
    if (lines.isEmpty()) return caption;
    return caption + QLatin1Char('\n') + lines.join(QLatin1Char('\n'));
}

PredesignWindow::PredesignWindow(const PredesignWindowSpec& spec, CommandRegistry& app,
                                 LensDataSheet& sheet, QWidget* parent)
    : AnalysisWindow(QString::fromLatin1(spec.name), QString::fromLatin1(spec.caption),
                     FrameOf(spec), parent),
      sheet_(sheet), app_(app) {
    setSizeTwips(spec.widthTwips, spec.heightTwips);
    Design& d = sheet.design();
    // The last index is included: 4 clears five entries. This changes the sheet's design as soon
    // as the window is constructed, whether or not a design is committed later.
    for (int i = 0; i <= spec.lastTiltIndex; ++i) {
        d.DecenterY[i] = 0;
        d.DecenterX[i] = 0;
        d.TraceTiltA[i] = 0;
        d.TraceTiltB[i] = 0;
        d.TiltOrder[i] = 0;
        d.TiltA[i] = 0;
        d.TiltB[i] = 0;
    }
}

QLineEdit* PredesignWindow::inputBox(const char* name, double left, double top, double width,
                                     double height) {
    auto* box = MakeControl<QLineEdit>(body(), QString::fromLatin1(name), left, top, width, height);
    selectAllOnFocus(box);
    return box;
}

void PredesignWindow::makeBuildWarning(double left, double top, double width, double height) {
    buildWarning_ =
        MakeControl<QLabel>(body(), QStringLiteral("LabelBuild"), left, top, width, height);
    buildWarning_->setWordWrap(true);
    buildWarning_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    SetTextColour(buildWarning_, Rgb(255, 0, 0));
}

void PredesignWindow::showBuildProblem(const std::string& problem) {
    // Does nothing in windows that never called makeBuildWarning; an empty text clears the label.
    if (buildWarning_) buildWarning_->setText(QString::fromStdString(problem));
}

bool PredesignWindow::commitDesign(const PredesignCommit& commit, const std::string& problem) {
    if (auto refused = CheckPredesign(commit)) {
        MsgBox(QString::fromStdString(*refused));
        return false;
    }
    // A problem given by the caller replaces the table's own build check, while the rim problems
    // below are added in either case, one to a line.
    std::string why = problem.empty() ? PredesignBuildProblem(commit) : problem;
    for (const std::string& rim : PredesignRimProblems(commit))
        why += (why.empty() ? "" : "\n") + rim;
    // With nothing to report the question is not asked. Any answer other than Yes leaves without
    // writing.
    if (!why.empty() &&
        MsgBox(QString::fromStdString(why) +
                   QStringLiteral("\n\nThis design cannot be built. Commit it all the same?"),
               MsgButtons::YesNo, QString(), MsgIcon::Exclamation) != MsgResult::Yes)
        return false;
    app_.showLensDataWindow();
    // Outside an MDI subwindow the cast gives null; the minimising is skipped and the design is
    // still written.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
        // Brought back, it is typed into from its first box again.
        KeysToFirstControlOnReturn(this);
        sub->showMinimized();
    }
    CommitPredesign(sheet_, commit);
    return true;
}

} // namespace voran
