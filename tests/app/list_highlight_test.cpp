// The highlighted entry of a list can be read on whatever background the
// list has: the lens data's medium and surface-type choosers (pale yellow,
// pale cyan), opened with the mouse as a user opens them, and every list and
// drop-down list of every window the command table opens. Measured on the
// pixels the list draws, as the contrast of its text against the highlight.
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QListView>
#include <QPointer>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>
#include <string>

#include "analysis/flat_plot_support.h"
#include "app/command_table.h"
#include "every_window.h"
#include "gui_test_support.h"
#include "model/cell_texts.h"
#include "platform/grid.h"
#include "program_fixture.h"

namespace voran {
namespace {

// The ratio readable text needs at the least (large text, by the usual
// accessibility rule); white on pale yellow is 1.03.
constexpr double kReadable = 3.0;

// The current entry of `view`, drawn highlighted: the contrast of its text
// (the pixel that stands out most) against the highlight (the colour most
// of the entry's pixels have).
double HighlightedEntryContrast(QAbstractItemView* view) {
    const QModelIndex current = view->currentIndex();
    EXPECT_TRUE(current.isValid());
    EXPECT_TRUE(view->selectionModel()->isSelected(current)) << "the entry is highlighted";
    const QRect entry = view->visualRect(current) & view->viewport()->rect();
    EXPECT_FALSE(entry.isEmpty());
    const QImage image = view->viewport()->grab(entry).toImage();
    if (image.isNull()) return 0;
    const QRgb back = test::CommonestColour(image);
    double most = 1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            most = std::max(most, test::Contrast(image.pixel(x, y), back));
    return most;
}

// Opens `combo`'s list, measures its highlighted entry and closes it again.
double ComboContrast(QComboBox* combo) {
    combo->showPopup();
    QApplication::processEvents();
    EXPECT_TRUE(combo->view()->isVisible());
    const double contrast = HighlightedEntryContrast(combo->view());
    combo->hidePopup();
    QApplication::processEvents();
    return contrast;
}

TEST(ListHighlight, TheLensDataChoosersReadOnTheirColours) {
    test::Program p;
    test::OpenExample(p.main, "cooke_triplet_50_f5.vrn");
    for (const auto& [col, name] : {std::pair{kColMedium, "ComboGlass"}, {kColType, "Combotipo"}}) {
        SCOPED_TRACE(name);
        p.clickCell(1, col);
        QApplication::processEvents();
        auto* combo = p.lens()->findChild<QComboBox*>(QString::fromLatin1(name));
        ASSERT_TRUE(combo && combo->isVisible());
        QTest::mouseClick(combo, Qt::LeftButton);
        QApplication::processEvents();
        ASSERT_TRUE(combo->view()->isVisible()) << "the click opens the list";
        EXPECT_GE(HighlightedEntryContrast(combo->view()), kReadable);
        QTest::keyClick(combo->view(), Qt::Key_Escape);
        QApplication::processEvents();
    }
}

TEST(ListHighlight, EveryListOfEveryWindowReads) {
    test::Program p;
    test::OpenExample(p.main, "cooke_triplet_50_f5.vrn");
    int measured = 0;
    for (const CommandEntry& e : CommandTable()) {
        if (!test::OpensWindow(e)) continue;
        test::VisitCommandWindow(p, e, [&](QWidget* w) {
            for (QComboBox* combo : w->findChildren<QComboBox*>()) {
                if (!combo->isVisibleTo(w) || !combo->isEnabled() || combo->count() == 0) continue;
                if (combo->currentIndex() < 0) combo->setCurrentIndex(0);
                SCOPED_TRACE(e.window + std::string(" ") + combo->objectName().toStdString());
                EXPECT_GE(ComboContrast(combo), kReadable);
                ++measured;
            }
            for (QListView* list : w->findChildren<QListView*>()) {
                if (!list->isVisibleTo(w) || list->model()->rowCount() == 0) continue;
                const bool highlighted = list->selectionModel()->isSelected(list->currentIndex());
                // A disabled list for reference only has no entry to highlight.
                if (!list->isEnabled() && !highlighted) continue;
                SCOPED_TRACE(e.window + std::string(" ") + list->objectName().toStdString());
                if (!highlighted) list->setCurrentIndex(list->model()->index(0, 0));
                EXPECT_GE(HighlightedEntryContrast(list), kReadable);
                ++measured;
            }
        });
    }
    EXPECT_GT(measured, 10);
}

} // namespace
} // namespace voran
