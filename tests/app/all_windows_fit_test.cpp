// Every window and dialog the command table can open, at desktop fonts of 9,
// 11 and 14 points and at 100% and 200% scale: no text is wider or taller
// than its control, no control overlaps another, the window lies inside the
// work area of a 1280 x 800 main window, and a window whose designed size
// fits that area opens at it whole, with no scroll bar. A window added later
// is covered as soon as its command is connected. The 200% case runs this
// binary again on a screen of 192 logical DPI, the desktops of 1600 x 900 and
// 1366 x 768 on screens of their own with the main window maximised.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>
#include <vector>

#include "../files/design_file_support.h"
#include "analysis/flat_plot_support.h"
#include "analysis/program_designs.h"
#include "app/command_table.h"
#include "every_window.h"
#include "gui_test_support.h"
#include "help/gui/data_entry_guide.h"
#include "model/design.h"
#include "model/sheet_rows.h"
#include "optimize/gui/optimize_window.h"
#include "optimize/optimizer_model.h"
#include "platform/drawing_surface.h"
#include "platform/fonts.h"
#include "platform/grid.h"
#include "platform/message_box.h"
#include "platform/resize_controls.h"
#include "platform/scripted_dialogs.h"
#include "platform/scroll_page.h"
#include "platform/shapes.h"
#include "platform/window_fit.h"
#include "platform/wrap_button.h"
#include "program_fixture.h"
#include "spectrum/gui/spectrum_commands.h"
#include "window_presses.h"

namespace voran {
namespace {

std::string Where(const QWidget* w) {
    std::string path;
    for (const QWidget* p = w; p && !p->isWindow(); p = p->parentWidget())
        path = p->objectName().toStdString() + (path.empty() ? "" : "/" + path);
    return path;
}

// The room a control leaves its text, and the text, or no text to check.
struct TextRoom {
    QString text;
    int width = 0, height = 0;
};

std::optional<TextRoom> RoomFor(const QWidget* w) {
    const QStyle* s = w->style();
    if (auto* l = qobject_cast<const QLabel*>(w)) {
        if (l->text().isEmpty() || l->wordWrap() || !l->pixmap().isNull()) return std::nullopt;
        QString text = l->text();
        if (Qt::mightBeRichText(text)) {
            QTextDocument doc;
            doc.setHtml(text);
            text = doc.toPlainText();
        }
        const QRect r = l->contentsRect();
        return TextRoom{text, r.width() - 2 * l->margin(), r.height() - 2 * l->margin()};
    }
    if (qobject_cast<const WrapButton*>(w)) return std::nullopt; // checked wrapped, below
    if (auto* b = qobject_cast<const QPushButton*>(w)) {
        if (b->text().isEmpty()) return std::nullopt;
        QStyleOptionButton opt;
        opt.initFrom(b);
        opt.text = b->text();
        const QRect r = s->subElementRect(QStyle::SE_PushButtonContents, &opt, b);
        const int icon = b->icon().isNull() ? 0 : b->iconSize().width() + 4;
        return TextRoom{b->text(), r.width() - icon, r.height()};
    }
    if (qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w)) {
        auto* b = static_cast<const QAbstractButton*>(w);
        if (b->text().isEmpty()) return std::nullopt;
        const bool check = qobject_cast<const QCheckBox*>(w);
        const int indicator =
            s->pixelMetric(check ? QStyle::PM_IndicatorWidth : QStyle::PM_ExclusiveIndicatorWidth,
                           nullptr, w) +
            s->pixelMetric(check ? QStyle::PM_CheckBoxLabelSpacing
                                 : QStyle::PM_RadioButtonLabelSpacing,
                           nullptr, w);
        return TextRoom{b->text(), b->width() - indicator, b->height()};
    }
    if (auto* g = qobject_cast<const QGroupBox*>(w)) {
        if (g->title().isEmpty()) return std::nullopt;
        return TextRoom{g->title(), g->width() - 8, g->height()};
    }
    if (auto* e = qobject_cast<const QLineEdit*>(w)) // the height a line of text needs
        return TextRoom{QStringLiteral("0"), e->width(), e->height() - 2};
    if (auto* c = qobject_cast<const QComboBox*>(w)) {
        const int arrow = s->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, w);
        return TextRoom{c->currentText().isEmpty() ? QStringLiteral("0") : c->currentText(),
                        c->width() - arrow - 6, c->height() - 2};
    }
    return std::nullopt;
}

bool IsDecoration(const QWidget* w);

bool IsCarried(const QString& family) {
    return family == QLatin1String(kSansFamily) || family == QLatin1String(kMonoFamily);
}

// Text drawn inside a picture lies inside it, in a font the program carries,
// and clear of every other text drawn there.
void ExpectDrawnTextFits(QWidget* window, const std::string& name) {
    for (DrawnTextLog* log : window->findChildren<DrawnTextLog*>()) {
        QWidget* s = log->picture();
        if (!s->isVisibleTo(window)) continue;
        s->repaint(); // a picture that paints itself logs its texts as it paints
        // Half a pixel of anti-aliased edge is no cut.
        const QRectF picture = QRectF(s->rect()).adjusted(-0.5, -0.5, 0.5, 0.5);
        const auto& texts = log->texts();
        for (std::size_t i = 0; i < texts.size(); ++i) {
            const DrawnText& t = texts[i];
            const std::string where = name + " " + Where(s) + ": \"" + t.text.toStdString() + "\"";
            const QRectF& b = t.box;
            EXPECT_TRUE(picture.contains(b)) << where << " leaves the picture (" << b.left() << ","
                                             << b.top() << " - " << b.right() << "," << b.bottom()
                                             << " in " << s->width() << "x" << s->height() << ")";
            EXPECT_TRUE(IsCarried(t.family)) << where << " is drawn in " << t.family.toStdString();
            // Not under a control placed on the picture.
            for (QWidget* c : s->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                if (!c->isVisibleTo(window) || IsDecoration(c)) continue;
                EXPECT_FALSE(QRectF(c->geometry()).intersects(b.adjusted(0.5, 0.5, -0.5, -0.5)))
                    << where << " lies under " << Where(c);
            }
            for (std::size_t j = 0; j < i; ++j) {
                const DrawnText& u = texts[j];
                // The same text again on (nearly) the same place: emboldening.
                const QPointF moved = b.center() - u.box.center();
                if (t.text == u.text && std::abs(moved.x()) <= 2 && std::abs(moved.y()) <= 2)
                    continue;
                const QRectF both = b.adjusted(0.5, 0.5, -0.5, -0.5) & u.box;
                EXPECT_TRUE(both.isEmpty())
                    << where << " overlaps \"" << u.text.toStdString() << "\"";
            }
        }
    }
}

