// The static drawing of a Houghton-corrector telescope from the side, light
// coming from the left: the two-lens corrector, then either the single mirror
// with the diagonal that takes the image out of the tube (Lurie-Houghton) or
// the Cassegrain pair with the focus behind the primary.
#pragma once

#include <QWidget>
#include <vector>

#include "wizards/gui/two_mirror_sketch.h"

namespace voran {

class HoughtonSketch : public QWidget {
public:
    HoughtonSketch(QWidget* parent, bool cassegrain, std::vector<SketchCaption> captions)
        : QWidget(parent), cassegrain_(cassegrain), captions_(std::move(captions)) {}

protected:
    void paintEvent(QPaintEvent*) override;

private:
    bool cassegrain_;
    std::vector<SketchCaption> captions_;
};

} // namespace voran
