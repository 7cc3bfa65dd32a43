// The wavelength option buttons of the analysis windows on the Cooke
// triplet (three wavelengths), opened from the main window's menus: the
// options of the slots without a wavelength are disabled and their captions
// stay readable, greyed on the frame's grey.
#include <QApplication>
#include <QImage>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <cstdlib>
#include <gtest/gtest.h>

#include "analysis/flat_plot_support.h"
#include "analysis/gui/analysis_window.h"
#include "app/command_table.h"
#include "gui_test_support.h"
#include "program_fixture.h"

namespace voran {
namespace {

// The ink of `option`'s caption, as the window shows it: the pixel that
// stands out most, in grey levels, from the background behind the caption.
struct Caption {
    QRgb ink = 0;
    int contrast = 0; // grey levels between the ink and the background
};
Caption CaptionInk(QRadioButton* option) {
    QStyleOptionButton style;
    style.initFrom(option);
    style.text = option->text();
    const QRect caption =
        option->style()->subElementRect(QStyle::SE_RadioButtonContents, &style, option);
    QWidget* window = option->window();
    const QImage image =
        window->grab(QRect(option->mapTo(window, caption.topLeft()), caption.size()))
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    const int back = qGray(test::CommonestColour(image));
    Caption c;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (const int d = std::abs(qGray(image.pixel(x, y)) - back); d > c.contrast) {
                c.contrast = d;
                c.ink = image.pixel(x, y);
            }
    return c;
}

// The options of slots `from`..6 have no wavelength: they are shown
// disabled with their captions, in a grey apart from the background by 50
// grey levels or more.
void ExpectDisabledCaptionsRead(QWidget* window, const std::string& name, int from = 4) {
    const QList<WavelengthOptions*> frames = window->findChildren<WavelengthOptions*>();
    ASSERT_FALSE(frames.isEmpty()) << name;
    for (WavelengthOptions* frame : frames)
        for (int slot = from; slot <= 6; ++slot) {
            QRadioButton* option = frame->option(slot);
            EXPECT_FALSE(option->isEnabled()) << name << " slot " << slot;
            EXPECT_EQ(option->text(), QStringLiteral("WL  %1").arg(slot)) << name;
            const Caption c = CaptionInk(option);
            EXPECT_GE(c.contrast, 50) << name << " slot " << slot;
            EXPECT_TRUE(qRed(c.ink) == qGreen(c.ink) && qGreen(c.ink) == qBlue(c.ink))
                << name << " slot " << slot << " caption in " << std::hex << c.ink;
        }
}

struct WavelengthOptionsInProgram : ::testing::Test, test::Program {
    WavelengthOptionsInProgram() { test::OpenExample(main, "cooke_triplet_50_f5.vrn"); }
};

// The windows the issue names, chosen with the mouse: Analysis > Distortion
// and Analysis > Energy Plot > Diffraction.
TEST_F(WavelengthOptionsInProgram, DisabledCaptionsReadInTheDistortionAndEnergyWindows) {
    ASSERT_EQ(TheDesign().SurfaceCount, 6);
    chooseMenu("MnuAnl", "MnuAnlDist");
    QWidget* distortion = main.childWindow("FrmDist");
    ASSERT_NE(distortion, nullptr);
    ExpectDisabledCaptionsRead(distortion, "FrmDist");
    test::SaveScreenshot(distortion->parentWidget(), QStringLiteral("FrmDist_disabled_options"));

    chooseMenu("MnuAnl", "MnuAnlEEP", "MnuAnlEEPDiff");
    QWidget* energy = main.childWindow("FrmEEPDiff");
    ASSERT_NE(energy, nullptr);
    ExpectDisabledCaptionsRead(energy, "FrmEEPDiff");
}

// Every window the command table opens that shows wavelength options.
TEST_F(WavelengthOptionsInProgram, DisabledCaptionsReadInEveryWindowWithOptions) {
    int windows = 0;
    for (const CommandEntry& e : CommandTable()) {
        if (e.kind != EntryKind::Command || !e.window || e.action != OpenAction::Reopen) continue;
        QAction* a = main.command(QString::fromLatin1(e.name));
        if (!a->isEnabled()) continue;
        a->trigger();
        QApplication::processEvents();
        QWidget* w = main.childWindow(QString::fromLatin1(e.window));
        if (!w || w->findChildren<WavelengthOptions*>().isEmpty()) continue;
        ExpectDisabledCaptionsRead(w, e.name);
        ++windows;
        main.CloseChildWindows();
        QApplication::processEvents();
    }
    EXPECT_GE(windows, 10);
}

// A slot that loses its wavelength while the window is open: its option,
// shown in the slot's colour before, is greyed as the others.
TEST_F(WavelengthOptionsInProgram, AnOptionThatLosesItsWavelengthIsGreyed) {
    // Catalog glasses: their indices follow any number of wavelengths.
    test::OpenExample(main, "achromat_100_f8.vrn");
    chooseMenu("MnuAnl", "MnuAnlDist");
    QWidget* distortion = main.childWindow("FrmDist");
    ASSERT_NE(distortion, nullptr);
    ASSERT_TRUE(distortion->findChild<WavelengthOptions*>()->option(3)->isEnabled());
    withModal([&] { main.command("MnuEditWL")->trigger(); },
              [](QWidget* dialog) {
                  QTest::mouseClick(dialog->findChild<QRadioButton*>("Option2"), Qt::LeftButton);
                  QTest::mouseClick(dialog->findChild<QPushButton*>("CmdOK"), Qt::LeftButton);
              });
    QApplication::processEvents();
    ASSERT_EQ(TheDesign().index(3, 1), 0);
    ExpectDisabledCaptionsRead(distortion, "FrmDist", 3);
}

} // namespace
} // namespace voran
