// The objective designers' lens glass dialog: a catalog and one of its
// glasses, or DIRECT with three typed indices. Choices are staged in a
// LensGlassChoice (lens_media.h); OK writes the lens and the designer's lens
// button and index boxes, CANCEL and the close box leave all of it as it was.
// One class for the five lens members of the doublet and the triplet.
//
// The index boxes are named TextA_0 .. TextA_2.
#pragma once

#include <array>

#include "spectrum/gui/dialog_controls.h"
#include "wizards/objectives/lens_media.h"

class QComboBox;
class QLineEdit;

namespace voran {

class ObjectiveLensSink;

struct ObjectiveGlassMember {
    const char* name;       // "FrmLensADopp"
    const char* caption;    // the window title
    int surface;            // the lens's front surface: 1, 3 or 5
    const char* enterLabel; // Label8, shown in typed mode
    int width, height;      // client area, twips
    bool lowerIndexColumn;  // lens C: the index column further left and lower
};
const ObjectiveGlassMember& LensADoubletMember(); // FrmLensADopp
const ObjectiveGlassMember& LensBDoubletMember(); // FrmLensBDopp
const ObjectiveGlassMember& LensATripletMember(); // FrmLensATripl
const ObjectiveGlassMember& LensBTripletMember(); // FrmLensBTripl
const ObjectiveGlassMember& LensCTripletMember(); // FrmLensCTripl

class ObjectiveGlassDialog : public dialog::CenteredDialog {
    Q_OBJECT
public:
    // `design` is the designer's working design; it and `sink` outlive the dialog.
    ObjectiveGlassDialog(const ObjectiveGlassMember& member, Design& design,
                         ObjectiveLensSink& sink, QWidget* parent = nullptr);

    void Form_Load();
    void ComboCatalog_Click();
    void ComboGlass_Click();
    void CommandOK_Click();
    void Command1_Click() { reject(); }

    const LensGlassChoice& choice() const { return choice_; }

private:
    // Shows the choice: catalog, glass list and glass, mode, index texts.
    void sync();

    const ObjectiveGlassMember& member_;
    const Design& design_;
    ObjectiveLensSink& sink_;
    LensGlassChoice choice_;
    QComboBox *ComboCatalog_, *ComboGlass_;
    std::array<QWidget*, 3> catalogOnly_{}; // Label11, Label14, Label1
    QLabel* Label8_;
    std::array<QLineEdit*, 3> TextA_{};
    std::array<QLabel*, 3> slotLabels_{}; // Label7, Label2, Label3
    int listed_ = -1;                     // the catalog entry whose glasses the list holds
};

} // namespace voran
