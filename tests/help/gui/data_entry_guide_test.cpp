// The data-entry guide and its detail pages, driven as a user does: from the
// "&?" menu, the "Details" buttons, the aspheric dialog's "?" and the
// encircled-energy window's Help.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

#include "analysis/program_designs.h"
#include "analysis/spot/gui/encircled_energy_window.h"
#include "gui_test_support.h"
#include "help/gui/data_entry_guide.h"
#include "model/gui/surface_dialog.h"
#include "platform/drawing_surface.h"
#include "platform/twips.h"
#include "program_fixture.h"

namespace voran {
namespace {

// Every text a page shows: its labels, its caption boxes and its printed lines.
QStringList TextsOf(const GuidePage* page) {
    // The list keeps duplicates and a fixed order: printed lines, then labels, then boxes.
    // Counting a text therefore finds one shown twice, and comparing two lists also compares their
    // order.
    QStringList texts = page->printedLines();
    for (const QLabel* l : page->findChildren<QLabel*>())
        texts << l->text();
    for (const QLineEdit* e : page->findChildren<QLineEdit*>())
        texts << e->text();
    return texts;
}

// Runs `check` on the modal window `open` shows, then closes that window.
void OnModal(const std::function<void()>& open, const std::function<void(QWidget*)>& check) {
    bool seen = false;
    // Queued before `open` is called, because `open` does not return while the modal window is up.
    // The timer fires inside that window's own event loop.
    QTimer::singleShot(0, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        // A failed ASSERT inside a lambda leaves just that lambda; the test itself carries on.
        ASSERT_NE(modal, nullptr);
        // Set before `check` runs, so a failing check is not also reported as a window that never
        // came up.
        seen = true;
        check(modal);
        // `open` returns only once the window is closed. An ASSERT failing within `check` returns
        // from `check` alone, so this line is still reached.
        modal->close();
    });
    open();
    EXPECT_TRUE(seen) << "no modal window came up";
}

// What one page must look like. A row with a null button is skipped where the guide's buttons are
// tried out; the tests reach such a page another way.
struct PageFacts {
    const char* button; // on the guide, or null
    const char* name;
    const char* caption;
    double width, height; // client, twips
};
// Tests pick rows by position: 0 is the guide itself, 4 the surface-type page and 5 the
// encircled-energy page. A row inserted in between means changing those indexes.
const PageFacts kPages[] = {
    {nullptr, "Frmguidadati", " Parameters input-Help", 8955, 8265},
    {"Cmddettagliraggi", "Frmguidaraggi", "Curvature Radius Help", 8130, 5925},
    {"Cmddettaglispessori", "Frmguidaspessori", "Axial Thickness Help", 8235, 6285},
    {"Cmddettagliindici", "Frmguidaindici", "Refraction Index input Help", 7665, 7710},
    {"Cmddettaglitiposup", "Frmguidatiposup", " Surface type  Help", 7695, 6525},
    {nullptr, "Frmguidaeep", "Geometrical EEP (encircled energy plot) ", 7740, 3435},
};

// Uses EXPECT throughout, so one run reports every mismatch of a page, each with the page's name.
void ExpectFixedPage(QWidget* w, const PageFacts& f) {
    EXPECT_EQ(w->objectName(), f.name);
    EXPECT_EQ(w->windowTitle(), f.caption) << f.name;
    EXPECT_EQ(w->size(), TwipsSize(f.width, f.height)) << f.name;
    // Equal minimum and maximum sizes are what keeps the user from resizing the window.
    EXPECT_EQ(w->minimumSize(), w->maximumSize()) << f.name << " can be resized";
    const Qt::WindowFlags flags = w->windowFlags();
    EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)) << f.name;
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint) << f.name;
    // Nothing on the page is cut by its edges.
    const QRect client(QPoint(0, 0), w->size());
    for (const QWidget* c : w->findChildren<QWidget*>()) {
        // Unnamed children and those whose names start with qt_ are passed over; Qt gives that
        // prefix to helper widgets it creates itself.
        if (c->objectName().isEmpty() || c->objectName().startsWith(QLatin1String("qt_"))) continue;
        // A child's position is relative to its own parent, so it is mapped to the page first;
        // otherwise a widget inside a frame would be measured from the wrong corner. A child that
        // just touches the edge still counts as inside.
        const QRect r(c->mapTo(w, QPoint(0, 0)), c->size());
        EXPECT_TRUE(client.contains(r)) << f.name << " " << c->objectName().toStdString();
    }
}

