// Entry point of the window tests: an offscreen QApplication and a message-box
// responder under which any unexpected box fails the test.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFontMetrics>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QStringList>
#include <QStyle>
#include <QStyleOption>
#include <QStyleOptionSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <map>

#include "gui_test_support.h"
#include "platform/child_window.h"
#include "platform/controls.h"
#include "platform/drawing_surface.h"
#include "platform/grid.h"
#include "platform/program_application.h"
#include "platform/scripted_dialogs.h"
#include "platform/window_fit.h"

namespace voran::test {

namespace {
// Drives the program's windows as a user would and measures what they show, then runs the tests
// under one application object. A box responder fails the running test on any box nobody planned
// for; a ScriptedBoxes object takes its place while it lives, and its destructor puts the failing
// one back. The other helpers either send mouse, key, drag and activation events to widgets, or
// read back what was painted: pixels, drawn texts and caret positions. The entry point picks the
// platform before the application exists and installs the failing responder before the first test
// starts.
BoxAnswer Unexpected(const BoxRequest& req) {
    ADD_FAILURE() << "unexpected " << (req.isInput ? "input" : "message")
                  << " box: " << req.prompt.toStdString();
    return {MsgResult::Cancel, {}};
}
} // namespace

void InstallFailingResponder() { SetBoxResponder(Unexpected); }

namespace {
// A message box shown over the active window, as the program's own is, and
// closed with Enter once the window system has given it the keys. The
// window it stood over gets the keys back, as the window manager gives them
// (the offscreen platform leaves no window in front).
void ShowAndAnswerWithEnter(const BoxRequest& req) {
    // The box runs its own event loop, in which this window may be destroyed; the guarded pointer
    // then turns null instead of dangling.
    const QPointer<QWidget> over = QApplication::activeWindow();
    QMessageBox box(over);
    box.setWindowTitle(req.title);
    box.setText(req.prompt);
    box.setStandardButtons(QMessageBox::Ok);
    QTimer answer;
    // exec() below blocks, so Enter has to come from inside the box's event loop. The timer keeps
    // firing until a try succeeds and the box closes.
    QObject::connect(&answer, &QTimer::timeout, &box, [&box] {
        QWidget* keys = QApplication::focusWidget();
        // Until the box is active, the focused widget may still belong to the window underneath,
        // and Enter would go there. Such a tick does nothing and the next one, 10 ms later, tries
        // again.
        if (!box.isActiveWindow() || !keys || keys->window() != &box) return;
        QTest::keyClick(keys, Qt::Key_Return);
    });
    answer.start(10);
    box.exec();
    // If another window is active by now, it is left in front.
    if (over && !QApplication::activeWindow()) over->activateWindow();
}
} // namespace

ScriptedBoxes::ScriptedBoxes() {
    // The responder holds `this`, so the object must stay at its address until its destructor
    // replaces the responder. That destructor installs the failing responder, not the one found
    // here, so two scripts cannot be nested.
    SetBoxResponder([this](const BoxRequest& req) {
        // Recorded before the script is consulted, so `seen` also holds the boxes that were not
        // expected.
        seen_.push_back(req);
        if (script_.empty()) return Unexpected(req);
        BoxAnswer a = script_.front();
        // Taken off the script before the box is shown: showing it runs events, and a box asked
        // for meanwhile must get the next answer, not this one again.
        script_.pop_front();
        // Only message boxes are put on the screen. The Enter that closes one does not choose the
        // result: the caller gets the scripted answer, even where that is No or Cancel.
        if (shown_ && !req.isInput) ShowAndAnswerWithEnter(req);
        return a;
    });
}

ScriptedBoxes& ScriptedBoxes::shown() {
    shown_ = true;
    return *this;
}

ScriptedBoxes::~ScriptedBoxes() { InstallFailingResponder(); }

ScriptedBoxes& ScriptedBoxes::answer(MsgResult button, const QString& text) {
    script_.push_back({button, text});
    return *this;
}

// findChild matches on class and object name together and searches all descendants, so one class
// is tried after another. QAbstractButton covers push buttons, check boxes and radio buttons.
QString ControlText(const QWidget* w, const QString& name) {
    if (auto* box = w->findChild<QLineEdit*>(name)) return box->text();
    if (auto* button = w->findChild<QAbstractButton*>(name)) return button->text();
    if (auto* combo = w->findChild<QComboBox*>(name)) return combo->currentText();
    if (auto* table = w->findChild<QPlainTextEdit*>(name)) return table->toPlainText();
    if (auto* frame = w->findChild<QGroupBox*>(name)) return frame->title();
    if (auto* label = w->findChild<QLabel*>(name)) return label->text();
    ADD_FAILURE() << w->objectName().toStdString() << " has no control " << name.toStdString();
    return {};
}

void Click(QWidget* w, const QString& name) {
    auto* button = w->findChild<QPushButton*>(name);
    if (!button) {
        ADD_FAILURE() << w->objectName().toStdString() << " has no button " << name.toStdString();
        return;
    }
    QTest::mouseClick(button, Qt::LeftButton);
}

void ClickMenu(ChildWindow* w, const char* name) {
    QMenuBar* bar = w->menuBar();
    // Only the entries standing on the bar itself are looked at, not those inside its drop-down
    // menus.
    for (QAction* a : bar->actions())
        if (a->objectName() == QLatin1String(name)) {
            // The click goes to the bar at the entry's place, so the bar's own mouse handling
            // decides what happens, as it would not if the action were triggered directly.
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(a).center());
            QApplication::processEvents();
            return;
        }
    ADD_FAILURE() << w->objectName().toStdString() << " has no menu entry " << name;
}

