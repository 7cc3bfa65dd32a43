// The static drawing of a single-mirror corrector camera: the plate on the
// left, the mirror on the right, the beam folding back to a curved or flat
// focal surface between them, and, for the Wright camera, the diagonal that
// takes the image out of the beam.
#pragma once

#include <QWidget>

namespace voran {

struct CorrectorSketchCaptions {
    const char* mirror;
    const char* corrector;
    const char* mirrorDiameter;
    const char* correctorDiameter;
    const char* field;
    const char* focalLength;
    const char* axis;
    const char* zone;
    const char* asphere;
    const char* diagonal = nullptr; // none: no diagonal drawn
};

class CorrectorSketch : public QWidget {
public:
    using QWidget::QWidget;
    void setCaptions(const CorrectorSketchCaptions& c) { captions_ = c; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    CorrectorSketchCaptions captions_{};
};

} // namespace voran
