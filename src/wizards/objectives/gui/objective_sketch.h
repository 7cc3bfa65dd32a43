// The static side views of refractor objectives in the doublet and triplet
// designers: a row of lenses, light coming from the left, the axis dashed,
// the clear aperture as a vertical arrow and the marks where each picture
// puts them. The drawing stretches with the widget, so marks given as
// fractions of it stay beside the surfaces they name.
#pragma once

#include <QRgb>
#include <QWidget>
#include <vector>

#include "wizards/common/gui/two_mirror_sketch.h"

namespace voran {

// What follows a lens on the axis.
enum class LensJoin {
    Cemented, // the next lens's front face is this lens's back face
    Contact,  // air, the two faces touching where they come nearest
    Air,      // air, `air` wide where the faces come nearest
};

// One lens in side view. Lengths are in lens half-heights. A face's sag is
// the axial distance from its vertex to its rim, positive when the rim lies
// behind the vertex (the face bulges towards the light): a biconvex lens has
// front > 0 > back, a biconcave one front < 0 < back. Sags are kept within
// -1..1 (a hemisphere).
struct SketchLens {
    double front = 0, back = 0;
    double thinnest = 0.1; // at the rim of a positive lens, at the centre of a negative one
    LensJoin join = LensJoin::Air;
    double air = 0; // LensJoin::Air only
};

// A mark with a thin leader line to what it names: a surface (0 the first
// lens's front face, two a lens, front to back) or a lens (0 the first). The
// leader meets the upper half when the text stands above the axis, else the lower.
enum class MarkTarget { Surface, Lens };
struct SketchMark {
    const char* text;
    double x, y; // where the text is centred, fractions of the width and height
    MarkTarget target;
    std::size_t index;
};

struct ObjectiveSketchSpec {
    const char* title = nullptr;         // bold, centred on top; none: no title
    std::vector<SketchLens> lenses = {}; // front to back
    double left = 0.3, right = 0.7;      // where the row begins and ends, fractions of the width
    double axis = 0.55, half = 0.3;      // axis and lens half-height, fractions of the height
    double aperture = 0; // the D1 arrow left of the lenses, a fraction of the width; 0: none
    std::vector<SketchCaption> captions = {}; // centred on their points
    std::vector<SketchMark> marks = {};
};

// The doublet's two forms with the marks "Lens A", "Lens B", "R1".."R4" and "D1":
// crown in front ("FRAUNHOFER") or flint in front ("STEINHEIL").
enum class DoubletForm { Fraunhofer, Steinheil };
ObjectiveSketchSpec DoubletSketch(DoubletForm form);

// The triplet's two forms, titled "Posit./Neg./Posit." and "Neg./Posit./Neg.",
// lenses B and C cemented, no marks.
enum class TripletForm { PositiveNegativePositive, NegativePositiveNegative };
ObjectiveSketchSpec TripletFormSketch(TripletForm form);

// The triplet with the marks "A", "B", "C", "R1".."R6" and "D1", B and C cemented.
ObjectiveSketchSpec TripletSketch();

class ObjectiveSketch : public QWidget {
public:
    static constexpr QRgb kGlass = qRgb(204, 228, 255); // the lenses' fill
    static constexpr QRgb kOutline = qRgb(0, 0, 255);

    ObjectiveSketch(QWidget* parent, ObjectiveSketchSpec spec)
        : QWidget(parent), spec_(std::move(spec)) {}
    const ObjectiveSketchSpec& spec() const { return spec_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    ObjectiveSketchSpec spec_;
};

} // namespace voran
