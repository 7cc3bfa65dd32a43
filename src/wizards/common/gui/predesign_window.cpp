#include "wizards/common/gui/predesign_window.h"

#include <QLineEdit>
#include <QMdiSubWindow>

#include "model/design.h"
#include "model/lens_data_sheet.h"
#include "platform/command_registry.h"
#include "platform/controls.h"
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

PredesignWindow::PredesignWindow(const PredesignWindowSpec& spec, CommandRegistry& app,
                                 LensDataSheet& sheet, QWidget* parent)
    : AnalysisWindow(QString::fromLatin1(spec.name), QString::fromLatin1(spec.caption),
                     FrameOf(spec), parent),
      sheet_(sheet), app_(app) {
    setSizeTwips(spec.widthTwips, spec.heightTwips);
    Design& d = sheet.design();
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

bool PredesignWindow::commitDesign(const PredesignCommit& commit) {
    if (auto refused = CheckPredesign(commit)) {
        MsgBox(QString::fromStdString(*refused));
        return false;
    }
    app_.showLensDataWindow();
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) sub->showMinimized();
    CommitPredesign(sheet_, commit);
    return true;
}

} // namespace voran
