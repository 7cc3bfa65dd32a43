// The picture box every plot draws on: a widget with a persistent backing
// image and a user coordinate system. What is drawn stays in the image when
// the window is covered, captured or printed; the widget only shows it.
//
// Coordinates: Scale(x1, y1, x2, y2) puts (x1, y1) at the top-left corner and
// (x2, y2) at the bottom-right corner, so y runs upward when y1 > y2 (and x
// runs leftward when x1 > x2). Until Scale is called, one unit is one pixel
// with (0, 0) at the top left. Pixel coordinates are rounded to whole pixels,
// halves to even, so a plot lands on the same pixels on every run.
//
// Drawing state, as a picture box has it: fore colour (lines, points, text,
// outlines), fill colour and fill style (interiors of boxes, circles and
// polygons), draw width in pixels, line style, font, and the current position
// CurrentX/CurrentY that lines, points, circles and text move.
//
// On a resize the image takes the new size and keeps what was drawn, anchored
// at the top-left corner; a user scale stays as set, so it stretches over the
// new size. Resized() then tells the owner to redraw at the new size.
//
// Pixels of the screen: the image holds one pixel per pixel of the screen the
// widget is on (its device pixel ratio), so lines, dots and texts are as
// sharp as the controls beside them. Every size, coordinate, pen width and
// text box of the interface is in the widget's own (logical) pixels, as at a
// ratio of 1: the same user point lands on the same place at every ratio, and
// only the drawing itself rounds to the finer pixels. A pen DrawWidth pixels
// wide is DrawWidth logical pixels wide; a text is placed on whole logical
// pixels. When the widget comes to a screen of another ratio the image
// follows, keeping what was drawn, and Resized() asks for a sharp redraw.
#pragma once

#include <QBrush>
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QPixmap>
#include <QWidget>
#include <array>
#include <concepts>
#include <functional>
#include <optional>
#include <vector>

namespace voran {

// One text drawn inside a picture: the box its letters cover, in pixels of
// the picture (a turned text, the box around it), and the family its font
// resolved to.
struct DrawnText {
    QString text;
    QRectF box;
    QString family;
};

// The texts a picture has drawn, kept for the window checks (text inside its
// picture, clear of the others). A DrawingSurface keeps one; a widget that
// paints its own picture clears its log when it paints and draws its texts
// through paint().
class DrawnTextLog : public QObject {
    Q_OBJECT
public:
    // The log of `picture`, made on first use.
    static DrawnTextLog& Of(QWidget* picture);
    QWidget* picture() const { return static_cast<QWidget*>(parent()); }
    const std::vector<DrawnText>& texts() const { return texts_; }
    void clear() { texts_.clear(); }
    // Draws the text with its baseline starting at `at`, as QPainter::drawText
    // does, and keeps it.
    void paint(QPainter& p, const QPointF& at, const QString& text);
    // Keeps a text drawn with its box; blank texts are not kept.
    void add(const QString& text, const QRectF& box, const QString& family);
    // Forgets the texts whose middle `cover` hides.
    void forgetUnder(const QRectF& cover);

private:
    explicit DrawnTextLog(QWidget* picture) : QObject(picture) {}
    std::vector<DrawnText> texts_;
};

// A pixmap for a small picture the program draws itself (an icon, the
// splash), `logical` pixels in size: in pixels of the screen, its
// devicePixelRatio the application's, so that a painter on it draws in the
// logical pixels and the picture is as sharp as the controls beside it.
QPixmap ScreenPixmap(const QSize& logical);

// While one lives, a picture's Refresh asks for a paint instead of painting
// at once: what a window draws while it follows a new size (a mesh shown row
// by row, several pictures drawn one after the other) is painted once, after
// every control of the window has its new place.
class FollowingNewSize {
public:
    FollowingNewSize() { ++depth_; }
    ~FollowingNewSize() { --depth_; }
    FollowingNewSize(const FollowingNewSize&) = delete;
    FollowingNewSize& operator=(const FollowingNewSize&) = delete;
    static bool active() { return depth_ > 0; }

private:
    static inline int depth_ = 0;
};

class DrawingSurface : public QWidget {
    Q_OBJECT
public:
    enum class FillStyle {
        Solid = 0,
        Transparent = 1,
        HorizontalLine = 2,
        VerticalLine = 3,
        UpwardDiagonal = 4,
        DownwardDiagonal = 5,
        Cross = 6,
        DiagonalCross = 7
    };
    enum class DrawStyle {
        Solid = 0,
        Dash = 1,
        Dot = 2,
        DashDot = 3,
        DashDotDot = 4,
        Transparent = 5,
        InsideSolid = 6
    };

