#include "model/gui/scale_commands.h"

#include <QLocale>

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

// Scales the program's design in its lens-data window. A factor that would
// round a length to 0 is refused with a word; any other failure ends the
// command silently. Either way the design is untouched.
void Scale(LensDataSheet& sheet, float factor) {
    try {
        ScaleSystem(sheet, factor);
    } catch (const InputError& e) {
        MsgBox(QString::fromUtf8(e.what()));
    } catch (const std::exception&) {
    }
}

} // namespace

void MnuToolsFactor_Click(CommandRegistry& app, LensDataSheet& sheet) {
    if (!CommitBeforeScaling(app, sheet)) return;
    const QString answer = InputBox(QStringLiteral("Enter Scale Factor"),
                                    QStringLiteral("Scale System by Factor"), QStringLiteral("1"));
    if (const auto factor = ScaleFactorFromAnswer(answer.toStdString())) Scale(sheet, *factor);
}

void MnuToolsFocal_Click(CommandRegistry& app, LensDataSheet& sheet) {
    if (!CommitBeforeScaling(app, sheet)) return;
    const double focal = sheet.design().FocalLength;
    // The default answer in the user's own number format, as it is read back.
    const QLocale locale;
    QString current = QString::fromStdString(PlainDouble(focal));
    current.replace(QLatin1Char('.'), locale.decimalPoint());
    const QString answer = InputBox(QStringLiteral("Enter new Focal Length"),
                                    QStringLiteral("Scale System to new Focal Length"), current);
    bool ok = false;
    const double wanted = locale.toDouble(answer.trimmed(), &ok);
    if (!ok) return;
    if (const auto factor = FocalScaleFactor(wanted, focal)) Scale(sheet, *factor);
}

} // namespace voran
