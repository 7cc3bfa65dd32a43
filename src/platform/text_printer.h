// Line-oriented text output on a drawing surface, as text windows and reports
// print: lines of items from a print position, print zones of 14 average
// character widths, tabs to a column, bold, underline and colour. Everything
// printed since the last Clear is also kept as runs of text with their
// places, so a window can be read back as text.
//
// Positions are pixels of the surface; the printer puts the surface on its
// pixel scale. Columns count from 1 at the left margin, a column being the
// average character width of the current font; zone z begins at column
// 14 (z - 1) + 1.
#pragma once

#include <QColor>
#include <QPointF>
#include <QString>
#include <initializer_list>
#include <string>
#include <vector>

namespace voran {

class DrawingSurface;

// One item of a printed line: a text, a step to the next print zone, or a
// tab to a column.
struct PrintItem {
    enum class Kind { Text, Zone, Tab };
    Kind kind = Kind::Text;
    QString text;
    int column = 0;

    PrintItem(const QString& t) : text(t) {}
    PrintItem(const char* t) : text(QString::fromUtf8(t)) {}
    PrintItem(const std::string& t) : text(QString::fromStdString(t)) {}

    static PrintItem zone() { return PrintItem(Kind::Zone, 0); }
    static PrintItem tab(int column) { return PrintItem(Kind::Tab, column); }

private:
    PrintItem(Kind k, int c) : kind(k), column(c) {}
};

// The next print zone: the first zone that begins to the right of the
// print position (from the left margin, zone 2).
inline PrintItem Zone() { return PrintItem::zone(); }
// Column `column`; on the next line when the position is already past it.
inline PrintItem Tab(int column) { return PrintItem::tab(column); }
// A number printed without a format: the compact form with a blank before
// it when not negative and one after it. 8 -> " 8 ", -0.25 -> "-.25 ".
PrintItem Plain(double v);
// A number with `decimals` decimals and a zero before the point:
// -500 with 3 -> "-500.000".
PrintItem Fixed(double v, int decimals);

class TextPrinter {
public:
    // One printed text with its top-left corner, in surface pixels.
    struct Run {
        QPointF at;
        QString text;
        bool bold = false, underline = false;
        QColor color;
    };

    explicit TextPrinter(DrawingSurface& surface);

    // Erases the surface and puts the position at its top-left corner; bold,
    // underline and colour stay as they are.
    void Clear();
    // Prints the items from the position; then the position goes to the left
    // margin of the next line, unless `stay` (a trailing separator) keeps it
    // after the last item. No items give an empty line.
    void Print(std::initializer_list<PrintItem> items = {}, bool stay = false);
    void Print(const std::vector<PrintItem>& items, bool stay = false);

    void setBold(bool on);
    void setUnderline(bool on);
    void setColor(const QColor& c);
    // The print position, in twips from the top-left corner.
    void setPositionTwips(double x, double y);
    QPointF position() const;

    // Width of a column and a zone, height of a line: pixels, current font.
    double columnWidth() const;
    double zoneWidth() const { return 14 * columnWidth(); }
    double lineHeight() const;

    const std::vector<Run>& runs() const { return runs_; }
    // The runs printed on one line (the same top), left to right, and the
    // texts of every line in order, the runs of a line joined by `gap`.
    std::vector<Run> line(int index) const;
    std::vector<QString> lineTexts(const QString& gap = QStringLiteral("|")) const;

private:
    DrawingSurface& surface_;
    std::vector<Run> runs_;
};

} // namespace voran
