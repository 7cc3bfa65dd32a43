// The help viewer and its sixteen pages, read back from what the viewer
// printed: caption, title, the headings in their styles and order, the form
// of every line; its scroll bars; and the Help commands of the program's
// windows that open it.
#include <QAction>
#include <QApplication>
#include <QFontMetricsF>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

#include "analysis/program_designs.h"
#include "gui_test_support.h"
#include "help/gui/help.h"
#include "help/gui/help_viewer.h"
#include "platform/drawing_surface.h"
#include "platform/scroll_page.h"
#include "platform/text_printer.h"
#include "platform/twips.h"
#include "program_fixture.h"

namespace voran {
namespace {

using S = HelpLineStyle;

// One line of the page as printed: its text and the style its bold and
// colour make.
struct Printed {
    // The text keeps its leading and trailing blanks, because a page indents with blanks inside
    // the text and not with the print position.
    QString text;
    std::optional<S> style; // empty: a look no style has
};

// Masking drops the alpha byte, which rgb() sets to 0xFF for an opaque colour; without it no
// comparison below would match. Bold tells apart the two black looks and the two red ones. Blue
// counts only when bold, so plain blue yields no style and ExpectPage fails on it.
std::optional<S> StyleOf(bool bold, const QColor& c) {
    const QRgb rgb = c.rgb() & 0xFFFFFF;
    if (rgb == 0x000000) return bold ? S::Title : S::Body;
    if (rgb == 0x0000FF && bold) return S::Heading;
    if (rgb == 0xFF0000) return bold ? S::SubHeading : S::Label;
    return std::nullopt;
}

// The page's lines from the top, an empty line where nothing was printed.
std::vector<std::optional<Printed>> PrintedLines(FrmGuida& viewer) {
    const TextPrinter& p = viewer.printer();
    const double height = p.lineHeight();
    std::vector<std::optional<Printed>> lines;
    for (const TextPrinter::Run& r : p.runs()) {
        const auto n = static_cast<std::size_t>(qRound(r.at.y() / height));
        // Every run starts at the left edge, which is what lets Indent() measure an indent by
        // counting blanks.
        EXPECT_EQ(r.at.x(), 0) << r.text.toStdString();
        if (n >= lines.size()) lines.resize(n + 1);
        // Checked before the assignment, which would otherwise overwrite the first text without a
        // word.
        EXPECT_FALSE(lines[n]) << "two texts on line " << n;
        lines[n] = Printed{r.text, StyleOf(r.bold, r.color)};
    }
    return lines;
}

// Runs `check` on the modal window `open` shows, then closes that window.
void OnModal(const std::function<void()>& open, const std::function<void(QWidget*)>& check) {
    // The timer is queued before open() because showing a modal window blocks there in its own
    // event loop. The zero timer fires inside that loop, runs the check and closes the window, and
    // only then does open() return. So open() has to be a call that stays in an event loop while
    // its window is up.
    bool seen = false;
    QTimer::singleShot(0, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr);
        seen = true;
        // A fatal assertion inside check leaves only check itself, so the close below still runs
        // and open() is not left waiting.
        check(modal);
        modal->close();
    });
    // By the time this returns the timer has run and set the flag. A window that never came up
    // leaves it false.
    open();
    EXPECT_TRUE(seen) << "no modal window came up";
}

// Used to put back the blanks before a page title, which the table stores as a count so that they
// can be read.
QString Blanks(int n) { return QString(n, QLatin1Char(' ')); }

// An expected line of a page. Its text is compared whole with the printed one, blanks included.
struct Line {
    S style;
    const char* text;
};
// What one page must show. The key selects the page, and the printed title must equal titleBlanks
// blanks followed by title. A page with empty marks is treated by ExpectPage as one without
// sections, which also changes the indents it allows.
struct PageCase {
    const char* key;
    const char* caption;
    int titleBlanks;
    const char* title;
    // Every heading, sub-heading and label line in order, and the item
    // labels that stand on lines of their own in body style.
    std::vector<Line> marks;
};

// Headings that several pages share word for word. Pages whose wording or numbering differs spell
// theirs out in the table, as ElementDrawing does with its own section II.
const char* const kI = "  I.Purpose:";
const char* const kII = "  II.Preliminaries:";
const char* const kIII = "  III.Window Description & usage:";