// The menu opens the guide modal; each "Details" button opens its page modal
// over it, and opening a page again shows the same picture: its printed
// lines once.
TEST(DataEntryGuide, OpensFromTheMenuWithItsFourDetailPages) {
    test::Program p;
    QAction* help = p.main.command(QStringLiteral("MnuHelpGuidaDati"));
    // Triggering a disabled action does nothing, so this tells a disabled entry from a page that
    // fails to open.
    ASSERT_TRUE(help->isEnabled());
    // The check runs while the guide is still open, so the OnModal calls inside it open each
    // detail page in a second, nested event loop over the guide.
    OnModal([&] { help->trigger(); },
            [&](QWidget* guide) {
                ExpectFixedPage(guide, kPages[0]);
                test::SaveScreenshot(guide, QStringLiteral("Frmguidadati"));
                for (const PageFacts& f : kPages) {
                    if (!f.button) continue;
                    auto* details = guide->findChild<QPushButton*>(f.button);
                    ASSERT_NE(details, nullptr) << f.button;
                    EXPECT_EQ(details->text(), "Details");
                    QImage first, again;
                    QStringList firstLines, againLines;
                    // The same button is clicked twice, and the picture's address tells the passes
                    // apart: `first` fills firstLines, `again` fills againLines.
                    for (QImage* picture : {&first, &again})
                        OnModal([&] { QTest::mouseClick(details, Qt::LeftButton); },
                                [&](QWidget* page) {
                                    ExpectFixedPage(page, f);
                                    EXPECT_EQ(page->parentWidget(), guide) << f.name;
                                    auto* g = qobject_cast<GuidePage*>(page);
                                    ASSERT_NE(g, nullptr);
                                    *picture = g->client()->image();
                                    (picture == &first ? firstLines : againLines) =
                                        g->printedLines();
                                    test::SaveScreenshot(page, QString::fromLatin1(f.name));
                                });
                    // QImage compares size and pixels, so a page that printed over its earlier
                    // output would show up here.
                    EXPECT_EQ(first, again) << f.name << " looks different when reopened";
                    EXPECT_EQ(firstLines, againLines) << f.name;
                    for (const QString& line : firstLines) {
                        // Blank lines may repeat as spacing; only lines with text must be unique.
                        if (line.isEmpty()) continue;
                        EXPECT_EQ(firstLines.count(line), 1)
                            << f.name << " printed \"" << line.toStdString() << "\" twice";
                    }
                }
            });
}

