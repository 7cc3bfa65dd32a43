// The picture's image in pixels of the screen the widget is on, kept as the
// widget's size and pixel ratio change, read and written by the windows at a
// ratio of 1, and shown by the widget. The drawing calls are in
// drawing_surface.cpp.
#include "platform/drawing_surface.h"

#include <QApplication>
#include <QMetaObject>
#include <QPaintEvent>
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace voran {

namespace {

// The pixels of the screen that cover a logical size.
QSize DevicePixels(const QSize& logical, double ratio) {
    if (ratio == 1) return logical;
    auto cover = [ratio](int v) {
        return std::max(1, static_cast<int>(std::ceil(v * ratio - 1e-6)));
    };
    return {cover(logical.width()), cover(logical.height())};
}

} // namespace

DrawingSurface::DrawingSurface(QWidget* parent) : QWidget(parent), drawn_(DrawnTextLog::Of(this)) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    ratio_ = devicePixelRatio();
    setDrawWidth(drawWidth_); // the pen in pixels of the image
    logical_ = QSize(std::max(1, width()), std::max(1, height()));
    image_ = QImage(DevicePixels(logical_, ratio_), QImage::Format_RGB32);
    image_.setDevicePixelRatio(ratio_);
    image_.fill(back_);
    BeginPainter();
    UpdateMapping();
}

DrawingSurface::~DrawingSurface() {
    if (painter_.isActive()) painter_.end();
}

// --- image --------------------------------------------------------------------------

void DrawingSurface::BeginPainter() {
    // The painter works in pixels of the image: on the image itself, whose
    // ratio is the screen's, it would scale every coordinate once more.
    canvas_ = QImage(image_.bits(), image_.width(), image_.height(), image_.bytesPerLine(),
                     image_.format());
    painter_.begin(&canvas_);
    painter_.setRenderHint(QPainter::Antialiasing, false);
    painter_.setRenderHint(QPainter::TextAntialiasing, true);
    painter_.setBackgroundMode(Qt::TransparentMode);
    painter_.setBrush(Qt::NoBrush);
    bits_ = canvas_.bits();
    bytesPerLine_ = canvas_.bytesPerLine();
    penCount_ = 0;
    UpdateFont();
}

void DrawingSurface::SyncImageSize(Drawn drawn) {
    const QSize want(std::max(1, width()), std::max(1, height()));
    if (logical_ != want || image_.devicePixelRatio() != ratio_) {
        painter_.end();
        QImage next(DevicePixels(want, ratio_), QImage::Format_RGB32);
        next.setDevicePixelRatio(ratio_);
        // A size that passes before the picture is laid in carries what was
        // drawn, not the image that was never drawn on.
        if (carried_.isNull()) carried_ = std::move(image_);
        image_ = std::move(next);
        logical_ = want;
        BeginPainter();
        UpdateMapping();
    }
    if (!carried_.isNull() && drawn != Drawn::Later) {
        const QImage carried = std::move(carried_);
        carried_ = QImage();
        if (drawn == Drawn::LayIn) {
            // What was drawn keeps its logical place, at another ratio
            // enlarged or reduced until the owner draws it again.
            painter_.end();
            image_.fill(back_);
            {
                QPainter p(&image_);
                p.drawImage(QPointF(0, 0), carried);
            }
            BeginPainter();
        }
    }
    // A copy of image() a caller keeps stays as it was: what is drawn next
    // goes to pixels of the surface's own.
    if (!image_.isDetached()) {
        painter_.end();
        BeginPainter();
    }
}

// Takes the pixel ratio of the screen the widget is on; true when it changed.
bool DrawingSurface::FollowRatio() {
    const double r = devicePixelRatio();
    if (r == ratio_) return false;
    ratio_ = r;
    setDrawWidth(drawWidth_); // the pen in pixels of the new ratio
    SyncImageSize();
    return true;
}

QSize DrawingSurface::pictureSize() const {
    const_cast<DrawingSurface*>(this)->SyncImageSize();
    return logical_;
}

const QImage& DrawingSurface::image() const {
    // A hidden widget gets its resize event only when shown; the image
    // follows the size at once all the same.
    const_cast<DrawingSurface*>(this)->SyncImageSize();
    return image_;
}

void DrawingSurface::Touched() {
    if (updatePending_ || !isVisible()) return;
    updatePending_ = true;
    update();
}

void DrawingSurface::Refresh() {
    if (!isVisible()) return;
    if (FollowingNewSize::active())
        Touched();
    else
        repaint();
}

