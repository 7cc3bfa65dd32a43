/*
 * Shows catalog glasses as coloured dots on three diagrams and names the glass under the mouse.
 * The path is alike in the three windows: ticked check boxes give table rows, ComputeCatalogPoints
 * turns a row into points, drawn_ keeps them and drawPoints paints them. The read-out searches
 * drawn_ within view_, so both must match what is on the surface. startView clears the surface and
 * stores the view, and therefore comes before any drawing. The two vd diagrams zoom to a fixed
 * view with a numbered grid; the P-P window shrinks its current view and checks four wavelengths
 * before it touches the picture.
 */
#include "glassmaps/gui/glass_diagram_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <algorithm>

#include "common/number_text.h"
#include "model/design.h"
#include "platform/controls.h"
#include "platform/drawing_surface.h"
#include "platform/fonts.h"
#include "platform/message_box.h"
#include "platform/shapes.h"
#include "platform/window_fit.h"
#include "platform/wrap_button.h"

namespace voran {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }
QColor ColourOf(const DiagramColour& c) { return QColor(c.red, c.green, c.blue); }

const QColor kGridGrey(192, 192, 192);
const QColor kYellow(255, 255, 0);
const QColor kLightYellow(255, 255, 192);

// The check boxes' colours, by caption: background and text.
struct CheckLook {
    // The caption is the key: the constructor compares it with the caption in the diagram's table,
    // so the spelling must match there. A catalog without an entry here keeps the default colours.
    const char* caption;
    QColor back, text;
};
const CheckLook kCheckLooks[] = {
    {"Schott", QColor(0, 0, 255), Qt::white},   {"Ohara", QColor(255, 0, 0), Qt::white},
    {"Corning", QColor(0, 255, 0), Qt::black},  {"Hoya", QColor(0, 0, 0), Qt::white},
    {"LZOS", QColor(255, 0, 255), Qt::white},   {"Chengdu", QColor(0, 255, 255), Qt::black},
    {"Special", QColor(192, 64, 0), Qt::white},
};

// A grid number: 100, 90, ..., 1.4, 1.5, ...
QString GridNumber(double v) { return Q(PlainDouble(RoundDecimals(v, 2))); }

void SetView(DrawingSurface* d, const DiagramView& v) {
    d->Scale(v.left, v.top, v.right, v.bottom);
}

} // namespace

// --- the common frame --------------------------------------------------------

GlassDiagramWindow::GlassDiagramWindow(const QString& objectName, const QString& caption,
                                       DiagramKind kind, const Design& design, const Layout& layout,
                                       bool windowMenuSingular, QWidget* parent)
    : AnalysisWindow(
          objectName, caption,
          [windowMenuSingular] {
              // The frame is built by a lambda called on the spot, because the base class needs it
              // before the members of this class exist; it may use constructor parameters but no
              // member.
              AnalysisFrame f;
              f.menu = {{"Exit", "&Exit", FrameCommand::Exit},
                        {"Print", "&Print", FrameCommand::Print},
                        {"SaveImage", "&Save as bmp file", FrameCommand::Save}};
              if (windowMenuSingular) f.windowList = {"Window", "&Window"};
              return f;
          }(),
          parent),
      kind_(kind), design_(design) {
    QWidget* b = body();
    frame_ = MakeControl<QGroupBox>(b, QString::fromLatin1(layout.frameName), layout.frame[0],
                                    layout.frame[1], layout.frame[2], layout.frame[3]);
    frame_->setTitle(QStringLiteral("Glass Catalog"));
    const auto table = DiagramCatalogs(kind);
    // The position in the table is the row number that checks_, tickedRows and drawPoints rely on.
    // checks_ has seven places, so a table may have at most seven rows. The boxes stand 360 twips
    // apart, a seventh from 2520 to 2775, above the button at 3000 or 3120.
    for (std::size_t i = 0; i < table.size(); ++i) {
        const DiagramCatalog& c = table[i];
        QCheckBox* box = MakeControl<QCheckBox>(frame_, QString::fromLatin1(c.check), 120,
                                                360 + 360 * static_cast<double>(i), 1095, 255);
        box->setText(QString::fromLatin1(c.caption));
        for (const CheckLook& look : kCheckLooks)
            if (qstrcmp(look.caption, c.caption) == 0) SetCheckColours(box, look.back, look.text);
        checks_[i] = box;
    }
    auto* update = MakeControl<WrapButton>(frame_, QStringLiteral("Command1"), 120,
                                           kind == DiagramKind::PvsP ? 3120 : 3000, 1095, 615);
    update->setText(QString::fromLatin1(layout.command));
    // A click reaches the derived window's FullRedraw through Command1_Click. The constructor
    // itself draws nothing: FullRedraw is pure virtual here, and the derived labels it uses do not
    // exist yet.
    connect(update, &QPushButton::clicked, this, [this] { Command1_Click(); });
    Command1_ = update;

    Picture1_ =
        MakeControl<DrawingSurface>(b, QStringLiteral("Picture1"), layout.picture[0],
                                    layout.picture[1], layout.picture[2], layout.picture[3]);
    Picture1_->setBackColor(layout.pictureBack);
    Picture1_->setForeColor(palette().color(QPalette::WindowText));
    connect(Picture1_, &DrawingSurface::MouseDown, this,
            [this](Qt::MouseButton button, Qt::KeyboardModifiers, double x, double y) {
                Picture1_MouseDown(button, x, y);
            });
    connect(Picture1_, &DrawingSurface::MouseMove, this,
            [this](Qt::MouseButtons buttons, Qt::KeyboardModifiers, double x, double y) {
                Picture1_MouseMove(buttons, x, y);
            });
}

