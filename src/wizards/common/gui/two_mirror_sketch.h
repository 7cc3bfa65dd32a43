// The static drawing of a two-mirror telescope from the side, light coming
// from the left: the primary on the right, the secondary and the focal plane
// where the layout puts them, the Cassegrain's light shields and, for the
// Schmidt-Cassegrains, the corrector plate the light enters through.
#pragma once

#include <QWidget>
#include <vector>

#include "wizards/reflector/two_mirror.h"

class QPainter;

namespace voran {

class DrawnTextLog;

struct SketchCaption {
    const char* text;
    double x, y; // fractions of the drawing's width and height
};

struct TwoMirrorSketchSpec {
    TwoMirrorLayout layout = TwoMirrorLayout::Cassegrain;
    bool shields = false; // the two light shields
    double plate = 0;     // where a Schmidt plate stands, a fraction of the width; 0: none
    std::vector<SketchCaption> captions;
};

// The Schmidt-Cassegrain drawings, each with its captions: the compact form
// (the secondary just behind the plate) or the long Baker-Schmidt and
// monocentric forms (the plate far ahead of the pair).
enum class SchmidtCassegrainDrawing { Compact, Baker, Monocentric };
TwoMirrorSketchSpec SchmidtCassegrainSketch(SchmidtCassegrainDrawing drawing);

class TwoMirrorSketch : public QWidget {
public:
    TwoMirrorSketch(QWidget* parent, TwoMirrorSketchSpec spec)
        : QWidget(parent), spec_(std::move(spec)) {}

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void PlaceCaptions(QPainter& p, DrawnTextLog& log, double w, double h);

    TwoMirrorSketchSpec spec_;
};

} // namespace voran