bool IsDecoration(const QWidget* w) {
    return qobject_cast<const Shape*>(w) || qobject_cast<const LineShape*>(w) ||
           w->property("voranFormScrollBar").toBool() || w->objectName().isEmpty() ||
           w->objectName().startsWith(QLatin1String("qt_"));
}

// The checks on the controls of `root` that `window` shows.
void ExpectControlsFit(QWidget* root, QWidget* window, const std::string& name) {
    const auto controls = root->findChildren<QWidget*>();
    for (QWidget* c : controls) {
        if (!c->isVisibleTo(window) || c->isWindow()) continue;
        EXPECT_TRUE(IsCarried(QFontInfo(c->font()).family()))
            << name << " " << Where(c) << " draws in "
            << QFontInfo(c->font()).family().toStdString();
        // A wrapped text needs its height, unless it scrolls.
        if (auto* l = qobject_cast<QLabel*>(c); l && l->wordWrap() && !l->text().isEmpty()) {
            const bool scrolls = qobject_cast<QScrollArea*>(
                l->parentWidget() ? l->parentWidget()->parentWidget() : nullptr);
            if (!scrolls) {
                EXPECT_LE(l->heightForWidth(l->width()), l->height())
                    << name << " " << Where(c) << ": wrapped text cut at the bottom";
            }
        }
        // A wrapping button's caption needs its lines' height and its longest word.
        if (auto* b = qobject_cast<WrapButton*>(c); b && !b->text().isEmpty()) {
            QStyleOptionButton opt;
            opt.initFrom(b);
            const QRect r = b->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, b);
            const QRect text = QFontMetrics(b->font()).boundingRect(
                QRect(0, 0, r.width(), 10000), Qt::AlignCenter | Qt::TextWordWrap, b->text());
            EXPECT_LE(text.width(), r.width()) << name << " " << Where(c) << ": a word is cut";
            EXPECT_LE(text.height(), r.height())
                << name << " " << Where(c) << ": wrapped caption cut at the bottom";
        }
        // A box shows the whole number or caption the program wrote into it,
        // its first character and its last.
        if (auto* e = qobject_cast<QLineEdit*>(c); e && !e->text().isEmpty()) {
            EXPECT_TRUE(test::ShowsWhole(e))
                << name << " " << Where(c) << ": \"" << e->text().toStdString() << "\" is cut";
        }
        if (auto room = RoomFor(c)) {
            const QFontMetrics fm(c->font());
            const QRect text =
                fm.boundingRect(QRect(0, 0, 10000, 10000), Qt::TextShowMnemonic, room->text);
            EXPECT_LE(text.width(), room->width)
                << name << " " << Where(c) << ": \"" << room->text.toStdString() << "\" is cut ("
                << text.width() << " > " << room->width << ")";
            EXPECT_LE(fm.height(), room->height)
                << name << " " << Where(c) << ": text taller than its control";
        }
    }
    // Every cell of a grid holds its text, headers in bold.
    for (Grid* g : root->findChildren<Grid*>())
        if (g->isVisibleTo(window)) test::ExpectCellsWhole(*g, name + " " + Where(g));
    // Captions side by side on one line keep at least a blank's width between
    // their texts, so that two headings never read as one.
    std::vector<std::pair<const QLabel*, QRect>> captions;
    for (QWidget* c : controls) {
        auto* l = qobject_cast<QLabel*>(c);
        if (!l || !l->isVisibleTo(window) || l->wordWrap() || !l->pixmap().isNull() ||
            l->text().trimmed().isEmpty() || Qt::mightBeRichText(l->text()))
            continue;
        const QFontMetrics fm(l->font());
        const QRect room =
            l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
        const QRect text = QStyle::alignedRect(l->layoutDirection(), l->alignment(),
                                               fm.size(Qt::TextShowMnemonic, l->text()), room);
        // The ink, without the blanks the text may start or end with.
        const QString t = l->text();
        const QRegularExpression ink(QStringLiteral("[^ ]"));
        const int lead = fm.horizontalAdvance(t.left(t.indexOf(ink)));
        const int trail = fm.horizontalAdvance(t.mid(t.lastIndexOf(ink) + 1));
        captions.emplace_back(l, QRect(l->mapTo(root, text.topLeft() + QPoint(lead, 0)),
                                       QSize(text.width() - lead - trail, text.height())));
    }
    for (std::size_t i = 0; i < captions.size(); ++i) {
        for (std::size_t j = 0; j < captions.size(); ++j) {
            const auto& [a, ra] = captions[i];
            const auto& [b, rb] = captions[j];
            if (i == j || ra.left() > rb.left() || ra.bottom() < rb.top() || rb.bottom() < ra.top())
                continue;
            const int blank = QFontMetrics(a->font()).horizontalAdvance(QLatin1Char(' '));
            EXPECT_GE(rb.left() - ra.right() - 1, blank)
                << name << " " << Where(a) << " \"" << a->text().toStdString() << "\" runs into "
                << Where(b) << " \"" << b->text().toStdString() << "\"";
        }
    }
    // Controls placed side by side on the same parent must not overlap.
    for (QWidget* a : controls) {
        if (!a->isVisibleTo(window) || IsDecoration(a)) continue;
        for (QWidget* b : controls) {
            if (b <= a || b->parentWidget() != a->parentWidget() || !b->isVisibleTo(window) ||
                IsDecoration(b))
                continue;
            const QRect both = a->geometry() & b->geometry();
            EXPECT_TRUE(both.isEmpty()) << name << " " << Where(a) << " overlaps " << Where(b);
        }
    }
}

