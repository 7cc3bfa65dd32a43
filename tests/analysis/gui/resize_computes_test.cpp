// The windows whose resize computes their content again with their own
// command, driven through the main window with the mouse: after a commit
// from the lens data, or a box typed and no button pressed, a drag of the
// window's edge shows what the window's own command computes, the
// out-of-date mark gone. The multi-analysis window replaces a focus of 0 at
// a resize, and its layout pane keeps its shape through a maximise, an
// &Update and a restore.
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QProcess>
#include <QStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "analysis/flat_plot_support.h"
#include "analysis/gui/window_shown.h"
#include "analysis/multi/gui/multi_window.h"
#include "app/command_table.h"
#include "app/every_window.h"
#include "app/window_presses.h"
#include "common/number_text.h"
#include "gui_test_support.h"
#include "model/sheet_rows.h"
#include "platform/drawing_surface.h"
#include "program_fixture.h"

namespace voran {
namespace {

const CommandEntry* CommandOpening(const char* window) {
    for (const CommandEntry& e : CommandTable())
        if (e.kind == EntryKind::Command && e.window && QLatin1String(e.window) == window)
            return &e;
    return nullptr;
}

struct Computing : test::Program {
    Computing() {
        main.resize(1280, 800);
        FrmMultiAnl::stored() = {};
        QApplication::processEvents();
    }
    // The Cooke triplet, the window opened from its menu command, its
    // inputs typed and its own command run.
    QWidget* openUpdated(const char* window) {
        test::OpenExample(main, "cooke_triplet_50_f5.vrn");
        const CommandEntry* e = CommandOpening(window);
        EXPECT_NE(e, nullptr) << window;
        if (!e) return nullptr;
        QAction* open = main.command(QString::fromLatin1(e->name));
        EXPECT_TRUE(open && open->isEnabled()) << window;
        if (!open) return nullptr;
        open->trigger();
        QApplication::processEvents();
        QWidget* w = main.childWindow(QString::fromLatin1(window));
        EXPECT_NE(w, nullptr) << window;
        if (!w) return nullptr;
        test::TypeInputs(w);
        test::PressUpdates(w);
        return w;
    }
    // The user drags edge `edge` of `w`'s frame by `by` pixels: on X the
    // server's own pointer, moved by xdotool, presses, moves and releases;
    // elsewhere the same steps come to the main window's handle.
    void dragEdge(QWidget* w, Qt::Edge edge, int by) {
        if (!test::OnX()) {
            test::DragFrameEdge(&main, w, edge, by);
            return;
        }
        QMdiSubWindow* frame = test::Frame(w);
        const bool across = edge == Qt::RightEdge;
        const int border =
            frame->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, frame);
        const QPoint onEdge = across ? QPoint(frame->width() - 1 - border / 2, frame->height() / 2)
                                     : QPoint(frame->width() / 2, frame->height() - 1 - border / 2);
        const double ratio = frame->devicePixelRatioF();
        const auto native = [ratio](QPoint p) {
            return QStringList{QString::number(std::lround(p.x() * ratio)),
                               QString::number(std::lround(p.y() * ratio))};
        };
        const QPoint at = frame->mapToGlobal(onEdge);
        const QPoint step = across ? QPoint(5, 0) : QPoint(0, 5);
        QStringList args{QStringLiteral("mousemove")};
        args << native(at - step * 3) << QStringLiteral("sleep") << QStringLiteral("0.1")
             << QStringLiteral("mousemove") << native(at) << QStringLiteral("sleep")
             << QStringLiteral("0.1") << QStringLiteral("mousedown") << QStringLiteral("1");
        for (int moved = 5; moved <= by; moved += 5)
            args << QStringLiteral("sleep") << QStringLiteral("0.03") << QStringLiteral("mousemove")
                 << native(at + step * (moved / 5));
        args << QStringLiteral("sleep") << QStringLiteral("0.1") << QStringLiteral("mouseup")
             << QStringLiteral("1");
        const QSize to = frame->size() + (across ? QSize(by, 0) : QSize(0, by));
        QProcess xdotool;
        xdotool.start(QStringLiteral("xdotool"), args);
        ASSERT_TRUE(QTest::qWaitFor([&] { return xdotool.state() == QProcess::NotRunning; }, 10000));
        EXPECT_TRUE(QTest::qWaitFor([&] { return frame->size() == to; }, 5000));
        QApplication::processEvents();
    }
    // The user makes the window 50 px wider and 30 px higher by its right
    // and bottom edges, and waits while its size settles.
    void dragLarger(QWidget* w) {
        QMdiSubWindow* frame = test::Frame(w);
        frame->move(0, 0); // room to grow on the right and below
        toFront();
        const QSize size = frame->size();
        // A frame finds where its edges are a moment after it was shown,
        // before any user could press on one.
        QEvent settle(QEvent::LayoutRequest);
        QApplication::sendEvent(frame, &settle);
        QApplication::processEvents();
        dragEdge(w, Qt::RightEdge, 50);
        dragEdge(w, Qt::BottomEdge, 30);
        test::AwaitSettledSize(w);
        EXPECT_EQ(frame->size(), size + QSize(50, 30)) << w->objectName().toStdString();
    }
    // What the window shows after its resize against what its own command
    // then shows: the same figures, pictures and boxes, and no mark.
    static void expectItsOwnCommandsResult(QWidget* w, const test::Shown& resized) {
        const std::string name = w->objectName().toStdString();
        EXPECT_FALSE(resized.marked) << name;
        test::PressUpdates(w);
        const test::Shown updated = test::ShownIn(w);
        EXPECT_EQ(resized.caption.toStdString(), updated.caption.toStdString()) << name;
        EXPECT_EQ(resized.controls, updated.controls) << name;
        EXPECT_EQ(resized.pictures, updated.pictures) << name;
        ASSERT_EQ(resized.images.size(), updated.images.size()) << name;
        for (std::size_t k = 0; k < resized.images.size(); ++k)
            EXPECT_TRUE(resized.images[k] == updated.images[k]) << name << " picture " << k;
    }
};

struct AfterACommit : ::testing::TestWithParam<const char*>, Computing {};

// The air space after the front lens typed thinner in the lens data and
// committed; then the window's edges dragged.
TEST_P(AfterACommit, TheDraggedWindowShowsWhatItsCommandComputes) {
    const test::GoingOnResponders responders;
    QWidget* w = openUpdated(GetParam());
    ASSERT_NE(w, nullptr);
    const QPointer<QWidget> alive(w);
    test::BringToFront(lens());
    typeCell(2, kColThickness, QStringLiteral("5.5"));
    test::Click(lens(), QStringLiteral("cmdupdate"));
    QApplication::processEvents();
    ASSERT_TRUE(alive);
    ASSERT_TRUE(qobject_cast<AnalysisWindow*>(w)->outOfDate());
    // The user comes to the window by its title bar and drags its edges.
    test::ClickTitleBar(&main, w);
    dragLarger(w);
    expectItsOwnCommandsResult(w, test::ShownIn(w));
}

INSTANTIATE_TEST_SUITE_P(ResizeComputes, AfterACommit, ::testing::ValuesIn(test::kComputingAtResize),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param);
                         });