void DrawingSurface::EditImage(const std::function<void(QImage&)>& edit) {
    SyncImageSize();
    painter_.end();
    canvas_ = QImage(); // the edit may give the image other pixels
    const QSize size = image_.size();
    try {
        edit(image_);
    } catch (...) {
        if (image_.size() != size || image_.format() != QImage::Format_RGB32)
            image_ = image_.convertToFormat(QImage::Format_RGB32).copy(QRect(QPoint(0, 0), size));
        image_.setDevicePixelRatio(ratio_);
        BeginPainter();
        throw;
    }
    if (image_.size() != size || image_.format() != QImage::Format_RGB32) {
        QImage fixed(size, QImage::Format_RGB32);
        fixed.setDevicePixelRatio(ratio_);
        fixed.fill(back_);
        QPainter p(&fixed);
        p.drawImage(QPointF(0, 0), image_);
        p.end();
        image_ = std::move(fixed);
    }
    image_.setDevicePixelRatio(ratio_);
    BeginPainter();
    Touched();
}

// The pixel of the image under the centre of logical pixel k.
int DrawingSurface::DeviceIndex(int k) const {
    return ratio_ == 1 ? k : static_cast<int>(std::floor((k + 0.5) * ratio_));
}

QImage DrawingSurface::logicalImage() const {
    const QImage& img = image();
    if (ratio_ == 1) return img;
    // Each logical pixel as the image holds it at its centre, not blended
    // with its neighbours: a pixel read gives the colour drawn there.
    QImage picture(logical_, QImage::Format_RGB32);
    std::vector<int> column(static_cast<std::size_t>(logical_.width()));
    for (int x = 0; x < logical_.width(); ++x)
        column[static_cast<std::size_t>(x)] = std::min(DeviceIndex(x), img.width() - 1);
    for (int y = 0; y < logical_.height(); ++y) {
        const auto* from = reinterpret_cast<const QRgb*>(
            img.constScanLine(std::min(DeviceIndex(y), img.height() - 1)));
        auto* to = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < logical_.width(); ++x)
            to[x] = from[column[static_cast<std::size_t>(x)]];
    }
    return picture;
}

void DrawingSurface::setLogicalImage(const QImage& picture) {
    EditImage([&](QImage& img) {
        if (ratio_ == 1 || picture.isNull()) {
            img = picture;
            return;
        }
        // Each pixel of the image takes the logical pixel it lies in, so
        // that a read after the write gives back what was written.
        const QImage from = picture.convertToFormat(QImage::Format_RGB32);
        QImage to(DevicePixels(from.size(), ratio_), QImage::Format_RGB32);
        auto logical = [this](int j, int n) {
            return std::min(n - 1, static_cast<int>(std::floor((j + 0.5) / ratio_)));
        };
        std::vector<int> column(static_cast<std::size_t>(to.width()));
        for (int x = 0; x < to.width(); ++x)
            column[static_cast<std::size_t>(x)] = logical(x, from.width());
        for (int y = 0; y < to.height(); ++y) {
            const auto* src =
                reinterpret_cast<const QRgb*>(from.constScanLine(logical(y, from.height())));
            auto* dst = reinterpret_cast<QRgb*>(to.scanLine(y));
            for (int x = 0; x < to.width(); ++x)
                dst[x] = src[column[static_cast<std::size_t>(x)]];
        }
        to.setDevicePixelRatio(ratio_);
        img = std::move(to);
    });
}

QPixmap ScreenPixmap(const QSize& logical) {
    const double ratio = qApp->devicePixelRatio();
    QPixmap pm(DevicePixels(logical, ratio));
    pm.setDevicePixelRatio(ratio);
    return pm;
}

// --- events -------------------------------------------------------------------------

void DrawingSurface::paintEvent(QPaintEvent* event) {
    updatePending_ = false;
    // A ratio that changed without telling (the screen's own scaling).
    if (FollowRatio())
        QMetaObject::invokeMethod(this, &DrawingSurface::Resized, Qt::QueuedConnection);
    SyncImageSize();
    QPainter p(this);
    if (ratio_ == 1) {
        const QRect r = event->rect();
        p.drawImage(r.topLeft(), image_, r);
        return;
    }
    // Pixel for pixel of the screen; the painter clips it to the region due.
    p.drawImage(QPointF(0, 0), image_);
}

void DrawingSurface::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    FollowRatio();
    // Most owners draw the picture again at once, clearing it first.
    SyncImageSize(Drawn::Later);
    const FollowingNewSize following;
    emit Resized();
}

void DrawingSurface::showEvent(QShowEvent* event) {
    updatePending_ = false;
    QWidget::showEvent(event);
    if (FollowRatio())
        QMetaObject::invokeMethod(this, &DrawingSurface::Resized, Qt::QueuedConnection);
}

bool DrawingSurface::event(QEvent* event) {
    // On a screen of another ratio the owner redraws once every widget of
    // the window has followed.
    if (event->type() == QEvent::ScreenChangeInternal && FollowRatio()) {
        update();
        QMetaObject::invokeMethod(this, &DrawingSurface::Resized, Qt::QueuedConnection);
    }
    return QWidget::event(event);
}

} // namespace voran
