// The data report window: opened afresh from the Tools menu, rebuilt on
// activation, a page that grows with a long design and scrolls with bars only
// where it does not fit, printed as text on pages, saved as a picture.
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "analysis/flat_plot_support.h"
#include "analysis/gui/analysis_window.h"
#include "analysis/multi/gui/report_window.h"
#include "analysis/program_designs.h"
#include "common/number_text.h"
#include "gui_test_support.h"
#include "model/cell_texts.h"
#include "platform/drawing_surface.h"
#include "platform/scripted_dialogs.h"
#include "platform/scroll_page.h"
#include "platform/text_printer.h"
#include "platform/twips.h"
#include "program_fixture.h"
#include "wizards/common/commit_predesign.h"
#include "wizards/reflector/two_mirror.h"
#include "wizards/schmidt/schmidt_camera.h"

namespace voran {
namespace {

struct ReportWindow : ::testing::Test, test::Program {
    ReportWindow() {
        main.resize(1400, 1000);
        QApplication::processEvents();
    }
    FrmReport* open() {
        main.command("MnuToolReport")->trigger();
        QApplication::processEvents();
        return qobject_cast<FrmReport*>(main.childWindow("FrmReport"));
    }
    static QAction* action(FrmReport* w, const char* name) {
        return w->findChild<QAction*>(QString::fromLatin1(name));
    }
    static std::vector<QString> lines(FrmReport* w, const QString& gap = {}) {
        return w->page()->printer().lineTexts(gap);
    }
    // A line that starts with `start`, its runs joined by `gap`.
    static bool has(FrmReport* w, const QString& start, const QString& gap = {}) {
        for (const QString& l : lines(w, gap))
            if (l.startsWith(start)) return true;
        return false;
    }
    static QScrollBar* bar(FrmReport* w, const char* name) {
        return w->findChild<QScrollBar*>(QString::fromLatin1(name));
    }
};

int PdfPages(const QString& fileName) {
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly)) return -1;
    return static_cast<int>(f.readAll().count("/Type /Page\n"));
}

TEST_F(ReportWindow, OpensAfreshAndFollowsTheDesign) {
    test::CommitCookeTriplet();
    // Reading the sheet leaves the lens-data grid's current cell where it was.
    TheSheet().MSFlexGrid1.setCurrent(2, kColRadius);
    FrmReport* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Data Report");
    // At least its designed width, and wide enough beside the vertical bar
    // for the page's lines, which the carried font makes wider than the
    // designed width; the rules end where the widest line does.
    EXPECT_GE(w->size().width(), TwipsSize(10400, 7600).width());
    double widest = 0, rules = 0;
    for (const DrawnText& t : w->page()->canvas()->drawnTexts()) {
        const QString s = t.text.trimmed();
        double& right = !s.isEmpty() && s.count(QLatin1Char('=')) == s.size() ? rules : widest;
        right = std::max(right, t.box.right());
    }
    EXPECT_LE(widest, w->page()->viewport()->width());
    EXPECT_GT(rules, widest - 10);
    EXPECT_LE(rules, widest);
    EXPECT_EQ(TheSheet().MSFlexGrid1.row(), 2);
    EXPECT_EQ(TheSheet().MSFlexGrid1.col(), kColRadius);
    for (const char* name : {"Exit", "Print", "SaveImage"})
        EXPECT_NE(action(w, name), nullptr) << name;
    EXPECT_NE(w->findChild<QMenu*>(QStringLiteral("MnuWindows")), nullptr);
    EXPECT_TRUE(has(w, "  FOCAL LENGTH ---> 50.0"));
    EXPECT_TRUE(has(w, "  Half-Field Angle  --->10.000"));
    EXPECT_TRUE(has(w, " 6 | 8 |-18.395|0.0000| AIR (Posit.)| SPHERE", "|"));
    // The page starts 50 twips down.
    EXPECT_NEAR(w->page()->printer().runs().front().at.y(),
                50 / TwipsPerPixel() + w->page()->printer().lineHeight(), 1);

    // The design changes, then the window becomes active again: the page follows.
    EXPECT_FALSE(has(w, " ASPHERIZATIONS"));
    TheSheet().MSFlexGrid1.setText(1, kColRadius, "25");
    TheDesign().SurfaceType[1] = 2;
    TheDesign().Conic[1] = -0.5;
    TheSheet().MSFlexGrid1.setText(1, kColType, "CONIC");
    ASSERT_TRUE(TheSheet().cmdupdate_Click());
    test::BringToFront(w);
    EXPECT_TRUE(has(w, " 1 | 8 |25.000|", "|"));
    EXPECT_TRUE(has(w, " ASPHERIZATIONS"));

    // The command replaces an open report with a new one.
    FrmReport* again = open();
    EXPECT_NE(again, nullptr);
    int reports = 0;
    for (QMdiSubWindow* sub : main.mdiArea()->subWindowList())
        reports += qobject_cast<FrmReport*>(sub->widget()) ? 1 : 0;
    EXPECT_EQ(reports, 1);
}