// A box of the window typed, no button pressed. "+" adds to the number the
// box holds.
struct TypedBox {
    const char *window, *box, *text;
};
constexpr TypedBox kTypedBoxes[] = {
    {"Frmabsferica", "Text1", "+0.5"},   {"Frmcodding", "Text1", "+0.5"},
    {"FrmDist", "Text1", "+0.5"},        {"FrmLatCol", "Text1", "+0.5"},
    {"FrmCFS", "Text4", "+0.5"},         {"FrmRayFan", "Text1", "+0.5"},
    {"FrmTotalFieldSpot", "Txtbflattuale", "+0.5"},
    {"FrmVolume", "Text6", "4"}, // a hole through the front lens
    {"FrmFootPrint", "Text1", "6"},
    {"FrmGhost", "TxtBfl", "+0.5"}, // the image plane drawn further out
};

void PrintTo(const TypedBox& t, std::ostream* os) { *os << t.window << " " << t.box; }

struct AfterATypedBox : ::testing::TestWithParam<TypedBox>, Computing {};

TEST_P(AfterATypedBox, TheDraggedWindowShowsWhatItsCommandComputes) {
    const TypedBox& t = GetParam();
    const test::GoingOnResponders responders;
    QWidget* w = openUpdated(t.window);
    ASSERT_NE(w, nullptr);
    auto* box = w->findChild<QLineEdit*>(QString::fromLatin1(t.box));
    ASSERT_NE(box, nullptr);
    QString text = QString::fromLatin1(t.text);
    if (text.startsWith(QLatin1Char('+')))
        text = QString::fromStdString(FixedText(box->text().toDouble() + text.toDouble(), 4));
    QTest::mouseClick(box, Qt::LeftButton);
    retype(box, text.trimmed());
    QApplication::processEvents();
    const test::Shown typed = test::ShownIn(w);
    dragLarger(w);
    const test::Shown resized = test::ShownIn(w);
    // What the typed box gives differs from what was shown.
    EXPECT_TRUE(resized.pictures != typed.pictures || resized.controls != typed.controls ||
                resized.images != typed.images)
        << t.window;
    expectItsOwnCommandsResult(w, resized);
}