// The checks on one window; `work` is where it must lie (its parent's
// coordinates). A tab control shows one page at a time: each of its other
// pages is shown in turn and checked, and the page shown at first comes back.
void ExpectFits(QWidget* window, QWidget* frame, const QRect& work, const std::string& label) {
    QApplication::processEvents();
    const std::string name = label + " " + window->objectName().toStdString();
    EXPECT_TRUE(work.contains(frame->geometry())) << name << " lies outside the work area";
    ExpectControlsFit(window, window, name);
    for (QTabWidget* tabs : window->findChildren<QTabWidget*>()) {
        if (!tabs->isVisibleTo(window)) continue;
        const int shown = tabs->currentIndex();
        for (int i = 0; i < tabs->count(); ++i) {
            if (i == shown) continue;
            tabs->setCurrentIndex(i);
            QApplication::processEvents();
            ExpectControlsFit(tabs->widget(i), window,
                              name + " tab \"" + tabs->tabText(i).toStdString() + "\"");
        }
        tabs->setCurrentIndex(shown);
        QApplication::processEvents();
    }
}

// Whether `w` lies inside the scrolled content of a scroll area (a grid's
// cells, a page of text): content that scrolls by design.
bool IsScrolledContent(const QWidget* w, const QWidget* window) {
    for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
        if (auto* area = qobject_cast<const QAbstractScrollArea*>(p->parentWidget());
            area && area->viewport() == p)
            return true;
    return false;
}