namespace {
// Where the style draws `part` of `bar`, from the bar's state as it paints it.
QRect ScrollBarPart(QScrollBar* bar, QStyle::SubControl part) {
    // The style computes its rectangles from this option, so range, page step and slider position
    // must be the bar's own; with defaults the thumb would be reported where it is not drawn.
    QStyleOptionSlider opt;
    opt.initFrom(bar);
    opt.subControls = QStyle::SC_All;
    opt.orientation = bar->orientation();
    if (bar->orientation() == Qt::Horizontal) opt.state |= QStyle::State_Horizontal;
    opt.minimum = bar->minimum();
    opt.maximum = bar->maximum();
    opt.sliderPosition = bar->sliderPosition();
    opt.sliderValue = bar->value();
    opt.singleStep = bar->singleStep();
    opt.pageStep = bar->pageStep();
    opt.upsideDown = bar->invertedAppearance();
    return bar->style()->subControlRect(QStyle::CC_ScrollBar, &opt, part, bar);
}
} // namespace

void ClickScrollArrow(QScrollBar* bar, int clicks) {
    // The arrow does not move as the value changes, so one position serves for every click.
    const QPoint arrow = ScrollBarPart(bar, QStyle::SC_ScrollBarAddLine).center();
    for (int k = 0; k < clicks; ++k)
        QTest::mouseClick(bar, Qt::LeftButton, {}, arrow);
    QApplication::processEvents();
}

void DragThumb(QScrollBar* bar, int step, int moves, const std::function<void()>& during) {
    // The thumb's place is read once, before the press; from then on the pointer's path alone
    // decides where it goes.
    const QRect thumb = ScrollBarPart(bar, QStyle::SC_ScrollBarSlider);
    const QPoint along = bar->orientation() == Qt::Horizontal ? QPoint(step, 0) : QPoint(0, step);
    QPoint at = thumb.center();
    QTest::mousePress(bar, Qt::LeftButton, {}, at);
    // The pointer's moves add up: on a horizontal bar, step 5 and moves 3 put it 5, 10 and 15
    // pixels right of the thumb's middle. A negative step drags the other way.
    for (int k = 0; k < moves; ++k) {
        at += along;
        QTest::mouseMove(bar, at);
        // Pending events run first, so `during` sees the window as it stands mid-drag, with the
        // button still down.
        QApplication::processEvents();
        during();
    }
    QTest::mouseRelease(bar, Qt::LeftButton, {}, at);
    QApplication::processEvents();
}

Qt::DropAction DragSelectedText(QPlainTextEdit* source, QWidget* target) {
    QMimeData data;
    // Where the selection spans several lines, Qt separates them here with U+2029, not with a
    // newline.
    data.setText(source->textCursor().selectedText());
    const QPointF at = target->rect().center();
    const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
    // A move proposed, as a text box's own drag proposes by default; with no
    // drag of the platform's under way, Shift is what proposes it.
    const Qt::KeyboardModifiers proposeMove = Qt::ShiftModifier;
    QDragEnterEvent enter(at.toPoint(), actions, &data, Qt::LeftButton, proposeMove);
    QApplication::sendEvent(target, &enter);
    // A target that refuses the enter gets no move and no drop, and the source keeps its text.
    if (!enter.isAccepted()) return Qt::IgnoreAction;
    QDragMoveEvent move(at.toPoint(), actions, &data, Qt::LeftButton, proposeMove);
    QApplication::sendEvent(target, &move);
    if (!move.isAccepted()) return Qt::IgnoreAction;
    QDropEvent drop(at, actions, &data, Qt::LeftButton, proposeMove);
    QApplication::sendEvent(target, &drop);
    QApplication::processEvents();
    // The target may accept the drop yet change the action. If it sets a copy, that is what is
    // returned, and the source keeps its text.
    const Qt::DropAction ended = drop.isAccepted() ? drop.dropAction() : Qt::IgnoreAction;
    // textCursor() returns a copy, but the copy edits the same document, so the selected text
    // really goes.
    if (ended == Qt::MoveAction) source->textCursor().removeSelectedText();
    return ended;
}

