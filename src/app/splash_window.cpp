/*
 * Builds a frameless window with a painted picture and three captions, shows it for 3.5 seconds
 * and then hands control back through a callback. The constructor makes the child widgets and sets
 * the timer up without starting it. The first showEvent centres the window and starts the timer,
 * whose timeout closes the window in Timer1_Timer and runs handOver_.
 */
#include "app/splash_window.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>
#include <QTimer>

#include "platform/center_form.h"
#include "platform/controls.h"
#include "platform/drawing_surface.h"
#include "platform/fonts.h"
#include "platform/twips.h"

namespace voran {

QPixmap SplashPicture() {
    QPixmap pm = ScreenPixmap(QSize(471, 231));
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 231);
    sky.setColorAt(0, QColor(8, 12, 48));
    sky.setColorAt(1, QColor(30, 40, 100));
    p.fillRect(QRect(0, 0, 471, 231), sky);
    QRandomGenerator stars(7); // the same sky every time
    for (int i = 0; i < 90; ++i) {
        // bounded(105) gives 0..104, so v is 150..254 and the blue component, fixed at 255, stays
        // the strongest.
        const int v = 150 + stars.bounded(105);
        p.setPen(QColor(v, v, 255));
        p.drawPoint(stars.bounded(471), stars.bounded(231));
    }
    // A paraboloid mirror on the right, y^2 = 4 f (x0 - x), focus at x0 - f.
    const double x0 = 440, f = 260, cy = 115;
    QPainterPath mirror;
    for (int y = -80; y <= 80; y += 2) {
        // At the rim y = 80 this gives 440 - 6400 / 1040, about 433.8; at y = 0 it is 440. The
        // light rays below use the same formula, so they end on the curve.
        const double x = x0 - (y * y) / (4 * f);
        y == -80 ? mirror.moveTo(x, cy + y) : mirror.lineTo(x, cy + y);
    }
    p.setPen(QPen(QColor(200, 220, 255), 5));
    p.drawPath(mirror);
    // Parallel starlight and its reflection to the focus.
    const QPointF focus(x0 - f, cy);
    for (int y = -70; y <= 70; y += 20) {
        if (y == 0) continue;
        const QPointF hit(x0 - (y * y) / (4 * f), cy + y);
        p.setPen(QPen(QColor(255, 230, 90, 200), 1.2));
        p.drawLine(QPointF(10, cy + y), hit);
        p.setPen(QPen(QColor(255, 160, 60, 200), 1.2));
        p.drawLine(hit, focus);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 220));
    p.drawEllipse(focus, 3.5, 3.5);
    return pm;
}

frmSplash::frmSplash(std::function<void()> handOver, QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint), handOver_(std::move(handOver)) {
    setObjectName(QStringLiteral("frmSplash"));
    // close() also disposes of the window, so it must be created with new and not used after the
    // splash has ended.
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(TwipsToPixels(7260), TwipsToPixels(4770));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(255, 255, 192));
    setPalette(pal);
    setAutoFillBackground(true);

    auto* image = new QLabel(this);
    image->setObjectName(QStringLiteral("imgSplash"));
    image->setPixmap(SplashPicture());
    image->setGeometry(6, 6, 471, 231);

    auto label = [this](const char* name, const QString& text, const QString& family, double points,
                        QColor colour, QRect geometry) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QString::fromLatin1(name));
        l->setFont(CarriedFont(family, points));
        SetCaptionColour(l, colour);
        l->setGeometry(geometry);
        return l;
    };
    label("lblTitle", QStringLiteral("VORAN"), QStringLiteral("Verdana"), 27.75, QColor(255, 0, 0),
          QRect(20, 245, 200, 50));
    label("Label1", QStringLiteral("version"), QStringLiteral("Verdana"), 12, QColor(192, 0, 0),
          QRect(225, 262, 100, 24));
    label("Label2", QStringLiteral("Optical Design and Analysis Software"), QStringLiteral("Arial"),
          9.75, Qt::black, QRect(22, 292, 440, 20));

    timer_ = new QTimer(this);
    timer_->setObjectName(QStringLiteral("Timer1"));
    timer_->setSingleShot(true);
    timer_->setInterval(3500);
    connect(timer_, &QTimer::timeout, this, &frmSplash::Timer1_Timer);
}

void frmSplash::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // A window can be shown more than once. Without the flag a later show would move it back to
    // the centre and start the 3.5 seconds again.
    if (!centred_) {
        centred_ = true;
        CenterForm(this, 2, 2);
        timer_->start();
    }
}

void frmSplash::paintEvent(QPaintEvent* e) {
    QWidget::paintEvent(e);
    // The four framing lines.
    QPainter p(this);
    p.setPen(QPen(QColor(230, 0, 60), 2));
    // Child widgets paint over their parent, so the frame has to stay within the 6 pixel margin
    // left around the picture's top and left sides.
    p.drawRect(rect().adjusted(2, 2, -3, -3));
}

void frmSplash::Timer1_Timer() {
    // A direct call can come before the timeout; stopping the timer keeps it from firing again on
    // a closed window.
    timer_->stop();
    // Moved to a local because close() marks the window for deletion: if the callback runs an
    // event loop, the window and its members can be gone before it returns.
    auto handOver = std::move(handOver_);
    close();
    if (handOver) handOver();
}

} // namespace voran