INSTANTIATE_TEST_SUITE_P(ResizeComputes, AfterATypedBox, ::testing::ValuesIn(kTypedBoxes),
                         [](const ::testing::TestParamInfo<TypedBox>& info) {
                             return std::string(info.param.window);
                         });

// The layouts and the ghost plot zoomed by a drag across their picture:
// the new size ends the zoom, the window drawn in its full view as its own
// command draws it.
struct AfterAZoom : ::testing::TestWithParam<const char*>, Computing {};

TEST_P(AfterAZoom, TheDraggedWindowShowsWhatItsCommandComputes) {
    const test::GoingOnResponders responders;
    QWidget* w = openUpdated(GetParam());
    ASSERT_NE(w, nullptr);
    auto* p = w->findChild<DrawingSurface*>(QStringLiteral("Picture1"));
    ASSERT_NE(p, nullptr);
    const test::Shown full = test::ShownIn(w);
    const QPoint from(p->width() / 4, p->height() / 4), to(p->width() * 3 / 4, p->height() / 2);
    QTest::mousePress(p, Qt::LeftButton, {}, from);
    QTest::mouseMove(p, to);
    QTest::mouseRelease(p, Qt::LeftButton, {}, to);
    QApplication::processEvents();
    ASSERT_TRUE(test::ShownIn(w).images != full.images) << "zoomed";
    dragLarger(w);
    expectItsOwnCommandsResult(w, test::ShownIn(w));
}

INSTANTIATE_TEST_SUITE_P(ResizeComputes, AfterAZoom,
                         ::testing::Values("Frmlayout", "Frmlayout3D", "FrmGhost"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param);
                         });

// An option of the window clicked, no button pressed: the new size computes
// with it.
struct ClickedOption {
    const char *window, *option;
};
constexpr ClickedOption kClickedOptions[] = {
    {"FrmVign", "Option3"}, // a grid of 2000 rays
};

void PrintTo(const ClickedOption& c, std::ostream* os) { *os << c.window << " " << c.option; }

struct AfterAnOption : ::testing::TestWithParam<ClickedOption>, Computing {};

