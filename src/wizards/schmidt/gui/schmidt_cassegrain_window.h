// The Schmidt-Cassegrain pre-design windows with spherical mirrors (compact,
// Baker-Schmidt flat field, monocentric): the typed pair and plate, the
// plate's glass, the layout, the reference power and the plate's profile, and
// the commit of the five surfaces at the power typed in "Actual". They differ
// only in their table of boxes, labels and texts, so one class serves all.
#pragma once

#include <optional>

#include "wizards/common/gui/corrector_window.h"
#include "wizards/schmidt/schmidt_cassegrain.h"

namespace voran {

struct SchmidtCassegrainWindowSpec;

class SchmidtCassegrainWindow : public CorrectorWindow {
    Q_OBJECT
public:
    // The calculation: also puts the reference power into "Actual". A
    // refused index is said and changes nothing; a failure says the window's
    // message, keeps nothing and disables the writer until a success.
    void RunSchmidtCassegrain();
    // Commits the last solved design at the "Actual" power (the reference
    // power when it reads 0).
    void WriteSchmidtCassegrain();

    const std::optional<SchmidtCassegrainSolution>& solution() const { return solution_; }

protected:
    SchmidtCassegrainWindow(const SchmidtCassegrainWindowSpec& spec, CommandRegistry& app,
                            LensDataSheet& sheet, QWidget* parent);

private:
    const SchmidtCassegrainWindowSpec& spec_;
    PredesignBoxes reads_; // the calculation's, the index last
    std::optional<SchmidtCassegrainSolution> solution_;
};

class FrmBaker : public SchmidtCassegrainWindow {
    Q_OBJECT
public:
    FrmBaker(CommandRegistry& app, LensDataSheet& sheet, QWidget* parent = nullptr);
    void Command1Cass_Click() { RunSchmidtCassegrain(); }
    void CommandBakerOK_Click() { WriteSchmidtCassegrain(); }
};

class FrmMonocentric : public SchmidtCassegrainWindow {
    Q_OBJECT
public:
    FrmMonocentric(CommandRegistry& app, LensDataSheet& sheet, QWidget* parent = nullptr);
    void Command1Cass_Click() { RunSchmidtCassegrain(); }
    void CommandMonocentricOK_Click() { WriteSchmidtCassegrain(); }
};

class FrmSCassSpherical : public SchmidtCassegrainWindow {
    Q_OBJECT
public:
    FrmSCassSpherical(CommandRegistry& app, LensDataSheet& sheet, QWidget* parent = nullptr);
    void Command1Cass_Click() { RunSchmidtCassegrain(); }
    void CommandSCsphericalOK_Click() { WriteSchmidtCassegrain(); }
};

} // namespace voran