void BringMainWindowBack(QWidget* w) {
    // A second top-level window of this process stands in for the other program. It has to live
    // until the main window is active again, hence a local that goes at the end.
    QWidget other;
    other.show();
    other.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&other));
    w->window()->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(w->window()));
}

bool Activate(QWidget* w) {
    w->activateWindow();
    // Runs events while it waits, and gives false if the window is still not active at the time
    // limit.
    return QTest::qWaitFor([w] { return w->isActiveWindow(); });
}

void CloseAFormOver(QWidget* w) {
    QDialog form(w->window());
    form.setObjectName(QStringLiteral("ProgramForm"));
    form.setModal(true);
    // show() returns at once even for a modal dialog, where exec() would block. The events run
    // before and after hide() let the opening and the closing each take effect.
    form.show();
    QApplication::processEvents();
    form.hide();
    QApplication::processEvents();
}

void BringToFront(QWidget* w) {
    // The area wraps each child in a QMdiSubWindow, which is the child's direct parent. Anything
    // else, or a sub-window outside an area, leaves `area` null and fails the test.
    auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
    QMdiArea* area = sub ? sub->mdiArea() : nullptr;
    if (!area) {
        ADD_FAILURE() << w->objectName().toStdString() << " is no child window";
        return;
    }
    const QList<QMdiSubWindow*> subs = area->subWindowList();
    const auto other =
        std::find_if(subs.begin(), subs.end(), [sub](QMdiSubWindow* s) { return s != sub; });
    // With no second child window to switch to, the window loses and regains the front through a
    // form instead.
    if (other == subs.end()) {
        CloseAFormOver(w);
        return;
    }
    // Events run after each switch, so the window goes through a real deactivation before it is
    // activated again.
    area->setActiveSubWindow(*other);
    QApplication::processEvents();
    area->setActiveSubWindow(sub);
    QApplication::processEvents();
}

void SaveScreenshot(QWidget* widget, const QString& name) {
    // An unset variable reads as empty, so an ordinary run writes nothing.
    const QByteArray dir = qgetenv("VORAN_SCREENSHOTS");
    if (dir.isEmpty() || !widget) return;
    QDir().mkpath(QString::fromLocal8Bit(dir));
    widget->grab().save(QDir(QString::fromLocal8Bit(dir)).filePath(name + ".png"));
}

QImage PrintAndSave(QAction* print, QAction* save) {
    // The folder and both files vanish when this goes out of scope, which is why the bitmap is
    // loaded into memory before the return.
    QTemporaryDir dir;
    const QString pdf = dir.filePath("window.pdf"), bmp = dir.filePath("window.bmp");
    {
        // The scripted answers end with this block, so any box the save action brings up later
        // meets the failing responder.
        ScriptedBoxes boxes;
        boxes.answer(MsgResult::Yes);
        ScriptedDialogs dialogs;
        dialogs.printToPdf(pdf);
        print->trigger();
        EXPECT_EQ(boxes.seen().size(), 1u);
        for (const BoxRequest& b : boxes.seen()) {
            EXPECT_EQ(b.prompt, "Do you want to print this window?");
        }
    }
    QFile printed(pdf);
    EXPECT_TRUE(printed.open(QIODevice::ReadOnly));
    // Every PDF file starts with this mark; the rest of the content is not looked at.
    EXPECT_TRUE(printed.readAll().startsWith("%PDF"));
    {
        ScriptedDialogs dialogs;
        dialogs.chooseFile(bmp);
        save->trigger();
    }
    const QImage saved(bmp);
    EXPECT_FALSE(saved.isNull());
    return saved;
}

int InkedPixels(const QImage& image) {
    if (image.isNull()) return 0;
    // The corner stands for the background, so it must itself be free of drawing. In a 10 by 10
    // image with 97 pixels like the corner, the result is 100 - 97 = 3.
    const QRgb background = image.pixel(0, 0);
    return image.width() * image.height() - CountPixels(image, background);
}

