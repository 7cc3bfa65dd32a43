// Line-oriented text output on a drawing surface, as text windows and reports
// print: lines of items from a print position, print zones of 14 average
// character widths, tabs to a column, bold, underline and colour. Everything
// printed since the last Clear is also kept as runs of text with their
// places, so a window can be read back as text.
//
// The same printer writes on paper (a TextCanvas of the printer's pages):
// there a line that no longer fits on the page starts a new page.
//
// Positions are pixels of the surface (device pixels of the printer); the
// printer puts a surface on its pixel scale. Columns count from 1 at the left
// margin, a column being the average character width of the current font;
// zone z begins at column 14 (z - 1) + 1.
#pragma once

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QPointF>
#include <QString>
#include <initializer_list>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace voran {

class DrawingSurface;

// What a TextPrinter writes on: a font and colour, a writing position, and
// text placed with its top-left corner at that position.
class TextCanvas {
public:
    virtual ~TextCanvas() = default;
    virtual QFont font() const = 0;
    virtual void setFont(const QFont& f) = 0;
    virtual QFontMetricsF metrics() const = 0;
    virtual QColor color() const = 0;
    virtual void setColor(const QColor& c) = 0;
    virtual QPointF position() const = 0;
    virtual void setPosition(const QPointF& at) = 0;
    // Writes the text at the position; the position moves just after it.
    virtual void write(const QString& text) = 0;
    // Erases what is written and puts the position at the top-left corner.
    virtual void clear() = 0;
    virtual double twipsPerPixel() const = 0;
    // Height of a page in pixels; a canvas without pages never runs full.
    virtual double pageHeight() const { return std::numeric_limits<double>::infinity(); }
    // Ends the page and starts the next at its top-left corner.
    virtual void newPage() {}
    // Sends what is written (a printer's job); nothing on the screen.
    virtual void endDocument() {}
};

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
        int page = 1;
    };

    explicit TextPrinter(DrawingSurface& surface);
    explicit TextPrinter(std::unique_ptr<TextCanvas> canvas);
    ~TextPrinter();
    TextPrinter(const TextPrinter&) = delete;
    TextPrinter& operator=(const TextPrinter&) = delete;

    // Erases the surface and puts the position at its top-left corner; bold,
    // underline and colour stay as they are.
    void Clear();
    // Prints the items from the position; then the position goes to the left
    // margin of the next line, unless `stay` (a trailing separator) keeps it
    // after the last item. No items give an empty line. On a canvas with
    // pages a line that does not fit below the position goes on a new page.
    void Print(std::initializer_list<PrintItem> items = {}, bool stay = false);
    void Print(const std::vector<PrintItem>& items, bool stay = false);

    // Prints rows of cells as a table in the current font: every column
    // starts one column width after the widest cell of the column before.
    void PrintTable(const std::vector<std::vector<QString>>& rows);

    void setBold(bool on);
    void setUnderline(bool on);
    void setColor(const QColor& c);
    // Ends the page; the next line starts at the top of a new one. Nothing on
    // a canvas without pages.
    void NewPage();
    // Sends the pages to the printer; nothing on the screen.
    void EndDocument();
    // The page the position is on, from 1.
    int page() const { return page_; }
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
    std::unique_ptr<TextCanvas> canvas_;
    std::vector<Run> runs_;
    int page_ = 1;
};

} // namespace voran
