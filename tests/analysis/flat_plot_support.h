// What the tests of plots over rounding noise share: an example design opened
// with File > Open as a user opens it, and where a curve's pixels lie in a
// drawing surface's picture.
#pragma once

#include <QAction>
#include <QApplication>
#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRectF>
#include <algorithm>
#include <cmath>
#include <vector>

#include "app/main_window.h"
#include "app/program.h"
#include "model/lens_data_sheet.h"
#include "platform/drawing_surface.h"
#include "platform/scripted_dialogs.h"

namespace voran::test {

// File > Open of examples/`file`; what an earlier step left unsaved is
// dropped without a question.
inline void OpenExample(MDIForm1& main, const char* file) {
    TheSheet().markSaved();
    ScriptedDialogs dialogs;
    dialogs.chooseFile(QStringLiteral(VORAN_TEST_DATA "/../../examples/") +
                       QString::fromLatin1(file));
    main.command(QStringLiteral("Mnufileopen"))->trigger();
    QApplication::processEvents();
}

// A plot's frame, two opposite corners in the picture's user coordinates.
struct PlotBox {
    double x1, y1, x2, y2;
};

// The pixels of the picture of `p` inside `box` and outside its texts (a
// curve's colour may also paint the picture round the box, and the edges
// of smoothed letters) that have one of `colours` exactly.
inline std::vector<QPoint> PixelsOf(const DrawingSurface& p, const std::vector<QColor>& colours,
                                    PlotBox box) {
    const QRectF inside = QRectF(p.ToPixels(box.x1, box.y1), p.ToPixels(box.x2, box.y2))
                              .normalized()
                              .adjusted(-1, -1, 1, 1);
    const QImage image = p.image().convertToFormat(QImage::Format_RGB32);
    std::vector<QPoint> found;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QPointF centre(x + 0.5, y + 0.5);
            if (!inside.contains(centre)) continue;
            const auto& texts = p.drawnTexts();
            if (std::any_of(texts.begin(), texts.end(),
                            [&centre](const DrawnText& t) { return t.box.contains(centre); }))
                continue;
            const QRgb c = image.pixel(x, y) & 0xffffff;
            for (const QColor& want : colours)
                if (c == (want.rgb() & 0xffffff)) found.push_back({x, y});
        }
    return found;
}

// How far, in pixels, the farthest of `pixels` lies from the horizontal
// line at user y = `at` of `p`, or from the vertical line at user x = `at`;
// each pixel counted at its centre.
inline double FarthestFromLine(const DrawingSurface& p, const std::vector<QPoint>& pixels,
                               double at, bool vertical = false) {
    const QPointF line = vertical ? p.ToPixels(at, 0) : p.ToPixels(0, at);
    double farthest = 0;
    for (const QPoint& px : pixels) {
        const double d =
            vertical ? std::fabs(px.x() + 0.5 - line.x()) : std::fabs(px.y() + 0.5 - line.y());
        farthest = std::max(farthest, d);
    }
    return farthest;
}

} // namespace voran::test
