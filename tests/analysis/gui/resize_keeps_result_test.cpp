// Every window the command table opens beside the lens data whose resize
// draws what it computed (the others compute again: resize_computes_test),
// updated, then the design committed again from the lens data (a thickness
// typed, the beam narrowed, the object brought to a finite distance), then
// the window's edge dragged: the window draws what it had computed at its
// new size, with the same figures, captions and out-of-date mark.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "analysis/flat_plot_support.h"
#include "analysis/gui/analysis_window.h"
#include "analysis/gui/window_shown.h"
#include "app/command_table.h"
#include "app/every_window.h"
#include "gui_test_support.h"
#include "model/sheet_rows.h"
#include "platform/drawing_surface.h"
#include "platform/message_box.h"
#include "program_fixture.h"

namespace voran {
namespace {

// A commit of the design from the lens-data window, as a user makes it.
struct DesignChange {
    const char* name;
    std::function<void(test::Program&)> commit;
};

const DesignChange kChanges[] = {
    {"the air space after the front lens typed thinner",
     [](test::Program& p) {
         p.typeCell(2, kColThickness, QStringLiteral("5.5"));
         test::Click(p.lens(), QStringLiteral("cmdupdate"));
     }},
    {"the beam narrowed to f/6",
     [](test::Program& p) {
         test::Program::retype(p.lens()->findChild<QLineEdit*>(QStringLiteral("Text1")),
                               QStringLiteral("4.2"));
         test::Click(p.lens(), QStringLiteral("cmdupdate"));
     }},
    {"the object brought to 1000 mm, 200 mm high",
     [](test::Program& p) {
         QTest::mouseClick(p.lens()->findChild<QRadioButton*>(QStringLiteral("Option2")),
                           Qt::LeftButton);
         test::Program::retype(p.lens()->findChild<QLineEdit*>(QStringLiteral("Text2")),
                               QStringLiteral("1000"));
         test::Program::retype(p.lens()->findChild<QLineEdit*>(QStringLiteral("Text3")),
                               QStringLiteral("200"));
         test::Click(p.lens(), QStringLiteral("cmdupdate"));
     }},
};

// The marker lists whose last entry, "Airy Disk", makes a spot window write
// the disc's diameter, chosen with the keyboard before the update.
struct MarkerList {
    const char *window, *list;
};
constexpr MarkerList kAiryMarkers[] = {{"Frmmultispot", "Combo2"}, {"FrmMatrix", "Combo2"}};

void ChooseAiryMarkers(QWidget* w) {
    for (const MarkerList& m : kAiryMarkers) {
        if (w->objectName() != QLatin1String(m.window)) continue;
        auto* list = w->findChild<QComboBox*>(QString::fromLatin1(m.list));
        ASSERT_NE(list, nullptr) << m.window;
        list->setFocus();
        QTest::keyClick(list, Qt::Key_End);
        ASSERT_EQ(list->currentText(), QStringLiteral("Airy Disk")) << m.window;
    }
}

std::vector<const CommandEntry*> WindowCommands() {
    std::vector<const CommandEntry*> commands;
    for (const CommandEntry& e : CommandTable())
        if (e.kind == EntryKind::Command && e.window &&
            (e.action == OpenAction::Reopen || e.action == OpenAction::Show) &&
            !test::ComputesAtResize(e.window))
            commands.push_back(&e);
    return commands;
}

struct ResizeKeepsResult : ::testing::TestWithParam<const CommandEntry*>, test::Program {};

TEST_P(ResizeKeepsResult, AfterADesignChange) {
    const CommandEntry& e = *GetParam();
    main.resize(1280, 800);
    SetBoxResponder([](const BoxRequest&) { return BoxAnswer{MsgResult::Cancel, {}}; });
    const test::ModalCloser closer;
    for (const DesignChange& change : kChanges) {
        SCOPED_TRACE(change.name);
        test::OpenExample(main, "cooke_triplet_50_f5.vrn");
        QAction* open = main.command(QString::fromLatin1(e.name));
        ASSERT_TRUE(open && open->isEnabled());
        open->trigger();
        QApplication::processEvents();
        QWidget* w = main.childWindow(QString::fromLatin1(e.window));
        if (!w) GTEST_SKIP() << "opens as a dialog";
        test::TypeInputs(w);
        ChooseAiryMarkers(w);
        test::PressUpdates(w);
        const QPointer<QWidget> alive(w);

        test::BringToFront(lens());
        change.commit(*this);
        QApplication::processEvents();
        ASSERT_TRUE(alive);
        const test::Shown before = test::ShownIn(w);

        QMdiSubWindow* frame = test::Frame(w);
        const QSize size = frame->size();
        frame->resize(size + QSize(34, 0));
        QApplication::processEvents();
        frame->resize(size + QSize(34, 34));
        QApplication::processEvents();
        if (frame->size() == size) GTEST_SKIP() << "a window of fixed size";
        ASSERT_EQ(frame->size(), size + QSize(34, 34));
        const test::Shown after = test::ShownIn(w);
        test::SaveScreenshot(frame, QStringLiteral("resized_%1").arg(w->objectName()));

        EXPECT_EQ(after.marked, before.marked) << e.window;
        EXPECT_EQ(after.caption.toStdString(), before.caption.toStdString()) << e.window;
        EXPECT_EQ(after.controls, before.controls) << e.window;
        EXPECT_EQ(after.pictures, before.pictures) << e.window;
        main.CloseChildWindows();
        QApplication::processEvents();
    }
    test::InstallFailingResponder();
}

INSTANTIATE_TEST_SUITE_P(EveryWindow, ResizeKeepsResult, ::testing::ValuesIn(WindowCommands()),
                         [](const ::testing::TestParamInfo<const CommandEntry*>& info) {
                             return std::string(info.param->name);
                         });

} // namespace
} // namespace voran