// A window whose designed size fits the work area opens at that size with
// no scroll bar (a page larger than its view aside) and every control whole
// inside what the window shows.
void ExpectOpensWhole(QWidget* window, QMdiSubWindow* sub, const std::string& label) {
    QApplication::processEvents();
    const QRect work = sub->mdiArea()->viewport()->rect();
    const QSize designed = DesignedFrameSize(sub);
    if (designed.width() > work.width() || designed.height() > work.height()) return;
    const std::string name = label + " " + window->objectName().toStdString();
    EXPECT_EQ(sub->size(), designed) << name << " opens at another size than designed";
    // Its controls have the room they were designed for, whatever the
    // height of the menu bar above them.
    const QSize room = DesignedSize(window);
    if (auto* body = window->findChild<QWidget*>(window->objectName() + QStringLiteral("_body"),
                                                 Qt::FindDirectChildrenOnly);
        body && room.isValid()) {
        EXPECT_EQ(body->size(), room) << name << ": the controls' area is not the designed one";
    }
    // The window's own bars, which scroll its controls (a grid, a text box or
    // a page scrolls what it holds, a tuning bar is a control).
    for (QScrollBar* bar : window->findChildren<QScrollBar*>()) {
        if (!bar->isVisibleTo(window) || !bar->property("voranFormScrollBar").toBool()) continue;
        QWidget* view = bar->parentWidget();
        QRect content;
        for (QWidget* c : view->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (c->isVisibleTo(window) && !IsDecoration(c)) content |= c->geometry();
        ADD_FAILURE() << name << " shows a scroll bar (" << Where(view) << ": controls at "
                      << content.x() << "," << content.y() << " to " << content.right() + 1 << ","
                      << content.bottom() + 1 << " in " << view->width() << "x" << view->height()
                      << ")";
    }
    // A grid shows every column (it scrolls down a long design, not across).
    for (Grid* g : window->findChildren<Grid*>())
        if (g->isVisibleTo(window)) {
            EXPECT_FALSE(g->horizontalScrollBar()->isVisible())
                << name << " " << Where(g) << " scrolls across its columns";
        }
    // A page of text scrolls down to its end, but shows its lines whole.
    for (ScrollPage* page : window->findChildren<ScrollPage*>()) {
        if (!page->isVisibleTo(window)) continue;
        double right = 0;
        for (const DrawnText& t : page->canvas()->drawnTexts())
            right = std::max(right, t.box.right());
        EXPECT_LE(right, page->viewport()->width() + 0.5)
            << name << " " << Where(page) << ": lines cut at the right (" << right << " in "
            << page->viewport()->width() << ")";
    }
    for (QWidget* c : window->findChildren<QWidget*>()) {
        if (!c->isVisibleTo(window) || c->isWindow() || IsScrolledContent(c, window)) continue;
        const QRect whole(c->mapTo(window, QPoint(0, 0)), c->size());
        QRect shown = whole;
        for (QWidget* p = c->parentWidget(); p; p = p->parentWidget()) {
            shown &= QRect(p->mapTo(window, QPoint(0, 0)), p->size());
            if (p == window) break;
        }
        EXPECT_EQ(shown, whole) << name << " " << Where(c) << " is cut (" << whole.x() << ","
                                << whole.y() << " " << whole.width() << "x" << whole.height()
                                << ", shown " << shown.width() << "x" << shown.height() << ")";
    }
}

// Presses the button or triggers the menu command `name` of window `w`.
void PressNamed(QWidget* w, const char* name) {
    if (auto* b = w->findChild<QAbstractButton*>(QString::fromLatin1(name)))
        b->click();
    else if (auto* a = w->findChild<QAction*>(QString::fromLatin1(name)))
        a->trigger();
    else
        ADD_FAILURE() << w->objectName().toStdString() << " has no " << name;
    QApplication::processEvents();
}

// The dialogs the windows open themselves, each opened from its window
// (opened from its command) and run through `checkModal`, which returns the
// name of the dialog it saw: `prepare` gives the window what the dialog shows
// (a computed result), `open` opens the dialog. `bflRow` is the optimiser's
// row of the back focal length, the design's last surface.
void VisitInnerDialogs(test::Program& p, int bflRow,
                       const std::function<QString(std::function<void()>)>& checkModal) {
    auto pressing = [](const char* name) { return [name](QWidget* w) { PressNamed(w, name); }; };
    auto gridCell = [](int row, int col) {
        return [row, col](QWidget* w) { static_cast<FrmOpt*>(w)->MSFlexGrid1_Click(row, col); };
    };
    struct InnerDialog {
        const char* command;
        const char* window;
        const char* dialog;
        std::function<void(QWidget*)> prepare, open;
    };
    const std::function<void(QWidget*)> nothing = [](QWidget*) {};
    const InnerDialog inner[] = {
        {"MnuAnlMultiAnalisi1", "FrmMultiAnl", "FrmSettings1", nothing, pressing("Settings")},
        {"MnuAnlDiffMTFfield", "FrmMTFfield", "FrmMTFText", pressing("Command1"),
         pressing("Command2")},
        {"MnuAnlGeoMTFfield", "FrmMTFGeoField", "FrmMTFGeoText", pressing("Command1"),
         pressing("Command2")},
        {"MnuAnlOPDcurves", "FrmOPDfan", "FrmOPDfanText", pressing("Command1"),
         pressing("Command2")},
        {"MnuWF", "FrmWFront", "FrmExportAberrator", nothing, pressing("ExportOPD")},
        {"MnuToolsOPT", "FrmOpt", "FrmVarOPT", nothing, gridCell(1, kOptColRadiusVar)},
        {"MnuToolsOPT", "FrmOpt", "FrmVarOPTthick", nothing, gridCell(1, kOptColThicknessVar)},
        {"MnuToolsOPT", "FrmOpt", "FrmVarBFL", nothing, gridCell(bflRow, kOptColThicknessVar)},
        {"MnuToolsOPT", "FrmOpt", "FrmVarConic", nothing, gridCell(1, kOptColConicVar)},
    };
    for (const InnerDialog& d : inner) {
        p.main.command(QString::fromLatin1(d.command))->trigger();
        QWidget* w = p.main.childWindow(QString::fromLatin1(d.window));
        ASSERT_NE(w, nullptr) << d.command;
        d.prepare(w);
        // An MTF whose image no grid holds (the finite singlet's full field)
        // has no table to list, and the window says why.
        if (QLatin1String(d.dialog) == QLatin1String("FrmMTFText") &&
            test::ControlText(w, QStringLiteral("LblStatus"))
                .contains(QLatin1String(" grid is too small for this image")))
            continue;
        EXPECT_EQ(checkModal([&] { d.open(w); }), QString::fromLatin1(d.dialog)) << d.window;
    }
}

class AllWindowsFit : public ::testing::TestWithParam<int> {};

// Opens every window the command table can open, the dialogs those windows
// open themselves, and the dialogs the lens data open, each checked and
// saved as a picture.
void CheckEveryWindow(int desktopPoints) {
    // The desktop's font, then the start-up step that replaces it.
    QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), desktopPoints));
    ApplyProgramFont();
    // Layout pixels per 96-DPI pixel: the logical DPI grows them where the
    // toolkit does not scale (a device pixel ratio scales everything itself).
    const QScreen* screen0 = QGuiApplication::primaryScreen();
    const double scale = screen0->logicalDotsPerInchY() / 96.0;
    const int percent = static_cast<int>(scale * screen0->devicePixelRatio() * 100);
    const QSize screenSize = screen0->size();
    const std::string label = std::to_string(desktopPoints) + "pt " + std::to_string(percent) +
                              "% (dpr " + std::to_string(screen0->devicePixelRatio()) + ", " +
                              std::to_string(screenSize.width()) + "x" +
                              std::to_string(screenSize.height()) + ")";
    const QString shot =
        QStringLiteral("fit_%1pt_%2%3_%4x%5_")
            .arg(desktopPoints)
            .arg(percent)
            .arg(screen0->devicePixelRatio() > 1 ? QStringLiteral("dpr") : QString())
            .arg(screenSize.width())
            .arg(screenSize.height());

    std::printf("checking at %s\n", label.c_str());
    test::Program p;
    // On a desktop of its own (a child run) the main window is maximised, as
    // a user's is; else 1280 x 800.
    if (qEnvironmentVariableIsSet("VORAN_FIT_MAXIMISED"))
        p.main.showMaximized();
    else
        p.main.resize(QSize(1280, 800) * scale);
    QApplication::processEvents();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("singlet.vrn"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Its wavelengths typed to seven decimals, as a window shows them.
        std::string design = test::Fixture("singlet_nbk7.vrn");
        const std::string typed = "0.58756,0.48613,0.65627";
        ASSERT_NE(design.find(typed), std::string::npos);
        design.replace(design.find(typed), typed.size(), "0.5875618,0.4861327,0.6562725");
        f.write(design.data(), static_cast<qint64>(design.size()));
    }
    auto openSinglet = [&] {
        test::ScriptedDialogs dialogs;
        dialogs.chooseFile(path);
        p.main.command(QStringLiteral("Mnufileopen"))->trigger();
        QApplication::processEvents();
    };
    openSinglet();
    const QRect screen = p.main.geometry();
    auto checkModal = [&](auto open) {
        QString seen;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            seen = dialog->objectName();
            // As the user sees it: on X the window manager maps the dialog
            // with the size it was created at for a moment.
            EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog)) << seen.toStdString();
            // On the screen, and no larger than the main window.
            ExpectFits(dialog, dialog, screen0->availableGeometry(), label);
            // Its whole title in a window manager's title bar, also when
            // the user makes it as narrow as it goes.
            EXPECT_GE(dialog->width(), test::TitleBarNeeds(dialog))
                << label << " " << seen.toStdString();
            EXPECT_GE(dialog->minimumWidth(), test::TitleBarNeeds(dialog))
                << label << " " << seen.toStdString();
            EXPECT_LE(dialog->frameGeometry().width(), screen.width()) << label;
            EXPECT_LE(dialog->frameGeometry().height(), screen.height()) << label;
            test::SaveScreenshot(dialog, shot + dialog->objectName());
            dialog->reject();
        });
        open();
        return seen;
    };

    for (const CommandEntry& e : CommandTable()) {
        if (e.kind != EntryKind::Command || !e.window) continue;
        QAction* a = p.main.command(QString::fromLatin1(e.name));
        if (!a->isEnabled()) continue; // not built yet
        const QString window = QString::fromLatin1(e.window);
        // A pre-design command (Run) opens its wizard as a child window too.
        if (e.action == OpenAction::Reopen || e.action == OpenAction::Show ||
            e.action == OpenAction::Run) {
            TheSheet().markSaved(); // no save question before a pre-design
            a->trigger();
            QWidget* w = p.main.childWindow(window);
            ASSERT_NE(w, nullptr) << e.name;
            auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
            ExpectFits(w, sub, p.main.mdiArea()->viewport()->rect(), label);
            ExpectOpensWhole(w, sub, label);
            test::SaveScreenshot(sub, shot + window);
        } else {
            EXPECT_EQ(checkModal([&] { a->trigger(); }), window) << e.name;
        }
    }
    // The dialogs the windows open themselves, on the singlet again (a
    // pre-design command above cleared the design): `command` opens the
    // window, `prepare` gives it what the dialog shows (a computed result),
    // `open` opens the dialog.
    openSinglet();
    VisitInnerDialogs(p, 2, checkModal);
    // The lens-data window and the dialogs its grid opens.
    QWidget* lens = p.lens();
    ExpectFits(lens, lens->parentWidget(), p.main.mdiArea()->viewport()->rect(), label);
    ExpectOpensWhole(lens, qobject_cast<QMdiSubWindow*>(lens->parentWidget()), label);
    test::SaveScreenshot(lens->parentWidget(), shot + QStringLiteral("Frmdati"));
    for (MediumCode code : {MediumCode::Schott, MediumCode::Direct})
        checkModal([&] { OpenMediumDialog(TheSheet(), static_cast<int>(code), &p.main); });
    // The guide's detail pages and the encircled-energy page.
    auto page = [&]<typename Page>() {
        checkModal([&] {
            Page help(&p.main);
            help.exec();
        });
    };
    page.operator()<Frmguidaraggi>();
    page.operator()<Frmguidaspessori>();
    page.operator()<Frmguidaindici>();
    page.operator()<Frmguidatiposup>();
    page.operator()<Frmguidaeep>();

    // The objective designers' wavelength and glass dialogs (last: opening a
    // designer clears the design).
    const struct {
        const char *command, *window, *button, *dialog;
    } objective[] = {
        {"MnuTelDesDoubl", "FrmDoublet", "CmdWLDopp", "FrmWLDopp"},
        {"MnuTelDesDoubl", "FrmDoublet", "CmdLensA", "FrmLensADopp"},
        {"MnuTelDesDoubl", "FrmDoublet", "CmdLensB", "FrmLensBDopp"},
        {"MnuTelDesTripl", "FrmTriplet", "CmdWLDopp", "FrmWLTripl"},
        {"MnuTelDesTripl", "FrmTriplet", "CmdLensA", "FrmLensATripl"},
        {"MnuTelDesTripl", "FrmTriplet", "CmdLensB", "FrmLensBTripl"},
        {"MnuTelDesTripl", "FrmTriplet", "CmdLensC", "FrmLensCTripl"},
    };
    for (const auto& d : objective) {
        TheSheet().markSaved(); // no save question before a pre-design
        if (!p.main.childWindow(QString::fromLatin1(d.window)))
            p.main.command(QString::fromLatin1(d.command))->trigger();
        QWidget* w = p.main.childWindow(QString::fromLatin1(d.window));
        ASSERT_NE(w, nullptr) << d.command;
        EXPECT_EQ(checkModal([&] { PressNamed(w, d.button); }), QString::fromLatin1(d.dialog))
            << d.window;
    }
}

