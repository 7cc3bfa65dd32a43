/*
 * Turns printed items into positioned text on a canvas and keeps a run for each text, so that the
 * output can be read back. Print is the centre: it takes the position from the canvas, moves it
 * through zones, tabs and texts, and stores it back, so successive calls continue one another.
 * Tables are built from Print calls, and the screen is reached through an adapter over a drawing
 * surface. Measures come from the current font, so a font change affects the columns of later
 * calls.
 */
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

namespace {

// A picture box on the screen, on its pixel scale.
class SurfaceCanvas final : public TextCanvas {
public:
    explicit SurfaceCanvas(DrawingSurface& surface) : surface_(surface) { surface_.ScalePixels(); }
    QFont font() const override { return surface_.font(); }
    void setFont(const QFont& f) override { surface_.setFont(f); }
    QFontMetricsF metrics() const override { return QFontMetricsF(surface_.font()); }
    QColor color() const override { return surface_.ForeColor(); }
    void setColor(const QColor& c) override { surface_.setForeColor(c); }
    QPointF position() const override { return {surface_.CurrentX(), surface_.CurrentY()}; }
    void setPosition(const QPointF& at) override {
        surface_.setCurrentX(at.x());
        surface_.setCurrentY(at.y());
    }
    void write(const QString& text) override { surface_.Print(text, false); }
    void clear() override {
        // The scale is set again before erasing, so that positions count in pixels even if the
        // surface was given another scale since construction.
        surface_.ScalePixels();
        surface_.Cls();
    }
    double twipsPerPixel() const override { return TwipsPerPixel(); }

private:
    DrawingSurface& surface_;
};

} // namespace

TextPrinter::TextPrinter(DrawingSurface& surface)
    : canvas_(std::make_unique<SurfaceCanvas>(surface)) {}

// The canvas must not be null: the printing and measuring methods use it unchecked.
TextPrinter::TextPrinter(std::unique_ptr<TextCanvas> canvas) : canvas_(std::move(canvas)) {}

TextPrinter::~TextPrinter() = default;

void TextPrinter::Clear() {
    canvas_->clear();
    runs_.clear();
    page_ = 1;
}

void TextPrinter::NewPage() {
    // An infinite page height marks a canvas without pages; the page count then stays as it is.
    if (canvas_->pageHeight() == std::numeric_limits<double>::infinity()) return;
    canvas_->newPage();
    canvas_->setPosition({0, 0});
    ++page_;
}

void TextPrinter::EndDocument() { canvas_->endDocument(); }

double TextPrinter::columnWidth() const { return canvas_->metrics().averageCharWidth(); }

double TextPrinter::lineHeight() const { return canvas_->metrics().height(); }

void TextPrinter::Print(std::initializer_list<PrintItem> items, bool stay) {
    Print(std::vector<PrintItem>(items), stay);
}

// Works on local x and y and writes them to the canvas before each text and once at the end.
// Column, zone and line height are measured once, as the font does not change within a call.
void TextPrinter::Print(const std::vector<PrintItem>& items, bool stay) {
    double x = canvas_->position().x(), y = canvas_->position().y();
    const double column = columnWidth(), zone = zoneWidth(), height = lineHeight();
    // A line starting at the left margin that would run past the page's foot
    // goes on the next page; a line continued after a trailing separator stays.
    if (x == 0 && y > 0 && y + height > canvas_->pageHeight()) {
        NewPage();
        y = 0;
    }
    for (const PrintItem& item : items) {
        switch (item.kind) {
        // Adding 1 after the floor moves on even from an exact zone start: with zones of 70
        // pixels, x = 69 goes to 70 and x = 70 goes to 140.
        case PrintItem::Kind::Zone: x = (std::floor(x / zone) + 1) * zone; break;
        case PrintItem::Kind::Tab: {
            // Columns below 1 count as 1. With a column of 6 pixels, column 5 lies at 24; from x =
            // 30 the text goes to 24 on the next line, from x = 24 it stays on this one.
            const double at = (std::max(item.column, 1) - 1) * column;
            if (x > at) y += height;
            x = at;
            break;
        }
        case PrintItem::Kind::Text: {
            canvas_->setPosition({x, y});
            const QFont f = canvas_->font();
            // The run is recorded before writing, while x and y still hold the text's top-left
            // corner.
            runs_.push_back(
                {QPointF(x, y), item.text, f.bold(), f.underline(), canvas_->color(), page_});
            canvas_->write(item.text);
            // The canvas decides how far the text advances, so x is read back instead of being
            // measured here.
            x = canvas_->position().x();
            break;
        }
        }
    }
    if (!stay) {
        x = 0;
        y += height;
    }
    canvas_->setPosition({x, y});
}

// Measures all rows first, then prints cell by cell. Rows may differ in length: a column's width
// comes from the rows that have it. Widths of 40 and 25 with a column of 6 pixels put the cells at
// 0, 46 and 77 from the left edge.
void TextPrinter::PrintTable(const std::vector<std::vector<QString>>& rows) {
    const QFontMetricsF fm = canvas_->metrics();
    std::vector<double> widths;
    for (const auto& row : rows)
        for (std::size_t c = 0; c < row.size(); ++c) {
            if (widths.size() <= c) widths.push_back(0);
            widths[c] = std::max(widths[c], fm.horizontalAdvance(row[c]));
        }
    const double left = canvas_->position().x();
    for (const auto& row : rows) {
        Print(std::vector<PrintItem>{}, true); // a new page when the row does not fit
        // Read after the empty Print, which may have moved the position to the top of a new page.
        const double y = canvas_->position().y();
        double x = left;
        for (std::size_t c = 0; c < row.size(); ++c) {
            canvas_->setPosition({x, y});
            Print({row[c]}, true);
            x += widths[c] + columnWidth();
        }
        // The position goes to x = 0 even for an indented table, because Print looks for a page's
        // foot only there; the cells themselves start again from left.
        canvas_->setPosition({0, y + lineHeight()});
    }
}

void TextPrinter::setBold(bool on) {
    QFont f = canvas_->font();
    f.setBold(on);
    canvas_->setFont(f);
}

void TextPrinter::setUnderline(bool on) {
    QFont f = canvas_->font();
    f.setUnderline(on);
    canvas_->setFont(f);
}

void TextPrinter::setColor(const QColor& c) { canvas_->setColor(c); }

void TextPrinter::setPositionTwips(double x, double y) {
    // No rounding takes place: at 15 twips per pixel, 100 twips become 6.67 pixels. The position
    // is read back in pixels, not twips.
    const double perPixel = canvas_->twipsPerPixel();
    canvas_->setPosition({x / perPixel, y / perPixel});
}

QPointF TextPrinter::position() const { return canvas_->position(); }

std::vector<TextPrinter::Run> TextPrinter::line(int index) const {
    // The map orders lines by their top, so index 0 is the highest one, whatever was printed
    // first. Lines without a text leave no run and are not counted.
    std::map<double, std::vector<Run>> byTop;
    for (const Run& r : runs_)
        byTop[r.at.y()].push_back(r);
    if (index < 0 || index >= static_cast<int>(byTop.size())) return {};
    auto it = byTop.begin();
    std::advance(it, index);
    std::vector<Run> runs = it->second;
    // Runs with the same left edge keep the order in which they were printed.
    std::stable_sort(runs.begin(), runs.end(),
                     [](const Run& a, const Run& b) { return a.at.x() < b.at.x(); });
    return runs;
}

std::vector<QString> TextPrinter::lineTexts(const QString& gap) const {
    // Pointers into runs_ spare copying the texts; they are used only within this call, while
    // runs_ does not change.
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
