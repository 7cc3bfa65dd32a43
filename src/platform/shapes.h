// The two decoration controls of the windows: a line shape and a rectangle
// (or oval) shape. Neither takes the mouse, unless it holds controls; both
// draw only their outline.
#pragma once

#include <QColor>
#include <QWidget>

namespace voran {

// What both shapes share: an outline colour and width.
class ShapeControl : public QWidget {
    Q_OBJECT
public:
    explicit ShapeControl(QWidget* parent);
    QColor BorderColor() const { return color_; }
    void setBorderColor(const QColor& c);
    int BorderWidth() const { return width_; }
    void setBorderWidth(int pixels);

protected:
    virtual void BorderWidthChanged() { update(); }
    void childEvent(QChildEvent* e) override;
    QPen BorderPen() const;

private:
    QColor color_{Qt::black};
    int width_ = 1;
};

// A line between two points given in its parent's pixels.
class LineShape : public ShapeControl {
    Q_OBJECT
public:
    explicit LineShape(QWidget* parent = nullptr);
    void setLine(int x1, int y1, int x2, int y2);
    int X1() const { return x1_; }
    int Y1() const { return y1_; }
    int X2() const { return x2_; }
    int Y2() const { return y2_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void BorderWidthChanged() override { Place(); }

private:
    void Place();
    int x1_ = 0, y1_ = 0, x2_ = 0, y2_ = 0;
};

// An outline over its own geometry.
class Shape : public ShapeControl {
    Q_OBJECT
public:
    enum class Kind { Rectangle, RoundedRectangle, Oval };
    explicit Shape(QWidget* parent = nullptr, Kind kind = Kind::Rectangle);
    Kind kind() const { return kind_; }
    void setKind(Kind k);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Kind kind_;
};

} // namespace voran
