// The objective designers' wavelength dialog: three lists of the 24 lines
// for the reference, blue-side and red-side slots. OK stores the three
// wavelengths and re-indexes the lenses together (lens_media.h), then shows
// the new indices in the designer's boxes; CANCEL and the close box store
// nothing. One class for the doublet and the triplet members.
//
// The lists are named ListWL_0 .. ListWL_2.
#pragma once

#include <array>
#include <span>

#include "spectrum/gui/dialog_controls.h"

class QListWidget;

namespace voran {

struct Design;
class ObjectiveLensSink;

struct ObjectiveWavelengthMember {
    const char* name;        // "FrmWLDopp"
    const char* caption;     // the window title
    const char* instruction; // Label7
    int width, height;       // client area, twips
    std::span<const int> lenses; // the lens front surfaces re-indexed
};
const ObjectiveWavelengthMember& DoubletWavelengthMember(); // FrmWLDopp, lenses 1, 3
const ObjectiveWavelengthMember& TripletWavelengthMember(); // FrmWLTripl, lenses 1, 3, 5

class ObjectiveWavelengthDialog : public dialog::CenteredDialog {
    Q_OBJECT
public:
    // `design` is the designer's working design; it and `sink` outlive the dialog.
    ObjectiveWavelengthDialog(const ObjectiveWavelengthMember& member, Design& design,
                              ObjectiveLensSink& sink, QWidget* parent = nullptr);

    void Form_Load();
    void CmdOK_Click();
    void CmdCancel_Click() { reject(); }

    QListWidget* ListWL(int i) const { return ListWL_[static_cast<std::size_t>(i)]; }

private:
    const ObjectiveWavelengthMember& member_;
    Design& d_;
    ObjectiveLensSink& sink_;
    std::array<QListWidget*, 3> ListWL_{};
};

} // namespace voran
