// Lines of items on a drawing surface: zones, tabs, a trailing separator,
// the number forms and the runs kept for reading the text back.
#include "platform/text_printer.h"

#include <QFile>
#include <QFontMetricsF>
#include <QPrinter>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

#include "platform/drawing_surface.h"
#include "platform/printing.h"
#include "platform/twips.h"

namespace voran {
namespace {

struct Printer : ::testing::Test {
    DrawingSurface surface;
    TextPrinter p{surface};
    Printer() { surface.resize(1200, 400); }
    // The left edges of the runs of line `index`, in columns from 1.
    std::vector<double> columns(int index) {
        std::vector<double> c;
        for (const TextPrinter::Run& r : p.line(index))
            c.push_back(r.at.x() / p.columnWidth() + 1);
        return c;
    }
};

TEST_F(Printer, ZonesAndTabsPlaceItems) {
    // More than a zone and less than two.
    const QString wide(18, QLatin1Char('0'));
    const double wideColumns =
        QFontMetricsF(surface.font()).horizontalAdvance(wide) / p.columnWidth();
    ASSERT_GT(wideColumns, 14);
    ASSERT_LT(wideColumns, 28);
    struct Case {
        const char* what;
        std::vector<PrintItem> items;
        std::vector<double> columns; // where each text starts
        int lines;                   // lines the items take
    };
    const Case cases[] = {
        {"zone steps from the margin", {Zone(), "a", Zone(), "b"}, {15, 29}, 1},
        {"a zone step from zone 1", {"a", Zone(), "b", Zone(), Zone(), "c"}, {1, 15, 43}, 1},
        {"a value that fills its zone pushes the rest", {Zone(), wide, Zone(), "b"}, {15, 43}, 1},
        {"tabs", {Tab(10), "x", Tab(25), "y", Tab(70), "z"}, {10, 25, 70}, 1},
        {"a tab behind the position goes to the next line",
         {Tab(30), wide, Tab(31), "z"},
         {30, 31},
         2},
        {"a tab to column 1", {Tab(1), "x"}, {1}, 1},
    };
    int line = 0;
    for (const Case& c : cases) {
        p.Print(c.items);
        std::vector<double> got = columns(line);
        if (c.lines == 2)
            for (double col : columns(line + 1))
                got.push_back(col);
        ASSERT_EQ(got.size(), c.columns.size()) << c.what;
        for (std::size_t k = 0; k < got.size(); ++k)
            EXPECT_NEAR(got[k], c.columns[k], 1 / p.columnWidth()) << c.what << " item " << k;
        line += c.lines;
    }
}

TEST_F(Printer, LinesTrailingSeparatorAndClear) {
    const double h = p.lineHeight();
    p.Print();
    EXPECT_DOUBLE_EQ(p.position().y(), h) << "an empty print is an empty line";
    p.Print({"ab"}, true);
    EXPECT_DOUBLE_EQ(p.position().y(), h) << "a trailing separator stays on the line";
    EXPECT_GT(p.position().x(), 0);
    p.Print({"cd"});
    EXPECT_EQ(p.lineTexts(), (std::vector<QString>{"ab|cd"}));
    EXPECT_EQ(p.position(), QPointF(0, 2 * h));

    p.setBold(true);
    p.setUnderline(true);
    p.setColor(QColor(255, 0, 0));
    p.Print({"x"});
    const TextPrinter::Run r = p.runs().back();
    EXPECT_TRUE(r.bold && r.underline);
    EXPECT_EQ(r.color, QColor(255, 0, 0));

    p.Clear();
    EXPECT_TRUE(p.runs().empty());
    EXPECT_EQ(p.position(), QPointF(0, 0));
    EXPECT_TRUE(surface.font().bold()) << "clearing keeps the attributes";
    p.setPositionTwips(1500, 300);
    EXPECT_EQ(p.position(), QPointF(1500 / TwipsPerPixel(), 300 / TwipsPerPixel()));
}

TEST(PrintItems, NumberForms) {
    struct Case {
        PrintItem item;
        const char* text;
    };
    const Case cases[] = {
        {Plain(8), " 8 "},           {Plain(-0.25), "-.25 "},
        {Plain(0), " 0 "},           {Fixed(-500, 3), "-500.000"},
        {Fixed(0.2, 6), "0.200000"}, {Fixed(-1e-9, 6), "0.000000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.item.text, QString::fromLatin1(c.text));
}

// A zone is 14 average character widths of the current font.
TEST_F(Printer, ZoneWidthFollowsTheFont) {
    QFont f(QStringLiteral("Verdana"));
    f.setPointSizeF(8.25);
    surface.setFont(f);
    EXPECT_DOUBLE_EQ(p.zoneWidth(), 14 * QFontMetricsF(f).averageCharWidth());
}

int PdfPages(const QString& fileName) {
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly)) return -1;
    return static_cast<int>(f.readAll().count("/Type /Page\n"));
}

// On paper a line that would run past the foot of the page starts the next
// page; NewPage starts one at once; a trailing separator keeps a line whole;
// what was printed goes to the file when the document ends.
TEST(PaperPrinter, LinesFlowOntoNewPages) {
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("pages.pdf")));
    TextPrinter p(PrinterPages(printer));
    const double height = p.lineHeight();
    const int perPage = static_cast<int>(printer.height() / height);
    ASSERT_GT(perPage, 20);
    for (int i = 0; i < perPage + 5; ++i)
        p.Print({Zone(), QString::number(i)});
    EXPECT_EQ(p.page(), 2);
    p.NewPage();
    p.Print({"a"}, true);
    p.Print({"b"});
    p.EndDocument();

    const std::vector<TextPrinter::Run>& runs = p.runs();
    ASSERT_EQ(runs.size(), static_cast<std::size_t>(perPage + 7));
    EXPECT_EQ(runs[static_cast<std::size_t>(perPage - 1)].page, 1);
    EXPECT_EQ(runs[static_cast<std::size_t>(perPage)].page, 2);
    EXPECT_EQ(runs[static_cast<std::size_t>(perPage)].at.y(), 0) << "top of the new page";
    for (const TextPrinter::Run& r : runs)
        EXPECT_LE(r.at.y() + height, printer.height()) << r.text.toStdString();
    EXPECT_EQ(runs.back().page, 3);
    EXPECT_EQ(runs.back().at.y(), 0) << "'b' continues the line of 'a'";
    EXPECT_GT(runs.back().at.x(), 0);
    EXPECT_EQ(PdfPages(printer.outputFileName()), 3);
}

// A printer that cannot start (a file in a folder that does not exist) says
// so before anything is printed.
TEST(PaperPrinter, AFailingPrinterThrows) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QStringLiteral("/no such folder/x.pdf"));
    EXPECT_THROW(PrinterPages(printer), PrintError);
}

} // namespace
} // namespace voran
