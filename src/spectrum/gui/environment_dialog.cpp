/*
 * Collects the current and actual temperature and pressure and the mirror expansion as texts and
 * passes them to StoreEnvironment, which does the checking and the correction. The constructor
 * lays out the controls and ends with Form_Load, which fills them from the design and adapts the
 * dialog to it: the mirror entry is enabled only when mirror-air surfaces exist, and a red note
 * lists surfaces whose glass has no expansion data. The dialog closes only after a successful
 * store.
 */
#include "spectrum/gui/environment_dialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

#include "common/number_text.h"
#include "help/gui/help.h"
#include "model/lens_data_sheet.h"
#include "platform/controls.h"
#include "platform/window_fit.h"
#include "spectrum/environment.h"
#include "spectrum/gui/dialog_controls.h"

namespace voran {

using dialog::Caption;
using dialog::Make;

namespace {

const QString kMirrorNote = QStringLiteral(
    "Current system includes Mirror-Air surfaces.      Enter the Actual Expansion Coeff. of the "
    "Mirror  material  (in Microns/C°degree/Meter)");

// Surfaces 3, 5 and 8 give "3, 5, 8"; an empty list gives an empty string.
QString SurfaceList(const std::vector<int>& surfaces) {
    QStringList parts;
    for (int s : surfaces)
        parts << QString::number(s);
    return parts.join(QStringLiteral(", "));
}

} // namespace

FrmEnvCond::FrmEnvCond(LensDataSheet& sheet, QWidget* parent)
    : CenteredDialog(parent, QStringLiteral("FrmEnvCond"),
                     QStringLiteral("Environmental Conditions"), 6000, 4800),
      sheet_(sheet) {

    Caption(this, QStringLiteral("Label5"), QStringLiteral("CURRENT"), 2700, 120, 1200, 285);
    Caption(this, QStringLiteral("Label6"), QStringLiteral("Enter  ACTUAL"), 4200, 120, 1500, 285);
    // The two headings are kept because their texts are reused below in the captions of the boxes
    // the user types in.
    const QLabel* temperature =
        Caption(this, QStringLiteral("Label3"), QStringLiteral("TEMPERATURE [Celsius°]"), 120, 480,
                2500, 285);
    const QLabel* pressure = Caption(this, QStringLiteral("Label4"),
                                     QStringLiteral("PRESSURE [atm]"), 120, 900, 2500, 285);
    auto box = [this](const char* name, int left, int top) {
        return Make<QLineEdit>(this, QString::fromLatin1(name), left, top, 1200, 330);
    };
    Text3_ = box("Text3", 2700, 450);
    Text1_ = box("Text1", 4200, 450);
    Text4_ = box("Text4", 2700, 870);
    Text2_ = box("Text2", 4200, 870);
    // The current values are for display only, yet Command1_Click sends them along with the actual
    // ones.
    Text3_->setReadOnly(true);
    Text4_->setReadOnly(true);
    // A row's heading names its current value too: what is told of the
    // box the user types in says it is the actual one.
    SetBoxCaption(Text1_, QStringLiteral("ACTUAL ") + temperature->text());
    SetBoxCaption(Text2_, QStringLiteral("ACTUAL ") + pressure->text());

    Label1_ = Caption(this, QStringLiteral("Label1"), kMirrorNote, 120, 1380, 5700, 700);
    Label1_->setWordWrap(true);
    Label2_ = Caption(this, QStringLiteral("Label2"), QStringLiteral("Mirror Exp.Coeff. [Microns]"),
                      120, 2220, 2500, 285);
    Text6_ = box("Text6", 2700, 2190);
    // The examples one under the other, each as wide as its text; the
    // dialog widens to hold them.
    Label7_ = Caption(this, QStringLiteral("Label7"), QStringLiteral("Ex:  Pyrex= 3.3 microns"),
                      4080, 2160, 1900, 285);
    Label8_ = Caption(this, QStringLiteral("Label8"), QStringLiteral("BK7 = 7.1 microns"), 4080,
                      2445, 1900, 285);
    Label9_ = Caption(this, QStringLiteral("Label9"), QStringLiteral("Common glass = 9 microns"),
                      4080, 2730, 1900, 285);
    // Starting from the created width means the labels can grow but not shrink, and all three end
    // up as wide as the longest text.
    double examples = 1900;
    for (QLabel* l : {Label7_, Label8_, Label9_})
        examples = std::max(examples, TwipsForTexts(l, {l->text()}));
    for (QLabel* l : {Label7_, Label8_, Label9_})
        l->resize(TwipsToPixels(examples), l->height());
    // Replaces the fixed size set by the base class. The terms are the labels' left edge, their
    // width and a right margin: at the least width 4080 + 1900 + 120 = 6100 twips, and a text of
    // 2400 gives 6600. Moving the labels means changing the 4080 here too.
    setFixedSize(TwipsSize(std::max(6000.0, 4080 + examples + 120), 4800));

    // Elements whose glass has no expansion data are not scaled; say so.
    LblNoExpansion_ =
        Caption(this, QStringLiteral("LblNoExpansion"), QString(), 120, 3060, 5700, 660);
    // The note carries a list of surfaces of any length, so it has to wrap within its fixed width.
    LblNoExpansion_->setWordWrap(true);
    dialog::SetTextColour(LblNoExpansion_, Rgb(160, 0, 0));

    auto* store = Make<QPushButton>(this, QStringLiteral("Command1"), 600, 3960, 2100, 480);
    store->setText(QStringLiteral("Store/Update"));
    store->setDefault(true);
    connect(store, &QPushButton::clicked, this, &FrmEnvCond::Command1_Click);
    auto* help = Make<QPushButton>(this, QStringLiteral("CmdHelp"), 3600, 3960, 1300, 480);
    help->setText(QStringLiteral("HELP"));
    help->setAutoDefault(false);
    connect(help, &QPushButton::clicked, this,
            [] { ShowHelpTopic(QStringLiteral("EnviromentalAnalysis")); });
    Form_Load();
}

// Every call overwrites all five boxes, so calling it again discards whatever the user has typed.
void FrmEnvCond::Form_Load() {
    const Design& d = sheet_.design();
    // The actual column starts from the current conditions.
    const QString t = QString::fromStdString(StrSingle(d.CurrentTemperature));
    const QString p = QString::fromStdString(StrSingle(d.CurrentPressure));
    Text3_->setText(t);
    Text1_->setText(t);
    Text4_->setText(p);
    Text2_->setText(p);
    Text6_->setText(QString::fromStdString(MirrorExpansionText(d)));

    // The qualifier is needed: inside the class the member MirrorAirCount() hides the free
    // function of the same name that does the counting.
    mirrorAirCount_ = voran::MirrorAirCount(d);
    const bool mirrors = mirrorAirCount_ > 0;
    Label1_->setText(mirrors ? kMirrorNote
                             : QStringLiteral("NO Mirror-Air surfaces in the current system."));
    // Without mirrors the coefficient box is greyed but keeps its text, which Command1_Click still
    // passes on; the material examples are hidden altogether.
    Label2_->setEnabled(mirrors);
    Text6_->setEnabled(mirrors);
    for (QLabel* l : {Label7_, Label8_, Label9_})
        l->setVisible(mirrors);

    const std::vector<int> without = SurfacesWithoutExpansion(d);
    LblNoExpansion_->setText(
        without.empty()
            ? QString()
            : QStringLiteral("No expansion data for the glass of surface(s) %1 (CORNING, HOYA, "
                             "DIRECT or a glass not in its catalog): expansion 0 is used, so "
                             "their sizes do not change.")
                  .arg(SurfaceList(without)));
    LblNoExpansion_->setVisible(!without.empty());
}

void FrmEnvCond::Command1_Click() {
    // The order is current then actual temperature, current then actual pressure, then mirror
    // expansion, which does not follow the control numbers. All five are plain strings, so
    // swapping two would compile without complaint.
    const EnvironmentTexts texts{Text3_->text().toStdString(), Text1_->text().toStdString(),
                                 Text4_->text().toStdString(), Text2_->text().toStdString(),
                                 Text6_->text().toStdString()};
    // Any other result leaves the dialog open with the entries intact.
    if (StoreEnvironment(sheet_, texts) == EnvironmentStore::Stored) accept();
}

} // namespace voran
