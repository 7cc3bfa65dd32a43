/*
 * Builds the help pages about entering a design: a main page whose four Details buttons open pages
 * on radii, thicknesses, media and surface types, and a separate page on encircled energy. The
 * constructors do the work, on one drawing surface that GuidePage lays over the whole dialog.
 * PrintLines writes text straight on that surface, shrinking its font to fit, while PageBuilder
 * adds labels that wrap and stack down a column. The sketches are child surfaces with one unit per
 * twip. A picture at a fixed place limits how far the column above it may grow.
 */
#include "help/gui/data_entry_guide.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <algorithm>
#include <cmath>

#include "platform/controls.h"
#include "platform/drawing_surface.h"
#include "platform/twips.h"
#include "platform/window_fit.h"

namespace voran {

namespace {

const QColor kGrey(224, 224, 224);
const QColor kLightGreen(192, 255, 192);
const QColor kLightYellow(255, 255, 192);
const QColor kLightCyan(128, 255, 255);
const QColor kPaleCyan(192, 255, 255);
const QColor kPink(255, 192, 192);
const QColor kRed(255, 0, 0);

// How a label looks: bold, its own point size, its own colours.
struct Look {
    bool bold = false;
    double points = 0; // 0: the window's size
    QColor text;       // invalid: the window's
    QColor back;       // invalid: none, the page shows through
};
const Look kBold{true, 0, {}, {}};

// Places the labels, caption boxes, buttons and diagrams of one page, each
// named after its kind and number, in twips.
class PageBuilder {
public:
    // The widgets become children of `page`, which deletes them; the builder owns nothing and can
    // be a local of the page's constructor.
    explicit PageBuilder(QWidget* page) : page_(page) {}

    // A label `width` twips wide at (left, top), as tall as its wrapped text
    // needs, or `height` twips.
    QLabel* label(const QString& text, double left, double top, double width, const Look& look = {},
                  double height = 0) {
        auto* l = new QLabel(page_);
        l->setObjectName(QStringLiteral("Label%1").arg(++labels_));
        l->setTextFormat(Qt::PlainText); // "<WaveLength selection>" is text, not markup
        l->setWordWrap(true);
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        // The font starts from the dialog and not from the surface, whose font PrintLines changes
        // while it prints.
        QFont f = page_->window()->font();
        f.setBold(look.bold);
        if (look.points > 0) f.setPointSizeF(look.points);
        l->setFont(f);
        if (look.back.isValid()) {
            // A QLabel paints no background of its own until autoFillBackground is on; the margin
            // keeps the text one pixel off the edge of the colour.
            QPalette p = l->palette();
            p.setColor(QPalette::Window, look.back);
            l->setPalette(p);
            l->setAutoFillBackground(true);
            l->setMargin(1);
        }
        if (look.text.isValid()) SetCaptionColour(l, look.text);
        l->setText(text);
        const int w = TwipsToPixels(width);
        // Comes after the font, the margin and the text are set, because heightForWidth depends on
        // the three of them.
        const int h = height > 0 ? TwipsToPixels(height) : l->heightForWidth(w);
        l->setGeometry(TwipsToPixels(left), TwipsToPixels(top), w, h);
        return l;
    }

    // Labels one below the other down a column.
    void column(double left, double width, double top) {
        left_ = left;
        width_ = width;
        y_ = top;
    }
    // A label starts at the real bottom of the one before plus its gap, so a text that wraps onto
    // more lines pushes the rest down instead of running into it. Labels placed with label()
    // directly do not move y_.
    QLabel* next(const QString& text, const Look& look = {}, double gapAfter = 45) {
        QLabel* l = label(text, left_, y_, width_, look);
        y_ = Bottom(l) + gapAfter;
        return l;
    }
    void skip(double twips) { y_ += twips; }
    double y() const { return y_; }
    void setY(double top) { y_ = top; }

    // A coloured text box that only names its row: read-only, never focused.
    QLineEdit* captionBox(const QString& text, const QColor& colour, double left, double top,
                          double width, double height) {
        auto* e = new QLineEdit(text, page_);
        e->setObjectName(QStringLiteral("Text%1").arg(++boxes_));
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        e->setContextMenuPolicy(Qt::NoContextMenu);
        QPalette p = e->palette();
        p.setColor(QPalette::Base, colour);
        p.setColor(QPalette::Text, Qt::black);
        e->setPalette(p);
        // Shows the start of the caption should it be longer than the box.
        e->setCursorPosition(0);
        PlaceTwips(e, left, top, width, height);
        return e;
    }