QLabel* GlassDiagramWindow::label(const char* name, const QString& text, double left, double top,
                                  double width, double height, const QColor& back, bool bold) {
    QLabel* l = MakeCaption(body(), QString::fromLatin1(name), text, left, top, width, height);
    if (back.isValid()) SetBackColour(l, RgbFromColor(back));
    QFont f = l->font();
    f.setBold(bold);
    l->setFont(f);
    return l;
}

std::vector<int> GlassDiagramWindow::tickedRows() const {
    std::vector<int> rows;
    for (std::size_t i = 0; i < checks_.size(); ++i)
        if (checks_[i] && checks_[i]->isChecked()) rows.push_back(static_cast<int>(i));
    return rows;
}

GlassConditions GlassDiagramWindow::conditions() const { return LookupConditions(design_); }

// Keeps a copy in view_ for glassAt and the P-P zoom. What was drawn is gone after this call, so
// grid, points and names must follow it.
void GlassDiagramWindow::startView(const DiagramView& v) {
    Picture1_->Cls();
    view_ = v;
    SetView(Picture1_, v);
}

// The colour comes from the table by c.row, so the points must have been computed for the same
// kind_. The width goes back to 1 because the surface keeps it for whatever is drawn next.
void GlassDiagramWindow::drawPoints(const CatalogPoints& c, int width) {
    const QColor colour = ColourOf(DiagramCatalogs(kind_)[static_cast<std::size_t>(c.row)].point);
    Picture1_->setDrawWidth(width);
    for (const GlassPoint& p : c.points)
        Picture1_->PSet(p.x, p.y, colour);
    Picture1_->setDrawWidth(1);
}

void GlassDiagramWindow::drawAbbeGrid(const AbbeGrid& g, const QColor& numbers) {
    DrawingSurface* d = Picture1_;
    d->setDrawWidth(1);
    d->setForeColor(numbers);
    for (int k = 0; k <= 10; ++k) {
        const double y = g.first + g.step * k, vd = 100 - 10.0 * k;
        d->Line(100, y, 0, y, kGridGrey);
        d->Line(vd, g.vdLineFrom, vd, g.vdLineTo, kGridGrey);
        d->setCurrentX(vd);
        d->setCurrentY(g.first);
        d->PrintInView(GridNumber(vd));
        d->setCurrentX(g.numbersAtVd);
        d->setCurrentY(y + g.numberRaise);
        d->PrintInView(GridNumber(y));
    }
}