// A tab to a column the line has passed goes on at that column one line lower.
TEST_F(ReportWindow, AnItemPastItsColumnPushesTheRestDown) {
    DrawingSurface surface;
    surface.resize(1200, 300);
    TextPrinter p(surface);
    const std::vector<ReportLine> lines{{{{ReportItem::Kind::Tab, {}, 57},
                                          {ReportItem::Kind::Text, std::string(30, 'G'), 0},
                                          {ReportItem::Kind::Tab, {}, 71},
                                          {ReportItem::Kind::Text, " SPHERE", 0}},
                                         false,
                                         true}};
    WriteReportLines(p, lines);
    ASSERT_EQ(p.runs().size(), 2u);
    EXPECT_TRUE(p.runs()[0].underline);
    EXPECT_DOUBLE_EQ(p.runs()[1].at.y(), p.runs()[0].at.y() + p.lineHeight());
    EXPECT_DOUBLE_EQ(p.runs()[1].at.x(), 70 * p.columnWidth());
    EXPECT_FALSE(surface.font().underline()) << "attributes end with the lines";
}

// A hundred surfaces: the page grows to hold them all, and the printed report
// runs over more than one page.
TEST_F(ReportWindow, AHundredSurfacesFitThePageAndBreakOnPaper) {
    test::CommitCookeTriplet();
    Design& d = TheDesign();
    d.SurfaceCount = 100;
    for (int i = 7; i <= 100; ++i) {
        d.Radius[i] = 100.0 * i;
        d.HalfDiameter[i] = Tagged::number(10);
    }
    FrmReport* w = open();
    ASSERT_NE(w, nullptr);
    const TextPrinter& p = w->page()->printer();
    EXPECT_TRUE(has(w, " 100 | 10 |10000.000", "|"));
    EXPECT_LE(p.runs().back().at.y() + p.lineHeight(), w->page()->canvas()->height());
    EXPECT_GT(w->page()->canvas()->height(), TwipsToPixels(37000));
    QScrollBar* v = bar(w, "vbarMarble");
    EXPECT_EQ(v->maximum(), w->page()->canvas()->height() - w->page()->viewport()->height());

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("report.pdf"));
    {
        test::ScriptedBoxes boxes;
        boxes.answer(MsgResult::No);
        EXPECT_FALSE(w->PrintReport());
    }
    EXPECT_FALSE(QFile::exists(pdf));
    {
        test::ScriptedBoxes boxes;
        test::ScriptedDialogs dialogs;
        boxes.answer(MsgResult::Yes);
        dialogs.printToPdf(pdf);
        EXPECT_TRUE(w->PrintReport());
        EXPECT_EQ(boxes.seen().front().prompt, "Do you want to print this window?");
    }
    EXPECT_GE(PdfPages(pdf), 2);
    {
        test::ScriptedBoxes boxes;
        test::ScriptedDialogs dialogs;
        boxes.answer(MsgResult::Yes).answer(MsgResult::Ok);
        dialogs.printToPdf(QStringLiteral("/no such folder/report.pdf"));
        EXPECT_FALSE(w->PrintReport());
        ASSERT_EQ(boxes.seen().size(), 2u);
        EXPECT_EQ(boxes.seen().back().prompt, "Print ERROR!\n\nCannot write /no such folder/"
                                              "report.pdf: No such file or directory");
    }
    const QImage saved = test::PrintAndSave(action(w, "Print"), action(w, "SaveImage"));
    EXPECT_EQ(saved.size(), qobject_cast<QWidget*>(w->parentWidget())->size());
}