TEST_P(AllWindowsFit, AtTheScreensLogicalDpi) { CheckEveryWindow(GetParam()); }
INSTANTIATE_TEST_SUITE_P(DesktopFonts, AllWindowsFit, ::testing::Values(9, 11, 14),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Points" + std::to_string(info.param);
                         });

// Runs one font size of the walk again in a child process on a screen of
// its own (the platform's, set when the application starts), with `extra`
// in its environment. The child's output, which must report `expect`.
void RunWalkInAChild(const QString& screenJson, int points,
                     const std::vector<std::pair<QString, QString>>& extra, const char* expect) {
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("screen.json"));
    QFile f(config);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(screenJson.toUtf8());
    f.close();
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + config);
    env.insert(QStringLiteral("VORAN_FIT_CHILD"), QStringLiteral("1"));
    for (const auto& [name, value] : extra)
        env.insert(name, value);
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(
        QCoreApplication::applicationFilePath(),
        {QStringLiteral("--gtest_filter=DesktopFonts/AllWindowsFit.AtTheScreensLogicalDpi/Points%1")
             .arg(points)});
    // A guard against a hung child, not a speed check: a loaded machine is slow.
    ASSERT_TRUE(child.waitForFinished(240000));
    const QString out = QString::fromLocal8Bit(child.readAll());
    EXPECT_EQ(child.exitCode(), 0) << out.toStdString();
    EXPECT_TRUE(out.contains(QLatin1String("[  PASSED  ] 1 test."))) << out.toStdString();
    EXPECT_TRUE(out.contains(QLatin1String(expect))) << "the child ran at " << expect;
}

// The same at 200%, in a child process: scaled by the toolkit (device pixel
// ratio 2) and by the layout alone (192 logical DPI, no scaling), each font
// size on its own so no one run is long.
class AllWindowsFitAtTwiceTheScale : public ::testing::TestWithParam<std::tuple<bool, int>> {};

TEST_P(AllWindowsFitAtTwiceTheScale, InAChild) {
    if (qEnvironmentVariableIsSet("VORAN_FIT_CHILD")) GTEST_SKIP() << "the child itself";
    const auto [toolkitScaling, points] = GetParam();
    RunWalkInAChild(
        QStringLiteral(
            R"({"screens": [{"name": "big", "x": 0, "y": 0, "width": 2560, "height": 1600,
                "logicalDpi": 192, "logicalBaseDpi": 96, "dpr": 1}]})"),
        points,
        {{QStringLiteral("QT_ENABLE_HIGHDPI_SCALING"),
          toolkitScaling ? QStringLiteral("1") : QStringLiteral("0")}},
        "200%");
}
INSTANTIATE_TEST_SUITE_P(BothWaysOfScaling, AllWindowsFitAtTwiceTheScale,
                         ::testing::Combine(::testing::Bool(), ::testing::Values(9, 11, 14)),
                         [](const ::testing::TestParamInfo<std::tuple<bool, int>>& info) {
                             return std::string(std::get<0>(info.param) ? "Toolkit" : "Layout") +
                                    std::to_string(std::get<1>(info.param));
                         });