// The expected texts are compared exactly, so double blanks, trailing blanks, doubled colons and
// odd spellings are part of the expectation and must not be tidied here alone. Styles also differ
// from page to page: in MultiSpotDiagram A and B are sub-headings while C and D are headings. The
// table is built on the first call and lives until the program ends, so the returned reference
// stays valid.
const std::vector<PageCase>& Pages() {
    static const std::vector<PageCase> pages = {
        {"SpotDiagram",
         "Detailed Spot Diagram Help",
         27,
         "--  THE DETAILED SPOT DIAGRAM WINDOW  -- ",
         {{S::Heading, kI},
          {S::Heading, kII},
          {S::Heading, "  III.Window Description:"},
          {S::SubHeading, "  A. Referring to the left column of titles:"},
          {S::SubHeading,
           "  B. Referring to the right column of titles, and starting from the top: "},
          {S::SubHeading, "   C. Update Spot Diagram:  "},
          {S::SubHeading, "   D. The scale line at the left in the spot diagram space:  "}}},
        {"MultiSpotDiagram",
         "Multi-SpotDiagram Help",
         27,
         "--  THE MULTI-SPOT DIAGRAM (through Focus/Field) WINDOW  -- ",
         {{S::Heading, kI},
          {S::Heading, kII},
          {S::Heading, kIII},
          {S::SubHeading,
           "  A. Referring to the left column of titles, and starting from the top:"},
          {S::SubHeading,
           "  B. Referring to the right column of titles, and starting from the top:"},
          {S::Heading, "  C. Update Multi Spot:"},
          {S::Heading, "  D. AutoFocus:"}}},
        {"TiltDecenter",
         "Tilt/Decenter Help",
         34,
         "--  THE  TILT/DECENTER  WINDOW  -- ",
         {{S::Heading, kI},
          {S::Heading, kII},
          {S::Heading, "  III.Window Description:Tilted and/or Decentered Surfaces"},
          {S::Heading, "  DECENTER [mm.]:"},
          {S::Heading, "  TILT [degree]: "},
          {S::Heading, "  DEC. + TILT and TILT + DEC.: "}}},
        {"AbSferica",
         " Spherical Aberration + Coma (O.S.C.)   Help",
         32,
         "--  THE SPHERICAL ABERR. + COMA (O.S.C.) WINDOW  -- ",
         {{S::Heading, kI},
          {S::Heading, kII},
          {S::Heading, kIII},
          {S::SubHeading, "  A. LONGITUDINAL SPHERICAL ABERRATION: "},
          {S::SubHeading, "  B. TRANSVERSAL SPHERICAL ABERRATION:"},
          {S::Label, "  UPDATE:"},
          {S::Label, "  AUTOFOCUS:"},
          {S::Label, "  TEXT:"},
          {S::SubHeading, "  C. COMA [O.S.C.]: "}}},
        {"FieldCurvature",
         " The Field Curvature (Sag. Tang. and Average)  Help",
         32,
         "--  THE FIELD CURVATURE WINDOW  -- ",
         {{S::Heading, kI},
          {S::Heading, kII},
          {S::Heading, kIII},
          {S::SubHeading, "  A. The table at the upper-left:"},
          {S::Title, "  ANGLE:"},
          {S::Title, "  From AXIS dist.: "},
          {S::Title, "  Zsag:"},
          {S::Title, "  Ztan: "},
          {S::Title, "  Average Field Radius:"},
          {S::SubHeading, "  B. The graph at the lower-left:"},
          {S::Heading, "  C. The column at the right for setup, alteration, and update:"},
          {S::Title, "  W.Length Sel.:"},
          {S::Title, "  Reference B.F.L. and Actual B.F.L.:"},
          {S::Title, "  Max. Curv. SCALE:"},
          {S::Title, "  UPDATE:"}}},
        {"WaveFront",
         " The WaveFront/OPD Fans icon & window.",
         32,
         "--  THE WAVEFRONT WINDOW  -- ",
         {{S::Heading, kI},
          {S::Heading, kII},
          {S::Heading, kIII},
          {S::SubHeading,
           " A. Referring to the setup, alteration, and update area across the top:"},
          {S::SubHeading, " B. Referring to the graphs area across the bottom:"}}},
        {"Vignetting",
         " The Vignetting Plot icon & window.",
         32,
         "--  THE  VIGNETTING  PLOT  WINDOW  -- ",
         {{S::Heading, kI},
          {S::Heading, kII},
          {S::Heading, kIII},
          {S::SubHeading,
           "  A. Referring to the right column with the Update button and data table "
           "with headings ANGLE and"},
          {S::SubHeading, "     % VIGN., and starting from the top:"},
          {S::SubHeading, " B. Referring to the large, graph space on the left: "}}},
        {"Layout2D",
         " The 2 D Layout icon & window.",
         32,
         "--  THE  2 D LAYOUT  WINDOW  -- ",
         {{S::Heading, kI},
          {S::Heading, kII},
          {S::Heading, kIII},
          {S::SubHeading, "  A. Referring to the  alteration, and restore area across the top:"},
          {S::Body, "  FIELD ANGLE::"},
          {S::Body, "  RAYS NUMB.:"},
          {S::Body, "  PLOT VIGNETTED RAYS:"},
          {S::Body, "  PLOT BOTH HALF-FIELDS"},
          {S::Body, "  BACKGROUND COLOR:"},
          {S::Body, "  ZOOM:"},
          {S::Body, "  UNZOOM: "},
          {S::SubHeading, "  B. Referring to the picture area:"}}},
        {"Seidel",
         " The Paraxial Analysis icon and window.",
         32,
         "--  THE  PARAXIAL ANALYSIS WINDOW  -- ",
         {{S::Heading, kI},
          {S::Heading, kII},
          {S::Heading, kIII},
          {S::Body, "  PARAXIAL SETUP, PARAX. RAY-TRACE, SEIDEL Coeff., TRANSVERSAL Ab., and "
                    "LONGITUDINAL Ab.:"}}},
        {"OPDrayfan",
         " The OPD Curves icon & window.",
         32,
         "--  THE  OPD FAN  WINDOW  -- ",
         {{S::Heading, kI},
          {S::Heading, kII},
          {S::Heading, kIII},
          {S::SubHeading, "  A. Referring to the setup, alteration, and update area at the left:"},
          {S::Body, "  WAVE LENGTHS [microns]:"},
          {S::Body, "  OPD FANS PLOT:"},
          {S::Body, "  OPD FANS TEXT:"},
          {S::Body, "  REFERENCE B.F.L. and ACTUAL B.F.L.:"},
          {S::Body, "  FIELD CURV. RAD.:"},
          {S::SubHeading, "  B. Referring to the graphs area on the right:"}}},
        {"DiffractionMTF",
         " The Diffraction MTF icon & window.",
         32,
         "--  THE  DIFFRACTION  MTF  WINDOW  -- ",
         {{S::Heading, kI},
          {S::Heading, kII},
          {S::Heading, kIII},
          {S::SubHeading,
           "  A. Referring to the setup, alteration, and update area at the top-right:"},
          {S::Body, "  REFER. B.F.L. and ACTUAL B.F.L.:"},
          {S::Body, "  FIELD CURV. RAD:"},
          {S::Body, "  MTF PLOT:"},
          {S::Body, "  MTF TEXT:"},
          {S::Body, "  W.LENGTH SEL.:"},
          {S::Body, "  SAMPLING:"},
          {S::SubHeading, "  B. Referring to the graphs area:"}}},
        {"RayFan",
         " The Ray-Intercept Plot icon & window.",
         32,
         "--  THE  RAY-INTERCEPT  WINDOW  -- ",
         {{S::Heading, kI},
          {S::Heading, kII},
          {S::Heading, kIII},
          {S::Heading, "  A. Referring to the setup, alteration, and update area across the top:"},
          {S::Body, "  REFERENCE B.F.L. and ACTUAL B.F.L.:"},
          {S::Body, "  FIELD CURV. RADIUS:"},
          {S::Body, "  UPDATE RAY-INTERCEPT CURVES:"},
          {S::Body, "  WAVE LENGTHS:"},
          {S::Heading, "  B. Referring to the graphs area across the bottom:"}}},
        {"RealRay",
         " The Real Ray icon & window.",
         32,
         "--  THE  REAL RAY  WINDOW  -- ",
         {{S::Heading, kI},
          {S::Heading, kII},
          {S::Heading, kIII},
          {S::Heading, "  A. Referring to the setup, alteration, and update area across the top:"},
          {S::Body, "  W.L. SELECTION:"},
          {S::Body, "  B.F.L.:"},
          {S::Body, "  X- PUPIL Coord. of the ENT. RAY and Y- PUPIL Coord. of the ENT. RAY:"},
          {S::Body, "  TRACE REAL RAY:"},
          {S::Heading, "  B. Referring to the large table area across the bottom:"},
          {S::Body, "  HALF-FIELD ANGLE, Y-DIRECTION, and X-DIRECTION:"},
          {S::Body, "  SURF.:"},
          {S::Body, "  X, Y, and Z:"}}},
        {"ElementDrawing",
         " Element Drawing window.",
         32,
         "--  THE  ELEMENT DRAWING WINDOW  -- ",
         {{S::Heading, kI}, {S::Heading, "  II.Window Description & usage:"}}},
        {"EnviromentalAnalysis",
         " Enviromental  Analysis ",
         9,
         "--  ENVIROMENTAL ANALYSIS  -- ",
         {}},
        {"GhostAnalysis",
         " Ghost  Analysis  window.",
         32,
         "--  THE  GHOST ANALYSIS  WINDOW  -- ",
         {{S::Heading, kI}, {S::Heading, "  II.Window Description & usage:"}}},
    };
    return pages;
}