    explicit DrawingSurface(QWidget* parent = nullptr);
    ~DrawingSurface() override;

    // --- coordinate system -------------------------------------------------
    // A zero width or height throws MathError(DivisionByZero), a non-finite
    // value, or a width or height so small that its pixels lie beyond a
    // double (1e-320 across a picture), MathError(Overflow); the scale is
    // then left as it was.
    void Scale(double x1, double y1, double x2, double y2);
    // Back to pixels: (0, 0) top left, one unit per pixel.
    void ScalePixels();
    double ScaleLeft() const { return left_; }
    double ScaleTop() const { return top_; }
    double ScaleWidth() const;
    double ScaleHeight() const;
    void setScaleLeft(double v);
    void setScaleTop(double v);
    void setScaleWidth(double v);
    void setScaleHeight(double v);
    // A width or height in user units as pixels (signed: a y-upward scale
    // gives negative heights), and back.
    double ScaleX(double width) const { return width * sx_; }
    double ScaleY(double height) const { return height * sy_; }
    double PixelsToScaleX(double pixels) const;
    double PixelsToScaleY(double pixels) const;
    // A user point as (unrounded) pixel coordinates, and back.
    QPointF ToPixels(double x, double y) const { return {x * sx_ + ox_, y * sy_ + oy_}; }
    QPointF FromPixels(const QPointF& p) const;
    // A point given in pixels of image() (the screen's pixels) as user
    // coordinates: what FromPixels is to the logical pixels.
    QPointF FromImagePixels(const QPointF& p) const { return FromPixels(p / ratio_); }
    // The picture's size in logical pixels (the widget's size).
    QSize pictureSize() const;
    // Pixels of image() per logical pixel.
    double pixelRatio() const { return ratio_; }

    // --- drawing state -----------------------------------------------------
    QColor ForeColor() const { return fore_; }
    void setForeColor(const QColor& c) { fore_ = c; }
    QColor BackColor() const { return back_; }
    // Setting the background erases the picture, as a picture box does.
    void setBackColor(const QColor& c);
    QColor FillColor() const { return fillColor_; }
    void setFillColor(const QColor& c);
    FillStyle fillStyle() const { return fillStyle_; }
    void setFillStyle(FillStyle s);
    int DrawWidth() const { return drawWidth_; }
    void setDrawWidth(int pixels); // below 1 counts as 1
    DrawStyle drawStyle() const { return drawStyle_; }
    void setDrawStyle(DrawStyle s); // lines wider than 1 pixel are drawn solid
    double CurrentX() const { return curX_; }
    double CurrentY() const { return curY_; }
    void setCurrentX(double x) { curX_ = x; }
    void setCurrentY(double y) { curY_ = y; }
    // Text font: the widget's font. Shorthands for the usual changes.
    void setFontName(const QString& family);
    void setFontSize(double points);
    void setFontBold(bool bold);
    void setFontItalic(bool italic);

