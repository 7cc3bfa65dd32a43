// The fonts a grown window fits to its texts: a box the user types into
// keeps the font fitted to the program's number in it; a window grown
// taller than wide shows its grid's columns and its numbers whole, whatever
// path its edge took; texts side by side or in one column, of one designed
// font, end at one size.
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QTest>
#include <QTextLayout>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "analysis/program_designs.h"
#include "gui_test_support.h"
#include "model/lens_data_sheet.h"
#include "model/sheet_rows.h"
#include "platform/resize_controls.h"
#include "program_fixture.h"
#include "window_presses.h"

namespace voran {
namespace {

struct FitProgram : test::Program {
    FitProgram() {
        main.resize(1440, 810);
        QApplication::processEvents();
        EXPECT_TRUE(test::Activate(&main));
    }
    // The Cooke triplet looking at an object 475.46054008 mm before it, of
    // height -123.4567.
    void finiteCooke() {
        test::CommitCookeTriplet();
        WriteFiniteObject(TheSheet(), 475.46054008, -123.4567);
        TheSheet().cmdupdate_Click();
        QApplication::processEvents();
    }
    QWidget* open(const char* command, const char* window) {
        main.command(QString::fromLatin1(command))->trigger();
        QApplication::processEvents();
        QWidget* w = main.childWindow(QString::fromLatin1(window));
        EXPECT_NE(w, nullptr) << window;
        return w;
    }
};

// The frame of `w` made `size` large, as a drag of its edge leaves it.
void ResizeFrame(QWidget* w, const QSize& size) {
    test::Frame(w)->resize(size);
    QApplication::processEvents();
}

// A box holding the program's number, in a window grown more in height than
// in width, keeps its font as the user types a digit and rubs it out again:
// the number neither grows under the caret nor scrolls its start out.
TEST(FittedFonts, ATypedBoxKeepsTheFontFittedToTheProgramsNumber) {
    FitProgram p;
    p.finiteCooke();
    QMdiSubWindow* frame = test::Frame(p.lens());
    ResizeFrame(p.lens(), frame->size() + QSize(0, 235));
    for (const char* name : {"Text1", "Text2", "Text3", "Txtangolo"}) {
        SCOPED_TRACE(name);
        auto* box = p.lens()->findChild<QLineEdit*>(QString::fromLatin1(name));
        ASSERT_NE(box, nullptr);
        if (!box->isVisible() || !box->isEnabled()) continue;
        const QString number = box->text();
        const double fitted = box->font().pointSizeF();
        ASSERT_TRUE(test::ShowsWhole(box)) << number.toStdString();
        test::ClickAt(&p.main, box, box->rect().center());
        ASSERT_TRUE(box->hasFocus());
        p.press(Qt::Key_End);
        p.type("1");
        EXPECT_EQ(box->font().pointSizeF(), fitted) << "typed";
        p.press(Qt::Key_Backspace);
        ASSERT_EQ(box->text(), number);
        EXPECT_EQ(box->font().pointSizeF(), fitted) << "rubbed out";
        EXPECT_TRUE(test::ShowsWhole(box)) << number.toStdString();
        p.press(Qt::Key_Tab);
    }
}

// What the user sees of a window's controls: each one's place and font, a
// grid's columns and whether it shows a bar across.
std::vector<std::string> Look(QWidget* w) {
    std::vector<std::string> look;
    for (QWidget* c : ResizableControls(w)) {
        const QRect g = c->geometry();
        std::string s = c->objectName().toStdString() + " " + std::to_string(g.x()) + "," +
                        std::to_string(g.y()) + " " + std::to_string(g.width()) + "x" +
                        std::to_string(g.height()) + " " + std::to_string(c->font().pointSizeF()) +
                        (c->isHidden() ? " hidden" : "");
        if (auto* grid = qobject_cast<Grid*>(c)) {
            s += grid->horizontalScrollBar()->isVisible() ? " bar" : " no bar";
            for (int col = 0; col < grid->model()->columnCount(); ++col)
                s += " " + std::to_string(grid->columnWidth(col));
        }
        look.push_back(s);
    }
    return look;
}

// The lens data grown 235 px taller, reached directly, in steps, from
// larger, wider and smaller sizes: the grid shows every column and cell
// whole with no bar across, the boxes their whole numbers ("-123.4567"),
// and every path leaves the same places and fonts.
TEST(FittedFonts, TheLensDataGrownTallerShowWholeWhateverThePath) {
    FitProgram p;
    p.finiteCooke();
    QWidget* lens = p.lens();
    const QSize from = test::Frame(lens)->size(), to = from + QSize(0, 235);
    ResizeFrame(lens, to);
    const std::vector<std::string> direct = Look(lens);
    auto expectWhole = [&](const std::string& path) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(p.grid()->horizontalScrollBar()->isVisible());
        test::ExpectCellsWhole(*p.grid(), "lens data " + path);
        for (QLineEdit* box : lens->findChildren<QLineEdit*>()) {
            if (!box->isVisible() || box->text().isEmpty()) continue;
            EXPECT_TRUE(test::ShowsWhole(box)) << box->objectName().toStdString();
        }
        EXPECT_EQ(Look(lens), direct);
    };
    expectWhole("directly");
    auto steps = [&](const QSize& start) {
        for (int i = 0; i <= 20; ++i)
            ResizeFrame(lens, start + (to - start) * i / 20);
    };
    steps(from);
    expectWhole("in 20 steps");
    ResizeFrame(lens, p.main.mdiArea()->viewport()->size());
    steps(p.main.mdiArea()->viewport()->size());
    expectWhole("from the largest");
    steps(from + QSize(300, 0));
    expectWhole("from wider");
    steps(from - QSize(200, 100));
    expectWhole("from smaller");
}

// What a control looks like at the designed size: its place and font.
struct Designed {
    QRect place;
    QFont font;
};

std::map<QWidget*, Designed> DesignedLook(QWidget* w) {
    std::map<QWidget*, Designed> look;
    for (QWidget* c : ResizableControls(w))
        look[c] = {c->geometry(), c->font()};
    return look;
}

bool ShowsTextsOnALine(const QWidget* c) {
    if (auto* l = qobject_cast<const QLabel*>(c)) return !l->text().isEmpty();
    return qobject_cast<const QAbstractButton*>(c) || qobject_cast<const QGroupBox*>(c) ||
           qobject_cast<const QLineEdit*>(c) || qobject_cast<const QComboBox*>(c);
}

// Whether designed places `a` and `b` stand side by side (the middle of each
// across the height of the other) or one above the other (the middle of
// each across the width of the other).
bool SideBySide(const QRect& a, const QRect& b) {
    return a.center().y() >= b.top() && a.center().y() <= b.bottom() && b.center().y() >= a.top() &&
           b.center().y() <= a.bottom();
}
bool OneAboveTheOther(const QRect& a, const QRect& b) {
    return a.center().x() >= b.left() && a.center().x() <= b.right() &&
           b.center().x() >= a.left() && b.center().x() <= a.right();
}

// Texts of one frame and one designed font (their look at the designed
// size, `designed`) that stand as `together` says show it at one size now;
// returns how many such pairs there were.
int ExpectOneSize(const std::map<QWidget*, Designed>& designed,
                  bool (*together)(const QRect&, const QRect&)) {
    int pairs = 0;
    for (const auto& [a, da] : designed) {
        for (const auto& [b, db] : designed) {
            if (a >= b || !ShowsTextsOnALine(a) || !ShowsTextsOnALine(b) ||
                a->parentWidget() != b->parentWidget() || a->isHidden() || b->isHidden())
                continue;
            if (!together(da.place, db.place) || da.font != db.font) continue;
            ++pairs;
            EXPECT_EQ(a->font().pointSizeF(), b->font().pointSizeF())
                << a->objectName().toStdString() << " with " << b->objectName().toStdString();
        }
    }
    return pairs;
}

// Captions, buttons and boxes side by side in one frame (the middle of each
// across the height of the other), of one designed font, show it at one
// size in a window grown taller than wide.
TEST(FittedFonts, TextsSideBySideOfOneDesignedFontEndAtOneSize) {
    struct Case {
        const char* command;
        const char* window;
        QSize frame;
    } cases[] = {
        {"MnuAnlCurv", "Frmcodding", {648, 723}},
        {"MnuAnlDist", "FrmDist", {776, 866}},
    };
    FitProgram p;
    test::CommitCookeTriplet();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.window);
        QWidget* w = p.open(k.command, k.window);
        ASSERT_NE(w, nullptr);
        const std::map<QWidget*, Designed> designed = DesignedLook(w);
        ResizeFrame(w, k.frame);
        EXPECT_GT(ExpectOneSize(designed, SideBySide), 0) << "no texts side by side";
        test::Frame(w)->close();
        QApplication::processEvents();
    }
}