int TitleBarNeeds(const QWidget* window) {
    QFont font = window->font();
    font.setBold(true);
    // The font must be sized in points, since pointSizeF() is -1 for one sized in pixels. An 8
    // point font becomes 10 points here.
    font.setPointSizeF(font.pointSizeF() * 1.25);
    const QFontMetrics wm(font);
    const int bar = std::max(
        window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window), wm.height());
    // Because the title is centred, the room for three buttons counts on both sides: a bar 24
    // pixels high adds 6 * 24 = 144 pixels to the title's width.
    return wm.horizontalAdvance(window->windowTitle()) + 6 * bar;
}

double Contrast(QRgb a, QRgb b) {
    auto luminance = [](QRgb c) {
        auto linear = [](int v) {
            // Undoes the sRGB encoding: a straight line near black, a power curve above it.
            // Channel 0 gives 0 and 255 gives 1.
            const double s = v / 255.0;
            return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
        };
        // The weights add up to 1, so white has luminance 1 and black 0.
        return 0.2126 * linear(qRed(c)) + 0.7152 * linear(qGreen(c)) + 0.0722 * linear(qBlue(c));
    };
    const double la = luminance(a), lb = luminance(b);
    // The lighter colour goes on top, so the order of the arguments does not matter and the result
    // is never below 1. The 0.05 keeps the divisor above zero: white on black gives 1.05 / 0.05 =
    // 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QRgb CommonestColour(const QImage& image) {
    std::map<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixel(x, y)];
    // An image without pixels has no largest entry to dereference. On a tie below, the numerically
    // smallest colour wins, since the map is sorted and max_element keeps the first.
    if (counts.empty()) return 0;
    return std::max_element(counts.begin(), counts.end(),
                            [](const auto& a, const auto& b) { return a.second < b.second; })
        ->first;
}

void ExpectTickSquareReads(QCheckBox* box, QRgb back) {
    QStyleOptionButton option;
    option.initFrom(box);
    option.text = box->text();
    const QRect square = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
    // Leaves out the square's border: one 13 pixels wide is judged on the 9 pixels within.
    const QRect inside = square.adjusted(2, 2, -2, -2);
    // The channel that differs most decides: 255 against 127 is 128 apart and passes, 255 against
    // 128 does not.
    auto standsOut = [](QRgb a, QRgb b) {
        return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                         std::abs(qBlue(a) - qBlue(b))}) >= 128;
    };
    // Two clicks cover both states whichever the box starts in, and leave it as it was.
    for (int click = 0; click < 2; ++click) {
        const bool was = box->isChecked();
        QTest::mouseClick(box, Qt::LeftButton, {}, square.center());
        // On failure this leaves the helper only; the calling test goes on.
        ASSERT_NE(box->isChecked(), was) << "a click on the square toggles it";
        const QImage image = box->grab().toImage().copy(inside);
        const QRgb face = CommonestColour(image);
        EXPECT_TRUE(standsOut(face, back)) << (box->isChecked() ? "ticked" : "unticked")
                                           << " square " << std::hex << face << " on " << back;
        if (!box->isChecked()) continue;
        // The tick: the pixel of the square that reads best on its face.
        double tick = 1;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                tick = std::max(tick, Contrast(image.pixel(x, y), face));
        EXPECT_GE(tick, 3.0) << "the tick reads on the square";
    }
}

// Alpha counts in the comparison, so an opaque pixel matches only a colour whose alpha is 255. A
// null image gives 0.
int CountPixels(const QImage& image, QRgb colour) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixel(x, y) == colour ? 1 : 0;
    return n;
}

// The pointer leads into the surface's own sequence of texts, so use it only while that sequence
// is unchanged.
const DrawnText* DrawnTextNamed(const DrawingSurface& p, const QString& text) {
    const auto& texts = p.drawnTexts();
    const auto found = std::find_if(texts.begin(), texts.end(),
                                    [&text](const DrawnText& t) { return t.text == text; });
    return found == texts.end() ? nullptr : &*found;
}

