// The static drawing of a two-mirror telescope from the side, light coming
// from the left: the primary on the right, the secondary and the focal plane
// where the layout puts them, the Cassegrain's light shields and, for the
// Schmidt-Cassegrains, the corrector plate the light enters through.
#pragma once

#include <QFont>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QWidget>
#include <optional>
#include <vector>

#include "wizards/reflector/two_mirror.h"

class QPaintDevice;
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

// The free place for a box of `size` whose centre lies nearest `wanted`, on
// whole pixels from the top left of `area`, inside it and clear of every box
// of `taken` by a pixel; none when there is no such place. Up and down
// counts twice as far as along (a caption stays by its line); of places
// equally near, the first in reading order.
std::optional<QRectF> NearestFreePlace(const QSizeF& size, const QPointF& wanted,
                                       const QRectF& area, const std::vector<QRectF>& taken);

class TwoMirrorSketch : public QWidget {
public:
    TwoMirrorSketch(QWidget* parent, TwoMirrorSketchSpec spec)
        : QWidget(parent), spec_(std::move(spec)) {}

protected:
    void paintEvent(QPaintEvent*) override;

private:
    struct PlacedCaption {
        QString text;
        QPointF baseline;
    };
    // What the captions were placed for.
    struct Placing {
        QSize size;
        QFont font;
        int dpiX, dpiY;
        bool operator==(const Placing&) const = default;
    };
    void PlaceCaptions(QPainter& p, DrawnTextLog& log, double w, double h);
    // Places the captions on a sketch w x h drawn on `device` in `font` or
    // a smaller one; returns the font they were placed in.
    QFont PlacedCaptions(QFont font, QPaintDevice* device, double w, double h,
                         std::vector<PlacedCaption>& placed) const;

    TwoMirrorSketchSpec spec_;
    std::optional<Placing> placing_; // none: not placed yet
    std::vector<PlacedCaption> placed_;
    QFont placedFont_;
};

} // namespace voran