// The blanks a line starts with.
int Indent(const QString& s) {
    // A text of nothing but blanks gives its full length, which ExpectPage uses to spot blank
    // lines that were printed as text.
    int n = 0;
    while (n < s.size() && s[n] == QLatin1Char(' '))
        ++n;
    return n;
}

// Checks a viewer that already shows the page of c. The fatal assertions leave this function only,
// so EveryPageAsWritten still goes on to the next page. The key is added to the messages because
// one test runs through all the pages.
void ExpectPage(FrmGuida& viewer, const PageCase& c) {
    const std::string key = c.key;
    EXPECT_EQ(viewer.windowTitle(), c.caption) << key;
    const std::vector<std::optional<Printed>> lines = PrintedLines(viewer);
    ASSERT_GE(lines.size(), 4u) << key;
    // An empty line, the title in its blanks, one empty line, the first heading.
    EXPECT_FALSE(lines[0]) << key;
    ASSERT_TRUE(lines[1]) << key;
    // With titleBlanks 9 the printed text must begin with nine blanks before the title's own
    // dashes, and the trailing blank counts too.
    EXPECT_EQ(lines[1]->text, Blanks(c.titleBlanks) + c.title) << key;
    EXPECT_EQ(lines[1]->style, S::Title) << key;
    EXPECT_FALSE(lines[2]) << key;
    ASSERT_TRUE(lines[3]) << key;

    // The marks in order: every line not in body style is one of them (the
    // title aside), and the body-style ones stand on lines of their own.
    std::size_t next = 0;
    // next points at the mark awaited and moves on only when its exact text comes by. If mark 1 is
    // missing, next stays at 1: each later heading is then reported as unexpected, and the check
    // after the loop names mark 1 as the missing one.
    for (std::size_t i = 3; i < lines.size(); ++i) {
        if (!lines[i]) continue;
        const Printed& l = *lines[i];
        // Fatal, since a look that StyleOf does not know means the colours or the bold have
        // changed, and comparing further lines would add only noise.
        ASSERT_TRUE(l.style) << key << " line " << i << " has no style's look";
        if (next < c.marks.size() && l.text == c.marks[next].text) {
            EXPECT_EQ(l.style, c.marks[next].style) << key << ": " << l.text.toStdString();
            ++next;
        } else {
            // A body-style label whose wording has changed passes here as ordinary text. It is
            // caught after the loop, where next falls short of the number of marks.
            EXPECT_EQ(l.style, S::Body) << key << ": unexpected \"" << l.text.toStdString() << '"';
        }
    }
    // The index is tested again inside the message because next equals the size when all marks
    // were found, and reading marks[next] would then run past the end.
    EXPECT_EQ(next, c.marks.size()) << key << ": missing or out of order \""
                                    << (next < c.marks.size() ? c.marks[next].text : "") << '"';

    // Every line as stored: at most 110 characters, indented as a page allows.
    const bool sections = !c.marks.empty();
    for (std::size_t i = 3; i < lines.size(); ++i) {
        if (!lines[i]) continue;
        const QString& t = lines[i]->text;
        EXPECT_LE(t.size(), 110) << key << ": " << t.toStdString();
        const int indent = Indent(t);
        // An empty line must be stored as empty. One stored as blanks would be printed as a run
        // whose indent equals its length, and fails here.
        EXPECT_LT(indent, t.size()) << key << " line " << i << " is blank";
        // With sections, a body line has 1 to 3 leading blanks and any other style 1 to 5; the
        // second half of Vignetting's long sub-heading, "     % VIGN.", uses all 5. A page without
        // sections may also start at the very edge, with 0 to 3 blanks.
        if (sections)
            EXPECT_TRUE(indent >= 1 && indent <= (lines[i]->style == S::Body ? 3 : 5))
                << key << ": " << t.toStdString();
        else
            EXPECT_LE(indent, 3) << key << ": " << t.toStdString();
    }

    // Nothing is cut by the page's edges.
    const DrawingSurface* page = viewer.picOuter()->canvas();
    for (const TextPrinter::Run& r : viewer.printer().runs()) {
        // The width is measured in a copy of the page's font with the run's own weight, because
        // bold text is usually wider and a plain measurement could miss a heading that runs over
        // the edge.
        QFont f = page->font();
        f.setBold(r.bold);
        EXPECT_LE(r.at.x() + QFontMetricsF(f).horizontalAdvance(r.text), page->width())
            << key << ": " << r.text.toStdString();
        // A run's y is the top of its line, so the line height is added to reach its bottom.
        EXPECT_LE(r.at.y() + viewer.printer().lineHeight(), page->height()) << key;
    }
}