// The search covers the points drawn, not the boxes ticked: a box ticked or cleared since then
// changes nothing until the next redraw.
std::optional<GlassHit> GlassDiagramWindow::glassAt(double x, double y) const {
    return PickGlass(kind_, drawn_, view_, x, y);
}

// --- Nd-vd -------------------------------------------------------------------

FrmGlassNdVd::FrmGlassNdVd(const Design& design, QWidget* parent)
    : GlassDiagramWindow(QStringLiteral("FrmGlassNdVd"), QStringLiteral("Nd-Vd Diagram"),
                         DiagramKind::NdVd, design,
                         {"Frame2",
                          {0, 780, 1335, 3735},
                          "UPDATE Nd/Vd",
                          {1460, 420, 10095, 6615},
                          QGuiApplication::palette().color(QPalette::Window)},
                         true, parent) {
    setSizeTwips(11640, 7395);
    SetCaptionColour(frame_, QColor(0, 0, 128));
    const QFont courier = CarriedFont(u"Courier New", 9.75);
    Command1_->setFont(courier);
    label("Label9", QStringLiteral("Zoom:Left mouse button"), 1455, 120, 2300, 255, Qt::white,
          false);
    label("Label8", QStringLiteral("Vd = (Nd-1)/(Nf-Nc)"), 4995, 120, 2940, 255)->setFont(courier);
    label("Label33", QStringLiteral("Index (Nd)"), 10215, 150, 1215, 255);
    label("Label4", QStringLiteral("Abbe (Vd)"), 1440, 7080, 1000, 255);
    Label5_ = label("Label5", {}, 15, 5460, 1335, 420);
    Label5_->setWordWrap(true);
    Label5_->setFont(CarriedFont(u"Arial", Label5_->font().pointSizeF()));
    Label6_ = label("Label6", {}, 20, 5940, 435, 255, kYellow);
    Label1_ = label("Label1", {}, 500, 5940, 855, 255, kLightYellow);
    Label7_ = label("Label7", {}, 20, 6240, 435, 255, kYellow);
    Label2_ = label("Label2", {}, 500, 6240, 855, 255, kLightYellow);
    textColour_ = Picture1_->ForeColor();
}

// The index lines go from 1.4 to 2.4, but the vd lines end at 2.05. `numbersAt` is the vd where
// the index numbers stand: 18 in the full view, 13 in a zoom.
void FrmGlassNdVd::DrawGrid(double numbersAt) {
    drawAbbeGrid({1.4, 0.1, 2.05, 1.4, 0.02, numbersAt}, textColour_);
}

// Runs for the update button and for a resize, so resizing a zoomed window brings back the full
// view. The grid comes first so that the dots lie on top of its lines.
void FrmGlassNdVd::FullRedraw() {
    startView(FullView(kind_));
    Label1_->clear();
    Label2_->clear();
    Label5_->clear();
    Label6_->setText(QStringLiteral("Vd"));
    Label7_->setText(QStringLiteral("Nd"));
    DrawGrid(18);
    drawn_.clear();
    for (int row : tickedRows()) {
        drawn_.push_back(ComputeCatalogPoints(kind_, row, conditions()));
        drawPoints(drawn_.back(), 3);
    }
}

// A press of any button: a 20 vd wide view about the point, every glass named.
void FrmGlassNdVd::Picture1_MouseDown(Qt::MouseButton, double x, double y) {
    // FixedZoom is given the point but not the current view, so a second press moves the view
    // without narrowing it further.
    startView(FixedZoom(kind_, x, y));
    // The grid has to be drawn before the loop, which overwrites textColour_ with the colour of
    // each ticked catalog's names.
    DrawGrid(13);
    drawn_.clear();
    for (int row : tickedRows()) {
        const DiagramCatalog& c = DiagramCatalogs(kind_)[static_cast<std::size_t>(row)];
        textColour_ = ColourOf(c.name);
        drawn_.push_back(ComputeCatalogPoints(kind_, row, conditions()));
        drawPoints(drawn_.back(), 3);
        // Print uses the surface's fore colour, and names and dots have separate colours in the
        // table; drawPoints hands its colour to PSet and does not set the fore colour.
        Picture1_->setForeColor(textColour_);
        for (const GlassPoint& p : drawn_.back().points) {
            Picture1_->setCurrentX(p.x - 0.01);
            Picture1_->setCurrentY(p.y);
            Picture1_->Print(Q(p.displayName));
        }
    }
}

