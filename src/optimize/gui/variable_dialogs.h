// The four modal dialogs that set one optimiser parameter of the variable
// grid: fixed, variable, or picked up from another surface (curvature
// radius, axial thickness, back focal length, conic constant). They show
// and edit the boxes; the check and the store are StoreVarChoice's.
#pragma once

#include <QDialog>
#include <array>

#include "optimize/optimizer_model.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace voran {

class LensDataSheet;

class VarDialogWindow : public QDialog {
    Q_OBJECT
public:
    // The dialog of `kind` on surface `surface` (N for the back focal length).
    VarDialogWindow(VarDialog kind, LensDataSheet& sheet, OptimizerModel& model,
                    PickupTables& tables, int surface, QWidget* parent = nullptr);

    // An option chosen: its boxes shown, the others hidden.
    void Option_Click(VarChoice choice);
    // "OK": stored and closed, or the refusal shown and the dialog kept.
    void Command1_Click();

    VarChoice choice() const;
    VarEntries entries() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Opened beside the clicked cell, and grown by an option: kept on the screen.
    void keepOnScreen();

    enum class Field { PlusSource, MinusSource, PlusAdd, MinusAdd, Scale, Weight };
    struct Box {
        QLineEdit* text = nullptr;
        QLabel* label = nullptr;
        Field field = Field::PlusSource;
        unsigned shownFor = 0; // bit c set: shown for VarChoice c
    };
    QLineEdit* box(Field field) const;

    VarDialog kind_;
    LensDataSheet& sheet_;
    OptimizerModel& model_;
    PickupTables& tables_;
    int surface_;
    // The back-focal-length weight the dialog shows: "Fixed" makes it 1.
    float weight_;
    std::array<QRadioButton*, 4> Option_{};
    std::vector<Box> boxes_;
    QPushButton* Command1_ = nullptr;
};

// The four dialogs by their names.
class FrmVarOPT : public VarDialogWindow {
    Q_OBJECT
public:
    FrmVarOPT(LensDataSheet& s, OptimizerModel& m, PickupTables& t, int surface,
              QWidget* parent = nullptr)
        : VarDialogWindow(VarDialog::Curvature, s, m, t, surface, parent) {}
};
class FrmVarOPTthick : public VarDialogWindow {
    Q_OBJECT
public:
    FrmVarOPTthick(LensDataSheet& s, OptimizerModel& m, PickupTables& t, int surface,
                   QWidget* parent = nullptr)
        : VarDialogWindow(VarDialog::Thickness, s, m, t, surface, parent) {}
};
class FrmVarBFL : public VarDialogWindow {
    Q_OBJECT
public:
    FrmVarBFL(LensDataSheet& s, OptimizerModel& m, PickupTables& t, int surface,
              QWidget* parent = nullptr)
        : VarDialogWindow(VarDialog::Bfl, s, m, t, surface, parent) {}
};
class FrmVarConic : public VarDialogWindow {
    Q_OBJECT
public:
    FrmVarConic(LensDataSheet& s, OptimizerModel& m, PickupTables& t, int surface,
                QWidget* parent = nullptr)
        : VarDialogWindow(VarDialog::Conic, s, m, t, surface, parent) {}
};

} // namespace voran