TEST(HelpViewer, EveryPageAsWritten) {
    // Stops a page from being dropped from the table unnoticed, since the loop below would simply
    // check fewer pages.
    ASSERT_EQ(Pages().size(), 16u);
    for (const PageCase& c : Pages()) {
        // HelpTopicKey() is shared state that outlives each viewer. It is set before the viewer is
        // built because the viewer takes its topic from there.
        HelpTopicKey() = QString::fromLatin1(c.key);
        FrmGuida viewer;
        viewer.show();
        ExpectPage(viewer, c);
        test::SaveScreenshot(&viewer, QStringLiteral("FrmGuida_%1").arg(c.key));
        // The window shows just the part of the page in view, so the page's canvas is saved as a
        // second picture.
        test::SaveScreenshot(viewer.picOuter()->canvas(),
                             QStringLiteral("FrmGuida_%1_page").arg(c.key));
    }
}

// The environment page has no sections: nineteen plain lines after the
// title, none empty, ending with the warning as it stands.
TEST(HelpViewer, TheEnvironmentPageIsNineteenPlainLines) {
    HelpTopicKey() = QStringLiteral("EnviromentalAnalysis");
    FrmGuida viewer;
    const std::vector<std::optional<Printed>> lines = PrintedLines(viewer);
    ASSERT_EQ(lines.size(), 3u + 19u);
    for (std::size_t i = 3; i < lines.size(); ++i) {
        ASSERT_TRUE(lines[i]) << "empty line " << i;
        EXPECT_EQ(lines[i]->style, S::Body) << lines[i]->text.toStdString();
    }
    EXPECT_EQ(lines.back()->text, "So thermal analysis will be complete only for systems "
                                  "containing Schott and Ohara glasses only!!");
}

