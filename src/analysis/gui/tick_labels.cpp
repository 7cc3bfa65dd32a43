/*
 * Measures candidate number texts in pixels so that labels fit their place; the test goes to
 * ScaleNumberText or back to the caller.
 */
#include "analysis/gui/tick_labels.h"

#include <QFontMetricsF>
#include <QLabel>
#include <algorithm>
#include <cmath>

#include "platform/drawing_surface.h"
#include "platform/plot_labels.h"

namespace voran {

namespace {

double WidthOf(const DrawingSurface& p, std::string_view text) {
    return TextWidthPixels(p, QString::fromUtf8(text.data(), static_cast<int>(text.size())));
}

} // namespace

// The returned test holds `p` by reference and must not outlive it.
LabelFits FitsSymmetricScale(const DrawingSurface& p, double leftLeast, double right) {
    return [&p, leftLeast, right](std::string_view t) {
        const double w = WidthOf(p, t);
        // A wide label also widens the left margin and so narrows the frame: at width 400,
        // leftLeast 40, right 10, a text of 60 and a gap of 4, the frame is 350, and 64 is within
        // its quarter.
        const double frame = p.width() - std::max(leftLeast, w / 2 + kLabelGap) - right;
        return w + kLabelGap <= frame / 4;
    };
}

// Ticks 90 pixels apart leave 60 less kLabelGap; the absolute value keeps that so on a scale
// running right to left.
QString TickLabelText(const DrawingSurface& p, double value, int decimals, double spacing) {
    // An end label moved inside the picture stands beside its neighbour's
    // half: one and a half widths within the spacing keep them apart.
    return LabelTextIn(p, value, decimals, std::fabs(p.ScaleX(spacing)) * 2 / 3 - kLabelGap);
}

QString LabelTextIn(const DrawingSurface& p, double value, int decimals, double room) {
    return QString::fromStdString(ScaleNumberText(
        value, decimals, [&](std::string_view t) { return WidthOf(p, t) <= room; }));
}

QString CaptionNumberText(const QLabel* label, double value, int decimals) {
    const QFontMetricsF fm(label->font());
    const double room = label->contentsRect().width();
    return QString::fromStdString(ScaleNumberText(value, decimals, [&](std::string_view t) {
        return fm.horizontalAdvance(QString::fromUtf8(t.data(), static_cast<int>(t.size()))) <=
               room;
    }));
}

} // namespace voran
