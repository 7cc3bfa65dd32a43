#include "wizards/common/gui/wizard_commands.h"

#include <QMdiArea>
#include <cstring>
#include <functional>

#include "files/gui/file_commands.h"
#include "model/gui/lens_data_window.h"
#include "model/lens_data_sheet.h"
#include "platform/child_window.h"
#include "platform/command_registry.h"
#include "wizards/common/gui/design_chooser.h"
#include "wizards/houghton/gui/houghton_window.h"
#include "wizards/maksutov/gui/maksutov_window.h"
#include "wizards/objectives/gui/objective_window.h"
#include "wizards/reflector/gui/newtonian_window.h"
#include "wizards/reflector/gui/two_mirror_window.h"
#include "wizards/schmidt/gui/compact_schmidt_cassegrain_window.h"
#include "wizards/schmidt/gui/schmidt_cassegrain_window.h"
#include "wizards/schmidt/gui/schmidt_window.h"
#include "wizards/schmidt/gui/wright_window.h"

namespace voran {

namespace {

using WizardFactory = std::function<QWidget*(CommandRegistry&, LensDataSheet&)>;

struct Wizard {
    const char* command;
    WizardFactory make;
};

// The pre-design commands whose wizard is built; the others stay disabled.
const Wizard kWizards[] = {
    {"MnuTelDesNewton",
     [](CommandRegistry& app, LensDataSheet& sheet) { return new Frmnewton(app, sheet); }},
    // Two mirrors.
    {"MnuTelDesCass",
     [](CommandRegistry& app, LensDataSheet& sheet) { return new Frmcassegrain(app, sheet); }},
    {"MnuTelDesGreg",
     [](CommandRegistry& app, LensDataSheet& sheet) { return new Frmgregory(app, sheet); }},
    {"MnuTelDesCouder",
     [](CommandRegistry& app, LensDataSheet& sheet) { return new FrmCouder(app, sheet); }},
    // The Schmidt-family cameras.
    {"MnuTelDesClassicSchmidt",
     [](CommandRegistry& app, LensDataSheet& sheet) { return new FrmSchmidt(app, sheet); }},
    {"MnuTelDesWright",
     [](CommandRegistry& app, LensDataSheet& sheet) { return new FrmWright(app, sheet); }},
    // The Schmidt-Cassegrains.
    {"MnuTelDesCompactSCspherical",
     [](CommandRegistry& app, LensDataSheet& sheet) { return new FrmSCassSpherical(app, sheet); }},
    {"MnuTelDesCompactSC",
     [](CommandRegistry& app, LensDataSheet& sheet) { return new FrmSchCass(app, sheet); }},
    {"MnuTelDesBaker",
     [](CommandRegistry& app, LensDataSheet& sheet) { return new FrmBaker(app, sheet); }},
    {"MnuTelDesMonocentric",
     [](CommandRegistry& app, LensDataSheet& sheet) { return new FrmMonocentric(app, sheet); }},
    // The Houghton-corrector telescopes.
    {"MnuTelDesLurieSpher",
     [](CommandRegistry& app, LensDataSheet& sheet) { return new FrmLurie(app, sheet); }},
    {"MnuTelDesLurieAspheric",
     [](CommandRegistry& app, LensDataSheet& sheet) { return new FrmLurieAspheric(app, sheet); }},
    {"MnuTelDesHCassSpher",
     [](CommandRegistry& app, LensDataSheet& sheet) { return new FrmHCass(app, sheet); }},
    {"MnuTelDesHCassAspher",
     [](CommandRegistry& app, LensDataSheet& sheet) { return new FrmHCassAsf(app, sheet); }},
    // The Maksutovs.
    {"MnuTelDesMaksutov",
     [](CommandRegistry& app, LensDataSheet& sheet) { return new FrmMak(app, sheet); }},
    {"MnuTelDesMakCass",
     [](CommandRegistry& app, LensDataSheet& sheet) { return new FrmMakCass(app, sheet); }},
    // The refractor objectives.
    {"MnuTelDesDoubl",
     [](CommandRegistry& app, LensDataSheet& sheet) { return new FrmDoublet(app, sheet); }},
    {"MnuTelDesTripl",
     [](CommandRegistry& app, LensDataSheet& sheet) { return new FrmTriplet(app, sheet); }},
};

const Wizard* FindWizard(const char* command) {
    for (const Wizard& w : kWizards)
        if (std::strcmp(w.command, command) == 0) return &w;
    return nullptr;
}

// Every pre-design command: unsaved changes saved or given up first, then a
// cleared, untitled design, a fresh lens-data window in the top-left corner
// with empty notes, and the wizard, modeless. Cancel opens nothing.
void OpenPredesign(CommandRegistry& app, LensDataSheet& sheet, const Wizard& wizard) {
    if (!ConfirmDiscardChanges(app, sheet)) return;
    Frmdati* lens = ResetToFreshLensData(app, sheet);
    if (!lens) return;
    sheet.Txtcaratteristiche.setText({});
    StartUntitledDesign(sheet);
    ShowChildWindow(AreaOf(lens), wizard.make(app, sheet));
    // The wavelengths a designer sets up for its glass as it opens are part
    // of the cleared design: still nothing worth the save question.
    sheet.markSaved();
}

} // namespace

void ConnectWizardCommands(CommandRegistry& app, LensDataSheet& sheet) {
    for (const Wizard& w : kWizards)
        app.setCommandHandler(QString::fromLatin1(w.command),
                              [&app, &sheet, &w] { OpenPredesign(app, sheet, w); });
    // The toolbar's "TelDes"; its buttons run the same commands.
    app.setWindowFactory(QStringLiteral("FrmTelDes"), [&app, &sheet] {
        return new FrmTelDes([](const char* command) { return FindWizard(command) != nullptr; },
                             [&app, &sheet](const char* command) {
                                 if (const Wizard* w = FindWizard(command))
                                     OpenPredesign(app, sheet, *w);
                             },
                             app.frameWindow());
    });
}

} // namespace voran