void ExpectScaleSizeLabels(const DrawingSurface& p, double bottom, const QString& end,
                           const QString& middle) {
    const double line = p.ToPixels(0, bottom).y();
    std::vector<const DrawnText*> below;
    // Pixel rows count downwards, so a top edge at or past the line means the text lies below it.
    for (const DrawnText& t : p.drawnTexts())
        if (t.box.top() >= line) below.push_back(&t);
    // Sorted from left to right, so the check does not depend on the order of drawing.
    std::sort(below.begin(), below.end(), [](const DrawnText* a, const DrawnText* b) {
        return a->box.center().x() < b->box.center().x();
    });
    QStringList shown;
    for (const DrawnText* t : below)
        shown << t->text;
    // Compares the whole row at once: a missing, extra or signed label fails, and so does a text
    // right of the axis, which would come after "0". Stopping here keeps the loop below to the
    // expected numbers.
    ASSERT_EQ(shown.join('|').toStdString(),
              QStringList({end, middle, "0"}).join('|').toStdString());
    // Each number stands where the scale reads its value negated, to a pixel.
    for (const DrawnText* t : below) {
        // A label "10" must stand at x = -10, "5" at -5 and "0" on the axis.
        const double at = -t->text.toDouble();
        EXPECT_NEAR(t->box.center().x(), p.ToPixels(at, bottom).x(), 1.0) << t->text.toStdString();
    }
}

void ExpectCellsWhole(const Grid& grid, const std::string& name) {
    const QAbstractItemModel& model = *grid.model();
    for (int r = 0; r < model.rowCount(); ++r)
        for (int c = 0; c < model.columnCount(); ++c) {
            const QModelIndex i = model.index(r, c);
            // A cell may carry its own font; without one it is measured in the grid's.
            const QVariant f = i.data(Qt::FontRole);
            const QFontMetrics fm(f.isValid() ? f.value<QFont>() : grid.font());
            const QString text = i.data().toString();
            // Where the cell is shown: a fixed cell stands outside the body.
            const QSize cell = grid.cellRect(r, c).size();
            // Six pixels are kept for the space beside the text: 44 pixels of text need a cell at
            // least 50 wide.
            EXPECT_LE(fm.horizontalAdvance(text) + 6, cell.width())
                << name << " cell " << r << "," << c << ": '" << text.toStdString() << "' is cut";
            EXPECT_LE(fm.height(), cell.height()) << name << " row " << r;
        }
}

bool ShowsWhole(QLineEdit* box) {
    // The caret's place at the text's end less its place at the start is the
    // text's width only where the box shows both at once, without scrolling.
    auto caretAt = [box](bool end) {
        if (end)
            box->end(false);
        else
            box->home(false);
        box->grab(); // painting, the box settles its scroll
        return box->inputMethodQuery(Qt::ImCursorRectangle).toRect().x();
    };
    const int position = box->cursorPosition();
    const int shown = caretAt(true) - caretAt(false);
    // Puts the caret back; a selection the box had is gone.
    box->setCursorPosition(position);
    // If 120 pixels of text stand in a box with room for 80, the two caret places differ by about
    // 80 at most, and the result is false. An empty text gives 0 >= 0, true.
    return shown >= box->fontMetrics().horizontalAdvance(box->text());
}

bool ShowsFromStart(QLineEdit* box) {
    // Where the text starts: the caret's place less the text before it.
    auto start = [](QLineEdit* b) {
        b->grab(); // painting, the box settles its scroll
        return b->inputMethodQuery(Qt::ImCursorRectangle).toRect().x() -
               b->fontMetrics().horizontalAdvance(b->text().left(b->cursorPosition()));
    };
    // The same box with the same text, its caret at the start.
    QLineEdit unscrolled;
    // Font, frame, alignment, margins and size all shift where the text starts, so each must match
    // before the two starts can be compared.
    unscrolled.setFont(box->font());
    unscrolled.setFrame(box->hasFrame());
    unscrolled.setAlignment(box->alignment());
    unscrolled.setTextMargins(box->textMargins());
    unscrolled.setContentsMargins(box->contentsMargins());
    unscrolled.resize(box->size());
    unscrolled.setText(box->text());
    // setText leaves the caret at the end, which scrolls a long text; from position 0 the text is
    // shown from its beginning.
    unscrolled.setCursorPosition(0);
    // A pixel of rounding between the advance and the caret's place.
    return std::abs(start(box) - start(&unscrolled)) <= 1;
}

} // namespace voran::test

int main(int argc, char** argv) {
    // Qt reads the variable while the application object is built, so it has to be set before
    // that. A platform chosen by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    // Built after InitGoogleTest, which takes its own flags out of argc and argv, and before any
    // widget, since Qt allows none without an application.
    voran::ProgramApplication app(argc, argv); // the program's own net under every event
    voran::ApplyProgramLook();                 // the look a user sees
    voran::test::InstallFailingResponder();
    return RUN_ALL_TESTS();
}