// Bars only where the page does not fit; a bar that goes away brings the page
// back to that edge; a minimised window leaves the layout alone.
TEST_F(ReportWindow, BarsOnlyWhereThePageDoesNotFit) {
    test::CommitCookeTriplet();
    FrmReport* w = open();
    ASSERT_NE(w, nullptr);
    QWidget* frame = w->parentWidget();
    ScrollPage* page = w->page();
    QScrollBar *h = bar(w, "hbarMarble"), *v = bar(w, "vbarMarble");
    const QSize pageSize = page->canvas()->size();
    const int border = 2 * page->frameWidth();
    const QSize chrome = frame->size() - page->size();
    auto resizeView = [&](QSize view) {
        frame->resize(view + QSize(border, border) + chrome);
        QApplication::processEvents();
    };
    // Small: both bars, and the horizontal range is the page less the view.
    resizeView({400, 300});
    EXPECT_TRUE(h->isVisible() && v->isVisible());
    EXPECT_EQ(h->maximum(), pageSize.width() - page->viewport()->width());
    EXPECT_EQ(h->singleStep(), page->viewport()->width() / 5);
    EXPECT_EQ(h->pageStep(), page->viewport()->width());
    h->setValue(h->maximum());
    // Wider than the page with the bar beside it: only the vertical bar, and
    // the page back at its left edge.
    resizeView({pageSize.width() + v->sizeHint().width() + 4, 300});
    EXPECT_FALSE(h->isVisible());
    EXPECT_TRUE(v->isVisible());
    EXPECT_EQ(page->canvas()->x(), 0);
    // Exactly the page's width: the vertical bar takes room, so the
    // horizontal bar comes back.
    resizeView({pageSize.width(), 300});
    EXPECT_TRUE(h->isVisible() && v->isVisible());
    frame->showMinimized();
    QApplication::processEvents();
    frame->showNormal();
    QApplication::processEvents();
    for (QScrollBar* b : {h, v}) {
        EXPECT_GE(b->value(), b->minimum());
        EXPECT_LE(b->value(), b->maximum());
    }
}

// The focal length and back focal length the page shows.
struct Focus {
    double focal, back;
};
std::optional<Focus> ShownFocus(FrmReport* w) {
    static const QRegularExpression line(
        QStringLiteral("^  FOCAL LENGTH ---> *(-?[0-9.]+) +BACK FOCAL LENGTH ---> *(-?[0-9.]+)"));
    for (const QString& l : w->page()->printer().lineTexts(QString())) {
        const QRegularExpressionMatch m = line.match(l);
        if (m.hasMatch())
            return Focus{Val(m.captured(1).toStdString()), Val(m.captured(2).toStdString())};
    }
    return std::nullopt;
}

