// The element drawing opened from the Tools menu on committed designs: its
// two modes, the lens and the mirror drawn through the window's controls,
// the refused entries, and the redraw when the window is resized.
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <gtest/gtest.h>

#include "analysis/layout/gui/element_window.h"
#include "analysis/layout/gui/layout_test_support.h"
#include "analysis/program_designs.h"
#include "gui_test_support.h"
#include "help/gui/help.h"
#include "model/sheet_rows.h"
#include "platform/drawing_surface.h"
#include "platform/window_fit.h"

namespace voran {
namespace {

using test::Commit;
using test::CommitCookeTriplet;
using test::CountPixels;

const QColor kGlass(0, 0, 200);
const QColor kMirrorFace(100, 100, 100);

// A Ritchey-Chretien pair of about 1600 mm at f/8: a hyperbolic primary of
// radius -1600 and a hyperbolic secondary 550 mm in front of it.
void CommitRitcheyChretien() {
    Commit({{"100", "-1600", "-550", {-1, -1, -1}}, {"32", "-1000", "700", {1, 1, 1}}}, "100", "0");
    Design& d = TheDesign();
    const double conics[] = {-1.0778, -5.0415};
    for (int s = 1; s <= 2; ++s) {
        d.SurfaceType[s] = 2;
        d.Conic[s] = conics[s - 1];
        TheSheet().MSFlexGrid1.setText(s, kColType, "CONIC");
    }
    TheSheet().cmdupdate_Click();
}

struct ElementWindowFixture : test::LayoutWindowFixture {
    FrmVolume* open() { return openWindow<FrmVolume>("MnuVolume", "FrmVolume"); }
    static QLineEdit* box(FrmVolume* w, const char* name) { return control<QLineEdit>(w, name); }
    // Types the boxes and presses "Draw Element"; the messages shown.
    static QStringList draw(FrmVolume* w,
                            std::initializer_list<std::pair<const char*, const char*>> typed,
                            int boxes = 0) {
        for (const auto& [name, text] : typed)
            box(w, name)->setText(QString::fromLatin1(text));
        test::ScriptedBoxes scripted;
        for (int k = 0; k < boxes; ++k)
            scripted.answer(MsgResult::Ok);
        control<QPushButton>(w, "CmdDraw")->click();
        QStringList seen;
        for (const BoxRequest& b : scripted.seen())
            seen << b.prompt;
        return seen;
    }
    static int Pixels(const DrawingSurface* p, const QColor& c) {
        return CountPixels(p->image(), c);
    }
    // Pixels of the sag table's red title, its anti-aliased edges included.
    static int TitlePixels(const DrawingSurface* p) {
        const QImage& im = p->image();
        int n = 0;
        for (int y = 0; y < im.height(); ++y)
            for (int x = 0; x < im.width(); ++x) {
                const QColor c = im.pixelColor(x, y);
                n += c.red() > 150 && c.green() < 120 && c.blue() < 120;
            }
        return n;
    }
    static bool Blank(const DrawingSurface* p) {
        const QImage& im = p->image();
        for (int y = 0; y < im.height(); ++y)
            for (int x = 0; x < im.width(); ++x)
                if (im.pixel(x, y) != 0xFFFFFFFFu) {
                    ADD_FAILURE() << "pixel " << x << "," << y << " " << std::hex << im.pixel(x, y)
                                  << " size " << std::dec << im.width() << "x" << im.height();
                    return false;
                }
        return true;
    }
    // Resizes the window's frame inside the main window and lets it settle.
    static void resizeFrame(FrmVolume* w, int dw, int dh) {
        QWidget* frame = w->parentWidget();
        frame->resize(frame->width() + dw, frame->height() + dh);
        QApplication::processEvents();
    }
    static void expectSheetUnderSquareDrawing(FrmVolume* w) {
        const QRect p1 = w->picture1()->geometry(), p2 = w->picture2()->geometry();
        EXPECT_EQ(p1.width(), p1.height());
        EXPECT_EQ(p2.top(), p1.top() + p1.height());
        EXPECT_EQ(p2.width(), p1.width());
    }
};

TEST_F(ElementWindowFixture, OpensInLensModeAndSwitchesModes) {
    CommitCookeTriplet();
    ASSERT_TRUE(main.command("MnuVolume")->isEnabled());
    FrmVolume* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Element Drawing");
    EXPECT_EQ(menuNames(w), QStringList({"Exit", "Print", "SaveImage", "Help", "MnuWindows"}));
    EXPECT_TRUE(control<QRadioButton>(w, "Option1")->isChecked());
    EXPECT_FALSE(control<QRadioButton>(w, "Option2")->isChecked());
    for (const char* name : {"Text1", "Text2", "Text6", "Text8"})
        EXPECT_TRUE(box(w, name)->isEnabled()) << name;
    for (const char* name : {"Text3", "Text4", "Text5", "Text7"})
        EXPECT_FALSE(box(w, name)->isEnabled()) << name;
    EXPECT_EQ(box(w, "Text5")->text(), "0");
    EXPECT_EQ(box(w, "Text6")->text(), "0");
    EXPECT_EQ(box(w, "Text8")->text(), "2.6");
    EXPECT_EQ(box(w, "Text1")->text(), "");
    EXPECT_EQ(control<QPushButton>(w, "CmdDraw")->text(), "Draw Element");
    expectSheetUnderSquareDrawing(w);
    EXPECT_FALSE(w->ElementDrawn());
    // A resize before anything was drawn draws nothing.
    resizeFrame(w, 40, 0);
    EXPECT_TRUE(Blank(w->picture1()));

    // MIRROR: the lens boxes emptied and disabled, the mirror boxes enabled;
    // LENS again resets the mirror boxes.
    box(w, "Text1")->setText("1");
    control<QRadioButton>(w, "Option2")->click();
    EXPECT_TRUE(control<QRadioButton>(w, "Option2")->isChecked());
    EXPECT_FALSE(control<QRadioButton>(w, "Option1")->isChecked());
    EXPECT_EQ(box(w, "Text1")->text(), "");
    EXPECT_EQ(box(w, "Text6")->text(), "0");
    for (const char* name : {"Text3", "Text4", "Text5", "Text7", "Text8"})
        EXPECT_TRUE(box(w, name)->isEnabled()) << name;
    EXPECT_FALSE(box(w, "Text1")->isEnabled());
    box(w, "Text4")->setText("12");
    control<QRadioButton>(w, "Option1")->click();
    EXPECT_EQ(box(w, "Text4")->text(), "");
    EXPECT_FALSE(box(w, "Text4")->isEnabled());
    EXPECT_TRUE(box(w, "Text1")->isEnabled());
}

TEST_F(ElementWindowFixture, DrawsALensWithItsSheetAndRedrawsItOnResize) {
    CommitCookeTriplet();
    FrmVolume* w = open();
    EXPECT_TRUE(draw(w, {{"Text1", "1"}, {"Text2", "2"}}).isEmpty());
    EXPECT_TRUE(w->ElementDrawn());
    ASSERT_TRUE(w->lens().figures.has_value());
    EXPECT_TRUE(w->lens().drawingComplete);
    EXPECT_GT(Pixels(w->picture1(), kGlass), 100) << "the lens outline";
    EXPECT_GT(Pixels(w->picture2(), Qt::black), 100) << "the sheet";
    EXPECT_TRUE(Blank(w->picture3())) << "spherical faces have no sag table";
    test::SaveScreenshot(w, "element_drawing_cooke_triplet_first_lens");

    // Larger than designed: the drawing stays square, the sheet under it,
    // drawn anew.
    const QSize before = w->picture1()->size();
    auto* frame = qobject_cast<QMdiSubWindow*>(w->parentWidget());
    ASSERT_NE(frame, nullptr);
    frame->resize(DesignedFrameSize(frame) + QSize(120, 160));
    QApplication::processEvents();
    EXPECT_NE(w->picture1()->size(), before);
    expectSheetUnderSquareDrawing(w);
    EXPECT_EQ(w->picture1()->image().size(), w->picture1()->size());
    EXPECT_GT(Pixels(w->picture1(), kGlass), 100);
    EXPECT_GT(Pixels(w->picture2(), Qt::black), 100);

    // A second press gives the same drawing.
    const QImage first = w->picture1()->image();
    draw(w, {});
    EXPECT_EQ(w->picture1()->image(), first);

    // MIRROR clears the drawing and the sheet; a resize checks no entry (the
    // mirror boxes are empty) and keeps both blank, without a box.
    control<QRadioButton>(w, "Option2")->click();
    EXPECT_TRUE(Blank(w->picture1()));
    EXPECT_TRUE(Blank(w->picture2()));
    {
        test::ScriptedBoxes none;
        resizeFrame(w, -60, -60);
        EXPECT_TRUE(none.seen().empty());
    }
    EXPECT_TRUE(Blank(w->picture1()));
    EXPECT_TRUE(Blank(w->picture2()));
}

TEST_F(ElementWindowFixture, ModeSwitchKeepsTheSagTableUntilTheNextDraw) {
    CommitRitcheyChretien();
    FrmVolume* w = open();
    // Surfaces 1 and 2 are mirrors, not glass: the sheet is still written,
    // with the conic front's table.
    draw(w, {{"Text1", "1"}, {"Text2", "2"}});
    EXPECT_GT(TitlePixels(w->picture3()), 10);
    control<QRadioButton>(w, "Option2")->click();
    EXPECT_GT(TitlePixels(w->picture3()), 10) << "kept";
    EXPECT_EQ(draw(w, {}, 1), QStringList({kInvalidMirrorThickness}));
    EXPECT_TRUE(Blank(w->picture3()));
}

TEST_F(ElementWindowFixture, DrawsTheRitcheyChretienPrimaryWithAHole) {
    CommitRitcheyChretien();
    FrmVolume* w = open();
    control<QRadioButton>(w, "Option2")->click();
    EXPECT_TRUE(draw(w, {{"Text3", "1"},
                         {"Text4", "25"},
                         {"Text5", "60"},
                         {"Text7", "PYREX"},
                         {"Text8", "2.23"}})
                    .isEmpty());
    const MirrorElementResult& r = w->mirror();
    ASSERT_TRUE(r.figures.has_value());
    EXPECT_TRUE(r.drawingComplete);
    EXPECT_EQ(r.figures->density, 2.23);
    EXPECT_GT(Pixels(w->picture1(), kMirrorFace), 100) << "the face";
    EXPECT_GT(TitlePixels(w->picture3()), 10) << "a conic's sag table";
    EXPECT_GT(Pixels(w->picture2(), Qt::black), 100);
    test::SaveScreenshot(w, "element_drawing_ritchey_chretien_primary_hole");

    // A resize draws the mirror again from the boxes.
    resizeFrame(w, 100, 100);
    expectSheetUnderSquareDrawing(w);
    EXPECT_GT(Pixels(w->picture1(), kMirrorFace), 100);
}

TEST_F(ElementWindowFixture, RefusedEntriesAreToldAndDrawNothing) {
    CommitCookeTriplet();
    FrmVolume* w = open();
    struct Case {
        const char* front;
        const char* back;
        const char* message;
    } cases[] = {
        {"9", "10", kInvalidSurfaceEntry},
        {"-1", "2", kInvalidSurfaceEntry},
        {"40000", "2", kInvalidSurfaceEntry},
        {"3", "2", kBackBeforeFront},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(draw(w, {{"Text1", c.front}, {"Text2", c.back}}, 1),
                  QStringList({QString::fromLatin1(c.message)}))
            << c.front;
        EXPECT_TRUE(Blank(w->picture1())) << c.front;
        EXPECT_FALSE(w->ElementDrawn()) << c.front;
    }
    control<QRadioButton>(w, "Option2")->click();
    EXPECT_EQ(draw(w, {{"Text3", "8"}, {"Text4", "10"}}, 1),
              QStringList({QString::fromLatin1(kInvalidSurfaceEntry)}));

    // A one-surface design: said, and the surface is still drawn.
    Commit({{"20", "-200", "0", {-1, -1, -1}}}, "20", "0");
    control<QRadioButton>(w, "Option1")->click();
    EXPECT_EQ(draw(w, {{"Text1", "1"}, {"Text2", "1"}}, 1),
              QStringList({QString::fromLatin1(kOneSurfaceSystem)}));
    EXPECT_TRUE(w->ElementDrawn());
    EXPECT_GT(Pixels(w->picture1(), kGlass), 10);
}

// The data sheets in the carried font: each caption stands whole inside the
// sheet and apart from its value ("VOLUME[mm3]" ran into the volume), and
// every text inside its column, a long material name as well.
TEST_F(ElementWindowFixture, SheetCaptionsStandApartFromTheirValues) {
    main.resize(1280, 800); // room for the window at its designed size
    const struct {
        const char* name;
        void (*commit)();
        bool mirror;
        std::initializer_list<std::pair<const char*, const char*>> typed;
    } cases[] = {
        {"triplet's first lens",
         [] { CommitCookeTriplet(); },
         false,
         {{"Text1", "1"}, {"Text2", "2"}}},
        {"Ritchey-Chretien primary",
         CommitRitcheyChretien,
         true,
         {{"Text3", "1"}, {"Text4", "25"}, {"Text5", "60"}, {"Text7", "PYREX"}}},
        {"primary of a long material name",
         CommitRitcheyChretien,
         true,
         {{"Text3", "1"}, {"Text4", "25"}, {"Text5", "60"}, {"Text7", "Pyrex, grade 1,5"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.commit();
        FrmVolume* w = open();
        if (c.mirror) control<QRadioButton>(w, "Option2")->click();
        draw(w, c.typed);
        const auto& texts = DrawnTextLog::Of(w->picture2()).texts();
        ASSERT_GT(texts.size(), 20u);
        const QRectF sheet = QRectF(w->picture2()->rect());
        // The lines between the columns, drawn at x = 330 and 670 of 1000.
        const double lines[] = {w->picture2()->ToPixels(330, 0).x(),
                                w->picture2()->ToPixels(670, 0).x()};
        for (std::size_t i = 0; i < texts.size(); ++i) {
            EXPECT_TRUE(sheet.contains(texts[i].box)) << texts[i].text.toStdString();
            for (const double x : lines)
                EXPECT_FALSE(texts[i].box.left() < x && texts[i].box.right() > x)
                    << texts[i].text.toStdString() << " runs over the line at " << x << " px";
            for (std::size_t j = 0; j < i; ++j)
                EXPECT_FALSE(texts[i].box.intersects(texts[j].box))
                    << texts[i].text.toStdString() << " runs into " << texts[j].text.toStdString();
        }
        test::SaveScreenshot(
            w->parentWidget(),
            QStringLiteral("element_drawing_sheet_%1").arg(c.mirror ? "mirror" : "lens"));
    }
}

TEST_F(ElementWindowFixture, PrintsSavesAndShowsItsHelp) {
    CommitCookeTriplet();
    FrmVolume* w = open();
    draw(w, {{"Text1", "3"}, {"Text2", "4"}, {"Text6", "2"}});
    const QImage saved = test::PrintAndSave(w->menuBar()->findChild<QAction*>("Print"),
                                            w->menuBar()->findChild<QAction*>("SaveImage"));
    EXPECT_FALSE(saved.isNull());
    QTimer::singleShot(0, [] {
        if (QWidget* viewer = QApplication::activeModalWidget()) viewer->close();
    });
    w->menuBar()->findChild<QAction*>("Help")->trigger();
    EXPECT_EQ(HelpTopicKey(), "ElementDrawing");
}

} // namespace
} // namespace voran
