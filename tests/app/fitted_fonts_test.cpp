// The fonts a grown window fits to its texts: a box the user types into
// keeps the font fitted to the program's number in it; texts side by side
// of one designed font end at one size.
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
        int rows = 0;
        for (const auto& [a, da] : designed) {
            for (const auto& [b, db] : designed) {
                if (a >= b || !ShowsTextsOnALine(a) || !ShowsTextsOnALine(b) ||
                    a->parentWidget() != b->parentWidget() || a->isHidden() || b->isHidden())
                    continue;
                const QRect pa = da.place, pb = db.place;
                const bool sideBySide = pa.center().y() >= pb.top() &&
                                        pa.center().y() <= pb.bottom() &&
                                        pb.center().y() >= pa.top() && pb.center().y() <= pa.bottom();
                if (!sideBySide || da.font != db.font) continue;
                ++rows;
                EXPECT_EQ(a->font().pointSizeF(), b->font().pointSizeF())
                    << a->objectName().toStdString() << " beside " << b->objectName().toStdString();
            }
        }
        EXPECT_GT(rows, 0) << "no texts side by side";
        test::Frame(w)->close();
        QApplication::processEvents();
    }
}

} // namespace
} // namespace voran
