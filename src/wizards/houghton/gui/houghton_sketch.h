// The static drawing of a corrector telescope from the side, light coming
// from the left: the two-lens Houghton corrector, then either the single
// mirror with the diagonal that takes the image out of the tube
// (Lurie-Houghton) or the Cassegrain pair with the focus behind the primary;
// or a Maksutov meniscus, concave to the sky, with the focus inside the tube
// (camera) or the secondary spot on the meniscus (Maksutov-Cassegrain).
#pragma once

#include <QWidget>
#include <vector>

#include "wizards/common/gui/two_mirror_sketch.h"

namespace voran {

enum class SketchCorrector { HoughtonPair, Meniscus };

class HoughtonSketch : public QWidget {
public:
    HoughtonSketch(QWidget* parent, bool cassegrain, std::vector<SketchCaption> captions,
                   SketchCorrector corrector = SketchCorrector::HoughtonPair)
        : QWidget(parent), cassegrain_(cassegrain), corrector_(corrector),
          captions_(std::move(captions)) {}

protected:
    void paintEvent(QPaintEvent*) override;

private:
    bool cassegrain_;
    SketchCorrector corrector_;
    std::vector<SketchCaption> captions_;
};

} // namespace voran
