#include "platform/text_printer.h"

#include <QFontMetricsF>
#include <algorithm>
#include <cmath>
#include <map>

#include "common/number_text.h"
#include "platform/drawing_surface.h"
#include "platform/twips.h"

namespace voran {

PrintItem Plain(double v) { return PrintItem(StrDouble(v) + " "); }

PrintItem Fixed(double v, int decimals) { return PrintItem(FixedText(v, decimals)); }

TextPrinter::TextPrinter(DrawingSurface& surface) : surface_(surface) { surface_.ScalePixels(); }

void TextPrinter::Clear() {
    surface_.ScalePixels();
    surface_.Cls();
    runs_.clear();
}

double TextPrinter::columnWidth() const {
    return QFontMetricsF(surface_.font()).averageCharWidth();
}

double TextPrinter::lineHeight() const { return QFontMetricsF(surface_.font()).height(); }

void TextPrinter::Print(std::initializer_list<PrintItem> items, bool stay) {
    Print(std::vector<PrintItem>(items), stay);
}

void TextPrinter::Print(const std::vector<PrintItem>& items, bool stay) {
    double x = surface_.CurrentX(), y = surface_.CurrentY();
    const double column = columnWidth(), zone = zoneWidth(), height = lineHeight();
    for (const PrintItem& item : items) {
        switch (item.kind) {
        case PrintItem::Kind::Zone: x = (std::floor(x / zone) + 1) * zone; break;
        case PrintItem::Kind::Tab: {
            const double at = (std::max(item.column, 1) - 1) * column;
            if (x > at) y += height;
            x = at;
            break;
        }
        case PrintItem::Kind::Text: {
            surface_.setCurrentX(x);
            surface_.setCurrentY(y);
            const QFont& f = surface_.font();
            runs_.push_back(
                {QPointF(x, y), item.text, f.bold(), f.underline(), surface_.ForeColor()});
            surface_.Print(item.text, false);
            x = surface_.CurrentX();
            break;
        }
        }
    }
    if (!stay) {
        x = 0;
        y += height;
    }
    surface_.setCurrentX(x);
    surface_.setCurrentY(y);
}

void TextPrinter::setBold(bool on) { surface_.setFontBold(on); }

void TextPrinter::setUnderline(bool on) {
    QFont f = surface_.font();
    f.setUnderline(on);
    surface_.setFont(f);
}

void TextPrinter::setColor(const QColor& c) { surface_.setForeColor(c); }

void TextPrinter::setPositionTwips(double x, double y) {
    surface_.setCurrentX(x / TwipsPerPixel());
    surface_.setCurrentY(y / TwipsPerPixel());
}

QPointF TextPrinter::position() const { return {surface_.CurrentX(), surface_.CurrentY()}; }

std::vector<TextPrinter::Run> TextPrinter::line(int index) const {
    std::map<double, std::vector<Run>> byTop;
    for (const Run& r : runs_)
        byTop[r.at.y()].push_back(r);
    if (index < 0 || index >= static_cast<int>(byTop.size())) return {};
    auto it = byTop.begin();
    std::advance(it, index);
    std::vector<Run> runs = it->second;
    std::stable_sort(runs.begin(), runs.end(),
                     [](const Run& a, const Run& b) { return a.at.x() < b.at.x(); });
    return runs;
}

std::vector<QString> TextPrinter::lineTexts(const QString& gap) const {
    std::map<double, std::vector<const Run*>> byTop;
    for (const Run& r : runs_)
        byTop[r.at.y()].push_back(&r);
    std::vector<QString> lines;
    for (auto& [top, runs] : byTop) {
        std::stable_sort(runs.begin(), runs.end(),
                         [](const Run* a, const Run* b) { return a->at.x() < b->at.x(); });
        QString text;
        for (const Run* r : runs)
            text += (text.isEmpty() ? QString() : gap) + r->text;
        lines.push_back(text);
    }
    return lines;
}

} // namespace voran