// The texts quoted for these pages stand exactly as quoted, each once.
TEST(DataEntryGuide, QuotedTextsAppearOnceInTheirPage) {
    // Pairs a page with its texts. The page is made by a function, so each one is built only when
    // its turn comes and not together with the table.
    struct Quoted {
        std::function<GuidePage*()> make;
        QStringList texts;
    };
    const Quoted pages[] = {
        {[] { return new Frmguidadati; },
         {"        1--NEW DESIGN", "        2--OPEN EXISTING DESIGN",
          "1- To create and analyze a NEW DESIGN  click -NEW- then  follow the next steps for "
          "data input:",
          "  a) NUMBER of SURFACES of the optical system : Max. allowed number is 100 "
          "SURF.(excepted Focal Plane)",
          "For each optical surface enter the following parameters:", "c) -", "d) -", "e) -",
          "f) -", "Curvature Radius   ----------------->",
          "Axial Thickness     ------------------>", "Medium (Air/Glass) ----------------->",
          "Surface Type       ------------------->", "Use METRIC Units and DEGREES for Angles",
          "2-Open Existing design", "WARNING",
          "After any parameter change and before  Analyzing click  always the OK (update) "
          "button ."}},
        {[] { return new Frmguidaraggi; },
         {"CURVATURE RADIUS", "Radius textbox", "POSITIVE", "NEGATIVE", "  0 (Zero)"}},
        {[] { return new Frmguidaspessori; },
         {"AXIAL THICKNESS", "Thickn textbox",
          "Axial thickness is the distance ,along optical axis, from actual surface",
          " to the next surface.", " POSITIVE  value if light is travelling from left to right",
          " NEGATIVE value if light is travelling from right to left (ex: after a reflection)."}},
        {[] { return new Frmguidaindici; },
         {" + AIR  (with positive  Index)", " - AIR  (with negative Index)",
          "DIRECT (enter into the textboxes direct index values)",
          "Then by clicking each medium box you can select the following Medium:",
          " REFRACTION INDEX  of the Medium crossed by light is:",
          "POSITIVE when light is travelling from Left to Right.",
          "NEGATIVE when light is travelling from Right to Left."}},
        {[] { return new Frmguidatiposup; },
         {"SURFACE TYPE", "SurfaceType Textbox", "SURFACE TYPE means that the surface is :",
          "SPHERICAL ,CONIC ,HIGH-ORDER or Obscuration Screen.", "Paraboloid            K= -1",
          "Sphere                 K= 0", "Iperboloid             K < -1",
          "Prolate Ellipsoid   -1<K<0", "Oblate  Ellipsoid     K>0",
          " z= ch^2/(1+(1-(K+1)c^2h^2)^1/2) +a4h^4+a6h^6 +a8h^8 ", "\"SPHERE\"", "\"CONIC\"",
          "\"HIGH-ORDER\"", "\"Obscuration Screen\""}},
        {[] { return new Frmguidaeep; }, {"Geometrical E.E.P.(encircled energy plot)"}},
    };
    for (const Quoted& q : pages) {
        // The page is never shown, so its texts must be in place once it is constructed. The
        // pointer owns it and deletes it before the next one is made.
        std::unique_ptr<GuidePage> page(q.make());
        const QStringList texts = TextsOf(page.get());
        // Whole strings are compared, spaces included: a quoted text that is only part of a longer
        // label counts 0 and fails, and one shown twice counts 2.
        for (const QString& t : q.texts)
            EXPECT_EQ(texts.count(t), 1) << page->objectName().toStdString() << ": \""
                                         << t.toStdString() << "\"";
    }
}

