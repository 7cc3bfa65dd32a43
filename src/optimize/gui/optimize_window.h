// The optimisation window: the variable grid with its Var. marks, every
// setting of a damped-least-squares run on three tabs, the spot pictures of
// the two field points, the iteration log and "OPTIMIZE". It shows an
// OptimizerModel and turns its controls into OptimizerSettings for the run.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "optimize/dls_run.h"
#include "platform/child_window.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QTabWidget;

namespace voran {

class DrawingSurface;
class Grid;
class LensDataSheet;

class FrmOpt : public ChildWindow {
    Q_OBJECT
public:
    FrmOpt(LensDataSheet& sheet, PickupTables& tables, QWidget* parent = nullptr);
    ~FrmOpt() override;

    OptimizerModel& model() { return model_; }
    Grid* grid() const { return grid_; }

    void Form_Activate() override;
    bool editsOutdated() const override;
    void MSFlexGrid1_Click(int row, int col);
    void Slider1_Change();
    void Text1_Change();
    void Check_Click(int slot);
    void Command1_Click(); // "OPTIMIZE"
    void Help_Click();
    // The run with the window's settings; what it ended with.
    RunEnd RunOptimizer();
    OptimizerSettings settings() const;
    // The spot pictures of the landings given.
    void DrawSpots(const std::array<std::vector<SpotLanding>, 2>& landings);

private:
    void follow();
    // The grid's height follows its rows, and its horizontal scroll bar
    // when its numbers are wider than it.
    void placeGrid();
    void openDialog(OptimizerModel::ClickAction action, int row, int col);
    void appendLog(const std::string& text);

    LensDataSheet& sheet_;
    PickupTables& tables_;
    OptimizerModel& model_;
    Grid* grid_ = nullptr;
    QLineEdit* txtDataEntry_ = nullptr;
    bool editorOpen_ = false;
    std::uint64_t filledRevision_ = 0; // the design's revision at the last fill
    QTabWidget* SSTab1_ = nullptr;
    QLineEdit *Text1_ = nullptr, *Text2_ = nullptr, *Text9_ = nullptr;
    QLineEdit *Text10_ = nullptr, *Text11_ = nullptr, *Text12_ = nullptr, *Text13_ = nullptr;
    QLineEdit* TxtDamping_ = nullptr;
    QRadioButton *Option1_ = nullptr, *Option2_ = nullptr;
    QRadioButton *OptionSquare_ = nullptr, *OptionGaussian_ = nullptr, *OptionRadau_ = nullptr;
    QRadioButton *OptionParaxial_ = nullptr, *OptionBestFocal_ = nullptr;
    QSlider* Slider1_ = nullptr;
    std::array<QCheckBox*, 6> Check_{};  // Check_e, _r, _c, _f, _g, _h
    std::array<QLineEdit*, 6> Weight_{}; // Text3 .. Text8
    QLabel* Label9_ = nullptr;
    std::array<DrawingSurface*, 2> Picture1_{};
    QPushButton* Command1_ = nullptr;
    QPlainTextEdit* Text14_ = nullptr;
    bool running_ = false;
};

} // namespace voran