void FrmGlassNdVd::Picture1_MouseMove(Qt::MouseButtons, double x, double y) {
    Label1_->setText(Q(FixedText(x, 2)));
    Label2_->setText(Q(FixedText(y, 5)));
    // Without a glass under the mouse the label keeps the last one found, so it can still be read
    // after the mouse has moved on.
    if (auto hit = glassAt(x, y)) Label5_->setText(Q(HitText(kind_, *hit)));
}

// --- P F,e -------------------------------------------------------------------

FrmGlassPFE::FrmGlassPFE(const Design& design, QWidget* parent)
    : GlassDiagramWindow(QStringLiteral("FrmGlassPFE"),
                         QStringLiteral(" Relative Partial Dispersion Diagram"), DiagramKind::PFe,
                         design,
                         {"Frame1",
                          {80, 960, 1335, 3735},
                          "UPDATE Pfe/Vd",
                          {1520, 480, 10095, 6600},
                          QGuiApplication::palette().color(QPalette::Window)},
                         false, parent) {
    setSizeTwips(11680, 7460);
    label("Label9", QStringLiteral("Zoom:Left mouse button"), 1560, 120, 2300, 255, Qt::white,
          false);
    label("Label8", QStringLiteral("Pf,e = (Nf-Ne)/(Nf-Nc)"), 4920, 120, 3075, 255);
    Label3_ = label("Label3", {}, 10920, 200, 735, 255);
    label("Label4", QStringLiteral("Abbe (Vd)"), 1560, 7140, 1000, 255);
    Label5_ = label("Label5", {}, 120, 5640, 1335, 420, QColor(192, 192, 192));
    Label5_->setWordWrap(true);
    SetTextColour(Label5_, RgbFromColor(Qt::black));
    Label6_ = label("Label6", {}, 120, 6120, 435, 255, kYellow);
    Label1_ = label("Label1", {}, 600, 6120, 855, 255, kLightYellow);
    Label7_ = label("Label7", {}, 120, 6420, 470, 255, kYellow);
    Label2_ = label("Label2", {}, 600, 6420, 855, 255, kLightYellow);
    textColour_ = Picture1_->ForeColor();
}

// Clears and sets the view, the axis labels and the grid; no points yet.
void FrmGlassPFE::DrawView(const DiagramView& v) {
    startView(v);
    for (QLabel* l : {Label1_, Label2_, Label5_})
        l->clear();
    Label6_->setText(QStringLiteral("Vd"));
    Label7_->setText(QStringLiteral("P f,e"));
    Label3_->setText(QStringLiteral("P f,e"));
    // The horizontal lines run from 0.45 to 0.55 and the vd lines between 0.448 and 0.485. The
    // number 0.48 stands at 0.481 and vd 18, in the full view and in a zoom alike.
    drawAbbeGrid({0.45, 0.01, 0.448, 0.485, 0.001, 18}, textColour_);
}

void FrmGlassPFE::FullRedraw() {
    DrawView(FullView(kind_));
    drawn_.clear();
    for (int row : tickedRows()) {
        drawn_.push_back(ComputeCatalogPoints(kind_, row, conditions()));
        drawPoints(drawn_.back(), 3);
    }
}

void FrmGlassPFE::Picture1_MouseDown(Qt::MouseButton, double x, double y) {
    DrawView(FixedZoom(kind_, x, y));
    drawn_.clear();
    for (int row : tickedRows()) {
        textColour_ = ColourOf(DiagramCatalogs(kind_)[static_cast<std::size_t>(row)].point);
        drawn_.push_back(ComputeCatalogPoints(kind_, row, conditions()));
        drawPoints(drawn_.back(), 3);
    }
}

