// Every number box of every window and dialog the command table opens takes
// the values at the edges of what a number can be (zero and minus zero, the
// largest and the smallest doubles, a denormal, a 300-digit number, an empty
// box, ...), and the window's computing buttons are pressed on each: the
// window tells what it cannot use or shows a figure, no failure leaves its
// handler, and an analysis or a pre-design leaves the design as it was.
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "app/command_table.h"
#include "common/file_access.h"
#include "every_window.h"
#include "gui_test_support.h"
#include "model/cell_texts.h"
#include "model/design.h"
#include "platform/common_dialog.h"
#include "platform/message_box.h"
#include "platform/program_application.h"
#include "program_fixture.h"

namespace voran {
namespace {

const std::vector<QString>& EdgeTexts() {
    static const std::vector<QString> values = {
        QStringLiteral("0"), QStringLiteral("-0"), QStringLiteral("1e308"),
        QStringLiteral("-1e308"), QStringLiteral("1e-308"), QStringLiteral("1e-320"),
        QStringLiteral("99999999999"), QStringLiteral("-1"), QStringLiteral("0.0000001"),
        QStringLiteral("180"), QStringLiteral("90.0000001"), QStringLiteral("1e5"),
        QStringLiteral("1") + QString(299, QLatin1Char('7')), QString(),
        // Beyond a double, as an exponent or a long number can be.
        QStringLiteral("1e999"), QStringLiteral("-1") + QString(400, QLatin1Char('9'))};
    return values;
}

// The user replaces what box `box` holds by `value`, with the keys.
void Retype(QLineEdit* box, const QString& value) {
    const QPointer<QLineEdit> alive(box);
    box->setFocus();
    QApplication::processEvents();
    if (!alive) return;
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_Delete);
    if (alive && !value.isEmpty()) QTest::keyClicks(box, value);
    QApplication::processEvents();
}

// How the program's net opens what it tells of a failure that left a handler.
QString Escaped() { return EscapedFailureText(QString()).section(QLatin1Char('.'), 0, 0); }

struct MenuShare {
    const char* menu;
    int share = 0, shares = 1; // the windows numbered n with n % shares == share
    // The design the windows work on: a lens, or a two-mirror telescope,
    // whose figures no glass ends first.
    bool mirrors = false;
};
void PrintTo(const MenuShare& m, std::ostream* os) {
    *os << m.menu << " " << m.share + 1 << "/" << m.shares << (m.mirrors ? " mirrors" : "");
}

test::DesignFile SweptDesign(bool mirrors) {
    if (!mirrors) return test::DesignFile();
    const char* name = "cassegrain_250_f12.vrn";
    return test::DesignFile(name,
                            ReadWholeFile(std::string(VORAN_TEST_DATA "/../../examples/") + name));
}

class EdgeValues : public ::testing::TestWithParam<MenuShare> {
protected:
    // Tries every edge value in every box of `w` (`where` names it), the
    // computing buttons pressed after each. Returns the trials made.
    int sweep(QWidget* w, const std::string& where, bool keepsDesign) {
        int trials = 0;
        const QPointer<QWidget> window(w);
        for (const QPointer<QLineEdit>& box : test::TypableBoxes(w)) {
            if (!window) break;
            if (!box || !box->isVisibleTo(w) || !box->isEnabled()) continue;
            const QString before = box->text();
            for (const QString& value : EdgeTexts()) {
                if (!window || !box) break;
                SCOPED_TRACE(where + " " + box->objectName().toStdString() + " \"" +
                             value.left(20).toStdString() + "\"");
                const Design design = TheDesign();
                responders_.prompts.clear();
                Retype(box, value);
                try {
                    if (window) test::PressUpdates(window);
                } catch (const std::exception& e) {
                    ADD_FAILURE() << "a failure left the handler: " << e.what();
                }
                QApplication::processEvents();
                for (const QString& told : responders_.prompts) {
                    EXPECT_FALSE(told.startsWith(Escaped())) << told.toStdString();
                }
                if (keepsDesign) {
                    EXPECT_TRUE(TheDesign() == design) << "the design changed";
                }
                ++trials;
            }
            if (box) Retype(box, before);
        }
        return trials;
    }
    // The lens data's number cells of its first two surfaces, each value
    // committed with UPDATE PARAMETERS, the design read again after each.
    int sweepCells(test::Program& p, const test::DesignFile& file) {
        int trials = 0;
        // The singlet's back focus (surface 2's thickness) is the program's.
        const std::pair<int, int> cells[] = {{1, kColHalfDiameter},
                                             {1, kColRadius},
                                             {1, kColThickness},
                                             {2, kColHalfDiameter},
                                             {2, kColRadius}};
        for (auto [row, col] : cells)
            for (const QString& value : EdgeTexts()) {
                SCOPED_TRACE("Frmdati cell " + std::to_string(row) + "," + std::to_string(col) +
                             " \"" + value.left(20).toStdString() + "\"");
                file.open(p);
                responders_.install();
                responders_.prompts.clear();
                Frmdati* lens = LensDataWindow();
                auto* grid = lens->findChild<Grid*>(QStringLiteral("MSFlexGrid1"));
                QLineEdit* editor = test::OpenCellEditor(lens, grid, row, col);
                if (!editor) continue;
                Retype(editor, value);
                QTest::keyClick(editor, Qt::Key_Return);
                QApplication::processEvents();
                try {
                    test::Click(lens, QStringLiteral("cmdupdate"));
                } catch (const std::exception& e) {
                    ADD_FAILURE() << "a failure left the handler: " << e.what();
                }
                QApplication::processEvents();
                for (const QString& told : responders_.prompts) {
                    EXPECT_FALSE(told.startsWith(Escaped())) << told.toStdString();
                }
                ++trials;
            }
        return trials;
    }
    test::GoingOnResponders responders_;
};

TEST_P(EdgeValues, AreToldOrComputedAndNothingFails) {
    const MenuShare& share = GetParam();
    const test::DesignFile singlet = SweptDesign(share.mirrors);
    test::Program p;
    p.main.resize(1280, 800);
    QApplication::processEvents();
    int windows = 0, trials = 0, n = 0;
    bool inMenu = false;
    if (QLatin1String(share.menu) == QLatin1String("Frmdati")) {
        singlet.open(p);
        responders_.install();
        trials += sweep(LensDataWindow(), "Frmdati", false);
        trials += sweepCells(p, singlet);
        windows = 1;
    }
    for (const CommandEntry& e : CommandTable()) {
        if (e.kind == EntryKind::Menu) inMenu = QLatin1String(e.name) == share.menu;
        if (!inMenu || !test::OpensWindow(e) || n++ % share.shares != share.share) continue;
        // Each window on the design as read: an earlier one may have changed it.
        p.main.CloseChildWindows();
        singlet.open(p);
        responders_.install();
        // An analysis or a pre-design computes; it never writes the design.
        const bool keepsDesign = QLatin1String(share.menu) == QLatin1String("MnuAnl") ||
                                 QLatin1String(share.menu) == QLatin1String("MnuTelDes");
        if (test::VisitCommandWindow(p, e,
                                     [&](QWidget* w) { trials += sweep(w, e.name, keepsDesign); }))
            ++windows;
        p.main.CloseChildWindows();
        QApplication::processEvents();
    }
    EXPECT_GT(windows, 0) << "no window opened";
    if (QLatin1String(share.menu) != QLatin1String("MnuGlass") &&
        QLatin1String(share.menu) != QLatin1String("MnuHelp")) {
        EXPECT_GT(trials, 0) << "no box was tried";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Menus, EdgeValues,
    ::testing::Values(MenuShare{"Frmdati"}, MenuShare{"MnuEdit"}, MenuShare{"MnuTools"},
                      MenuShare{"MnuAnl", 0, 4}, MenuShare{"MnuAnl", 1, 4},
                      MenuShare{"MnuAnl", 2, 4}, MenuShare{"MnuAnl", 3, 4},
                      MenuShare{"MnuAnl", 0, 4, true}, MenuShare{"MnuAnl", 1, 4, true},
                      MenuShare{"MnuAnl", 2, 4, true}, MenuShare{"MnuAnl", 3, 4, true},
                      MenuShare{"MnuTelDes", 0, 2}, MenuShare{"MnuTelDes", 1, 2},
                      MenuShare{"MnuGlass"}, MenuShare{"MnuHelp"}),
    [](const ::testing::TestParamInfo<MenuShare>& info) {
        return std::string(info.param.menu) + "_" + std::to_string(info.param.share + 1) +
               (info.param.mirrors ? "_Mirrors" : "");
    });

} // namespace
} // namespace voran