// On the desktops new users have, at 96 DPI, with the main window maximised:
// every window whose designed size fits its work area opens whole.
class AllWindowsFitOnADesktop : public ::testing::TestWithParam<QSize> {};

TEST_P(AllWindowsFitOnADesktop, InAChild) {
    if (qEnvironmentVariableIsSet("VORAN_FIT_CHILD")) GTEST_SKIP() << "the child itself";
    const QSize screen = GetParam();
    RunWalkInAChild(
        QStringLiteral(R"({"screens": [{"name": "desk", "x": 0, "y": 0, "width": %1, "height": %2,
                "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
            .arg(screen.width())
            .arg(screen.height()),
        9, {{QStringLiteral("VORAN_FIT_MAXIMISED"), QStringLiteral("1")}},
        QStringLiteral("100% (dpr 1.000000, %1x%2)")
            .arg(screen.width())
            .arg(screen.height())
            .toLatin1()
            .constData());
}
INSTANTIATE_TEST_SUITE_P(Desktops, AllWindowsFitOnADesktop,
                         ::testing::Values(QSize(1600, 900), QSize(1366, 768)),
                         [](const ::testing::TestParamInfo<QSize>& info) {
                             return "Screen" + std::to_string(info.param.width()) + "x" +
                                    std::to_string(info.param.height());
                         });

// The fonts the walk runs with (ctest runs it under two font configurations,
// named in VORAN_FIT_FONTS): with only the carried fonts no other family is
// there; on the desktop the look-alikes of the Windows fonts are there to be
// picked. Either way the Windows names give the carried faces.
TEST(AllWindowsFitFonts, WindowsNamesGiveTheCarriedFaces) {
    const QStringList families = QFontDatabase::families();
    const QByteArray fonts = qgetenv("VORAN_FIT_FONTS");
    if (fonts == "carried") {
        // Besides the toolkit's generic names.
        const QStringList generic = {QStringLiteral("Monospace"), QStringLiteral("Sans Serif"),
                                     QStringLiteral("Serif")};
        for (const QString& f : families)
            EXPECT_TRUE(IsCarried(f) || generic.contains(f)) << f.toStdString() << " is installed";
    } else if (fonts == "desktop") {
        for (const char* f : {"Liberation Sans", "Liberation Mono"})
            EXPECT_TRUE(families.contains(QLatin1String(f))) << f << " is not installed";
        EXPECT_FALSE(families.filter(QStringLiteral("Nimbus")).isEmpty()) << "no URW fonts";
    }
    const struct {
        const char16_t* name;
        const char* family;
        bool bold;
    } cases[] = {
        {u"Arial", kSansFamily, false},       {u"MS Sans Serif", kSansFamily, false},
        {u"Verdana", kSansFamily, false},     {u"Arial Narrow", kSansFamily, false},
        {u"Arial Black", kSansFamily, true},  {u"Arial Unicode MS", kSansFamily, false},
        {u"Courier New", kMonoFamily, false}, {u"Courier", kMonoFamily, false},
    };
    for (const auto& c : cases) {
        const QString name = QString::fromUtf16(c.name);
        const QFontInfo got(CarriedFont(name, 10));
        EXPECT_EQ(got.family(), QLatin1String(c.family)) << name.toStdString();
        EXPECT_EQ(got.bold(), c.bold) << name.toStdString();
        EXPECT_NEAR(got.pointSizeF(), 10, 0.5) << name.toStdString();
        // What fontconfig makes of the name plays no part.
        EXPECT_EQ(QFontInfo(Carried(QFont(name))).family(), QLatin1String(c.family));
    }
    const QFontMetricsF mono(CarriedFont(u"Courier New", 10));
    EXPECT_EQ(mono.horizontalAdvance(QStringLiteral("iiii")),
              mono.horizontalAdvance(QStringLiteral("MMMM")));
}

// What a user types into a designer, and the buttons pressed then, before
// its results draw in its pictures (the Maksutov designers' zonal check).
struct Calculation {
    const char* window;
    std::vector<std::pair<const char*, const char*>> boxes;
    std::vector<const char*> buttons;
};
const Calculation kCalculations[] = {
    {"FrmMak",
     {{"Text1", "500"}, {"Text2", "100"}, {"Text3", "10"}, {"Text7", "10"}},
     {"Command1Mak"}},
    {"FrmMakCass",
     {{"Text1", "3000"},
      {"Text2", "1000"},
      {"Text3", "200"},
      {"Text4", "200"},
      {"Text5", "30"},
      {"Text9", "15"}},
     {"Command1Cass", "Command1Meniscus"}},
};

// Types a designer's boxes and presses its buttons as kCalculations says;
// false for a designer it does not name.
bool Calculate(QWidget* w) {
    for (const Calculation& c : kCalculations) {
        if (w->objectName() != QLatin1String(c.window)) continue;
        for (const auto& [box, text] : c.boxes) {
            auto* edit = w->findChild<QLineEdit*>(QString::fromLatin1(box));
            EXPECT_NE(edit, nullptr) << c.window << " " << box;
            if (!edit) return false;
            edit->clear();
            QTest::keyClicks(edit, QString::fromLatin1(text));
        }
        for (const char* name : c.buttons) {
            auto* button = w->findChild<QPushButton*>(QString::fromLatin1(name));
            EXPECT_NE(button, nullptr) << c.window << " " << name;
            if (!button) return false;
            QTest::mouseClick(button, Qt::LeftButton);
            QApplication::processEvents();
        }
        return true;
    }
    return false;
}

// The main windows the walks run in: a laptop's 1280 x 800, and 1024 x 768,
// whose work area is taller for its width than many windows' designs, so
// that maximised they grow more in height than in width.
const QSize kMainWindows[] = {{1280, 800}, {1024, 768}};

std::string SizeName(const QSize& s) {
    return std::to_string(s.width()) + "x" + std::to_string(s.height());
}

// Every window the command table opens, with its results computed, in a
// main window of `main` (the first of kMainWindows unless a test says).
struct AllWindowsFitUpdated : ::testing::Test {
    test::Program p;
    // Whatever a computation asks or reports is answered and closed: the
    // walk looks at what the windows draw.
    const test::ModalCloser closer;
    const std::string inMain;
    explicit AllWindowsFitUpdated(QSize main = kMainWindows[0]) : inMain(" in " + SizeName(main)) {
        p.main.resize(main);
        SetBoxResponder([](const BoxRequest&) { return BoxAnswer{MsgResult::Cancel, {}}; });
    }
    ~AllWindowsFitUpdated() override { test::InstallFailingResponder(); }
    // Every text a picture draws lies inside it and clear of the others, and
    // the controls fit their texts, at the window's designed size and
    // maximised: results can make a text longer than it was on opening. The
    // dialogs of the menus first, showing the design as it is.
    void walk(const QString& design) {
        const std::string name = design.toStdString() + inMain;
        const QString shot = design + QString::fromStdString(inMain).replace(u' ', u'_');
        for (const CommandEntry& e : CommandTable()) {
            if (!test::OpensWindow(e) || e.action == OpenAction::Reopen ||
                e.action == OpenAction::Show || e.action == OpenAction::Run)
                continue;
            test::VisitCommandWindow(p, e, [&](QWidget* dialog) {
                QApplication::processEvents();
                ExpectFits(dialog, dialog, dialog->screen()->availableGeometry(), name);
                test::SaveScreenshot(dialog,
                                     QStringLiteral("drawn_%1_%2").arg(shot, dialog->objectName()));
            });
        }
        test::WalkUpdatedWindows(p, [&](QWidget* w, QMdiSubWindow* sub, const CommandEntry& e) {
            const QRect area = p.main.mdiArea()->viewport()->rect();
            ExpectDrawnTextFits(w, name + " " + e.window);
            ExpectFits(w, sub, area, name);
            test::SaveScreenshot(sub, QStringLiteral("drawn_%1_%2").arg(shot, w->objectName()));
            sub->showMaximized();
            QApplication::processEvents();
            test::PressUpdates(w);
            ExpectDrawnTextFits(w, name + " maximised " + e.window);
            ExpectFits(w, sub, area, name + " maximised");
            test::SaveScreenshot(
                sub, QStringLiteral("drawn_%1_%2_maximised").arg(shot, w->objectName()));
            sub->showNormal();
            QApplication::processEvents();
        });
        // The dialogs the windows open, on the design's results.
        VisitInnerDialogs(p, TheDesign().SurfaceCount, [&](const std::function<void()>& open) {
            QString seen;
            QTimer::singleShot(0, [&] {
                auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                ASSERT_NE(dialog, nullptr);
                seen = dialog->objectName();
                ExpectFits(dialog, dialog, dialog->screen()->availableGeometry(), name);
                test::SaveScreenshot(dialog, QStringLiteral("drawn_%1_%2").arg(shot, seen));
                dialog->reject();
            });
            open();
            return seen;
        });
    }
    // The lens data fit their texts at their designed size and maximised.
    void lensDataFits(const std::string& name) {
        QWidget* lens = p.lens();
        const QRect area = p.main.mdiArea()->viewport()->rect();
        ExpectFits(lens, lens->parentWidget(), area, name);
        test::Frame(lens)->showMaximized();
        QApplication::processEvents();
        ExpectFits(lens, lens->parentWidget(), area, name + " maximised");
        test::Frame(lens)->showNormal();
        QApplication::processEvents();
    }
    // The user types `text` into the lens-data box `box` and presses UPDATE.
    void typeAndUpdate(const char* box, const char* text) {
        test::Program::retype(p.lens()->findChild<QLineEdit*>(QString::fromLatin1(box)),
                              QString::fromLatin1(text));
        QTest::mouseClick(p.lens()->findChild<QPushButton*>(QStringLiteral("cmdupdate")),
                          Qt::LeftButton);
        QApplication::processEvents();
    }
};

// On the reference Cooke triplet.
TEST_F(AllWindowsFitUpdated, OnTheCookeTriplet) {
    test::CommitCookeTriplet();
    walk(QStringLiteral("cooke"));
}

// On a Newtonian from the wizard, with its mirrors in air; so too in the
// designers as they open and, where kCalculations says how, calculated.
TEST_F(AllWindowsFitUpdated, OnANewtonianAndInTheDesigners) {
    p.main.command(QStringLiteral("MnuTelDesNewton"))->trigger();
    QApplication::processEvents();
    QWidget* newton = p.main.childWindow(QStringLiteral("Frmnewton"));
    ASSERT_NE(newton, nullptr);
    const char* boxes[][2] = {
        {"Text1", "1200"}, {"Text2", "200"}, {"Text4", "150"}, {"Text3", "20"}};
    for (const auto& b : boxes) {
        auto* edit = newton->findChild<QLineEdit*>(QString::fromLatin1(b[0]));
        edit->clear();
        QTest::keyClicks(edit, QString::fromLatin1(b[1]));
    }
    newton->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
    newton->findChild<QPushButton*>(QStringLiteral("CommandOK"))->click();
    QApplication::processEvents();
    ASSERT_EQ(TheDesign().SurfaceCount, 3);
    walk(QStringLiteral("newtonian"));
    // The pre-design windows and their sketches (last: each clears the design).
    for (const CommandEntry& e : CommandTable()) {
        if (e.kind != EntryKind::Command || !e.window || e.action != OpenAction::Run) continue;
        QAction* a = p.main.command(QString::fromLatin1(e.name));
        if (!a->isEnabled()) continue;
        TheSheet().markSaved(); // the last pre-design's design is given up unasked
        a->trigger();
        QApplication::processEvents();
        if (QWidget* w = p.main.childWindow(QString::fromLatin1(e.window))) {
            ExpectDrawnTextFits(w, std::string("pre-design ") + e.name);
            test::SaveScreenshot(w->parentWidget(),
                                 QStringLiteral("drawn_%1").arg(QString::fromLatin1(e.name)));
            if (Calculate(w)) {
                ExpectDrawnTextFits(w, std::string("calculated pre-design ") + e.name);
                test::SaveScreenshot(w->parentWidget(),
                                     QStringLiteral("drawn_%1_calculated").arg(e.name));
            }
        }
    }
}

// The walks run in each of kMainWindows.
class AllWindowsFitUpdatedIn : public AllWindowsFitUpdated,
                               public ::testing::WithParamInterface<QSize> {
protected:
    AllWindowsFitUpdatedIn() : AllWindowsFitUpdated(GetParam()) {}
};

// On the singlet looking at an object 475.46054008 mm before it, of height
// -123.4567, saved and read back from its file: the windows name the field
// by the object's height, the lens data show its distance and height whole.
// A distance the user types shows from its start once the box is left.
TEST_P(AllWindowsFitUpdatedIn, OnAFiniteObject) {
    test::DesignFile().open(p);
    WriteFiniteObject(TheSheet(), 475.46054008, -123.4567);
    TheSheet().cmdupdate_Click();
    const QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("finite.vrn"));
    for (const char* command : {"mnuFileSave", "Mnufileopen"}) {
        test::ScriptedDialogs dialogs;
        dialogs.chooseFile(path);
        p.main.command(QString::fromLatin1(command))->trigger();
        QApplication::processEvents();
    }
    ASSERT_EQ(TheDesign().ObjectDistance, 475.46054008);
    ASSERT_EQ(TheDesign().ObjectHeight, -123.4567);
    auto* distance = p.lens()->findChild<QLineEdit*>(QStringLiteral("Text2"));
    ASSERT_EQ(distance->text(), "475.46054008") << "as the reader writes it";
    lensDataFits("finite" + inMain);
    walk(QStringLiteral("finite"));
    lensDataFits("finite" + inMain);

    // Typed, and the box left with Tab or a click on another box.
    QLineEdit* beam = p.lens()->findChild<QLineEdit*>(QStringLiteral("Text1"));
    for (const bool tab : {true, false}) {
        SCOPED_TRACE(tab ? "left with Tab" : "left with a click");
        test::ClickAt(&p.main, distance, distance->rect().center());
        ASSERT_TRUE(distance->hasFocus());
        p.type("110.85883544");
        ASSERT_EQ(distance->text(), "110.85883544");
        if (tab)
            p.press(Qt::Key_Tab);
        else
            test::ClickAt(&p.main, beam, beam->rect().center());
        ASSERT_FALSE(distance->hasFocus());
        EXPECT_TRUE(test::ShowsFromStart(distance));
    }
}
INSTANTIATE_TEST_SUITE_P(MainWindows, AllWindowsFitUpdatedIn, ::testing::ValuesIn(kMainWindows),
                         [](const ::testing::TestParamInfo<QSize>& info) {
                             return "Main" + SizeName(info.param);
                         });