// "Dati", a key in other letters and no key: an empty caption and an empty
// page, still scrolling over the whole page.
TEST(HelpViewer, OtherKeysOpenAnEmptyPage) {
    // "Dati" is a known topic with no page, while the other two are not found in the key table at
    // all. Both ways must end in the same empty viewer.
    for (const char* key : {"Dati", "spotdiagram", ""}) {
        HelpTopicKey() = QString::fromLatin1(key);
        FrmGuida viewer;
        viewer.show();
        EXPECT_EQ(viewer.windowTitle(), "") << key;
        // The printer's runs are what was drawn and lines() is what was read from the stored page;
        // both have to be empty.
        EXPECT_TRUE(viewer.printer().runs().empty()) << key;
        EXPECT_TRUE(viewer.lines().empty()) << key;
        // A twip is 1/1440 inch, so the canvas is about 9 by 23 inches. It keeps this size without
        // any text, which is why the vertical bar still shows.
        EXPECT_EQ(viewer.picOuter()->canvas()->size(), TwipsSize(13000, 33000)) << key;
        EXPECT_TRUE(viewer.picOuter()->verticalScrollBar()->isVisible()) << key;
    }
}

// The viewer opens at its size, a third of the free space from the screen's
// top-left corner, both bars showing; an arrow moves a fifth of the view and
// the trough a whole view; a window wider than the page hides the
// horizontal bar and brings the page's left edge back.
TEST(HelpViewer, OpensAThirdFromTheTopLeftAndScrolls) {
    HelpTopicKey() = QStringLiteral("RayFan");
    FrmGuida viewer;
    viewer.show();
    // Lets the pending show and layout events run, so that the sizes and bar states read below are
    // final.
    QApplication::processEvents();
    EXPECT_EQ(viewer.size(), TwipsSize(11500, 7500));
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // The position is checked only where the window fits, since the free space would otherwise be
    // negative. On a screen 1920 wide, a window 840 wide leaves 1080 free and starts at 360.
    if (screen.width() >= viewer.width() && screen.height() >= viewer.height()) {
        EXPECT_EQ(viewer.x(), screen.left() + (screen.width() - viewer.width()) / 3);
        EXPECT_EQ(viewer.y(), screen.top() + (screen.height() - viewer.height()) / 3);
    }

    ScrollPage* outer = viewer.picOuter();
    QScrollBar* h = outer->horizontalScrollBar();
    QScrollBar* v = outer->verticalScrollBar();
    EXPECT_EQ(h->objectName(), "hbarMarble");
    EXPECT_EQ(v->objectName(), "vbarMarble");
    ASSERT_TRUE(h->isVisible());
    ASSERT_TRUE(v->isVisible());
    const QSize view = outer->viewport()->size();
    // The steps follow the size of the viewport, not of the page: a view 750 wide gives an arrow
    // step of 150 and a trough step of 750.
    EXPECT_EQ(h->singleStep(), view.width() / 5);
    EXPECT_EQ(v->singleStep(), view.height() / 5);
    EXPECT_EQ(h->pageStep(), view.width());
    EXPECT_EQ(v->pageStep(), view.height());

    DrawingSurface* page = outer->canvas();
    v->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    // Scrolling moves the canvas inside the viewport, so its position is the bar's value negated.
    // With a view 500 high the arrow leads to -100, and the trough step after it to -600.
    EXPECT_EQ(page->y(), -(view.height() / 5));
    v->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(page->y(), -(view.height() / 5 + view.height()));
    // The page is only a little wider than the view: the step stops at its edge.
    h->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    // A bar stops at its maximum. If the page is 90 wider than a view of 750, the step of 150 ends
    // at 90.
    EXPECT_EQ(h->value(), std::min(view.width() / 5, h->maximum()));
    EXPECT_EQ(page->x(), -h->value());

    // The page's width plus two bar widths and 20 pixels leaves room for the vertical bar and the
    // frame, so the view becomes wider than the page. The height stays, so the vertical bar is
    // still needed.
    viewer.resize(TwipsSize(13000, 0).width() + 2 * v->width() + 20, viewer.height());
    QApplication::processEvents();
    EXPECT_FALSE(h->isVisible());
    // The arrow step above had moved the page sideways. Hiding the bar without resetting its value
    // would leave the left edge out of reach.
    EXPECT_EQ(h->value(), 0);
    EXPECT_EQ(page->x(), 0);
    EXPECT_TRUE(v->isVisible());
}