TEST_P(AfterAnOption, TheDraggedWindowShowsWhatItsCommandComputes) {
    const ClickedOption& c = GetParam();
    const test::GoingOnResponders responders;
    QWidget* w = openUpdated(c.window);
    ASSERT_NE(w, nullptr);
    auto* option = w->findChild<QRadioButton*>(QString::fromLatin1(c.option));
    ASSERT_NE(option, nullptr);
    const test::Shown before = test::ShownIn(w);
    QTest::mouseClick(option, Qt::LeftButton);
    ASSERT_TRUE(option->isChecked());
    dragLarger(w);
    const test::Shown resized = test::ShownIn(w);
    EXPECT_TRUE(resized.pictures != before.pictures) << "computed with the option";
    expectItsOwnCommandsResult(w, resized);
}

INSTANTIATE_TEST_SUITE_P(ResizeComputes, AfterAnOption, ::testing::ValuesIn(kClickedOptions),
                         [](const ::testing::TestParamInfo<ClickedOption>& info) {
                             return std::string(info.param.window);
                         });

struct MultiAnalysisResize : ::testing::Test, Computing {
    FrmMultiAnl* openMulti() {
        return qobject_cast<FrmMultiAnl*>(openUpdated("FrmMultiAnl"));
    }
    void maximiseAndRestore(FrmMultiAnl* w, bool updateMaximised) {
        toFront();
        test::ClickMaximiseBox(&main, w);
        ASSERT_TRUE(test::Frame(w)->isMaximized());
        test::AwaitSettledSize(w);
        if (updateMaximised) test::ClickMenu(w, "Update");
        test::ClickRestoreBox(&main);
        ASSERT_FALSE(test::Frame(w)->isMaximized());
    }
};

// A focus of 0 typed in the settings is kept by UPDATE, whose focus-bound
// panes then say why they are not drawn; the next resize replaces it by the
// design's reference back focus and draws every pane.
TEST_F(MultiAnalysisResize, ReplacesAFocusOfZeroAndDrawsEveryPane) {
    const test::GoingOnResponders responders;
    FrmMultiAnl* w = openMulti();
    ASSERT_NE(w, nullptr);
    withModal([&] { QTest::mouseClick(w->picture(1), Qt::RightButton); },
              [](QWidget* d) {
                  auto* dialog = qobject_cast<FrmSettings1*>(d);
                  ASSERT_NE(dialog, nullptr);
                  dialog->Text1()->setText(QStringLiteral("0"));
                  QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("Command1")),
                                    Qt::LeftButton);
              });
    ASSERT_EQ(FrmMultiAnl::stored().PlotBfl, 0.0f);
    test::ClickMenu(w, "Update");
    ASSERT_EQ(FrmMultiAnl::stored().PlotBfl, 0.0f) << "&Update keeps the focus of 0";
    ASSERT_FALSE(w->mtfPane().drawn);

    maximiseAndRestore(w, false);
    test::AwaitSettledSize(w);
    EXPECT_EQ(FrmMultiAnl::stored().PlotBfl, static_cast<float>(TheDesign().ReferenceBfl));
    EXPECT_TRUE(w->mtfPane().drawn) << w->mtfPane().failure;
    EXPECT_FALSE(w->outOfDate());
}

// The layout pane opened, maximised, updated and restored to its first size:
// its millimetre takes as many pixels across against up as when it was
// computed at that size, while the pane waits for its size to settle and
// once it has computed for it.
TEST_F(MultiAnalysisResize, LayoutKeepsItsShapeThroughMaximiseUpdateRestore) {
    const test::GoingOnResponders responders;
    FrmMultiAnl* w = openMulti();
    ASSERT_NE(w, nullptr);
    const DrawingSurface& p = *w->picture(1);
    const auto aspect = [&p] {
        return std::fabs(p.PixelsToScaleX(100) / p.PixelsToScaleY(100));
    };
    const double computed = aspect();
    maximiseAndRestore(w, true);
    EXPECT_NEAR(aspect() / computed, 1, 0.01) << "restored";
    test::AwaitSettledSize(w);
    EXPECT_NEAR(aspect() / computed, 1, 0.01) << "computed again at that size";
}

} // namespace
} // namespace voran
