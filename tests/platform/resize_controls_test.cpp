#include "platform/resize_controls.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <memory>

#include "gui_test_support.h"
#include "platform/child_window.h"
#include "platform/controls.h"
#include "platform/drawing_surface.h"
#include "platform/shapes.h"
#include "platform/twips.h"
#include "platform/window_fit.h"

namespace voran {
namespace {

// A window laid out in twips as the windows are: a button with an 8.25 point
// font, a frame holding a text box, a diagonal line, a combo box, a picture
// and a caption ten pixels wider than its text.
struct Form {
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    QPushButton* button;
    QGroupBox* frame;
    QLineEdit* text;
    LineShape* line;
    QComboBox* combo;
    DrawingSurface* picture;
    QLabel* caption;

    explicit Form(const QString& name) {
        window->setObjectName(name);
        window->resize(TwipsSize(6000, 4500)); // 400 x 300
        button = new QPushButton(QStringLiteral("Update"), window.get());
        button->setObjectName(QStringLiteral("Command1"));
        PlaceTwips(button, 150, 300, 1500, 450); // 10, 20, 100, 30
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setPointSizeF(8.25);
        button->setFont(f);
        frame = new QGroupBox(QStringLiteral("WaveLengths"), window.get());
        frame->setGeometry(200, 20, 150, 100);
        text = new QLineEdit(frame);
        text->setGeometry(10, 30, 80, 24);
        line = new LineShape(window.get());
        line->setLine(20, 200, 120, 250);
        combo = new QComboBox(window.get());
        combo->setGeometry(10, 100, 120, 24);
        picture = new DrawingSurface(window.get());
        picture->setGeometry(200, 150, 150, 100);
        caption = new QLabel(QStringLiteral("Object Height"), window.get());
        caption->setGeometry(10, 140,
                             caption->fontMetrics().horizontalAdvance(caption->text()) + 10, 20);
    }
};

// Whether `text` (else `label`'s own) shows whole in `label` at `points`.
bool CaptionFits(const QLabel* label, double points, QString text = {}) {
    if (text.isNull()) text = label->text();
    QFont f = label->font();
    f.setPointSizeF(points);
    const QFontMetrics fm(f);
    return fm.horizontalAdvance(text) <= label->contentsRect().width() &&
           fm.height() <= label->contentsRect().height();
}

TEST(ResizeControls, ControlsScaleWithTheWindowFromTheRecordedLayout) {
    FormLayoutStore store;
    Form form(QStringLiteral("FrmResizeA"));
    form.window->show();
    store.Resize(form.window.get(), true); // first visible call records
    ASSERT_TRUE(store.IsRecorded(QStringLiteral("frmresizea")));
    const QSize outer = OuterSize(form.window.get());

    // Twice as wide: lefts and widths double, tops, heights and fonts stay;
    // the recorded 8.25 point font comes back in whole points.
    form.window->resize(outer.width() * 2 - (outer.width() - form.window->width()),
                        form.window->height());
    ASSERT_EQ(OuterSize(form.window.get()).width(), outer.width() * 2);
    store.Resize(form.window.get(), true);
    EXPECT_EQ(form.button->geometry(), QRect(20, 20, 200, 30));
    EXPECT_EQ(form.button->font().pointSizeF(), 8);
    EXPECT_EQ(form.frame->geometry(), QRect(400, 20, 300, 100));
    EXPECT_EQ(form.text->geometry(), QRect(20, 30, 160, 24)); // inside its frame
    EXPECT_EQ(form.picture->geometry(), QRect(400, 150, 300, 100));

    // Twice as tall as recorded: tops and heights double; the line's start
    // and extent take each factor, so its slope changes. A font doubles
    // where its control's texts still fit (a box with nothing written); the
    // caption's grows only as far as its text, with the blank it had spare
    // beside it, fits the width it kept, and so does that of the empty list
    // above it in one column, of one designed font; and a picture's, whose
    // texts stand at places that did not move apart across, keeps its size.
    form.window->resize(form.window->width() - outer.width(),
                        form.window->height() + outer.height());
    store.Resize(form.window.get(), true);
    EXPECT_EQ(form.button->geometry(), QRect(10, 40, 100, 60));
    EXPECT_EQ(QRect(form.line->X1(), form.line->Y1(), form.line->X2() - form.line->X1(),
                    form.line->Y2() - form.line->Y1()),
              QRect(20, 400, 100, 100));
    EXPECT_EQ(form.text->font().pointSizeF(), 16);
    const double grown = form.caption->font().pointSizeF();
    EXPECT_GT(grown, 8);
    EXPECT_LT(grown, 16);
    EXPECT_EQ(form.combo->font().pointSizeF(), grown);
    const QString withBlank = form.caption->text() + QLatin1Char(' ');
    EXPECT_TRUE(CaptionFits(form.caption, grown, withBlank));
    // A point more (a whole pixel size or more) would not fit.
    EXPECT_FALSE(CaptionFits(form.caption, grown + 1, withBlank)) << "as far as the text fits";
    EXPECT_EQ(form.picture->font().pointSizeF(), 8);

    // Twice as wide too: every font doubles.
    form.window->resize(form.window->width() + outer.width(), form.window->height());
    store.Resize(form.window.get(), true);
    for (QWidget* c : {static_cast<QWidget*>(form.caption), static_cast<QWidget*>(form.picture),
                       static_cast<QWidget*>(form.text)})
        EXPECT_EQ(c->font().pointSizeF(), 16) << c->metaObject()->className();

    // Back to the recorded size, after sizes of every proportion: every
    // control exactly as it was, fonts in whole points.
    for (const QSize size : {QSize(523, 389), QSize(401, 977), QSize(1111, 301)}) {
        form.window->resize(size);
        store.Resize(form.window.get(), true);
    }
    form.window->resize(outer - (OuterSize(form.window.get()) - form.window->size()));
    store.Resize(form.window.get(), true);
    EXPECT_EQ(form.button->geometry(), QRect(10, 20, 100, 30));
    EXPECT_EQ(form.button->font().pointSizeF(), 8);
    EXPECT_EQ(form.combo->geometry(), QRect(10, 100, 120, 24));
    EXPECT_EQ(form.text->geometry(), QRect(10, 30, 80, 24));
    EXPECT_EQ(form.line->X2(), 120);
    EXPECT_EQ(form.line->Y2(), 250);
    for (QWidget* c : {static_cast<QWidget*>(form.caption), static_cast<QWidget*>(form.picture),
                       static_cast<QWidget*>(form.text)})
        EXPECT_EQ(c->font().pointSizeF(), 8) << c->metaObject()->className();
    // The window's own font keeps its size.
    EXPECT_EQ(form.window->font(), QWidget().font());
}

// A text written into a control after the window was laid out, longer than
// the one it was laid out with, takes a font in which it fits, before it is
// drawn; a shorter one lets the font grow back. A text the program reserved
// room for counts as the control's text.
TEST(ResizeControls, TextsWrittenLaterFitTheirControls) {
    FormLayoutStore store;
    Form form(QStringLiteral("FrmResizeLater"));
    form.window->show();
    store.Resize(form.window.get(), true);
    form.window->resize(form.window->size() * 2);
    store.Resize(form.window.get(), true);
    // The font of the empty box took the height factor whole.
    const double full = form.text->font().pointSizeF();
    ASSERT_GT(full, 15);
    ASSERT_EQ(form.caption->font().pointSizeF(), full);

    form.caption->setText(QStringLiteral("Object Height (mm)"));
    form.caption->grab(); // painted
    const double points = form.caption->font().pointSizeF();
    EXPECT_LT(points, full);
    EXPECT_TRUE(CaptionFits(form.caption, points));
    form.caption->setText(QStringLiteral("Angle"));
    form.caption->grab(); // painted
    EXPECT_EQ(form.caption->font().pointSizeF(), full);

    // Room made for a longer text at the designed size: its font grows only
    // as far as that text would fit too.
    const QString longer = QStringLiteral("Object Height (mm)");
    Form reserved(QStringLiteral("FrmResizeReserved"));
    reserved.caption->setText(QStringLiteral("Angle"));
    MakeRoomFor(reserved.caption, longer);
    reserved.window->show();
    store.Resize(reserved.window.get(), true);
    reserved.window->resize(reserved.window->width(), reserved.window->height() * 2);
    store.Resize(reserved.window.get(), true);
    const double room = reserved.caption->font().pointSizeF();
    EXPECT_GT(room, 8);
    EXPECT_LT(room, reserved.text->font().pointSizeF());
    EXPECT_TRUE(CaptionFits(reserved.caption, room, longer));
}

// Controls that touch at the designed size touch at every size: their far
// edges scale as their near ones do, so no rounding lays one a pixel over
// its neighbour (a caption over the value beside it in a maximised window).
TEST(ResizeControls, ControlsSideBySideNeverOverlap) {
    FormLayoutStore store;
    QWidget window;
    window.setObjectName(QStringLiteral("FrmResizeTouching"));
    window.resize(400, 300);
    std::vector<QLabel*> row;
    for (int i = 0; i < 5; ++i) {
        row.push_back(new QLabel(QStringLiteral("L%1").arg(i), &window));
        row.back()->setGeometry(7 + 61 * i, 11 + 17 * i, 61, 17); // each against the one before
    }
    window.show();
    store.Resize(&window, true);
    for (const QSize size : {QSize(401, 301), QSize(523, 389), QSize(617, 451), QSize(799, 611)}) {
        window.resize(size);
        store.Resize(&window, true);
        for (std::size_t i = 1; i < row.size(); ++i) {
            const QRect a = row[i - 1]->geometry(), b = row[i]->geometry();
            EXPECT_EQ(a.right() + 1, b.left()) << size.width() << " x " << size.height();
            EXPECT_EQ(a.bottom() + 1, b.top()) << size.width() << " x " << size.height();
        }
    }
}

TEST(ResizeControls, OnlyControlsOfTheWindowTakePart) {
    Form form(QStringLiteral("FrmResizeB"));
    auto* layoutHolder = new QWidget(form.window.get());
    layoutHolder->setGeometry(0, 260, 400, 40);
    auto* laidOut = new QLabel(QStringLiteral("in a layout"));
    (new QVBoxLayout(layoutHolder))->addWidget(laidOut);
    const std::vector<QWidget*> controls = ResizableControls(form.window.get());
    auto has = [&](QWidget* w) {
        return std::find(controls.begin(), controls.end(), w) != controls.end();
    };
    EXPECT_TRUE(has(form.button));
    EXPECT_TRUE(has(form.text));
    EXPECT_TRUE(has(form.line));
    EXPECT_TRUE(has(form.combo));
    EXPECT_TRUE(has(layoutHolder));
    EXPECT_FALSE(has(laidOut)); // its layout places it
    for (QWidget* c : controls)
        EXPECT_NE(c->parentWidget(), form.combo); // the combo's inner parts
}

TEST(ResizeControls, HiddenWindowsAndTheThirtyThirdAreLeftAsTheyAre) {
    FormLayoutStore store;
    Form hidden(QStringLiteral("FrmHidden"));
    store.Resize(hidden.window.get(), true);
    EXPECT_FALSE(store.IsRecorded(QStringLiteral("FrmHidden")));
    QWidget unnamed;
    unnamed.show();
    store.Resize(&unnamed, true);
    EXPECT_EQ(store.RecordCount(), 0);

    for (int i = 0; i < FormLayoutStore::kMaxWindows; ++i) {
        QWidget w;
        w.setObjectName(QStringLiteral("FrmFill%1").arg(i));
        w.show();
        store.Resize(&w, true);
    }
    EXPECT_EQ(store.RecordCount(), 32);
    Form late(QStringLiteral("FrmLate"));
    late.window->show();
    store.Resize(late.window.get(), true);
    late.window->resize(800, 600);
    store.Resize(late.window.get(), true);
    EXPECT_FALSE(store.IsRecorded(QStringLiteral("FrmLate")));
    EXPECT_EQ(late.button->geometry(), QRect(10, 20, 100, 30));
}

TEST(ResizeControls, WithoutResizeAllOnlyTaggedControlsMove) {
    FormLayoutStore store;
    Form form(QStringLiteral("FrmTagged"));
    form.combo->setProperty("Tag", QStringLiteral("keep; autoresize"));
    form.window->show();
    store.Resize(form.window.get(), false);
    const QSize outer = OuterSize(form.window.get());
    form.window->resize(form.window->width() + outer.width(), form.window->height());
    store.Resize(form.window.get(), false);
    EXPECT_EQ(form.combo->geometry(), QRect(20, 100, 240, 24));
    EXPECT_EQ(form.button->geometry(), QRect(10, 20, 100, 30));
}

TEST(ResizeControls, AttachedResizerFollowsAnMdiSubWindowFromTheDesignedSize) {
    QMdiArea area;
    area.resize(1000, 800);
    Form form(QStringLiteral("FrmResizeMdi"));
    QWidget* window = form.window.release();
    SetDesignedSize(window, QSize(400, 300));
    AttachFormResizer(window); // its first event records the designed layout
    QMdiSubWindow* sub = area.addSubWindow(window);
    sub->resize(500, 400); // first shown larger than designed
    area.show();
    sub->show();
    const QSize frame = sub->size() - window->size();
    EXPECT_EQ(OuterSize(window), sub->size()); // the title bar and frame count

    // At the designed size every control is where it was designed, however
    // the window was first shown; at twice the designed outer width lefts and
    // widths double.
    const QSize designedOuter = QSize(400, 300) + frame;
    sub->resize(designedOuter);
    EXPECT_EQ(form.button->geometry(), QRect(10, 20, 100, 30));
    sub->resize(designedOuter.width() * 2, designedOuter.height());
    EXPECT_EQ(form.button->geometry(), QRect(20, 20, 200, 30));
    test::SaveScreenshot(sub, QStringLiteral("FrmResizeMdi"));
}

TEST(ResizeControls, ASmallerWindowScrollsInsteadOfCrushingItsControls) {
    Form form(QStringLiteral("FrmResizeSmall"));
    AttachFormResizer(form.window.get());
    form.window->show();
    form.window->resize(200, 300); // half the designed width
    auto bars = form.window->findChildren<QScrollBar*>();
    ASSERT_FALSE(bars.isEmpty());
    QScrollBar* h = nullptr;
    for (QScrollBar* b : bars)
        if (b->orientation() == Qt::Horizontal && b->isVisible()) h = b;
    ASSERT_NE(h, nullptr) << "a horizontal scroll bar reaches the rest";
    EXPECT_EQ(form.button->size(), QSize(100, 30));
    EXPECT_EQ(form.button->font().pointSizeF(), 8);
    h->setValue(h->maximum());
    EXPECT_EQ(form.frame->geometry().translated(h->value(), 0), QRect(200, 20, 150, 100));
    // Back to the designed size: no scroll bars, every control in place.
    form.window->resize(400, 300);
    EXPECT_FALSE(h->isVisible());
    EXPECT_EQ(form.frame->geometry(), QRect(200, 20, 150, 100));
}

// A child window laid out in twips under its menu bar, with a button in
// the bottom-right corner of its designed client area and a label at its
// top left.
class MenuForm : public ChildWindow {
public:
    // A menu bar `menuHeight` pixels high: none when negative, its own
    // height when 0.
    MenuForm(const QString& name, int menuHeight) : ChildWindow(name, name) {
        if (menuHeight >= 0) addCommand("Exit", QStringLiteral("&Exit"), [] {});
        if (menuHeight > 0) menuBar()->setFixedHeight(menuHeight);
        corner =
            MakeControl<QPushButton>(body(), QStringLiteral("Command1"), 4500, 3750, 1500, 450);
        MakeControl<QLabel>(body(), QStringLiteral("Label1"), 0, 0, 1500, 300);
        setSizeTwips(6000, 4200); // 400 x 280
        scaleControlsWithWindow();
    }
    QPushButton* corner;
};

// The designed size is the client area under the menu bar, whatever the
// bar's height: a control in its corner is whole, with no scroll bar, as the
// window opens, and every place doubles at twice the designed outer size.
TEST(ResizeControls, TheDesignedSizeIsTheClientAreaUnderTheMenuBar) {
    QMdiArea area;
    area.resize(1400, 1000);
    area.show();
    const struct {
        const char* name;
        int menu;
    } cases[] = {{"FrmNoMenu", -1}, {"FrmMenu", 0}, {"FrmTallMenu", 40}};
    for (const auto& c : cases) {
        const QString name = QString::fromLatin1(c.name);
        auto* w = new MenuForm(name, c.menu);
        QMdiSubWindow* sub = ShowChildWindow(&area, w);
        QApplication::processEvents();
        auto* body = w->findChild<QWidget*>(name + QStringLiteral("_body"));
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(body->size(), QSize(400, 280)) << c.name;
        EXPECT_EQ(ClientSize(w), QSize(400, 280)) << c.name;
        EXPECT_EQ(sub->size(), DesignedFrameSize(sub)) << c.name;
        EXPECT_EQ(w->corner->geometry(), QRect(300, 250, 100, 30)) << c.name;
        for (QScrollBar* bar : w->findChildren<QScrollBar*>())
            EXPECT_FALSE(bar->isVisible()) << c.name << " scrolls";
        test::SaveScreenshot(sub, name);

        sub->resize(DesignedFrameSize(sub) * 2);
        QApplication::processEvents();
        EXPECT_EQ(w->corner->geometry(), QRect(600, 500, 200, 60)) << c.name;
        sub->close();
    }
}

// Controls that fit the client area show no scroll bar even where their
// right and bottom margins are narrower than their left and top ones; once
// the window is smaller than they reach, the bar scrolls them with the
// margin.
TEST(ResizeControls, ScrollBarsOnlyWhereTheControlsDoNotFit) {
    Form form(QStringLiteral("FrmResizeMargins"));
    // The picture's bottom-right corner on the window's, the button 10 px in.
    form.picture->setGeometry(250, 200, 150, 100);
    AttachFormResizer(form.window.get());
    form.window->show();
    form.window->resize(400, 300);
    QApplication::processEvents();
    for (QScrollBar* b : form.window->findChildren<QScrollBar*>())
        EXPECT_FALSE(b->isVisible()) << "at the designed size";
    form.window->resize(400, 250);
    QScrollBar* v = nullptr;
    for (QScrollBar* b : form.window->findChildren<QScrollBar*>())
        if (b->orientation() == Qt::Vertical && b->isVisible()) v = b;
    ASSERT_NE(v, nullptr) << "the picture's foot out of view";
    v->setValue(v->maximum());
    // The foot in view with the top margin (the button's 20 px) below it.
    EXPECT_EQ(form.picture->geometry().bottom() + 1 + 20, v->pageStep());
}

TEST(Twips, FifteenTwipsToThePixelRoundedHalfToEven) {
    EXPECT_EQ(TwipsToPixels(11250), 750);
    EXPECT_EQ(TwipsToPixels(7850), 523);
    EXPECT_EQ(TwipsToPixels(22.5), 2); // 1.5
    EXPECT_EQ(TwipsToPixels(37.5), 2); // 2.5
    EXPECT_EQ(TwipsToPixels(-22.5), -2);
    EXPECT_EQ(TwipsRect(150, 300, 1500, 450), QRect(10, 20, 100, 30));
    EXPECT_EQ(PixelsToTwips(750), 11250);
}

} // namespace
} // namespace voran