// A viewer opened without modality stays open beside the program; a later
// Help command shows its page in that viewer rather than a second one.
TEST(HelpViewer, AViewerLeftOpenTakesTheNextTopic) {
    // Counts visible viewers only, because a closed one can remain among the top-level widgets
    // until it is deleted.
    auto viewers = [] {
        QList<FrmGuida*> open;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* v = qobject_cast<FrmGuida*>(w); v && v->isVisible()) open << v;
        return open;
    };
    ShowHelpTopic(QStringLiteral("RealRay"), false);
    ASSERT_EQ(viewers().size(), 1);
    FrmGuida* viewer = viewers().front();
    // Without modality ShowHelpTopic returns while the viewer is still open, so it is called
    // directly here and not through OnModal.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(viewer->windowTitle(), " The Real Ray icon & window.");
    // Scrolls away from the top, so that the value 0 expected after the change of topic proves a
    // reset.
    viewer->picOuter()->verticalScrollBar()->setValue(300);

    ShowHelpTopic(QStringLiteral("GhostAnalysis")); // returns: the open viewer takes it
    ASSERT_EQ(viewers().size(), 1);
    // The same object and not just the same number of viewers: closing the old one and opening
    // another would also leave one.
    EXPECT_EQ(viewers().front(), viewer);
    EXPECT_EQ(viewer->windowTitle(), " Ghost  Analysis  window.");
    EXPECT_EQ(viewer->picOuter()->verticalScrollBar()->value(), 0);
    ASSERT_FALSE(viewer->lines().empty());
    EXPECT_NE(viewer->lines()[1].text.find("GHOST ANALYSIS"), std::string::npos);

    viewer->close();
    // No event loop is running here to carry out a deletion queued by the close, so it is forced
    // before the next command looks for an open viewer.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(viewers().empty());
    // Closed, the next Help command opens a viewer of its own again.
    OnModal([] { ShowHelpTopic(QStringLiteral("Seidel")); },
            [](QWidget* modal) {
                EXPECT_EQ(modal->windowTitle(), " The Paraxial Analysis icon and window.");
            });
}

