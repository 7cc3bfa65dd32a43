#include "platform/menu_fit.h"

#include <QApplication>
#include <QEvent>
#include <QMenu>
#include <QMenuBar>
#include <QProxyStyle>
#include <QScreen>
#include <QStyleFactory>
#include <algorithm>

#include "platform/application_filter.h"

namespace voran {

namespace {

// The program's style, with menus that scroll where they are taller than
// their screen.
class ScrollingMenus : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returned) const override {
        if (hint == SH_Menu_Scrollable) return 1;
        return QProxyStyle::styleHint(hint, option, widget, returned);
    }
    // A menu shorter than its screen scrolls by growing toward the screen's
    // edge, as far as this frame keeps it from the edge: one dropped from a
    // bar, once shown beside the bar in the room there, is kept from growing
    // over the bar by a frame as wide as the room around it, and scrolls its
    // entries in place whatever scrolls it (the wheel, the scroll arrows,
    // the keys).
    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override {
        const int base = QProxyStyle::pixelMetric(metric, option, widget);
        if (metric != PM_MenuDesktopFrameWidth) return base;
        auto* menu = qobject_cast<const QMenu*>(widget);
        if (!menu || !menu->isVisible() || !menu->isWindow() ||
            !qobject_cast<const QMenuBar*>(menu->parentWidget()))
            return base;
        const QScreen* screen = menu->screen();
        if (!screen) return base;
        const int tallest =
            std::max(screen->geometry().height(), screen->availableGeometry().height());
        return std::max(base, (tallest - menu->height()) / 2 + 1);
    }
};

// A menu too tall for the room below its menu bar is placed by the menu
// itself at the top of the screen, over the bar: this moves it back beside
// the bar, as tall as the room there, before it is shown.
class MenusBesideTheirBar : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            auto* menu = qobject_cast<QMenu*>(watched);
            auto* bar = menu ? qobject_cast<QMenuBar*>(menu->parentWidget()) : nullptr;
            if (bar && menu->isWindow()) PlaceBeside(menu, bar);
        }
        return false;
    }

private:
    static void PlaceBeside(QMenu* menu, const QMenuBar* bar) {
        const QRect barRect(bar->mapToGlobal(QPoint(0, 0)), bar->size());
        QRect shown = menu->geometry();
        if (!shown.intersects(barRect)) return;
        const QScreen* screen = menu->screen();
        if (!screen) return;
        const QRect avail = screen->availableGeometry();
        const int below = avail.bottom() - barRect.bottom();
        const int above = barRect.top() - avail.top();
        const int tall = menu->sizeHint().height();
        if (below >= above) {
            shown.setTop(barRect.bottom() + 1);
            shown.setHeight(std::min(tall, below));
        } else {
            shown.setHeight(std::min(tall, above));
            shown.moveBottom(barRect.top() - 1);
        }
        menu->setGeometry(shown);
    }
};

} // namespace

void ScrollMenusTallerThanTheScreen() {
    if (!qApp) return;
    QApplication::setStyle(
        new ScrollingMenus(QStyleFactory::create(QApplication::style()->name())));
    WatchApplication<MenusBesideTheirBar>();
}

} // namespace voran
