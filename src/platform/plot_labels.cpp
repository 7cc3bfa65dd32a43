/*
 * Places text by measuring it in picture pixels and turning only the finished corner back into
 * user units, because the surface prints at its current position. PrintMarkLabel decides whether a
 * label is drawn and leaves the placing to PrintAligned. WrapNote breaks a note into lines, which
 * PrintNote then prints. ScaleInside changes the coordinate system that the user-unit points are
 * read in, so it has to run before labels placed in the new units.
 */
#include "platform/plot_labels.h"

#include <QFontMetricsF>
#include <algorithm>
#include <cmath>

#include "platform/drawing_surface.h"

namespace voran {

double TextWidthPixels(const DrawingSurface& p, const QString& text) {
    // An axis that runs backwards gives a negative length; callers need a plain size.
    return std::fabs(p.ScaleX(p.TextWidth(text)));
}

double LineHeightPixels(const DrawingSurface& p) { return std::fabs(p.ScaleY(p.TextHeight())); }

void PrintAligned(DrawingSurface& p, double x, double y, const QString& text, Qt::Alignment align,
                  double gap) {
    const QPointF at = p.ToPixels(x, y);
    const double w = TextWidthPixels(p, text), h = LineHeightPixels(p);
    double left = at.x(), top = at.y();
    if (align & Qt::AlignRight)
        left -= w + gap;
    else if (align & Qt::AlignHCenter)
        left -= w / 2;
    else
        left += gap;
    if (align & Qt::AlignBottom)
        top -= h + gap;
    else if (align & Qt::AlignVCenter)
        top -= h / 2;
    else
        top += gap;
    // A pixel inside every edge: the letters' ink may reach past the advance.
    const QSize image = p.pictureSize();
    // With a picture 200 wide and a text of 50, left stays within 1..148. The inner max keeps the
    // upper bound from dropping below the lower one, which std::clamp does not allow; a text too
    // wide for the picture therefore starts at 1.
    left = std::clamp(left, 1.0, std::max(1.0, image.width() - w - 2));
    top = std::clamp(top, 0.0, std::max(0.0, image.height() - h));
    const QPointF corner = p.FromPixels(QPointF(left, top));
    p.setCurrentX(corner.x());
    p.setCurrentY(corner.y());
    p.Print(text, false);
}

bool PrintMarkLabel(DrawingSurface& p, double x, double y, const QString& text, Qt::Alignment align,
                    double gap) {
    const QPointF at = p.ToPixels(x, y);
    const QSize image = p.pictureSize();
    // Points on the edges count as inside. Written as a negated "inside" test, it also turns away
    // NaN coordinates, which fail every comparison.
    if (!(at.x() >= 0 && at.x() <= image.width() && at.y() >= 0 && at.y() <= image.height()))
        return false;
    PrintAligned(p, x, y, text, align, gap);
    return true;
}

void ScaleInside(DrawingSurface& p, double left, double top, double right, double bottom,
                 QMarginsF margins) {
    const QSize image = p.pictureSize();
    const double w = image.width(), h = image.height();
    const double across = margins.left() + margins.right(), down = margins.top() + margins.bottom();
    // Margins of 80 and 60 in a width of 100 shrink by 99/140, leaving one pixel for the divisor
    // below.
    const double kx = across > w - 1 && across > 0 ? (w - 1) / across : 1;
    const double ky = down > h - 1 && down > 0 ? (h - 1) / down : 1;
    const double ml = margins.left() * kx, mr = margins.right() * kx;
    const double mt = margins.top() * ky, mb = margins.bottom() * ky;
    // User units per pixel inside the margins.
    const double ux = (right - left) / (w - ml - mr), uy = (bottom - top) / (h - mt - mb);
    // For 0..10 across 120 pixels with margins of 10, ux is 0.1 and the scale runs from -1 to 11.
    // A reversed axis works too, as its step is negative.
    p.Scale(left - ml * ux, top - mt * uy, right + mr * ux, bottom + mb * uy);
}

namespace {

// `text` cut to `width` pixels, with `ellipsis` when `forced` or when cut.
QString Cut(const QFontMetricsF& fm, const QString& text, double width, bool forced) {
    const QString ellipsis = QStringLiteral("\u2026");
    if (!forced && fm.horizontalAdvance(text) <= width) return text;
    QString cut = text;
    // May end with nothing but the ellipsis, even where that is wider than the width.
    while (!cut.isEmpty() && fm.horizontalAdvance(cut + ellipsis) > width)
        cut.chop(1);
    return cut.trimmed() + ellipsis;
}

} // namespace

QStringList WrapNote(const DrawingSurface& p, const QString& text, const QRectF& box) {
    const QFontMetricsF fm(p.font(), &p.image());
    const double width = std::max(1.0, box.width() - 2); // the ink may pass the advance
    const double line = LineHeightPixels(p);
    const int room = std::max(1, static_cast<int>(box.height() / line));
    // Words onto lines, greedily; a line break in the text starts a new line.
    QStringList lines;
    for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
        QString current;
        for (const QString& word : paragraph.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const QString joined = current.isEmpty() ? word : current + QLatin1Char(' ') + word;
            // A word too wide for the box still gets a line of its own, which Cut shortens later.
            if (current.isEmpty() || fm.horizontalAdvance(joined) <= width) {
                current = joined;
                continue;
            }
            lines << current;
            current = word;
        }
        // Also keeps an empty paragraph as a blank line.
        lines << current;
    }
    const bool more = lines.size() > room;
    if (more) lines = lines.mid(0, room);
    for (int i = 0; i < lines.size(); ++i)
        lines[i] = Cut(fm, lines[i], width, more && i == lines.size() - 1);
    return lines;
}

QStringList PrintNote(DrawingSurface& p, const QString& text, const QRectF& box, bool atBottom) {
    const QStringList lines = WrapNote(p, text, box);
    const double line = LineHeightPixels(p);
    // Three lines of 12 in a box ending at 100 start at 64.
    const double top = atBottom ? box.bottom() - lines.size() * line : box.top();
    for (int i = 0; i < lines.size(); ++i) {
        const QPointF at = p.FromPixels(QPointF(box.left() + 1, top + i * line));
        p.setCurrentX(at.x());
        p.setCurrentY(at.y());
        p.Print(lines[i], false);
    }
    return lines;
}

} // namespace voran
