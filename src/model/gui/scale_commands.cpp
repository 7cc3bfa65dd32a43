#include "model/gui/scale_commands.h"

#include <functional>
#include <optional>

#include "common/errors.h"
#include "common/number_text.h"
#include "model/design.h"
#include "model/lens_data_sheet.h"
#include "model/scale_system.h"
#include "platform/command_registry.h"
#include "platform/message_box.h"

namespace voran {

namespace {

// Both commands work on the design as the lens data shows it: a cell
// editor left open is committed before the question, so Make Focal offers
// and scales from that design's focal length. False when that commit failed
// (its message shown): the command then asks nothing.
bool CommitBeforeScaling(CommandRegistry& app, LensDataSheet& sheet) {
    app.showLensDataWindow();
    return sheet.commitOpenEditor();
}

// Scales the program's design in its lens-data window by the factor
// `factor` reads from the answer, if any. An answer that is not a number, or
// a factor that would round a length to 0, is refused with a word; any other
// failure ends the command silently. Either way the design is untouched.
void ScaleAsAnswered(LensDataSheet& sheet, const std::function<std::optional<float>()>& factor) {
    try {
        if (const std::optional<float> f = factor()) ScaleSystem(sheet, *f);
    } catch (const InputError& e) {
        MsgBox(QString::fromUtf8(e.what()));
    } catch (const std::exception&) {
    }
}

} // namespace

void MnuToolsFactor_Click(CommandRegistry& app, LensDataSheet& sheet) {
    if (!CommitBeforeScaling(app, sheet)) return;
    const std::string answer =
        InputBox(QStringLiteral("Enter Scale Factor"), QStringLiteral("Scale System by Factor"),
                 QStringLiteral("1"))
            .toStdString();
    ScaleAsAnswered(sheet, [&answer] { return ScaleFactorFromAnswer(answer); });
}

void MnuToolsFocal_Click(CommandRegistry& app, LensDataSheet& sheet) {
    if (!CommitBeforeScaling(app, sheet)) return;
    const double focal = sheet.design().FocalLength;
    // Offered as it is read back: with a point, whatever the desktop's locale.
    const std::string answer = InputBox(QStringLiteral("Enter new Focal Length"),
                                        QStringLiteral("Scale System to new Focal Length"),
                                        QString::fromStdString(PlainDouble(focal)))
                                   .toStdString();
    ScaleAsAnswered(sheet, [&answer, focal] {
        return FocalScaleFactor(NumberFromAnswer(answer, kNewFocalPlace), focal);
    });
}

} // namespace voran
