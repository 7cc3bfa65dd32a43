// The refractor objective designers: the aplanatic doublet "FrmDoublet" and
// the apochromatic triplet "FrmTriplet". Each works on its own copy of the
// design: the wavelength and glass dialogs, the calculation and the bars
// write that copy, the zonal check and the focal-length trace read it, and
// "OK. Analyze" writes the objective into the lens data.
//
// The calculation replaces the window's values only when it solves; the bars
// are offsets from its values (objective_bars.h), and a bar the program sets
// runs its handler as a bar the user moves does.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "wizards/common/gui/predesign_window.h"
#include "wizards/objectives/gui/objective_lens_sink.h"
#include "wizards/objectives/gui/objective_sketch.h"
#include "wizards/objectives/objective_bars.h"
#include "wizards/objectives/objective_thickness.h"
#include "wizards/objectives/zonal_check.h"

class QLabel;
class QPushButton;
class QScrollBar;

namespace voran {

class ZonalCheckView;
struct ObjectiveGlassMember;
struct ObjectiveWavelengthMember;

// The caption of the row of lens glass buttons, under "Lens A", "Lens B" (, "Lens C").
inline constexpr const char* kGlassSelectionCaption = "Glass sel.--->";

// One optimisation bar: its scroll bar, caption, tool tip, range and page,
// its "Restore" button, what it moves and what a failure says.
struct ObjectiveBarSpec {
    const char* name;
    const char* caption;
    const char* tip;
    int min, max, page;
    const char* restore;
    ObjectiveBar bar;
    std::string_view failure;
};

struct ObjectiveWindowSpec {
    PredesignWindowSpec frame;
    std::size_t lenses;
    double powerSteps;
    ObjectiveCalculation (*solve)(double F, double D, const std::vector<LensIndices>& lenses);
    std::array<const ObjectiveGlassMember& (*)(), 3> glassMembers; // null past the last lens
    const ObjectiveWavelengthMember& (*wavelengths)();
    std::vector<ObjectiveBarSpec> bars;  // in the order a calculation resets them
    std::string_view calculationFailure; // a failed calculation or trace
    std::string_view thicknessFailure;
    // The doublet's trace says its own failure and the calculation goes on;
    // the triplet's is the caller's failure and stops the calculation.
    bool traceReportsItself;
    bool checkShortRadii; // the doublet warns of a radius below the diameter
};

class ObjectiveWindow : public PredesignWindow {
    Q_OBJECT
public:
    ~ObjectiveWindow() override;

    // The working design the dialogs, the calculation and the bars write.
    Design& design() { return *working_; }

    void CmdWLDopp_Click();
    void CmdLens_Click(int lens); // 0 A, 1 B, 2 C
    void CommandCalc_Click();
    void CommandOK_Click();

    // The calculation's values, none before one solved.
    const std::optional<ObjectiveBases>& bases() const { return bases_; }
    const ObjectiveShape& shape() const { return shape_; }
    const ObjectiveBarPositions& positions() const { return positions_; }
    const PredesignCheckResult& check() const { return check_; }
    ZonalCheckView& checkView() { return *view_; }
    QScrollBar* bar(const char* name) const;

protected:
    ObjectiveWindow(const ObjectiveWindowSpec& spec, CommandRegistry& app, LensDataSheet& sheet,
                    QWidget* parent);

    // Layout pieces, in twips.
    QLabel* caption(const char* name, const char* text, double left, double top, double width,
                    double height = 285);
    QLabel* value(const char* name, double left, double top, double width);
    // A line drawing of an objective form.
    void sketch(const char* name, ObjectiveSketchSpec spec, double left, double top, double width,
                double height);
    // Lens `lens`'s glass button and index boxes `boxes` (slots 1..3) one
    // under the other, the button at (left, top).
    void lensColumn(int lens, const char* button, const char* tip,
                    const std::array<const char*, 3>& boxes, double left, double top, double width,
                    double step);
    // The LSA plot under `plotHeading` and, below it, the OSC table under
    // `tableHeading`.
    void checkPictures(const char* plotHeading, const char* tableHeading, double left, double top,
                       double width, double plotHeight, double tableHeight);
    // Bar `spec` with its caption left of it and its "Restore" button right.
    void makeBar(const ObjectiveBarSpec& spec, double left, double top, double captionWidth,
                 double barWidth, double restoreWidth);
    // "CmdWLDopp", opening the wavelength dialog.
    void wavelengthButton(const char* text, const char* tip, double left, double top, double width,
                          double height);
    // Text13..Text16 (focal length, diameter, edge and centre thickness) one
    // under the other with their captions.
    void inputRows(const std::array<const char*, 4>& captions, double top, double step,
                   double captionWidth, double boxLeft, double boxWidth);
    // The calculation and writer buttons.
    void makeButtons(const char* calculation, const char* calculationTip, const char* writerTip,
                     double left, double top, double width, double height, double step);

    QLineEdit *Text13_ = nullptr, *Text14_ = nullptr, *Text15_ = nullptr, *Text16_ = nullptr;

private:
    // Bar `k` (spec order) moved to `value`.
    void moveBar(std::size_t k, int value);
    // Thickness rule, check and focal-length trace of the working design, in
    // that order; false when the trace failed (said with `traceFailure`
    // unless the trace reports itself).
    bool place(std::string_view traceFailure);
    void show(const char* name, const QString& text);
    void enableTuning(bool on);

    const ObjectiveWindowSpec& spec_;
    std::unique_ptr<Design> working_;
    LensControlsSink sink_;
    std::vector<std::array<QLineEdit*, 3>> indexBoxes_; // by lens, slots 1..3
    std::map<std::string, QLabel*> labels_;
    std::vector<QScrollBar*> bars_;
    std::vector<QPushButton*> restores_;
    QPushButton *CommandCalc_ = nullptr, *CommandOK_ = nullptr;
    std::unique_ptr<ZonalCheckView> view_;

    std::optional<ObjectiveBases> bases_;
    ObjectiveShape shape_;
    ObjectiveBarPositions positions_;
    double D_ = 0, edge_ = 0, centre_ = 0;
    PredesignCheckResult check_;
};

class FrmDoublet : public ObjectiveWindow {
    Q_OBJECT
public:
    FrmDoublet(CommandRegistry& app, LensDataSheet& sheet, QWidget* parent = nullptr);
};

class FrmTriplet : public ObjectiveWindow {
    Q_OBJECT
public:
    FrmTriplet(CommandRegistry& app, LensDataSheet& sheet, QWidget* parent = nullptr);
};

} // namespace voran