// Captions, buttons, frames' titles and boxes one above another in one
// frame (a column of the window), of one designed font, show it at one size
// in a window grown taller than wide: the lens data's column beside its
// grid, the Field Curvature window's column of captions and boxes ("Max.
// Curv. SCALE" is its widest caption).
TEST(FittedFonts, TextsInOneColumnOfOneDesignedFontEndAtOneSize) {
    struct Case {
        const char* command; // none: the lens data, open from the start
        const char* window;
        QSize grown; // the frame grown by
    } cases[] = {
        {nullptr, "Frmdati", {0, 235}},
        {"MnuAnlCurv", "Frmcodding", {0, 200}},
    };
    FitProgram p;
    test::CommitCookeTriplet();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.window);
        QWidget* w = k.command ? p.open(k.command, k.window) : p.lens();
        ASSERT_NE(w, nullptr);
        const std::map<QWidget*, Designed> designed = DesignedLook(w);
        ResizeFrame(w, test::Frame(w)->size() + k.grown);
        test::SaveScreenshot(w, QStringLiteral("%1_column").arg(QLatin1String(k.window)));
        EXPECT_GT(ExpectOneSize(designed, OneAboveTheOther), 0) << "no texts in a column";
        if (k.command) test::Frame(w)->close();
        QApplication::processEvents();
    }
}