    QPushButton* button(const QString& name, const QString& text, double left, double top,
                        double width, double height) {
        auto* b = new QPushButton(text, page_);
        b->setObjectName(name);
        PlaceTwips(b, left, top, width, height);
        return b;
    }

    // A diagram with one user unit per twip, on the page's background.
    DrawingSurface* diagram(double left, double top, double width, double height) {
        auto* d = new DrawingSurface(page_);
        d->setObjectName(QStringLiteral("Picture%1").arg(++pictures_));
        PlaceTwips(d, left, top, width, height);
        d->setBackColor(page_->palette().color(QPalette::Window));
        // y grows downwards here, so a point above the axis has a smaller y. With the scale equal
        // to the size, the drawing functions can work in twips throughout.
        d->Scale(0, 0, width, height);
        d->setFontSize(7);
        return d;
    }

    // QRect::bottom() is the last pixel row inside the widget, one less than its end: top 10 and
    // height 20 give 29, and the 1 added gives 30.
    static double Bottom(const QWidget* w) { return PixelsToTwips(w->geometry().bottom() + 1); }

private:
    QWidget* page_;
    int labels_ = 0, boxes_ = 0, pictures_ = 0;
    double left_ = 0, width_ = 0, y_ = 0;
};

// --- drawing helpers for the diagrams (user units are twips) ---------------

const QColor kInk(0, 0, 0);
const QColor kRayColour(200, 0, 0);
const QColor kAxisColour(0, 0, 160);

// A caption with its top-left corner at (x, y), or centred on x.
void Caption(DrawingSurface* d, const QString& text, double x, double y, bool centred = false) {
    d->setCurrentX(centred ? x - d->TextWidth(text) / 2 : x);
    d->setCurrentY(y);
    d->Print(text, false);
}

// The part of a circle about (cx, cy) of radius |r| that crosses the heights
// cy ± h, on the side of the centre facing the vertex (the vertex lies at cx - r).
void Arc(DrawingSurface* d, double cx, double cy, double r, double h, const QColor& c) {
    constexpr int kSteps = 40;
    // h must not exceed |r|, or the root below gets a negative argument. With r > 0 the arc lies
    // left of its centre: cx = 4400 and r = 1900 give x = 2500 at y = 0, the vertex. With r =
    // -1900 and cx = 1200 it lies on the right, at 3100.
    const double side = r > 0 ? -1 : 1, R = std::fabs(r);
    for (int i = 0; i <= kSteps; ++i) {
        const double y = -h + 2 * h * i / kSteps;
        const double x = cx + side * std::sqrt(R * R - y * y);
        // The first round only places the pen; the next forty draw, each from the end of the one
        // before.
        if (i == 0) {
            d->setCurrentX(x);
            d->setCurrentY(cy + y);
        } else {
            d->LineTo(x, cy + y, c);
        }
    }
}
// Where that arc meets the height cy + y.
double ArcX(double cx, double r, double y) {
    // The same formula as in Arc, so a line drawn to this point ends on the curve.
    return cx + (r > 0 ? -1 : 1) * std::sqrt(r * r - y * y);
}

// A lens between two vertices on the axis at height `axis`, half-height h,
// radii r1 and r2 (positive: centre to the right).
void Lens(DrawingSurface* d, double v1, double r1, double v2, double r2, double axis, double h) {
    // Vertex plus signed radius gives the centre for either sign. The two lines below join the
    // arcs at the rim: for vertices 2500 and 3100, radii 1900 and -1900 and h = 650 they run from
    // about x = 2615 to 2985, so the lens is 600 thick on the axis and about 371 at the rim.
    Arc(d, v1 + r1, axis, r1, h, kInk);
    Arc(d, v2 + r2, axis, r2, h, kInk);
    for (double y : {-h, h})
        d->Line(ArcX(v1 + r1, r1, y), axis + y, ArcX(v2 + r2, r2, y), axis + y, kInk);
}

void ArrowHead(DrawingSurface* d, double x, double y, double dx, double dy, const QColor& c) {
    // dx and dy give the direction alone; their length is divided out, so they must not both be
    // zero. For (1, 0) the tip is at (x, y) and the two strokes end at (x - 90, y ± 40.5).
    const double len = std::hypot(dx, dy), ux = dx / len, uy = dy / len, s = 90;
    d->Line(x, y, x - s * ux - s * 0.45 * uy, y - s * uy + s * 0.45 * ux, c);
    d->Line(x, y, x - s * ux + s * 0.45 * uy, y - s * uy - s * 0.45 * ux, c);
}

// A distance from x1 to x2 at height y, with arrows at both ends and its
// name above the middle.
void Dimension(DrawingSurface* d, double x1, double x2, double y, const QString& name) {
    d->Line(x1, y, x2, y, kInk);
    // The directions point away from the middle: with x1 = 1300 and x2 = 2100 the left arrow gets
    // -800 and the right one 800. x1 and x2 must differ, or ArrowHead divides by zero.
    ArrowHead(d, x1, y, x1 - x2, 0, kInk);
    ArrowHead(d, x2, y, x2 - x1, 0, kInk);
    Caption(d, name, (x1 + x2) / 2, y - d->TextHeight() - 20, true);
}

void Axis(DrawingSurface* d, double x1, double x2, double y) {
    // The surface keeps its draw style, so it is set back to solid for the lines that follow.
    d->setDrawStyle(DrawingSurface::DrawStyle::DashDot);
    d->Line(x1, y, x2, y, kAxisColour);
    d->setDrawStyle(DrawingSurface::DrawStyle::Solid);
}

// The guide's picture: a ray through a lens to the focal plane.
void DrawLensToFocus(DrawingSurface* d) {
    const double axis = 950, v1 = 2500, v2 = 3100, focus = 6900;
    Axis(d, 150, 8350, axis);
    Caption(d, QStringLiteral("Optical axis"), 7350, axis + 40);
    Lens(d, v1, 1900, v2, -1900, axis, 650);
    // The ray enters parallel at height 450, bends at both surfaces, meets the axis at the focus.
    const double h = -450, x1 = ArcX(v1 + 1900, 1900, h), h2 = -380;
    // v2 - 1900 is the centre of the last surface, whose radius is -1900. The ray meets the first
    // surface at about (2554, 500) and leaves the last at about (3062, 570); the height -380 is a
    // fixed number, not worked out from a refractive index.
    const double x2 = ArcX(v2 - 1900, -1900, h2);
    d->setDrawWidth(2);
    d->Line(150, axis + h, x1, axis + h, kRayColour);
    // LineTo goes on from where the line before ended, so nothing else may be drawn between these
    // three calls.
    d->LineTo(x2, axis + h2, kRayColour);
    d->LineTo(focus, axis, kRayColour);
    d->setDrawWidth(1);
    ArrowHead(d, 1100, axis + h, 1, 0, kRayColour);
    Caption(d, QStringLiteral("Light ray"), 300, axis + h - d->TextHeight() - 40);
    Caption(d, QStringLiteral("First surface"), v1 - 150, 40, true);
    Caption(d, QStringLiteral("Last surface"), v2 + 250, 40, true);
    // The pointers run from just under the two captions to the surfaces at 560 above the axis,
    // which has to stay within the lens's half-height of 650.
    d->Line(v1 - 100, 60 + d->TextHeight(), ArcX(v1 + 1900, 1900, -560), axis - 560, kInk);
    d->Line(v2 + 200, 60 + d->TextHeight(), ArcX(v2 - 1900, -1900, -560), axis - 560, kInk);
    d->Line(focus, 200, focus, 1700, kInk);
    Caption(d, QStringLiteral("Focal plane"), focus + 80, 220);
    Dimension(d, v2, focus, 1500, QStringLiteral("B.F.L."));
}

// The radius page's picture: +R with the centre to the right of its
// surface, -R with the centre to the left.
void DrawRadiusSigns(DrawingSurface* d) {
    const double axis = 1250, h = 900;
    Axis(d, 100, 7650, axis);
    Caption(d, QStringLiteral("Optical axis"), 150, axis + 60);
    for (const auto& [vertex, radius, sign] : {std::tuple{900.0, 2000.0, QStringLiteral("+R")},
                                               std::tuple{6850.0, -2000.0, QStringLiteral("-R")}}) {
        // The signed radius serves both cases: 900 + 2000 puts one centre at 2900, 6850 - 2000
        // puts the other at 4850. The arc and the arrow below turn with the same sign.
        const double centre = vertex + radius;
        d->setDrawWidth(2);
        Arc(d, centre, axis, radius, h, kInk);
        d->setDrawWidth(1);
        d->Circle(centre, axis, 40, kInk);
        // The radius, drawn from the vertex to the centre just above the axis.
        d->Line(vertex, axis - 250, centre, axis - 250, kRayColour);
        ArrowHead(d, centre, axis - 250, radius, 0, kRayColour);
        Caption(d, sign, (vertex + centre) / 2, axis - 300 - d->TextHeight(), true);
        Caption(d, QStringLiteral("Center of Curvature"), centre, axis + 300, true);
        d->Line(centre, axis + 60, centre, axis + 280, kInk);
    }
    Caption(d, QStringLiteral("Light"), 150, 150);
    d->Line(150, 200 + d->TextHeight(), 700, 200 + d->TextHeight(), kRayColour);
    ArrowHead(d, 700, 200 + d->TextHeight(), 1, 0, kRayColour);
}

// The thickness page's picture: a biconvex lens and a meniscus with the
// three axial thicknesses.
void DrawThicknesses(DrawingSurface* d) {
    const double axis = 1050, h = 750;
    Axis(d, 100, 7800, axis);
    Caption(d, QStringLiteral("Optical axis"), 6800, axis + 40);
    const double a1 = 1300, a2 = 2100, b1 = 3700, b2 = 4300;
    Lens(d, a1, 1800, a2, -1800, axis, h);
    Lens(d, b1, 1200, b2, 1700, axis, 700);
    // Lines drop from the four vertices to 2150, a little past the dimension lines at 2100. D1, D2
    // and D3 are then 800, 1600 and 600 twips long, measured from vertex to vertex.
    for (double x : {a1, a2, b1, b2})
        d->Line(x, axis + 80, x, 2150, kInk);
    Dimension(d, a1, a2, 2100, QStringLiteral("D1"));
    Dimension(d, a2, b1, 2100, QStringLiteral("D2"));
    Dimension(d, b1, b2, 2100, QStringLiteral("D3"));
    Caption(d, QStringLiteral("Axial Thickness"), 5300, 2100 - d->TextHeight() / 2);
}

} // namespace

// --- the common page -------------------------------------------------------

GuidePage::GuidePage(const QString& objectName, const QString& caption, double widthTwips,
                     double heightTwips, double leftTwips, double topTwips,
                     const QColor& background, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(objectName);
    setWindowTitle(caption);
    const QSize size = TwipsSize(widthTwips, heightTwips);
    setFixedSize(size);
    QPalette p = palette();
    p.setColor(QPalette::Window, background);
    setPalette(p);
    // The surface fills the dialog, and the page's labels and pictures become its children, so
    // they lie over what PrintLines writes.
    client_ = new DrawingSurface(this);
    client_->setObjectName(QStringLiteral("Client"));
    client_->setGeometry(QRect(QPoint(0, 0), size));
    client_->setBackColor(background);
    client_->setForeColor(palette().color(QPalette::WindowText));
    // A negative left means the page has no place of its own, as Frmguidaraggi asks with -1, and
    // the placing is left to Qt.
    if (leftTwips >= 0) {
        move(TwipsToPixels(leftTwips), TwipsToPixels(topTwips));
        const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
        if (screen) PlaceInsideArea(this, screen->availableGeometry());
    }
}

double GuidePage::PrintLines(const QStringList& lines, double bottomTwips) {
    DrawingSurface* d = client_;
    const QFont own = d->font();
    // The surface is given no scale here, so its units are pixels: `bottomTwips` is converted on
    // the way in and the end of the text on the way out.
    const double width = d->ScaleWidth(), bottom = TwipsToPixels(bottomTwips);
    // Asked again after each step, since both measures change with the font. From a size of 9 the
    // loop below goes to 8.75, 8.5 and so on, down to 5 at the smallest; a text that still does
    // not fit is printed at that size.
    auto fits = [&] {
        double widest = 0;
        for (const QString& line : lines)
            widest = std::max(widest, d->TextWidth(line));
        return widest <= width && lines.size() * d->TextHeight() <= bottom;
    };
    // The program's font is wider than the one these pages were laid out in.
    for (double points = own.pointSizeF(); !fits() && points > 5; points -= 0.25)
        d->setFontSize(points - 0.25);
    d->setCurrentX(0);
    d->setCurrentY(0);
    for (const QString& line : lines) {
        d->Print(line);
        printed_ << line;
    }
    // Print moves down a line each time, so this is the height just below the last line, from
    // which a page can start its column.
    const double end = d->CurrentY();
    d->setFont(own); // the labels on the page keep the window's font
    return PixelsToTwips(end);
}

// --- Frmguidadati ----------------------------------------------------------

Frmguidadati::Frmguidadati(QWidget* parent)
    : GuidePage(QStringLiteral("Frmguidadati"), QStringLiteral(" Parameters input-Help"), 8955,
                8265, 2490, 285, QGuiApplication::palette().color(QPalette::Window), parent) {
    const QString indent(5, QLatin1Char(' '));
    // The limit of 2060 keeps the text clear of the picture, which starts at 2100; the empty
    // strings leave blank lines.
    PrintLines(
        {QStringLiteral("        1--NEW DESIGN"), QStringLiteral("        2--OPEN EXISTING DESIGN"),
         QString(),
         QStringLiteral("1- To create and analyze a NEW DESIGN  click -NEW- then  follow the next "
                        "steps for data input:"),
         QString(),
         QStringLiteral("  a) NUMBER of SURFACES of the optical system : Max. allowed number is "
                        "100 SURF.(excepted Focal Plane)"),
         indent + QStringLiteral("Type the number of surfaces in its box and click O.K.: the text "
                                 "boxes for all the system parameters appear."),
         indent + QStringLiteral("NOTE: light always travels from left to right up to the first "
                                 "surface;"),
         indent + QStringLiteral("after refractions and reflections it goes on to the last "
                                 "surface,"),
         indent + QStringLiteral("whatever direction it then travels in.")},
        2060);

    PageBuilder b(client());
    DrawLensToFocus(b.diagram(300, 2100, 8475, 1755));

    b.column(300, 8400, 3930);
    b.next(QStringLiteral("For each optical surface enter the following parameters:"), kBold);
    b.next(QStringLiteral("b) - Half-Diam.: the half-diameter of every surface the rays cross."),
           {}, 90);

    struct Row {
        const char *mark, *caption, *button;
        QColor colour;
        void (Frmguidadati::*open)();
    };
    const Row rows[] = {
        {"c) -", "Curvature Radius   ----------------->", "Cmddettagliraggi", kPink,
         &Frmguidadati::Cmddettagliraggi_Click},
        {"d) -", "Axial Thickness     ------------------>", "Cmddettaglispessori", kPaleCyan,
         &Frmguidadati::Cmddettaglispessori_Click},
        {"e) -", "Medium (Air/Glass) ----------------->", "Cmddettagliindici", kLightGreen,
         &Frmguidadati::Cmddettagliindici_Click},
        {"f) -", "Surface Type       ------------------->", "Cmddettaglitiposup", kLightYellow,
         &Frmguidadati::Cmddettaglitiposup_Click},
    };
    // Kept because `top` moves on in the loop, and the label about units is placed beside the rows
    // afterwards.
    const double rowsTop = b.y();
    double top = rowsTop;
    for (const Row& r : rows) {
        b.label(QString::fromLatin1(r.mark), 300, top + 50, 500, {}, 300);
        b.captionBox(QString::fromLatin1(r.caption), r.colour, 850, top, 3500, 330);
        QPushButton* details = b.button(QString::fromLatin1(r.button), QStringLiteral("Details"),
                                        4450, top, 1000, 360);
        connect(details, &QPushButton::clicked, this, r.open);
        // A step of 440 leaves 80 below a button 360 high. After four rows `top` is rowsTop +
        // 1760, and the column below starts 60 further down.
        top += 440;
    }
    // Beside the thickness and medium rows.
    b.label(QStringLiteral("Use METRIC Units and DEGREES for Angles"), 5800, rowsTop + 330, 2950,
            {true, 12, QColor(64, 64, 64), QColor(255, 255, 0)});

    b.column(300, 8400, top + 60);
    b.next(QStringLiteral("g) - Entering beam half-Diameter: the half-diameter of the beam the "
                          "system takes in."));
    b.next(QStringLiteral("h) - Half-Field Angle: the half-field angle of the incoming beam, in "
                          "degrees."),
           {}, 120);
    b.next(QStringLiteral("2-Open Existing design"), kBold);
    b.next(
        QStringLiteral("Open a design with Open in the File menu or the Open icon of the toolbar, "
                       "then choose its file."),
        {}, 150);

    // Two labels stand side by side at one height: b.label leaves y() as it is, and the red one
    // ends at 1900, 150 before the text beside it.
    QLabel* warning =
        b.label(QStringLiteral("WARNING"), 300, b.y(), 1600, {true, 13.5, Qt::white, kRed});
    warning->setAlignment(Qt::AlignCenter);
    b.label(QStringLiteral("After any parameter change and before  Analyzing click  always the OK "
                           "(update) button ."),
            2050, b.y(), 6600, {true, 9.75, {}, {}});
}

void Frmguidadati::Cmddettagliraggi_Click() {
    // exec blocks until the page is closed, so the page can live on the stack and is gone before
    // its parent. The three handlers below work the same way.
    Frmguidaraggi page(this);
    page.exec();
}
void Frmguidadati::Cmddettaglispessori_Click() {
    Frmguidaspessori page(this);
    page.exec();
}
void Frmguidadati::Cmddettagliindici_Click() {
    Frmguidaindici page(this);
    page.exec();
}
void Frmguidadati::Cmddettaglitiposup_Click() {
    Frmguidatiposup page(this);
    page.exec();
}

// --- the detail pages -------------------------------------------------------

Frmguidaraggi::Frmguidaraggi(QWidget* parent)
    : GuidePage(QStringLiteral("Frmguidaraggi"), QStringLiteral("Curvature Radius Help"), 8130,
                5925, -1, -1, Qt::white, parent) {
    PageBuilder b(client());
    b.label(QStringLiteral("CURVATURE RADIUS"), 240, 150, 2400, kBold);
    b.label(QStringLiteral("Radius textbox"), 2800, 120, 1800, {false, 0, {}, kGrey});
    b.label(QStringLiteral("The curvature radius R of a surface is:"), 240, 560, 7600);
    const std::pair<const char*, const char*> rules[] = {
        {"POSITIVE", "when the center of curvature lies to the right of the surface;"},
        {"NEGATIVE", "when the center of curvature lies to the left of the surface;"},
        {"  0 (Zero)", "when the radius is infinite, that is, the surface is flat."}};
    // The rules start at 900, 1260 and 1620, clear of the picture at 2160. The step is fixed, so a
    // rule long enough to wrap could run into the next one.
    double top = 900;
    for (const auto& [word, rule] : rules) {
        b.label(QString::fromLatin1(word), 480, top, 1300, kBold);
        b.label(QString::fromLatin1(rule), 1900, top, 6000);
        top += 360;
    }
    // DrawRadiusSigns draws in fixed twips up to x = 7650, so the width of 7755 must not shrink
    // below that. The picture ends at 4815, above the example at 4950.
    DrawRadiusSigns(b.diagram(60, 2160, 7755, 2655));
    b.label(QStringLiteral("Example: in a biconvex lens, with the light entering from the left, "
                           "the first radius is positive and the second negative."),
            240, 4950, 7600);
}

Frmguidaspessori::Frmguidaspessori(QWidget* parent)
    : GuidePage(QStringLiteral("Frmguidaspessori"), QStringLiteral("Axial Thickness Help"), 8235,
                6285, 1515, 1125, QGuiApplication::palette().color(QPalette::Window), parent) {
    PageBuilder b(client());
    b.label(QStringLiteral("AXIAL THICKNESS"), 240, 60, 2400, kBold);
    b.label(QStringLiteral("Thickn textbox"), 2800, 30, 1800, {false, 0, {}, kGrey});
    // The two empty lines leave room for the heading labels placed above, at 60 and 30. The column
    // then starts from where the text really ended, whatever font size it took.
    const double end = PrintLines(
        {QString(), QString(),
         QStringLiteral("Axial thickness is the distance ,along optical axis, from actual surface"),
         QStringLiteral(" to the next surface.")},
        1000);
    b.column(120, 8000, end + 60);
    b.next(QStringLiteral(" POSITIVE  value if light is travelling from left to right"), kBold, 20);
    b.next(QStringLiteral(" NEGATIVE value if light is travelling from right to left (ex: after a "
                          "reflection)."),
           kBold, 90);
    b.next(
        QStringLiteral("The number of axial thicknesses is the number of surfaces minus one: the "
                       "distance from the last surface to the focal plane is not entered, as it "
                       "is the back focal length (B.F.L.), which the program computes."),
        {}, 90);
    b.next(QStringLiteral("Example: a single lens has two surfaces and one thickness; two "
                          "air-spaced lenses (four surfaces) have three thicknesses, D1, D2 and D3 "
                          "in the picture below."));
    // The picture has a fixed place, from 3420 to 6075, so the labels above it must have ended by
    // 3420 in the font in use.
    DrawThicknesses(b.diagram(120, 3420, 7935, 2655));
}

Frmguidaindici::Frmguidaindici(QWidget* parent)
    : GuidePage(QStringLiteral("Frmguidaindici"), QStringLiteral("Refraction Index input Help"),
                7665, 7710, 1515, 645, QGuiApplication::palette().color(QPalette::Window), parent) {
    PageBuilder b(client());
    // The text is one column, so the order of these calls is the order on the page, and the
    // heights follow from the texts.
    b.column(120, 7420, 90);
    b.next(QStringLiteral("Before choosing the media, click the <WaveLength selection> button to "
                          "choose the wavelengths."),
           {true, 0, {}, Qt::white}, 60);
    b.next(QStringLiteral("In the window that opens, up to six wavelengths (spectral lines or "
                          "colours) can be chosen and stored."),
           {false, 0, {}, kGrey}, 30);
    b.next(QStringLiteral("Wavelength 1 is the reference wavelength: by default the e line."),
           {true, 0, Qt::black, kLightGreen}, 30);
    b.next(QStringLiteral("The other wavelengths are optional, as the design needs them; the "
                          "analyses ignore the wavelengths not selected."),
           {false, 0, {}, kGrey}, 90);
    b.next(QStringLiteral("Then by clicking each medium box you can select the following Medium:"),
           {}, 45);
    b.next(QStringLiteral(" + AIR  (with positive  Index)"), {false, 0, {}, Qt::white}, 15);
    b.next(QStringLiteral(" - AIR  (with negative Index)"), {false, 0, {}, kGrey}, 15);
    // The labels differ in the name alone, so another catalog needs just an entry here; the labels
    // below then move down, while the page height of 7710 stays fixed.
    for (const char* catalog : {"SCHOTT", "OHARA", "CORNING", "HOYA", "LZOS", "CHENGDU", "SPECIAL"})
        b.next(
            QStringLiteral(" %1: choose the glass in the window that opens; store it with + or - "
                           "index")
                .arg(QLatin1String(catalog)),
            {false, 0, {}, kLightCyan}, 15);
    b.next(QStringLiteral("DIRECT (enter into the textboxes direct index values)"),
           {false, 0, {}, kPaleCyan}, 90);
    b.next(QStringLiteral("The medium chosen (air or glass) is always the medium after the "
                          "surface."),
           {false, 0, {}, Qt::white}, 60);
    b.next(QStringLiteral("The refractive indices of the chosen glasses at the chosen wavelengths "
                          "are computed automatically."),
           {true, 0, {}, kLightYellow}, 90);
    b.next(QStringLiteral(" REFRACTION INDEX  of the Medium crossed by light is:"), kBold, 30);
    b.next(QStringLiteral("POSITIVE when light is travelling from Left to Right."), kBold, 15);
    b.next(QStringLiteral("NEGATIVE when light is travelling from Right to Left."), kBold, 90);
    b.next(QStringLiteral("Every analysis plot shows the wavelengths in the colours chosen in the "
                          "wavelength window."));
}

Frmguidatiposup::Frmguidatiposup(QWidget* parent)
    : GuidePage(QStringLiteral("Frmguidatiposup"), QStringLiteral(" Surface type  Help"), 7695,
                6525, 1395, 285, QGuiApplication::palette().color(QPalette::Window), parent) {
    // Set before PrintLines, which prints in the surface's fore colour.
    client()->setForeColor(Qt::black);
    SetCaptionColour(this, Qt::black);
    PageBuilder b(client());
    b.label(QStringLiteral("SURFACE TYPE"), 240, 60, 2000, kBold);
    b.label(QStringLiteral("SurfaceType Textbox"), 2400, 30, 2200, {false, 0, {}, kGrey});
    const double end = PrintLines({QString(), QString(),
                                   QStringLiteral("SURFACE TYPE means that the surface is :"),
                                   QStringLiteral("SPHERICAL ,CONIC ,HIGH-ORDER or Obscuration "
                                                  "Screen.")},
                                  1000);
    b.column(120, 7450, end + 45);
    b.next(QStringLiteral("Choose the type of each surface in its SURFACE TYPE box."), {}, 90);

    b.next(QStringLiteral("\"SPHERE\""), kBold, 10);
    b.next(QStringLiteral("No coefficient is typed."), {}, 70);

    b.next(QStringLiteral("\"CONIC\""), kBold, 10);
    b.next(QStringLiteral("In the window that opens, enter the conic constant K (the "
                          "Schwarzschild coefficient), related to the eccentricity E by K = -E "
                          "squared:"),
           {}, 30);
    const Look red{true, 0, kRed, {}};
    // The ranges follow from K = -E squared: E = 0 gives the sphere, E = 0.5 gives -0.25, a
    // prolate ellipsoid, E = 1 gives -1, the paraboloid, and E = 2 gives -4. K > 0 answers to no
    // real E.
    const char* ranges[] = {"Paraboloid            K= -1", "Sphere                 K= 0",
                            "Iperboloid             K < -1", "Prolate Ellipsoid   -1<K<0",
                            "Oblate  Ellipsoid     K>0"};
    // Two columns: three ranges, then two.
    const double rangesTop = b.y();
    double bottom = rangesTop;
    for (int i = 0; i < 5; ++i) {
        // The first three entries go down the left column, the other two down the right: i = 4
        // lands at 4080, rangesTop + 230. label() does not move the column, so the lowest bottom
        // is collected here and setY goes on from it.
        QLabel* l = b.label(QString::fromLatin1(ranges[i]), i < 3 ? 480 : 4080,
                            rangesTop + (i % 3) * 230, 3300, red);
        bottom = std::max(bottom, PageBuilder::Bottom(l));
    }
    b.setY(bottom + 70);

    b.next(QStringLiteral("\"HIGH-ORDER\""), kBold, 10);
    b.next(QStringLiteral("Enter K and the coefficients a4, a6, a8 of the general surface "
                          "equation:"),
           {}, 20);
    // With K = 0 the root is that of 1 - c^2h^2, the sphere; with K = -1 the root is 1 and the
    // divisor 2, the paraboloid.
    b.next(QStringLiteral(" z= ch^2/(1+(1-(K+1)c^2h^2)^1/2) +a4h^4+a6h^6 +a8h^8 "), red, 20);
    b.next(QStringLiteral("z = sag of the surface at the point; h = distance of the point from the "
                          "optical axis; c = 1/curvature radius; a4, a6, a8 = high-order "
                          "coefficients; K = conic constant. With K = -1 the first term reduces "
                          "to c h^2/2."),
           {}, 70);

    b.next(QStringLiteral("\"Obscuration Screen\""), kBold, 10);
    b.next(QStringLiteral("The surface blocks the incoming rays and simulates an obstruction "
                          "(a secondary mirror or its holder)."));
}

Frmguidaeep::Frmguidaeep(QWidget* parent)
    : GuidePage(QStringLiteral("Frmguidaeep"),
                QStringLiteral("Geometrical EEP (encircled energy plot) "), 7740, 3435, 3720, 525,
                Qt::white, parent) {
    PageBuilder b(client());
    b.column(170, 7400, 120);
    b.next(QStringLiteral("Geometrical E.E.P.(encircled energy plot)"), {true, 0, {}, kLightGreen},
           120);
    // The line breaks in the text are kept and word wrap stays on as well, so a line too wide for
    // 7400 twips wraps and the label grows with it.
    b.next(QStringLiteral(
        "The geometric encircled-energy plot is the geometric energy distribution\n"
        "inside the spot diagram. It is obtained by counting the spot-diagram points\n"
        "that fall inside circles of increasing diameter, all centred on the chief ray\n"
        "or on the image centroid, up to the circle that holds the whole spot.\n"
        "The energy inside each circle is compared with the total energy of the spot.\n"
        "The result is shown as a diagram, with the circle radius on the abscissa\n"
        "and the percentage of the energy inside the circle on the ordinate,\n"
        "and as a table."));
}

} // namespace voran