// On the Cooke triplet at a half field of 10.82 degrees, its second line
// weighted 0.12345678 (written back as ".1234568").
TEST_F(AllWindowsFitUpdated, OnTheCookeTripletAtAnOddField) {
    test::OpenExample(p.main, "cooke_triplet_50_f5.vrn");
    p.withModal([&] { p.chooseMenu("MnuEdit", "MnuEditWL"); },
                [](QWidget* dialog) {
                    test::Program::retype(dialog->findChild<QLineEdit*>("Text1_1"), "0.12345678");
                    QTest::mouseClick(dialog->findChild<QPushButton*>("CmdOK"), Qt::LeftButton);
                });
    ASSERT_EQ(TheDesign().WavelengthWeight[2], 0.12345678f);
    typeAndUpdate("Txtangolo", "10.82");
    ASSERT_EQ(TheSheet().Txtangolo.text(), "10.82");
    walk(QStringLiteral("field_10_82"));
    lensDataFits("field 10.82");
}

// On an afocal stack, the Cooke triplet with every radius typed as a plane:
// its focal length and back focus read -100000, and no number is cut.
TEST_F(AllWindowsFitUpdated, OnAnAfocalStack) {
    test::OpenExample(p.main, "cooke_triplet_50_f5.vrn");
    p.typeEveryRadiusAPlane(6);
    ASSERT_NEAR(TheDesign().FocalLength, -100000, 1e-6);
    for (const char* label : {"Lblfocale", "Lblbfl"})
        EXPECT_EQ(p.lens()->findChild<QLabel*>(QString::fromLatin1(label))->text(), "-100000");
    walk(QStringLiteral("afocal"));
    lensDataFits("afocal");
}