    // --- drawing -------------------------------------------------------------
    // Colours are QColor; a stored RGB value goes through ColorFromRgb().
    //
    // Every call below takes finite coordinates and sizes: one that is not
    // finite (a NaN, an infinity, the current position made so), a circle
    // whose radius in pixels is not, or any point once the scale no longer
    // maps at the picture's size, throws MathError(Overflow) before anything
    // is drawn, for the window's own error handling. A finite point far
    // outside the picture, even one whose pixel lies beyond a double (1e308
    // at a scale above 1), is cut away: a line or polygon shows the part that
    // crosses the picture, a point, text or picture there draws nothing.
    // Fills the picture with the background; CurrentX/CurrentY become 0.
    void Cls();
    // One point (a round dot of DrawWidth pixels); moves the current position.
    void PSet(double x, double y) { PSet(x, y, fore_); }
    void PSet(double x, double y, const QColor& c);
    // The colour of the pixel under a point; an invalid QColor outside the picture.
    QColor Point(double x, double y) const;
    // A line; the current position moves to its end.
    void Line(double x1, double y1, double x2, double y2) { Line(x1, y1, x2, y2, fore_); }
    void Line(double x1, double y1, double x2, double y2, const QColor& c);
    // A line from the current position.
    void LineTo(double x, double y) { Line(curX_, curY_, x, y, fore_); }
    void LineTo(double x, double y, const QColor& c) { Line(curX_, curY_, x, y, c); }
    // A rectangle outlined in the colour, its inside filled by the fill style.
    void Box(double x1, double y1, double x2, double y2) { Box(x1, y1, x2, y2, fore_); }
    void Box(double x1, double y1, double x2, double y2, const QColor& c);
    // A rectangle filled solid with the colour.
    void FilledBox(double x1, double y1, double x2, double y2) { FilledBox(x1, y1, x2, y2, fore_); }
    void FilledBox(double x1, double y1, double x2, double y2, const QColor& c);
    // A circle about (x, y), radius in x units, outlined in the colour and
    // filled by the fill style; the current position moves to the centre.
    void Circle(double x, double y, double radius) { Circle(x, y, radius, fore_); }
    void Circle(double x, double y, double radius, const QColor& c);
    // A closed polygon in user coordinates, outlined in the fore colour and
    // filled with the fill colour and style.
    void Polygon(const QPointF* points, int count);
    // The same with the corners already in pixels of the picture; without
    // `fill`, the outline alone. Bit k of `outlinedLater` marks the edge
    // from corner k to the next as one that a polygon drawn later outlines
    // again between the same pixels: where a thin outline goes as its edges
    // (a line wider than one pixel of the image), that one draws it.
    void PolygonPixels(const QPoint* points, int count, bool fill = true,
                       unsigned outlinedLater = 0);
    // Text with its top-left corner at the current position, in the font and
    // fore colour. With newLine the position goes to the start of the next
    // line (x = ScaleLeft), otherwise just after the text.
    void Print(const QString& text, bool newLine = true);
    // The same without a new line, the text moved just enough to lie inside
    // the picture where it would stick out of an edge (a label at the end of
    // an axis).
    void PrintInside(const QString& text);
    // PrintInside for a label whose place, the current position, lies in the
    // picture; a label placed outside the picture (a grid number beyond the
    // part of the grid shown) is not printed.
    void PrintInView(const QString& text);
    // PrintInside for a text that may be wider than the room right of the
    // position, up to the picture's edge or to x = `right` (user units): its
    // font is made just small enough to fit it whole.
    void PrintFitted(const QString& text);
    void PrintFitted(const QString& text, double right);
    // Text in `font` turned `degrees` counter-clockwise about the current
    // position, which is its top-left corner before the turn (90 runs the text
    // upwards from there). The picture's own font and the position stay.
    void PrintRotated(const QString& text, const QFont& font, double degrees);
    // Size of a text in user units (magnitudes).
    double TextWidth(const QString& text) const;
    double TextHeight(const QString& text = QStringLiteral("X")) const;
    // A picture stretched over a rectangle given by its top-left corner and size.
    void PaintPicture(const QImage& picture, double x, double y, double width, double height);
    // Shows what has been drawn now (drawing alone shows it at the next paint);
    // while a window follows a new size, with the paint that follows it.
    void Refresh();

    // Every text drawn since the last Cls. A solid fill or a picture over a
    // text's middle, or the same text printed again in the background
    // colour, takes it off.
    const std::vector<DrawnText>& drawnTexts() const { return drawn_.texts(); }

    // The persistent image: the widget's size in pixels of its screen, its
    // devicePixelRatio the widget's.
    const QImage& image() const;
    // Direct work on the image (pixel access); the image keeps its size,
    // ratio and format afterwards, and the widget is repainted. An image the
    // edit leaves of another size is put back at the top-left corner at its
    // own ratio, the background beyond it.
    void EditImage(const std::function<void(QImage&)>& edit);
    // The picture with one pixel per logical pixel: image() itself at a ratio
    // of 1, else each logical pixel as image() holds it at its centre (what
    // Point reads there).
    QImage logicalImage() const;
    // Puts `picture`, given in logical pixels, over the top-left corner of
    // the picture, each of its pixels covering the pixels of image() that
    // lie in it, the background beyond it; logicalImage() then reads it back.
    void setLogicalImage(const QImage& picture);