TEST(DataEntryGuide, ColoursAndRangesAsTheyAreMeantToShow) {
    Frmguidadati guide;
    const std::pair<const char*, QColor> boxes[] = {
        {"Curvature Radius   ----------------->", QColor(255, 192, 192)},
        {"Axial Thickness     ------------------>", QColor(192, 255, 255)},
        {"Medium (Air/Glass) ----------------->", QColor(192, 255, 192)},
        {"Surface Type       ------------------->", QColor(255, 255, 192)}};
    for (const auto& [text, colour] : boxes) {
        // Stays null when no box has the text, and the assertion below then names the missing text
        // before the pointer is used.
        const QLineEdit* box = nullptr;
        for (const QLineEdit* e : guide.findChildren<QLineEdit*>())
            if (e->text() == text) box = e;
        ASSERT_NE(box, nullptr) << text;
        // Base is the palette role a text box fills its background with; for the labels below that
        // role is Window, and WindowText is the colour of their letters.
        EXPECT_EQ(box->palette().color(QPalette::Base), colour) << text;
    }
    // Returns the first label whose text matches exactly, or null, so each result is asserted
    // before use.
    auto labelWith = [](const QWidget& w, const QString& text) -> const QLabel* {
        for (const QLabel* l : w.findChildren<QLabel*>())
            if (l->text() == text) return l;
        return nullptr;
    };
    const QLabel* metric = labelWith(guide, "Use METRIC Units and DEGREES for Angles");
    ASSERT_NE(metric, nullptr);
    EXPECT_TRUE(metric->font().bold());
    EXPECT_EQ(metric->font().pointSizeF(), 12);
    EXPECT_EQ(metric->palette().color(QPalette::Window), QColor(255, 255, 0));
    EXPECT_EQ(metric->palette().color(QPalette::WindowText), QColor(64, 64, 64));
    const QLabel* warning = labelWith(guide, "WARNING");
    ASSERT_NE(warning, nullptr);
    EXPECT_EQ(warning->font().pointSizeF(), 13.5);
    EXPECT_EQ(warning->palette().color(QPalette::Window), QColor(255, 0, 0));
    EXPECT_EQ(warning->palette().color(QPalette::WindowText), QColor(Qt::white));

    // The surface-type page: the conic ranges in bold red, and what the
    // equation's first term becomes for a paraboloid.
    Frmguidatiposup types;
    const QLabel* parabola = labelWith(types, "Paraboloid            K= -1");
    ASSERT_NE(parabola, nullptr);
    EXPECT_TRUE(parabola->font().bold());
    EXPECT_EQ(parabola->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    // The sentence may be part of a longer label, hence a search within the texts; one label
    // containing it is enough.
    bool explained = false;
    for (const QLabel* l : types.findChildren<QLabel*>())
        explained |= l->text().contains("With K = -1 the first term reduces to c h^2/2");
    EXPECT_TRUE(explained);
}

// The coloured boxes only label their rows: a click opens nothing and
// changes nothing.
TEST(DataEntryGuide, CaptionBoxesReactToNothing) {
    Frmguidadati guide;
    guide.show();
    for (QLineEdit* box : guide.findChildren<QLineEdit*>()) {
        // Kept before the input, so the comparison below shows whether the clicks or the key
        // changed anything.
        const QString before = box->text();
        QTest::mouseClick(box, Qt::LeftButton);
        QTest::mouseDClick(box, Qt::LeftButton);
        // QTest sends the key straight to the box, although the box takes no focus, so the check
        // covers a key that does arrive.
        QTest::keyClicks(box, "x");
        QApplication::processEvents();
        EXPECT_EQ(box->text(), before);
        EXPECT_TRUE(box->isReadOnly());
        EXPECT_EQ(box->focusPolicy(), Qt::NoFocus);
        // Looked at after pending events have run, so a window opened by a queued call would be
        // noticed too.
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << before.toStdString();
    }
}

// The aspheric dialog's "?" opens the same surface-type page as the guide.
TEST(DataEntryGuide, TheAsphericDialogsHelpIsTheSurfaceTypePage) {
    test::Program p;
    // The dialog itself is never opened; the only modal window is the page its button brings up.
    frmSurface dialog(TheSheet(), &p.main);
    QStringList fromDialog, fromGuide;
    OnModal([&] { QTest::mouseClick(dialog.findChild<QPushButton*>("CmdHelp"), Qt::LeftButton); },
            [&](QWidget* page) {
                ExpectFixedPage(page, kPages[4]);
                fromDialog = TextsOf(qobject_cast<GuidePage*>(page));
            });
    Frmguidadati guide;
    // The guide is not on the screen here, so its click handler is called directly instead of
    // through the button.
    OnModal([&] { guide.Cmddettaglitiposup_Click(); },
            [&](QWidget* page) { fromGuide = TextsOf(qobject_cast<GuidePage*>(page)); });
    // Two empty lists would compare equal, so this makes sure that texts were really collected.
    EXPECT_FALSE(fromDialog.isEmpty());
    EXPECT_EQ(fromDialog, fromGuide);
}

// The encircled-energy window's Help opens its guide page, modal.
TEST(DataEntryGuide, TheEncircledEnergyHelpOpensItsPage) {
    test::Program p;
    test::CommitCookeTriplet();
    p.main.command(QStringLiteral("MnuAnlEEPGeo"))->trigger();
    auto* eep = qobject_cast<Frmeep*>(p.main.childWindow(QStringLiteral("Frmeep")));
    // If the command opened no window, or one of another class, the cast gives null and the test
    // stops here.
    ASSERT_NE(eep, nullptr);
    QAction* help = eep->findChild<QAction*>(QStringLiteral("Help"));
    // Checked first, since a disabled Help would open nothing and OnModal would report only a
    // missing window.
    ASSERT_TRUE(help->isEnabled());
    OnModal([&] { help->trigger(); },
            [&](QWidget* page) {
                ExpectFixedPage(page, kPages[5]);
                test::SaveScreenshot(page, QStringLiteral("Frmguidaeep"));
            });
}

} // namespace
} // namespace voran
