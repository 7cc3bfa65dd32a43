// The frame of the pre-design windows: the analysis frame's menu, print,
// save and resize, configured from one row of a table per window; the tilt
// data cleared on load; input boxes that select their text; and the commit
// that writes a solved design into the lens data and steps aside.
#pragma once

#include <exception>
#include <string>
#include <vector>

#include "analysis/gui/analysis_window.h"
#include "wizards/common/predesign_input.h"

class QLabel;
class QLineEdit;

namespace voran {

class CommandRegistry;
class LensDataSheet;
struct PredesignCommit;

// A box a calculation reads, and what it holds.
struct PredesignBox {
    const QLineEdit* box;
    PredesignInput input;
};
using PredesignBoxes = std::vector<PredesignBox>;

struct PredesignWindowSpec {
    const char* name;
    const char* caption;
    int widthTwips, heightTwips;
    int lastTiltIndex; // tilt data 0..lastTiltIndex cleared on load
    const char* helpTitle;
    std::vector<const char*> helpLines;
};

class PredesignWindow : public AnalysisWindow {
    Q_OBJECT
public:
    PredesignWindow(const PredesignWindowSpec& spec, CommandRegistry& app, LensDataSheet& sheet,
                    QWidget* parent = nullptr);

protected:
    // An input box at (left, top) in twips that selects its text on focus.
    QLineEdit* inputBox(const char* name, double left, double top, double width, double height);
    // Writes `commit` into the lens data, minimising the window first. A
    // table that cannot be written is said and changes nothing; false then.
    // So does a design that cannot be built (`problem`, else what
    // PredesignBuildProblem finds in the table, then every surface that
    // cannot reach its rim) unless the user, asked, commits it all the same.
    bool commitDesign(const PredesignCommit& commit, const std::string& problem = {});
    // A calculation's failure message: `caption` as it stands, then the
    // boxes to mend, each by the caption beside it and what it holds. Only
    // boxes of `reads`, those the failed calculation reads, are named: the
    // ones the failure is laid at (PredesignInputError) and those holding no
    // number; without either, those reading 0 (a division by zero) or
    // negative (a root of a negative); else what could not be computed.
    QString inputFailureText(const QString& caption, const std::exception* failure,
                             const PredesignBoxes& reads) const;

    // The results' line "LabelBuild" at (left, top) in twips: why the design
    // as it stands cannot be built, in red and wrapped; empty while it can.
    void makeBuildWarning(double left, double top, double width, double height);
    void showBuildProblem(const std::string& problem);

    LensDataSheet& sheet_;

private:
    CommandRegistry& app_;
    QLabel* buildWarning_ = nullptr;
};

} // namespace voran
