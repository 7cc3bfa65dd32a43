// The menu bars of the colour-image, diffraction-energy and Strehl windows,
// and which of them give maximised windows back their size on closing.
#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <gtest/gtest.h>

#include "analysis/diffraction/gui/diffraction_frame.h"
#include "gui_test_support.h"
#include "program_fixture.h"

namespace voran {
namespace {

// Builds a window from each frame row, compares its menu bar with the expected names and captions,
// then closes it beside a maximised neighbour to see whether that one is restored. The bar is read
// as "name=caption" strings, the name taken from the submenu where there is one and otherwise from
// the action. All rows share the main window's MDI area, so each pass closes its neighbour before
// the next begins.
QStringList MenuOf(const AnalysisWindow& w) {
    QStringList names;
    for (QAction* a : w.menuBar()->actions())
        names << (a->menu() ? a->menu()->objectName() : a->objectName()) + "=" + a->text();
    return names;
}

struct DiffractionFrames : ::testing::Test, test::Program {};

TEST_F(DiffractionFrames, EachWindowHasItsMenuBarAndCloseRule) {
    struct Row {
        DiffractionFrameRow row;
        QStringList menu;
        bool restoresOthers;
    } rows[] = {
        {DiffractionFrameRow::VisualPsf,
         {"Exit=Exit", "Print=Print", "SaveImage=&Save as bmp file", "Windows=Windows"},
         true},
        {DiffractionFrameRow::Energy,
         {"Exit=&Exit", "Print=&Print", "SaveImage=&Save as bmp ", "Help=&Help",
          "Windows=&Windows"},
         true},
        {DiffractionFrameRow::StrehlVsWavelength,
         {"Exit=&Exit", "Print=&Print", "SaveasBitmap=&Save as Bitmap", "Help=&Help",
          "MnuWindow=&Windows"},
         false},
        {DiffractionFrameRow::StrehlVsFocus,
         {"Exit=&Exit", "Print=&Print", "SaveasBitmap=&Save as Bitmap", "Help=&Help",
          "MnuWindow=&Windows"},
         false},
        {DiffractionFrameRow::Sweep,
         {"Exit=&Exit", "Print=&Print", "SaveasBitmap=&Save as Bitmap", "Help=&Help",
          "MnuWindow=&Window"},
         false},
    };
    for (const Row& r : rows) {
        // The enumerator's number, shown on failure to tell which row it was.
        const int id = static_cast<int>(r.row);
        auto* w = new AnalysisWindow(QStringLiteral("FrmRow"), QStringLiteral("Row"),
                                     DiffractionFrame(r.row));
        EXPECT_EQ(MenuOf(*w), r.menu) << id;

        // A maximised window stays maximised only where the closing window
        // leaves the others alone.
        auto* other = main.mdiArea()->addSubWindow(new QWidget);
        // The area takes over the window, so nothing here deletes it.
        auto* sub = main.mdiArea()->addSubWindow(w);
        // Maximised before the exit, as the closing window can only restore what is maximised by
        // then.
        other->showMaximized();
        sub->show();
        w->Exit_Click();
        QApplication::processEvents();
        // For Energy the neighbour must have lost its maximised state; for StrehlVsFocus it must
        // have kept it.
        EXPECT_EQ(other->isMaximized(), !r.restoresOthers) << id;
        other->close();
        QApplication::processEvents();
    }
}

} // namespace
} // namespace voran