// ---------------------------------------------------------------- from the program

QWidget* OpenChild(test::Program& p, const char* command, const char* window) {
    // The command is triggered first, as the window is looked up right afterwards. Callers check
    // the result for null.
    p.main.command(QString::fromLatin1(command))->trigger();
    return p.main.childWindow(QString::fromLatin1(window));
}

// Looks for the action by object name among all descendants of the window. With a modal viewer
// trigger() does not return until that viewer is closed, so it is called inside OnModal.
void TriggerHelp(QWidget* w) {
    QAction* help = w->findChild<QAction*>(QStringLiteral("Help"));
    ASSERT_NE(help, nullptr);
    help->trigger();
}

// The spot window's Help, closed, then the multi-spot window's: two pages.
TEST(HelpViewer, HelpFromTwoWindowsShowsTwoPages) {
    test::Program p;
    test::CommitCookeTriplet();
    QStringList captions;
    std::vector<HelpLine> firstLines;
    for (auto [command, window] :
         {std::pair{"MnuAnlSpot", "frmspot"}, std::pair{"MnuAnlMultiSpot", "Frmmultispot"}}) {
        QWidget* w = OpenChild(p, command, window);
        ASSERT_NE(w, nullptr) << window;
        // The viewer is closed at the end of each pass. Left open, it would take the second topic
        // instead of a new modal one coming up.
        OnModal([&] { TriggerHelp(w); },
                [&](QWidget* modal) {
                    auto* viewer = qobject_cast<FrmGuida*>(modal);
                    ASSERT_NE(viewer, nullptr);
                    EXPECT_EQ(viewer->parentWidget(), nullptr) << "not a top-level window";
                    captions << viewer->windowTitle();
                    // An empty firstLines marks the first pass, whose lines are kept. The second
                    // pass must then differ from them, which shows that the text changed and not
                    // just the caption.
                    if (firstLines.empty())
                        firstLines = viewer->lines();
                    else
                        EXPECT_NE(viewer->lines(), firstLines);
                });
    }
    // Two entries in this order also prove that both checks ran. The shared key is left at the
    // topic opened last.
    EXPECT_EQ(captions, QStringList({"Detailed Spot Diagram Help", "Multi-SpotDiagram Help"}));
    EXPECT_EQ(HelpTopicKey(), "MultiSpotDiagram");
}

TEST(HelpViewer, TheEnvironmentDialogsHelpButton) {
    test::Program p;
    test::CommitCookeTriplet();
    bool shown = false;
    // Two modal windows are nested here: the environment dialog, and over it the viewer its button
    // opens. The inner OnModal has to finish, with the viewer closed, before the dialog itself is
    // closed.
    p.withModal([&] { p.main.command(QStringLiteral("MnuEnvCond"))->trigger(); },
                [&](QWidget* env) {
                    auto* help = env->findChild<QPushButton*>(QStringLiteral("CmdHelp"));
                    ASSERT_NE(help, nullptr);
                    EXPECT_TRUE(help->isEnabled());
                    OnModal([&] { QTest::mouseClick(help, Qt::LeftButton); },
                            [&](QWidget* modal) {
                                // Makes sure that the window found is the viewer and not the
                                // dialog beneath it, which is modal as well.
                                EXPECT_EQ(modal->objectName(), "FrmGuida");
                                EXPECT_EQ(modal->windowTitle(), " Enviromental  Analysis ");
                                shown = true;
                            });
                    env->close();
                });
    // The flag is set in the innermost check, so it fails the test if either window was never
    // reached.
    EXPECT_TRUE(shown);
}

} // namespace
} // namespace voran
