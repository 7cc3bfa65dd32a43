#include "platform/window_fit.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QSettings>
#include <QStyle>
#include <algorithm>

#include "platform/fonts.h"
#include "platform/twips.h"

namespace voran {

namespace {
constexpr int kProgramPoints = 8;
} // namespace

double TwipsPerPixel() {
    // Logical DPI is what point-sized fonts follow; the layout follows it too.
    const QScreen* screen = qobject_cast<QGuiApplication*>(QCoreApplication::instance())
                                ? QGuiApplication::primaryScreen()
                                : nullptr;
    const double dpi = screen ? screen->logicalDotsPerInchY() : 96.0;
    return dpi > 0 ? 1440.0 / dpi : kTwipsPerPixelAt96;
}

QFont ProgramFont() { return CarriedFont(QString::fromLatin1(kSansFamily), kProgramPoints); }

int ProgramFontPoints() { return kProgramPoints; }

void ApplyProgramFont() {
    RegisterProgramFonts();
    QApplication::setFont(ProgramFont());
}

bool RestoreWindowGeometry(QWidget* window, const QString& key, const QSize& size) {
    QSettings settings;
    const QByteArray saved = settings.value(key).toByteArray();
    if (!saved.isEmpty() && window->restoreGeometry(saved)) return window->isMaximized();
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    const QRect avail = screen ? screen->availableGeometry() : QRect(0, 0, 1280, 800);
    window->resize(size.boundedTo(avail.size()));
    window->move(avail.center() - QPoint(window->width() / 2, window->height() / 2));
    return size.width() > avail.width() || size.height() > avail.height();
}

void SaveWindowGeometry(const QWidget* window, const QString& key) {
    QSettings().setValue(key, window->saveGeometry());
}

void PlaceInsideArea(QWidget* window, const QRect& area) {
    if (!window || area.isEmpty()) return;
    QRect g = window->isWindow() ? window->frameGeometry() : window->geometry();
    const QSize frame = g.size() - window->size();
    const QSize fitted = g.size().boundedTo(area.size());
    if (fitted != g.size()) {
        window->resize(fitted - frame);
        g.setSize(fitted);
    }
    const int x = std::clamp(g.x(), area.left(), area.right() + 1 - g.width());
    const int y = std::clamp(g.y(), area.top(), area.bottom() + 1 - g.height());
    if (x != g.x() || y != g.y()) window->move(x, y);
}

void PlaceInsideWorkArea(QMdiSubWindow* sub) {
    auto* area = sub ? sub->mdiArea() : nullptr;
    if (!area || sub->isMaximized() || sub->isMinimized()) return;
    PlaceInsideArea(sub, area->viewport()->rect());
}

namespace {
QList<QMdiSubWindow*> NormalWindows(QMdiArea* area) {
    QList<QMdiSubWindow*> subs;
    for (QMdiSubWindow* sub : area->subWindowList(QMdiArea::CreationOrder))
        if (sub->isVisible() && !sub->isMinimized()) subs.append(sub);
    return subs;
}
} // namespace

void CentreInMdiArea(QMdiSubWindow* sub) {
    if (!sub || !sub->mdiArea()) return;
    const QSize free = sub->mdiArea()->viewport()->size() - sub->size();
    sub->move(std::max(0, free.width() / 2), std::max(0, free.height() / 2));
}

void CascadeKeepingSizes(QMdiArea* area) {
    const QRect view = area->viewport()->rect();
    QPoint at(0, 0);
    for (QMdiSubWindow* sub : NormalWindows(area)) {
        if (sub->isMaximized()) sub->showNormal();
        const int step = sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, sub);
        if (at.x() > view.width() / 2 || at.y() > view.height() / 2) at = QPoint(0, 0);
        // Only what would stick out of the area is taken off.
        const QSize size = sub->size().boundedTo(view.size() - QSize(at.x(), at.y()));
        sub->setGeometry(QRect(at, size));
        sub->raise();
        at += QPoint(step, step);
    }
}

void TileInBands(QMdiArea* area) {
    const QList<QMdiSubWindow*> subs = NormalWindows(area);
    if (subs.isEmpty()) return;
    const QRect view = area->viewport()->rect();
    const int n = static_cast<int>(subs.size());
    for (int i = 0; i < n; ++i) {
        subs[i]->showNormal();
        const int top = view.height() * i / n, bottom = view.height() * (i + 1) / n;
        subs[i]->setGeometry(0, top, view.width(), bottom - top);
    }
}

} // namespace voran
