// What the wizards with a glass corrector share: the pre-design frame with the
// corrector glass group, input and result rows, and the medium and index the
// commit writes for the plate.
#pragma once

#include <QFont>
#include <QLabel>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "wizards/common/commit_predesign.h"
#include "wizards/common/gui/corrector_glass_controls.h"
#include "wizards/common/gui/predesign_window.h"
#include "wizards/schmidt/corrector_glass.h"

class QPushButton;

namespace voran {

// The help lines every corrector wizard shares.
inline constexpr const char* kCorrectorHelpStep2 =
    "Step 2 - Select Design wavelength (default line --> e line) ";
inline constexpr const char* kCorrectorHelpStep3 =
    "Step 3 - Select Corrector glass (or enter direct index) ";
inline constexpr const char* kCorrectorHelpStep4 = "Step 4 - Enter Corrector Parameters ";
inline constexpr const char* kCorrectorHelpStep6 =
    "Step 6 - Click the OK button to analyze the project with VORAN";
inline constexpr const char* kCorrectorHelpMinimized =
    "         (design window will be minimized on the <Start bar>)";
inline constexpr const char* kCorrectorHelpStep7 =
    "Step 7 - Analyze this pre-design (spherical aberration,coma,etc.)";
inline constexpr const char* kCorrectorHelpStep8 =
    "Step 8 - If necessary Maximize Design-window and change some parameters";
inline constexpr const char* kCorrectorHelpStep9 =
    "Step 9 - Click again on OK button to analyze with VORAN";

// `caption` in bold: the headings of the corrector windows.
inline QLabel* BoldCaption(QLabel* caption) {
    QFont f = caption->font();
    f.setBold(true);
    caption->setFont(f);
    return caption;
}

// The names of a corrector window's calculation button and writer.
struct CorrectorButtonNames {
    const char* calculation = "Command1";
    const char* writer = "CommandOK";
    const char* writerCaption = "O.K. ANALYZE";
};

// Where an input row's caption and box stand across a window, twips.
struct CorrectorInputColumn {
    double captionLeft = 240, captionWidth = 2700, boxLeft = 3000, boxWidth = 1500;
};

class CorrectorWindow : public PredesignWindow {
    Q_OBJECT
public:
    ~CorrectorWindow() override;
    CorrectorGlass& glass() { return glass_; }
    // The design the glass group and the calculation write: a working copy
    // of the program's, taken at opening, or the program's design itself.
    Design& design() { return *design_; }

protected:
    // With `workingCopy` the window works on a copy of the program's design
    // until its commit, so that no other window sees a half-made system.
    CorrectorWindow(const PredesignWindowSpec& spec, CommandRegistry& app, LensDataSheet& sheet,
                    const CorrectorGlassPlace& at, QWidget* parent,
                    CorrectorGlassOptions options = {}, bool workingCopy = false);

    // An input row of the left column: caption and box. A tall caption wraps.
    QLineEdit* inputRow(const char* name, const char* caption, double top, double height = 285,
                        bool selectAll = true, const CorrectorInputColumn& column = {});
    // A result: caption and sunken value label, `left` the caption's, the
    // value a gap of 100 after the caption's width.
    QLabel* resultRow(const char* name, const char* caption, double left, double top,
                      double captionWidth = 2500, double valueWidth = 2300);

    // The calculation button and the writer (disabled until a calculation
    // succeeds), left column, with their captions and names.
    void makeButtons(const char* calculation, double calculationTop, double writerTop,
                     const CorrectorButtonNames& names = {});

    // The corrector power under `heading` at (left, top): the reference power
    // label `referenceName`, added to the results, and the "Actual" box
    // "Text10" the commit reads, each row `step` below the last.
    void makePowerRows(const char* heading, const char* referenceName, double left, double top,
                       double step);
    // Puts the reference power, kept to 5 decimals, into "Actual".
    void offerPower(double reference);
    // The power typed in "Actual"; 0 for none. Throws MathError for a number
    // out of range.
    double actualPower() const;

    // The calculation's frame: `solve` reads the boxes `reads` and solves. A
    // refusal (InputError) is said and changes nothing; an arithmetic failure
    // runs `forget`, empties the results, disables the buttons `next` (the
    // writer when none are given) and says `failure` with the boxes of
    // `reads` to mend. On success `next` is enabled; true then.
    bool calculate(const std::function<void()>& solve, const std::function<void()>& forget,
                   const char* failure, const PredesignBoxes& reads,
                   std::vector<QPushButton*> next = {});
    // The result labels' texts, in the order of `results_`.
    void showResults(const std::vector<std::string>& texts);

    // The index the calculation reads from "TextInd". Throws MathError for a
    // number out of range.
    double typedIndex() const;
    // "TextInd" among the boxes a calculation reads.
    PredesignBox indexBox() const;

    // The plate's medium code and index for a commit: the catalog chosen now
    // with the calculation's index `calculated`, or DIRECT with the index
    // typed now. A typed index below 1 is said and refused: none then.
    struct PlateMedium {
        int code;
        double index;
    };
    std::optional<PlateMedium> plateMedium(double calculated) const;
    // Commits what `make` builds for the plate's medium (plateMedium). A
    // plate `make` cannot build (a power of 0 or out of range) is refused
    // with "Invalid Corrector Power value!" and nothing is written.
    void commitPlate(double calculated,
                     const std::function<PredesignCommit(const PlateMedium&)>& make);

    std::unique_ptr<Design> working_; // before glass_, which points into it
    Design* design_;
    CorrectorGlass glass_;
    CorrectorGlassControls* glassControls_;
    std::vector<QLabel*> results_;
    QPushButton* Command1_ = nullptr;
    QPushButton* CommandOK_ = nullptr;
    QLineEdit* Text10_ = nullptr;
};

} // namespace voran
