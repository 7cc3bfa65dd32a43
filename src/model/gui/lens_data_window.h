// The lens-data window: shows the program's LensDataSheet and forwards every
// action of the user to the sheet's handlers.
#pragma once

#include "platform/child_window.h"

class QLabel;
class QLineEdit;
class QCheckBox;
class QRadioButton;
class QPushButton;
class QComboBox;
class QGroupBox;
class QPlainTextEdit;

namespace voran {

class CommandRegistry;
class Grid;
class LensDataSheet;
class SheetControl;

class Frmdati : public ChildWindow {
    Q_OBJECT
public:
    // Loads the sheet if it is not loaded (the window's load step).
    explicit Frmdati(LensDataSheet& sheet, QWidget* parent = nullptr);
    ~Frmdati() override;

    LensDataSheet& sheet() { return sheet_; }
    Grid* grid() const { return grid_; }
    // Shows the sheet's current state in the controls.
    void syncFromSheet();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void build();
    // The grid's height follows its rows, and its horizontal scroll bar
    // when its numbers are wider than it; the window scales it as the rest.
    void placeGrid();

    LensDataSheet& sheet_;
    bool syncing_ = false;
    bool closed_ = false;
    bool editorOpen_ = false;
    Grid* grid_ = nullptr;
    QLineEdit *txtnumsup_, *Text1_, *Text2_, *Text3_, *Txtangolo_, *TxtangoloX_, *txtDataEntry_;
    QPlainTextEdit* Txtcaratteristiche_;
    QCheckBox *Check1_, *Check2_;
    QRadioButton *Option1_, *Option2_;
    QLabel *Label4_, *Label6_, *Label7_, *Label8_, *Label10_, *Label12_, *Label15_, *Label18_;
    QLabel *Lblnome_, *Lblbfl_, *Lblfocale_, *Lblrappfoc_, *LblImage_;
    QPushButton *cmdupdate_, *CmdWLSel_;
    QComboBox *ComboGlass_, *Combotipo_;
    QGroupBox *Frame1_, *Frame2_;
};

// Discards the design and closes every child window, then shows the
// lens-data window loaded afresh in the main window's top-left corner.
Frmdati* ResetToFreshLensData(CommandRegistry& app, LensDataSheet& sheet);

} // namespace voran