void FrmGlassPFE::Picture1_MouseMove(Qt::MouseButtons, double x, double y) {
    Label1_->setText(Q(FixedText(x, 2)));
    Label2_->setText(Q(FixedText(y, 5)));
    if (auto hit = glassAt(x, y)) Label5_->setText(Q(HitText(kind_, *hit)));
}

// --- P-P ---------------------------------------------------------------------

FrmPvsP::FrmPvsP(const Design& design, QWidget* parent)
    : GlassDiagramWindow(
          QStringLiteral("FrmPvsP"),
          QStringLiteral(
              "P - P diagram (Relative Partial Dispersion versus Relative Partial Dispersion)"),
          DiagramKind::PvsP, design,
          {"Frame1", {195, 720, 1335, 3855}, "UPDATE P-P plot", {1800, 720, 8775, 6600}, Qt::white},
          false, parent) {
    setSizeTwips(10740, 7740);
    QWidget* b = body();
    label("Label3", QStringLiteral("P"), 1800, 360, 375, 255);
    label("Label4", QStringLiteral("P"), 7800, 7320, 345, 255);
    label("Label9", QStringLiteral("Zoom:Left mouse click      Line:Right mouse(press and drag) "),
          7440, 120, 3250, 495, Qt::white, false)
        ->setWordWrap(true);
    // Boxes 0 and 1 stand above the diagram, 2 and 3 at its lower edge (720 + 6600 = 7320). redraw
    // reads them in this order as two pairs, so names, places and default rows must stay in step.
    const double lefts[] = {2280, 3495, 8160, 9375};
    const double tops[] = {360, 360, 7320, 7320};
    const char* names[] = {"ComboPX1", "ComboPY1", "ComboPX2", "ComboPY2"};
    QStringList rows;
    for (const char* t : PvsPWavelengthTexts())
        rows << QString::fromLatin1(t);
    for (std::size_t i = 0; i < 4; ++i) {
        QComboBox* c =
            MakeControl<QComboBox>(b, QString::fromLatin1(names[i]), lefts[i], tops[i], 1200, 315);
        MakeTypableList(c);
        c->addItems(rows);
        c->setCurrentIndex(kPvsPDefaultRows[i]);
        combos_[i] = c;
    }
    label("Label6", QStringLiteral("X :"), 120, 4920, 495, 240);
    Label8_ = label("Label8", {}, 720, 4920, 855, 240);
    label("Label7", QStringLiteral("Y :"), 120, 5160, 495, 255);
    Label10_ = label("Label10", {}, 720, 5160, 855, 255);
    Label1_ = label("Label1", {}, 120, 5640, 1575, 495, kLightYellow);
    Label2_ = label("Label2", {}, 120, 6360, 1575, 495, kLightYellow);
    for (QLabel* l : {Label1_, Label2_})
        l->setWordWrap(true);
    // The line is an object over the surface and not drawn into it, so a drag can move it without
    // drawing the points again, and redraw has to hide it explicitly.
    Line1_ = new LineShape(Picture1_);
    Line1_->setObjectName(QStringLiteral("Line1"));
    Line1_->setBorderColor(palette().color(QPalette::WindowText));
    Line1_->hide();
    // The read-out of the cursor empties when the mouse leaves the diagram for the window.
    b->setMouseTracking(true);
    b->installEventFilter(this);
}

bool FrmPvsP::eventFilter(QObject* watched, QEvent* e) {
    if (watched == body() && e->type() == QEvent::MouseMove) Form_MouseMove();
    return GlassDiagramWindow::eventFilter(watched, e);
}

void FrmPvsP::showEvent(QShowEvent* e) {
    GlassDiagramWindow::showEvent(e);
    // Centres on the first show only; after that the window stays where the user put it.
    if (centred_) return;
    centred_ = true;
    CentreInMdiArea(qobject_cast<QMdiSubWindow*>(parentWidget()));
}

void FrmPvsP::Form_MouseMove() {
    Label8_->clear();
    Label10_->clear();
}