// The lines a word-wrapped label shows its text in, as it paints it: in
// its contents less its margin, and its indent where it has one.
QStringList WrappedLines(const QLabel* label) {
    const int m = label->margin();
    int width = label->contentsRect().width() - 2 * m;
    const int indent = label->indent() >= 0 ? label->indent()
                       : label->frameWidth() > 0
                           ? label->fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2 - m
                           : 0;
    if (indent > 0 && (label->alignment() & (Qt::AlignLeft | Qt::AlignRight))) width -= indent;
    QTextLayout layout(label->text(), label->font());
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QStringList lines;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        lines << label->text().mid(line.textStart(), line.textLength());
    }
    layout.endLayout();
    return lines;
}

// A hint that wraps in its caption breaks only at its blanks, never inside
// a word ("analysis-->" is not cut after a dash), at every width the window
// takes as it is widened to the whole area.
TEST(FittedFonts, AWrappedCaptionBreaksOnlyAtItsBlanks) {
    FitProgram p;
    TheSheet().markSaved();
    QWidget* w = p.open("MnuTelDesCass", "Frmcassegrain");
    ASSERT_NE(w, nullptr);
    auto* hint = w->findChild<QLabel*>(QStringLiteral("LabelTable"));
    ASSERT_NE(hint, nullptr);
    ASSERT_TRUE(hint->wordWrap());
    ASSERT_TRUE(hint->text().contains(QStringLiteral("-->")));
    const QSize from = test::Frame(w)->size();
    const int widest = p.main.mdiArea()->viewport()->width();
    int wrapped = 0;
    for (int i = 0; i <= 40; ++i) {
        ResizeFrame(w, QSize(from.width() + (widest - from.width()) * i / 40, from.height()));
        const QStringList lines = WrappedLines(hint);
        if (lines.size() > 1) ++wrapped;
        for (qsizetype k = 0; k + 1 < lines.size(); ++k)
            EXPECT_TRUE(lines[k].endsWith(QLatin1Char(' ')))
                << "width " << test::Frame(w)->width() << ": \"" << lines.join('|').toStdString()
                << "\" at " << hint->font().pointSizeF() << " pt";
    }
    EXPECT_GT(wrapped, 0) << "the hint wraps at some width";
}

} // namespace
} // namespace voran
