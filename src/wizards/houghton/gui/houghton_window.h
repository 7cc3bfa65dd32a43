// The Houghton-corrector pre-design windows: the all-spherical and aspheric
// Lurie-Houghton and Houghton-Cassegrain. Each types its system, picks the
// corrector glass (front faces 1 and 3), shows what its calculation shows and
// commits one of its designs with the typed lens thicknesses. They differ
// only in their table of boxes, labels and texts, so one class serves all.
#pragma once

#include <map>
#include <optional>
#include <string_view>

#include "wizards/common/gui/corrector_window.h"
#include "wizards/houghton/houghton_corrector.h"

namespace voran {

struct HoughtonWindowSpec;

class HoughtonWindow : public CorrectorWindow {
    Q_OBJECT
public:
    // The calculation: the labels it reaches, its messages, and the state
    // for the commits when it completes. A failed one leaves no state, so
    // the commits refuse until a calculation completes.
    void RunHoughton();
    // Commits `design` of the last completed calculation with the thickness
    // boxes as they read now; "ERROR!" and nothing written without one, or
    // for radii that give no lens thicknesses.
    void WriteHoughton(std::size_t design);

    const std::optional<HoughtonState>& state() const { return state_; }
    const HoughtonThicknesses& thicknesses() const { return thicknesses_; }

protected:
    HoughtonWindow(const HoughtonWindowSpec& spec, CommandRegistry& app, LensDataSheet& sheet,
                   QWidget* parent);

private:
    const HoughtonWindowSpec& spec_;
    PredesignBoxes reads_; // the calculation's, in the table's order, the index last
    QLineEdit *Text7_ = nullptr, *Text8_ = nullptr;
    std::map<std::string_view, QLabel*> labels_;
    std::optional<HoughtonState> state_;
    HoughtonThicknesses thicknesses_; // kept from commit to commit
};

class FrmLurie : public HoughtonWindow {
    Q_OBJECT
public:
    FrmLurie(CommandRegistry& app, LensDataSheet& sheet, QWidget* parent = nullptr);
    void Command1Lurie_Click() { RunHoughton(); }
    void CommandOK_Click() { WriteHoughton(0); }
};

class FrmLurieAspheric : public HoughtonWindow {
    Q_OBJECT
public:
    FrmLurieAspheric(CommandRegistry& app, LensDataSheet& sheet, QWidget* parent = nullptr);
    void Command1Lurie_Click() { RunHoughton(); }
    void CommandOK1_Click() { WriteHoughton(kMatchingCurvatures); }
    void CommandOK2_Click() { WriteHoughton(kDifferentCurvatures); }
};

class FrmHCass : public HoughtonWindow {
    Q_OBJECT
public:
    FrmHCass(CommandRegistry& app, LensDataSheet& sheet, QWidget* parent = nullptr);
    void Command1HCass_Click() { RunHoughton(); }
    void Command4HCcorto_Click() { WriteHoughton(kCompactDesign); }
    void Command5HClungo_Click() { WriteHoughton(kNonCompactDesign); }
};

class FrmHCassAsf : public HoughtonWindow {
    Q_OBJECT
public:
    FrmHCassAsf(CommandRegistry& app, LensDataSheet& sheet, QWidget* parent = nullptr);
    void Command1HCassAsf_Click() { RunHoughton(); }
    void Command4HCAsfprim_Click() { WriteHoughton(kAsphericPrimary); }
    void Command5HCAsfsec_Click() { WriteHoughton(kAsphericSecondary); }
};

} // namespace voran