// Computes every ticked catalog at the four wavelengths, then draws them in
// a frame around their points. A wavelength that is no number, or a pair of
// equal ones, is told and the drawing stays as it was.
void FrmPvsP::FullRedraw() { redraw(true); }

// A box at each step of a drag would stop the drag.
void FrmPvsP::Form_Resize() {
    if (redraw(false)) return;
    // The wavelengths cannot be used, but the surface has changed size, so the old points are
    // drawn again in the old view. The line's place is in pixels and is worked out anew; it stays
    // shown or hidden as it was.
    startView(view_);
    for (const CatalogPoints& c : drawn_)
        drawPoints(c, 2);
    placeLine();
}

// Checks everything before it changes anything: the four texts, then the two pairs, then the
// points into a local list. A false return therefore leaves drawn_, the view and the line as they
// were. No box appears while the window is not visible, even when `tell` is true.
bool FrmPvsP::redraw(bool tell) {
    std::array<float, 4> w{};
    for (std::size_t i = 0; i < 4; ++i) {
        const TypedWavelength t = ReadWavelength(combos_[i]->currentText().toStdString());
        if (!t.error.empty()) {
            if (tell && isVisible()) MsgBox(Q(t.error), MsgButtons::Ok, {}, MsgIcon::Exclamation);
            return false;
        }
        w[i] = t.micrometres;
    }
    // `pair` is the index of a pair's first box: 0 compares w[0] with w[1], 2 compares w[2] with
    // w[3].
    for (std::size_t pair : {0u, 2u})
        if (const std::string e = PairError(w[pair], w[pair + 1]); !e.empty()) {
            if (tell && isVisible()) MsgBox(Q(e), MsgButtons::Ok, {}, MsgIcon::Exclamation);
            return false;
        }
    std::vector<CatalogPoints> points;
    for (int row : tickedRows())
        points.push_back(ComputeCatalogPoints(kind_, row, conditions(), w));
    drawn_ = std::move(points);
    // The frame is made from the points, so they have to be stored first. The line's ends belong
    // to the former diagram, so it is hidden.
    startView(PvsPFrame(drawn_));
    Line1_->hide();
    for (const CatalogPoints& c : drawn_)
        drawPoints(c, 2);
    return true;
}

// The ends are kept in diagram units and turned into pixels with the scale the surface has now, so
// startView must have run before this. That is how the line stays on the same values through a
// zoom.
void FrmPvsP::placeLine() {
    const QPointF a = Picture1_->ToPixels(lineX1_, lineY1_),
                  b = Picture1_->ToPixels(lineX2_, lineY2_);
    Line1_->setLine(qRound(a.x()), qRound(a.y()), qRound(b.x()), qRound(b.y()));
}

void FrmPvsP::Picture1_MouseDown(Qt::MouseButton button, double x, double y) {
    if (button == Qt::LeftButton) {
        // Each click shrinks the view by a further 0.75 about the point; the
        // points drawn are redrawn as they were, and the line keeps its place.
        startView(PvsPZoom(view_, x, y));
        for (const CatalogPoints& c : drawn_)
            drawPoints(c, 2);
        placeLine();
    } else if (button == Qt::RightButton) {
        lineX1_ = lineX2_ = x;
        lineY1_ = lineY2_ = y;
        placeLine();
        Line1_->show();
    }
}

void FrmPvsP::Picture1_MouseMove(Qt::MouseButtons buttons, double x, double y) {
    Label8_->setText(Q(FixedText(x, 5)));
    Label10_->setText(Q(FixedText(y, 5)));
    // Equality, not a bit test: the line follows while the right button alone is held and stops
    // when another is pressed with it.
    if (buttons == Qt::RightButton) {
        lineX2_ = x;
        lineY2_ = y;
        placeLine();
    }
    if (auto hit = glassAt(x, y)) {
        Label1_->setText(Q(HitText(kind_, *hit)));
        Label2_->setText(QStringLiteral("Abbe(Ve): ") + Q(FixedText(hit->point->ve, 2)));
    }
}

} // namespace voran