// Scale System and Make Focal ask in the real input box, chosen from the
// Tools menu: the box is wide enough for its whole title beside a title
// bar's icon and buttons, and for its prompt.
TEST(AllWindowsFitInputBoxes, AsWideAsTheirTitlesAndPrompts) {
    test::Program p;
    test::OpenExample(p.main, "cooke_triplet_50_f5.vrn");
    ASSERT_GT(TheDesign().FocalLength, 0);
    SetBoxResponder({});
    for (const char* entry : {"MnuToolsFactor", "MnuToolsFocal"}) {
        SCOPED_TRACE(entry);
        bool seen = false;
        QTimer::singleShot(0, [&] {
            QPointer<QInputDialog> box =
                qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            seen = true;
            EXPECT_GE(box->width(), test::TitleBarNeeds(box)) << box->windowTitle().toStdString();
            EXPECT_GE(box->minimumWidth(), test::TitleBarNeeds(box));
            auto* prompt = box->findChild<QLabel*>();
            ASSERT_NE(prompt, nullptr);
            EXPECT_GE(prompt->width(), prompt->fontMetrics().horizontalAdvance(prompt->text()));
            box->reject();
        });
        p.chooseMenu("MnuTools", entry);
        EXPECT_TRUE(seen);
    }
    test::InstallFailingResponder();
    EXPECT_NEAR(TheDesign().FocalLength, 50.021, 5e-4) << "cancelled: nothing scaled";
}

} // namespace
} // namespace voran