    // A stored RGB value given where a QColor is meant would be read as
    // 0xAARRGGBB with red and blue swapped; refuse it at compile time.
    template <std::integral T> void PSet(double, double, T) = delete;
    template <std::integral T> void Line(double, double, double, double, T) = delete;
    template <std::integral T> void LineTo(double, double, T) = delete;
    template <std::integral T> void Box(double, double, double, double, T) = delete;
    template <std::integral T> void FilledBox(double, double, double, double, T) = delete;
    template <std::integral T> void Circle(double, double, double, T) = delete;
    template <std::integral T> void setForeColor(T) = delete;
    template <std::integral T> void setBackColor(T) = delete;
    template <std::integral T> void setFillColor(T) = delete;

signals:
    // Mouse events with the position in user coordinates.
    void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, double x, double y);
    void MouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers shift, double x, double y);
    void MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, double x, double y);
    // The second press of a double click comes as this instead of MouseDown.
    void DblClick();
    // The picture has a new size, or came to a screen of another pixel
    // ratio; the owner redraws.
    void Resized();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    static constexpr int kPenSlots = 8;
    struct PenSlot {
        QRgb rgb = 0;
        QPen pen;
    };

    // What SyncImageSize does with the picture as drawn before a new size:
    // lays it into the new image (for a caller that reads or draws on it),
    // leaves that to the next such caller (a resize, after which most owners
    // draw the picture again), or drops it (a caller that paints every pixel
    // over).
    enum class Drawn { LayIn, Later, Drop };
    // Follows the widget's size.
    void SyncImageSize(Drawn drawn = Drawn::LayIn);
    bool FollowRatio();
    double DevX(double x) const { return x * dsx_ + dox_; }
    double DevY(double y) const { return y * dsy_ + doy_; }
    QRect DeviceBlock(const QRect& logical) const;
    double PenCentre(double device) const;
    double PenOffset() const;
    int DeviceIndex(int k) const;
    void DrawText(const QPointF& at, const QString& text);
    void DrawPolygonDevice(const QPoint* points, int count, bool fill, unsigned outlinedLater = 0);
    void BeginPainter();
    void UpdateMapping();
    void UpdateFont();
    const QPen& PenFor(QRgb rgb);
    QPen MakePen(QRgb rgb) const;
    void Touched();
    void StartFigure(double x1, double y1, double x2, double y2);
    void RequireFinite(double a, double b) const;
    QRectF DeviceClip() const;
    std::optional<QRectF> UserClip() const;
    // A segment in user coordinates to pixels of the image, cut to the
    // picture grown by a margin; false when nothing of it is left.
    bool DeviceSegment(double& x1, double& y1, double& x2, double& y2) const;
    // The same for a closed polygon, into clipIn_.
    bool DevicePolygon(const QPointF* points, int count);
    void RecordText(const QString& text, const QRectF& box, const QString& family);

    QImage image_;  // the picture, in pixels of the screen
    QImage canvas_; // the same pixels seen at a ratio of 1, which painter_ draws on
    // The picture as drawn before a new size, until it is laid into the
    // new image when that is next read or drawn on (not at all when it is
    // cleared first); null when there is none to lay in.
    QImage carried_;
    QPainter painter_;
    double ratio_ = 1; // pixels of image_ per logical pixel
    QSize logical_{1, 1};
    int penWidth_ = 1; // DrawWidth in pixels of image_
    uchar* bits_ = nullptr;
    qsizetype bytesPerLine_ = 0;

    bool userScale_ = false;
    double left_ = 0, top_ = 0, width_ = 1, height_ = 1; // user scale as set
    double sx_ = 1, sy_ = 1, ox_ = 0, oy_ = 0;           // pixel = user * s + o
    double dsx_ = 1, dsy_ = 1, dox_ = 0, doy_ = 0;       // the same in pixels of image_

    QColor fore_{Qt::black};
    QColor back_{Qt::white};
    QColor fillColor_{Qt::black};
    FillStyle fillStyle_ = FillStyle::Transparent;
    DrawStyle drawStyle_ = DrawStyle::Solid;
    int drawWidth_ = 1;
    double curX_ = 0, curY_ = 0;

    std::array<PenSlot, kPenSlots> pens_{};
    int penCount_ = 0, penNext_ = 0;
    QBrush fillBrush_;
    double fontAscent_ = 0, fontHeight_ = 0;
    QString fontFamily_; // what the font resolved to
    bool updatePending_ = false;
    std::vector<QPoint> polygon_; // scratch, kept between calls
    std::vector<QLine> edges_;    // scratch, kept between calls
    std::vector<QPointF> clipIn_, clipOut_;
    DrawnTextLog& drawn_;
    bool mapped_ = true; // every factor of the mapping finite
};

} // namespace voran