// Tools > Make Focal 60 and Scale System 2 on the Cooke triplet (f 50.021,
// BFL 42.436), the report in front and behind the lens data: the lens grows
// by the factor, both lengths with it. In front the page shows the new
// figures as soon as the command is done; behind, a page that still shows
// the old ones is marked out of date, and shows the new ones unmarked once
// it comes to the front.
TEST_F(ReportWindow, FollowsMakeFocalAndScaleSystemInFrontAndBehind) {
    struct Case {
        const char* command;
        const char* answer;
        bool inFront;
    };
    const Case cases[] = {{"MnuToolsFocal", "60", true},
                          {"MnuToolsFocal", "60", false},
                          {"MnuToolsFactor", "2", true},
                          {"MnuToolsFactor", "2", false}};
    auto caption = [](FrmReport* w) {
        return qobject_cast<QMdiSubWindow*>(w->parentWidget())->windowTitle().toStdString();
    };
    const std::string own = "Data Report", marked = own + OutOfDateMark().toStdString();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.command) + (c.inFront ? ", in front" : ", behind"));
        test::OpenExample(main, "cooke_triplet_50_f5.vrn");
        chooseMenu("MnuTools", "MnuToolReport");
        auto* w = qobject_cast<FrmReport*>(main.childWindow("FrmReport"));
        ASSERT_NE(w, nullptr);
        const std::optional<Focus> before = ShownFocus(w);
        ASSERT_TRUE(before.has_value());
        ASSERT_NEAR(before->focal, 50.021, 5e-4);
        ASSERT_NEAR(before->back, 42.436, 5e-4);
        if (!c.inFront) test::BringToFront(lens());
        {
            test::ScriptedBoxes boxes;
            boxes.answer(MsgResult::Ok, QString::fromLatin1(c.answer));
            chooseMenu("MnuTools", c.command);
            ASSERT_EQ(boxes.seen().size(), 1u);
        }
        QApplication::processEvents();
        const double factor = c.command == std::string("MnuToolsFocal")
                                  ? Val(c.answer) / before->focal
                                  : Val(c.answer);
        auto isNew = [&](const std::optional<Focus>& f) {
            return f && std::fabs(f->focal - factor * before->focal) < 2e-3 &&
                   std::fabs(f->back - factor * before->back) < 2e-3;
        };
        ASSERT_NEAR(TheDesign().FocalLength, factor * before->focal, 2e-3);
        EXPECT_EQ(main.mdiArea()->activeSubWindow() == w->parentWidget(), c.inFront);
        if (c.inFront) {
            EXPECT_TRUE(isNew(ShownFocus(w)));
            EXPECT_EQ(caption(w), own);
        } else {
            EXPECT_EQ(caption(w), isNew(ShownFocus(w)) ? own : marked);
            test::BringToFront(w);
            EXPECT_TRUE(isNew(ShownFocus(w)));
            EXPECT_EQ(caption(w), own);
        }
    }
}

// The two-mirror and Schmidt designs the wizards commit, for the pictures.
TEST_F(ReportWindow, CommittedTelescopes) {
    const TwoMirrorSolution rc = SolveTwoMirror(
        {3000, 750, 250, 200, 30}, {.layout = TwoMirrorLayout::Cassegrain, .lightShields = true});
    const SchmidtCameraInputs schmidt{.focalLength = 500,
                                      .correctorDiameter = 125,
                                      .fieldDiameter = 10,
                                      .thickness = 8,
                                      .neutralZone = 0.866,
                                      .index = 1.5187};
    struct Case {
        const char* name;
        PredesignCommit commit;
    };
    const Case cases[] = {
        {"FrmReport_rc", TwoMirrorCommit(rc, TwoMirrorForm::RitcheyChretien)},
        {"FrmReport_schmidt", SchmidtCameraCommit(SolveSchmidtCamera(schmidt), 4, 1.5187)},
    };
    for (const Case& c : cases) {
        ASSERT_FALSE(CommitPredesign(TheSheet(), c.commit)) << c.name;
        FrmReport* w = open();
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(has(w, " ASPHERIZATIONS")) << c.name;
        EXPECT_TRUE(has(w, "  FOCAL LENGTH ---> " +
                               QString::fromStdString(FixedText(TheDesign().FocalLength, 3))))
            << c.name;
        test::SaveScreenshot(w->parentWidget(), QString::fromLatin1(c.name));
    }
}

} // namespace
} // namespace voran
