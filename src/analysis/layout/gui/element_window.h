// "Element Drawing": one lens (LENS) or one mirror blank (MIRROR) of the
// design drawn to scale with its dimensions, its data sheet under the
// drawing and the sag table of an aspheric face at the lower left. Only
// "Draw Element" computes, and a resize after a drawing draws it again; a
// commit of the design in between marks the caption until then.
#pragma once

#include <array>

#include "analysis/gui/analysis_window.h"
#include "analysis/layout/element.h"

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace voran {

class DrawingSurface;
class LensDataSheet;

class FrmVolume : public AnalysisWindow {
    Q_OBJECT
public:
    explicit FrmVolume(LensDataSheet& sheet, QWidget* parent = nullptr);

    // "LENS" and "MIRROR": clear the drawing and the sheet (the sag table
    // stays), reset the other mode's inputs and enable this mode's.
    void Option1_Click();
    void Option2_Click();
    // "Draw Element": clears the three pictures and draws the element of the
    // chosen mode; refused entries are told in a message box.
    void CmdDraw_Click();

    bool ElementDrawn() const { return ElementDrawn_; }
    const LensElementResult& lens() const { return lens_; }
    const MirrorElementResult& mirror() const { return mirror_; }
    DrawingSurface* picture1() const { return Picture1_; }
    DrawingSurface* picture2() const { return Picture2_; }
    DrawingSurface* picture3() const { return Picture3_; }

protected:
    QString helpTopic() const override { return QStringLiteral("ElementDrawing"); }
    // The sheet goes under the square drawing; what the pictures show is
    // drawn again at their new size until the element is drawn anew.
    void Form_Resize() override;

private:
    // Validate and draw; a refused entry is told in a message box (false).
    bool CheckLensEntries();
    bool CheckMirrorEntries();
    void show(const ElementPicture& drawing, const ElementPicture& sheet,
              const ElementPicture* table);

    LensDataSheet& sheet_;
    QRadioButton *Option1_, *Option2_;
    QLineEdit *Text1_, *Text2_, *Text3_, *Text4_, *Text5_, *Text6_, *Text7_, *Text8_;
    QPushButton* CmdDraw_;
    DrawingSurface *Picture1_, *Picture2_, *Picture3_;
    bool ElementDrawn_ = false;
    LensElementResult lens_;
    MirrorElementResult mirror_;
    ElementPicture table_; // the sag table Picture3_ shows
    // What Picture1_, Picture2_ and Picture3_ show (in lens_ or mirror_,
    // the table in table_), or nullptr for a cleared picture.
    std::array<const ElementPicture*, 3> shown_{};
};

// Paints a picture of the element drawing on a surface: cleared, scaled to
// the picture's view, its lines and texts; an empty picture only clears.
void PaintElementPicture(DrawingSurface& surface, const ElementPicture& picture);

} // namespace voran
