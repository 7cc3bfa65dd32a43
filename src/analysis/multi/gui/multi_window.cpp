/*
 * Computes six analyses of one design, keeps each result and paints it in a pane of its own.
 * MULTIANL drives a run: it stores the settings, then calls the Plot methods in a fixed order;
 * each of them keeps its result, raises panesComputed_ and calls its Paint partner. A resize
 * repaints from the kept results at once, while the computation waits until the size has settled.
 * The settings sit in one static object that outlives the window; the dialog is filled from it and
 * hands its values back through MULTIANL.
 */
#include "analysis/multi/gui/multi_window.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>
#include <charconv>
#include <stdexcept>

#include "analysis/aberrations/gui/field_curvature_plot.h"
#include "analysis/aberrations/gui/field_step_plot.h"
#include "analysis/diffraction/gui/mtf_plot.h"
#include "analysis/gui/tick_labels.h"
#include "analysis/layout/gui/layout_painter.h"
#include "analysis/scale_labels.h"
#include "analysis/spot/autofocus.h"
#include "common/number_text.h"
#include "model/design.h"
#include "model/lens_data_sheet.h"
#include "model/sheet_rows.h"
#include "platform/colors.h"
#include "platform/controls.h"
#include "platform/drawing_surface.h"
#include "platform/message_box.h"
#include "platform/plot_labels.h"
#include "spectrum/wavelength_table.h"

namespace voran {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

const char* const kHelpLines[] = {
    "This useful feature displays several analysis on the same window .",
    "The first one to the left is 2D-Layout plot then Longitudinal Spherical Ab. and a full "
    "field Spot-diagram. ",
    "Below are displayed Diffraction MTF,Field curvature and Distorsion plot respectively.",
    "Clicking the SETTINGS menù (or right mouse click over the graph area) an new window will be "
    "opened .  ",
    "It contains several editable parameters. Bfl,scale for spot-d. may be edited .The "
    "wavelength selection is  ",
    "for the MTF,field curv. analysis(spotdiagram will be computed for all the wavelengths).",
    "It is also possible to select the best focus position  for the min rms spot-size(all the "
    "wavelengths) or",
    "the best focus position which minimizes the rms values for the selected wavel.",
    "By clicking the Update button the window will close and the parameters will be passed to "
    "the multi-analisys window.",
};

QString HelpText() {
    QStringList lines;
    // Decoded as UTF-8 because one line holds an accented letter, which Latin-1 would show as two
    // characters.
    for (const char* line : kHelpLines)
        lines << QString::fromUtf8(line);
    return lines.join(QLatin1Char('\n'));
}

// The Update and Settings entries carry no frame command of their own: the window's constructor
// ties them to their handlers with onCommand, so the names here and there must stay equal.
AnalysisFrame MultiFrame() {
    AnalysisFrame f;
    f.menu = {{"Exit", "&Exit", FrameCommand::Exit},
              {"Update", "&Update"},
              {"Settings", "&Settings"},
              {"Print", "&Print", FrameCommand::Print},
              {"SaveasBitmap", "&Save as Bitmap", FrameCommand::Save},
              {"Help", "&Help", FrameCommand::Help}};
    f.help = FrameHelp::MessageBox;
    f.helpTitle = QStringLiteral("Multi-Analisys Plot");
    f.helpText = HelpText();
    f.windowList = {"MnuWindow", "&Window"};
    return f;
}

// Where a note goes: the bottom third of the pane.
QRectF NoteBox(const DrawingSurface& p) {
    const QRectF pane = QRectF(p.rect()).adjusted(4, 4, -4, -4);
    // The top edge moves down by two thirds of the inset height: a pane 300 pixels high is 292
    // after the inset, so the box starts 194.67 lower and keeps 97.33 for the note.
    return pane.adjusted(0, pane.height() * 2 / 3, 0, 0);
}

// The height WriteNote takes at the bottom of `p`, in pixels.
double NoteHeight(const DrawingSurface& p, const QString& text) {
    // Wrapped in the same box WriteNote prints into, so the painters can reserve this height
    // before they draw. Three lines of 12 pixels give 40, the last 4 being the margin under the
    // box.
    return WrapNote(p, text, NoteBox(p)).size() * LineHeightPixels(p) + 4;
}

// Writes `text` in red at the bottom of what `p` shows, wrapped inside the
// pane, the lines beyond its bottom third cut with an ellipsis.
void WriteNote(DrawingSurface& p, const QString& text) {
    // The box is in pixels, so the pane leaves its plot scale here. Painters therefore write the
    // note last; anything placed in plot units afterwards would land elsewhere.
    p.ScalePixels();
    p.setDrawWidth(1);
    p.setForeColor(QColor(200, 0, 0));
    PrintNote(p, text, NoteBox(p), true);
    p.setForeColor(Qt::black);
}

void ShowFailure(DrawingSurface& p, const std::string& why) {
    ShowComputationFailure(&p, std::runtime_error(why));
}

// Takes x and y in the scale the pane has at that moment, so the scale must be set before the
// call.
void PrintAt(DrawingSurface& p, double x, double y, const QString& text) {
    p.setCurrentX(x);
    p.setCurrentY(y);
    p.Print(text, false);
}

QSize PaneSize(const QWidget* w) { return w->size(); }

} // namespace

// ---------------------------------------------------------------- window

MultiSettings& FrmMultiAnl::stored() {
    // Created at the first call and shared by every window of the process. Callers get a reference
    // and change the settings in place.
    static MultiSettings settings;
    return settings;
}

FrmMultiAnl::FrmMultiAnl(LensDataSheet& sheet, QWidget* parent)
    : AnalysisWindow(QStringLiteral("FrmMultiAnl"), QStringLiteral("Multi-Analisys Plot"),
                     MultiFrame(), parent),
      sheet_(sheet) {
    QWidget* b = body();
    // Two rows of three, each surface against its neighbours.
    struct Place {
        const char* name;
        double left, top, width, height;
    };
    // The order is by picture number, not by place on screen: Picture4 stands top right and
    // Picture3 bottom right. The column widths add up to 5775 + 3495 + 3375 = 12645 and the rows
    // to 3495 + 3255 = 6750, inside the 12830 by 7400 window set below.
    constexpr Place kPlaces[6] = {
        {"Picture1", 0, 0, 5775, 3495},       {"Picture2", 5775, 0, 3495, 3495},
        {"Picture3", 9270, 3495, 3375, 3255}, {"Picture4", 9270, 0, 3375, 3495},
        {"Picture5", 5775, 3495, 3495, 3255}, {"Picture6", 0, 3495, 5775, 3255}};
    for (int k = 0; k < 6; ++k) {
        const Place& pl = kPlaces[k];
        auto* p = MakeControl<DrawingSurface>(b, QString::fromLatin1(pl.name), pl.left, pl.top,
                                              pl.width, pl.height);
        p->setBackColor(palette().color(QPalette::Base));
        p->setForeColor(palette().color(QPalette::Text));
        connect(p, &DrawingSurface::MouseDown, this,
                [this](Qt::MouseButton button, Qt::KeyboardModifiers, double, double) {
                    if (button == Qt::RightButton) Settings_Click();
                });
        // Stored from 0, while picture() takes the number from 1 and subtracts one.
        pictures_[static_cast<std::size_t>(k)] = p;
    }
    picture(2)->setFontName(QStringLiteral("Arial Narrow"));
    picture(2)->setFontSize(8.25);
    // The field labels stand in the last sixth of the spot pane.
    picture(4)->setFontSize(7.5);
    setSizeTwips(12830, 7400);
    onCommand("Update", [this] { Update_Click(); });
    onCommand("Settings", [this] { Settings_Click(); });
    // Load: the plots start at the design's focus, which the kept focus
    // follows while it is not set otherwise.
    FocusValue focus;
    focus.read = [] { return Q(FocusText{FocusText::Single}(stored().PlotBfl)); };
    focus.write = [this](const QString& text) {
        const std::string t = text.toStdString();
        // A text that does not start with a number leaves PlotBfl as it was, since from_chars
        // writes only on success. It also reads a decimal point whatever the locale.
        std::from_chars(t.data(), t.data() + t.size(), stored().PlotBfl);
        // A focus that comes in through this callback was written by the program, so it no longer
        // counts as typed.
        focusTyped_ = false;
    };
    focus.typed = [this] { return focusTyped_; };
    followReferenceFocus(sheet_.design(), std::move(focus), ZeroFocus::Reference);
    fillReferenceFocus({FocusText::Single});
    // All six panes, the FFT among them, are too slow for each step of a
    // drag: they are computed once the size has settled.
    computeAtEachSize([this] { computeForSize(); }, ComputeAt::SettledSize);
}

FrmMultiAnl::~FrmMultiAnl() { Form_Unload(); }

// Runs from the destructor, so the next window starts with scale 1 and slot 1. PlotBfl is left as
// it stands.
void FrmMultiAnl::Form_Unload() {
    stored().SpotScale = 1.0f;
    stored().PlotWavelengthSlot = 1;
}

void FrmMultiAnl::placePictures() {
    // The array starts out null and the constructor fills it in order, so a sixth entry that is
    // set means all six panes exist.
    if (!pictures_[5]) return; // a resize while the window is still being built
    // Moves a pane and keeps its width; a negative height keeps its height too.
    auto place = [](QWidget* w, int left, int top, int height) {
        w->setGeometry(left, top, w->width(), height < 0 ? w->height() : height);
    };
    // Each pane is placed from the geometry of one already placed, so the order matters: 2 beside
    // 1, 4 beside 2, 6 under 1, 5 beside 6, 3 beside 5. The edges are taken as x + width because
    // QRect::right() is one pixel less, which would make neighbours overlap.
    const QRect p1 = picture(1)->geometry();
    // The upper row takes Picture1's height, so its three panes end on one line, the one where the
    // lower row begins.
    place(picture(2), p1.x() + p1.width(), p1.y(), p1.height());
    const QRect p2 = picture(2)->geometry();
    place(picture(4), p2.x() + p2.width(), p1.y(), p1.height());
    place(picture(6), p1.x(), p1.y() + p1.height(), -1);
    const QRect p6 = picture(6)->geometry();
    place(picture(5), p6.x() + p6.width(), p6.y(), -1);
    const QRect p5 = picture(5)->geometry();
    place(picture(3), p5.x() + p5.width(), p5.y(), -1);
}

// The panes the last drawing computed, painted again at their new size.
void FrmMultiAnl::Form_Resize() {
    // The panes move before they are painted, so that each painter sees its final place.
    placePictures();
    using Paint = void (FrmMultiAnl::*)();
    // The order must match the counts the Plot methods give panesComputed_, from 1 for the layout
    // to 6 for the distortion; otherwise a painter could run on a result not yet computed.
    static constexpr Paint kPaints[] = {
        &FrmMultiAnl::PaintLayout2D,       &FrmMultiAnl::PaintLongSpherical,
        &FrmMultiAnl::PaintSpotDiagram,    &FrmMultiAnl::PaintDiffractionMTF,
        &FrmMultiAnl::PaintFieldCurvature, &FrmMultiAnl::PaintDistortion};
    // Before the first run the count is 0 and nothing is painted. If a run stopped after three
    // panes, just those three are painted again.
    for (int k = 0; k < panesComputed_; ++k)
        (this->*kPaints[k])();
}

void FrmMultiAnl::computeForSize() {
    MultiSettings& s = stored();
    if (s.PlotWavelengthSlot == 0) s.PlotWavelengthSlot = 1;
    // A focus that reads as 0 (typed so in the settings) gives way here, not at &Update.
    if (s.PlotBfl == 0) s.PlotBfl = static_cast<float>(sheet_.design().ReferenceBfl);
    // Passes the stored fields themselves, so a spot scale that the spot pane writes back lands in
    // the kept settings.
    MULTIANL(s.PlotBfl, s.PlotWavelengthSlot, s.SpotScale);
}

// Unlike the computation after a resize, this puts nothing in place of a focus of 0: it goes to
// the analyses as 0.
void FrmMultiAnl::Update_Click() {
    MultiSettings& s = stored();
    MULTIANL(s.PlotBfl, s.PlotWavelengthSlot, s.SpotScale);
}

void FrmMultiAnl::MULTIANL(float& bfl, std::int16_t& wavelengthSlot, float& spotScale) {
    MultiSettings& s = stored();
    s.PlotBfl = bfl;
    // The caller's slot may still be 0 after this, which is why the calls below read the stored
    // slot and not the parameter.
    s.PlotWavelengthSlot = wavelengthSlot == 0 ? 1 : wavelengthSlot;
    s.SpotScale = spotScale;
    markUpToDate(); // each pane draws afresh or says why not
    // Must come before the plots: the spot painter takes its wavelength colours from keptDesign().
    keepDesign(sheet_.design());
    // Cleared before the first computation, so a repaint after an interrupted run does not mix new
    // results with those of the run before.
    panesComputed_ = 0;
    PlotLayout2D();
    PlotLongSpherical(bfl);
    PlotSpotDiagram(bfl, spotScale);
    PlotDiffractionMTF(bfl, s.PlotWavelengthSlot);
    PlotFieldCurvature(bfl, s.PlotWavelengthSlot);
    PlotDistortion();
}

void FrmMultiAnl::PlotLayout2D() {
    const DrawingSurface& p = *picture(1);
    const QSize reference = PaneSize(picture(2));
    layout_ = ComputeMultiLayout(
        sheet_.design(), ReadFieldAngles(sheet_).y,
        {static_cast<double>(p.width()), static_cast<double>(p.height())},
        {static_cast<double>(reference.width()), static_cast<double>(reference.height())});
    // Recorded with the result, so the painter can tell a repaint at the computed size from one at
    // another size.
    layoutSize_ = p.size();
    panesComputed_ = 1;
    PaintLayout2D();
}

// At another size than it was computed for, the view keeps its shape: its
// scale grows as the pane allows and the room left stays empty around it.
void FrmMultiAnl::PaintLayout2D() {
    DrawingSurface& p = *picture(1);
    if (!layout_.drawn) {
        ShowFailure(p, layout_.note);
        return;
    }
    try {
        // An empty size, computed or current, also takes the direct path: it would put a zero into
        // the divisions by the old size or by the zoom below.
        if (p.size() == layoutSize_ || layoutSize_.isEmpty() || p.size().isEmpty()) {
            PaintLayoutPicture(p, layout_.picture);
        } else {
            // Reshapes a copy. Changing the kept view would make each resize build on the last
            // one, though layoutSize_ still names the first size.
            LayoutPicture shaped = layout_.picture;
            ViewWindow& v = shaped.view;
            const double sx = static_cast<double>(p.width()) / layoutSize_.width();
            const double sy = static_cast<double>(p.height()) / layoutSize_.height();
            // The smaller ratio sets the scale and the other direction shows more. From 400 by 200
            // to 800 by 300, sx is 2, sy is 1.5 and the zoom 1.5: the half width grows by 2 / 1.5
            // = 1.33, the half height stays, and the drawing is 1.5 times as large both ways.
            const double zoom = std::min(sx, sy);
            const double cx = (v.ViewLeft + v.ViewRight) / 2, cy = (v.ViewTop + v.ViewBottom) / 2;
            const double hw = (v.ViewRight - v.ViewLeft) / 2 * sx / zoom;
            const double hh = (v.ViewBottom - v.ViewTop) / 2 * sy / zoom;
            v.ViewLeft = cx - hw;
            v.ViewRight = cx + hw;
            v.ViewTop = cy - hh;
            v.ViewBottom = cy + hh;
            PaintLayoutPicture(p, shaped);
        }
    } catch (const std::exception& e) {
        // An exception from the painting ends here as a message in this pane, so the panes after
        // it are still drawn.
        ShowFailure(p, e.what());
        return;
    }
    if (!layout_.note.empty()) WriteNote(p, Q(layout_.note));
    p.Refresh();
}

void FrmMultiAnl::PlotLongSpherical(double bfl) {
    spherical_ = ComputeMultiSpherical(sheet_.design(), bfl, ReadFieldAngles(sheet_));
    panesComputed_ = 2;
    PaintLongSpherical();
}

void FrmMultiAnl::PaintLongSpherical() {
    DrawingSurface& p = *picture(2);
    const MultiSphericalPane& pane = spherical_;
    // A failure takes the whole pane only when no curve exists. With at least one curve the plot
    // is drawn and the failure becomes the note under it.
    if (pane.curves.empty()) {
        ShowFailure(p, pane.failure.empty() ? std::string("no wavelength traced") : pane.failure);
        return;
    }
    const double m = pane.halfWidth;
    p.Cls();
    p.setDrawWidth(1);
    // Room in this font: the zone numbers left of the box, the title over
    // it and the scale under it, and under that the note of the wavelengths
    // that failed.
    const QString note =
        pane.failure.empty() ? QString() : QStringLiteral("ERROR ! ") + Q(pane.failure);
    const double line = LineHeightPixels(p), gap = kLabelGap;
    // Measured on "100 ", the widest of the zone numbers, which run from 10 to 100.
    const double zoneWidth = TextWidthPixels(p, Q(StrDouble(100) + " "));
    const std::vector<ScaleLabel> scale = ScaleSizeLabels(
        -m, kMultiScaleDecimals, FitsSymmetricScale(p, zoneWidth + 2 * gap, 3 * gap));
    // The end label is centred on the box's left edge, so half of it sticks out. The left margin
    // is the larger of this and the room for the zone numbers.
    const double scaleHalf = TextWidthPixels(p, Q(scale.front().text)) / 2;
    // The box runs from -m to m across and from 20 at the top to 0 at the bottom. The margins
    // follow in the order left, top, right, bottom, the last one growing by the note's height if
    // there is a note.
    ScaleInside(p, -m, 20, m, 0,
                QMarginsF(std::max(zoneWidth + 2 * gap, scaleHalf + gap), 1.5 * line + 3 * gap,
                          3 * gap, line + 4 * gap + (note.isEmpty() ? 0 : NoteHeight(p, note))));
    const QColor grey(100, 100, 100);
    p.Line(-m, 20, m, 20, grey);
    p.Line(-m, 0, m, 0, grey);
    p.Line(-m, 0, -m, 20, grey);
    p.Line(m, 0, m, 20, grey);
    p.Line(0, 0, 0, 20, grey);
    // Twenty ticks, one for each 5 % of the pupil radius, on both sides and on the axis, each a
    // hundredth of the box's width long.
    for (int k = 20; k >= 1; --k) {
        p.Line(-m, k, -m + m / 50, k, grey);
        p.Line(0, k, m / 50, k, grey);
        p.Line(m, k, m + m / 50, k, grey);
    }
    for (double x : {-m, m, -m / 2, m / 2, 0.0})
        p.Line(x, 0, x, -0.2, grey);
    p.setForeColor(Qt::black);
    PrintAligned(p, p.ScaleLeft(), p.ScaleTop(),
                 QStringLiteral("% Pupil Radius") + QStringLiteral("         ") +
                     QStringLiteral(" LONG.SPHER."),
                 Qt::AlignLeft | Qt::AlignTop);
    // Every second tick gets a number: k = 10 prints 100 at height 20, k = 1 prints 10 at height
    // 2.
    for (int k = 10; k >= 1; --k)
        PrintAligned(p, -m, 2 * k, Q(StrDouble(10 * k) + " "), Qt::AlignRight | Qt::AlignVCenter);
    for (const ScaleLabel& label : scale)
        PrintAligned(p, label.x, -0.2, Q(label.text), Qt::AlignHCenter | Qt::AlignTop);
    for (const MultiSphericalPane::Curve& c : pane.curves) {
        const QColor colour = ColorFromRgb(c.rgb);
        // Joins each point to the one before it, the index being the height in the box. A curve
        // whose last index is 0 has no segment, and one that ends early stops at its last point.
        for (int i = 1; i <= c.last; ++i)
            p.Line(c.lsa[static_cast<std::size_t>(i - 1)], i - 1,
                   c.lsa[static_cast<std::size_t>(i)], i, colour);
    }
    if (!note.isEmpty()) WriteNote(p, note);
    p.Refresh();
}

// The scale goes on by reference because the computation may replace it; the painter uses only
// what the result keeps.
void FrmMultiAnl::PlotSpotDiagram(double bfl, float& spotScale) {
    spot_ = ComputeMultiSpot(sheet_.design(), bfl, spotScale, ReadFieldAngles(sheet_));
    panesComputed_ = 3;
    PaintSpotDiagram();
}

void FrmMultiAnl::PaintSpotDiagram() {
    const Design& d = keptDesign(); // the wavelengths' colours
    DrawingSurface& p = *picture(4);
    const MultiSpotPane& pane = spot_;
    p.Cls();
    p.setDrawWidth(2);
    const double w = p.width(), h = p.height();
    // Widens the range along the longer side so that spots keep nearly the same shape in any pane.
    // At 300 by 200 pixels ax is 1.5 and ay 1: 960 units across and 700 down, about 0.31 and 0.29
    // pixels per unit.
    const double ax = w / h > 1 ? w / h : 1, ay = w / h > 1 ? 1 : h / w;
    p.Scale(-320 * ax, 600 * ay, 320 * ax, -100 * ay);
    p.setForeColor(Qt::black);
    PrintAt(p, -300 * ax, 0, Q(pane.scaleText));
    // The bar is 200 plot units high, which stands for 200 times plotScale in the rays' own units.
    p.Line(-280 * ax, 0, -280 * ax, 200, QColor(255, 0, 0));
    PrintAt(p, -320 * ax, 580 * ay, QStringLiteral("SPOT-DIAGRAM "));
    PrintAt(p, 220 * ax, 580 * ay, QStringLiteral("FIELD"));
    PrintAt(p, 250 * ax, 450, QStringLiteral("Max"));
    PrintAt(p, 250 * ax, 220, QStringLiteral("0.7"));
    PrintAt(p, 250 * ax, 0, QStringLiteral("0 "));
    // One entry more than there are wavelengths, so a ray's slot, counted from 1, is the index
    // itself. The colours are looked up once here and not for each ray.
    std::array<QColor, kMaxWavelengths + 1> colours;
    for (int k = 1; k <= kMaxWavelengths; ++k)
        colours[static_cast<std::size_t>(k)] = ColorFromRgb(StoredWavelengthColour(d, k));
    const double unit = pane.plotScale;
    // A dot is drawn whole inside the pane or not at all: one the pane's edge
    // would cut (a large spot of the full field at the top) is left out.
    const double dot = p.DrawWidth();
    // With dots 2 pixels wide in a pane 300 wide, centres from 2 to 297 are accepted.
    const QRectF inside = QRectF(p.rect()).adjusted(dot, dot, -dot - 1, -dot - 1);
    const auto plot = [&](double x, double y, const QColor& c) {
        if (inside.contains(p.ToPixels(x, y))) p.PSet(x, y, c);
    };
    // Stops at the fields that were traced; the entries beyond hold no result to draw.
    for (int f = 0; f < pane.fieldsTraced; ++f) {
        const SpotDiagramResult& r = pane.fields[static_cast<std::size_t>(f)];
        const double yc = MultiSpotPane::kCentres[static_cast<std::size_t>(f)];
        for (const SpotRay& ray : r.rays) {
            if (ray.vignetted) continue;
            const QColor& c = colours[static_cast<std::size_t>(ray.slot)];
            // Measured from the field's reference point, scaled, then moved up to the field's row.
            // With a plotScale of 0.001, a ray 0.05 above the reference is drawn 50 units above
            // yc.
            const double x = (ray.x - r.referenceX) / unit, y = (ray.y - r.referenceY) / unit + yc;
            plot(x, y, c);
            // Unless the result is marked uncentred, each ray is drawn a second time mirrored in
            // x, so half the pupil fills the whole spot. With the mark set that symmetry cannot be
            // assumed, and only the traced rays appear.
            if (!r.uncentred) plot(-x, y, c);
        }
        // Drawn after the dots, so the circle stays visible over a dense spot.
        p.Circle(0, yc, pane.airyRadius / unit, QColor(0, 0, 0));
    }
    if (!pane.failure.empty()) {
        // In the place of the fields not traced: between the scale bar and
        // the field labels, under the titles, down to the first missing field.
        const double missing = MultiSpotPane::kCentres[static_cast<std::size_t>(pane.fieldsTraced)];
        QRectF box = QRectF(p.ToPixels(-260 * ax, 580 * ay), p.ToPixels(240 * ax, missing - 90))
                         .normalized();
        // Starts one text line and a gap lower, because the titles hang down from the height the
        // box was measured at.
        box.setTop(box.top() + LineHeightPixels(p) + kLabelGap);
        // The scale text may reach further right than the bar, so the note begins after whichever
        // ends last.
        box.setLeft(std::max(box.left(), p.ToPixels(-300 * ax, 0).x() +
                                             TextWidthPixels(p, Q(pane.scaleText)) + kLabelGap));
        p.setForeColor(QColor(200, 0, 0));
        PrintNote(p, QStringLiteral("ERROR! check data\n") + Q(pane.failure), box);
        p.setForeColor(Qt::black);
    }
    p.Refresh();
}

// The MTF at the image plane as typed: 0 is the last vertex's plane.
void FrmMultiAnl::PlotDiffractionMTF(double imageDistance, int slot) {
    mtf_ = ComputeMultiMtf(sheet_.design(), imageDistance, slot, mtfScratch_);
    panesComputed_ = 4;
    PaintDiffractionMTF();
}

void FrmMultiAnl::PaintDiffractionMTF() {
    DrawingSurface& p = *picture(6);
    // There is no partial plot here: without a result the failure fills the pane, and nothing
    // below may read mtf_.result.
    if (!mtf_.drawn) {
        ShowFailure(p, mtf_.failure);
        return;
    }
    const DiffractionMtfResult& r = mtf_.result;
    p.Cls();
    p.setDrawWidth(1);
    p.setForeColor(Qt::black);
    const MtfPlotData data = DiffractionMtfPlot(r);
    // Curves formed on a finer grid than the pane's own say so under the plot.
    const QString note = Q(mtf_.note);
    // The note's height is handed over before drawing so that the plot leaves room for it; the
    // note itself follows at the end.
    DrawMtfPlot(p, data, MtfPlotStyle::Field, true, note.isEmpty() ? 0 : NoteHeight(p, note));
    // The legend stands at fixed fractions of a 32-sample axis.
    const double u = data.axisEnd / 32;
    // The wavelength is kept in millimetres and shown in microns: 0.0005876 prints as 0.5876.
    PrintAt(p, 0, 1.1,
            QStringLiteral("DIFFRACTION  MTF            Field=0         WaveL.(micron)   ") +
                Q(FixedText(r.wavelengthMm * 1000, 4)));
    struct Legend {
        double y;
        const char* text;
        QColor colour;
    };
    const Legend legend[] = {{0.9, "Ideal", QBColor(0)},
                             {0.8, "TAN", QColor(255, 0, 0)},
                             {0.7, "SAG", QColor(0, 0, 255)}};
    for (const Legend& l : legend) {
        p.Line(27.9 * u, l.y, 31 * u, l.y, l.colour);
        PrintAt(p, 25.42 * u, l.y + 0.05, QString::fromLatin1(l.text));
    }
    if (!note.isEmpty()) WriteNote(p, note);
    p.Refresh();
}

void FrmMultiAnl::PlotFieldCurvature(float bfl, int slot) {
    fieldCurvature_ =
        ComputeMultiFieldCurvature(sheet_.design(), bfl, slot, ReadFieldAngles(sheet_));
    panesComputed_ = 5;
    PaintFieldCurvature();
}

void FrmMultiAnl::PaintFieldCurvature() {
    DrawingSurface* p = picture(5);
    const MultiFieldCurvaturePane& pane = fieldCurvature_;
    if (!pane.drawn) {
        ShowFailure(*p, pane.failure);
        return;
    }
    // Comes first because it sets up the pane's scale; the titles and the T and S samples below
    // are placed in its units.
    DrawFieldCurvaturePlot(p, pane.result, pane.halfWidth);
    PrintAt(*p, -300, 85, QStringLiteral("FIELD CURV."));
    p->Line(270, 75, 310, 75, kFieldCurveTangential);
    PrintAt(*p, 240, 80, QStringLiteral("T"));
    p->Line(270, 69, 310, 69, kFieldCurveSagittal);
    PrintAt(*p, 240, 73, QStringLiteral("S"));
    PrintAt(*p, -30, 85, QStringLiteral("100% FIELD"));
    p->Refresh();
}

// Always slot 1 at the design's focus, whatever the settings.
void FrmMultiAnl::PlotDistortion() {
    // Takes no setting, so it gives the same curve until the design or the field angles change.
    distortion_ = ComputeMultiDistortion(sheet_.design(), ReadFieldAngles(sheet_));
    panesComputed_ = 6;
    PaintDistortion();
}

void FrmMultiAnl::PaintDistortion() {
    DrawingSurface* p = picture(3);
    const MultiDistortionPane& pane = distortion_;
    if (!pane.drawn) {
        ShowFailure(*p, pane.failure);
        return;
    }
    DrawDistortionCurve(p, pane.result, -1.5, kMultiScaleDecimals);
    // The title's x is a share of the result's scale, so it keeps its place as the axis changes: a
    // scale of 5 puts it at 1.5.
    PrintAt(*p, 0.3 * pane.result.scale, 12, QStringLiteral("DISTORTION"));
    p->Refresh();
}

void FrmMultiAnl::Settings_Click() {
    FrmSettings1 dialog(sheet_, *this, this);
    const MultiSettings& s = stored();
    // setText clears the box's modified mark, so isModified() later tells a focus the user typed
    // from the one filled in here.
    dialog.Text1()->setText(Q(StrSingle(s.PlotBfl)));
    dialog.Text2()->setText(Q(StrSingle(s.SpotScale)));
    const int slot = s.PlotWavelengthSlot;
    // A slot outside 1 to 6, or one whose option is disabled, leaves the choice the options
    // already have.
    if (slot >= 1 && slot <= 6 && dialog.wavelengths()->option(slot)->isEnabled())
        dialog.wavelengths()->option(slot)->setChecked(true);
    // Blocks until the dialog closes. UPDATE redraws the window from inside this call, so nothing
    // is left to apply afterwards.
    dialog.exec();
}

// ---------------------------------------------------------------- settings dialog

FrmSettings1::FrmSettings1(LensDataSheet& sheet, FrmMultiAnl& window, QWidget* parent)
    : QDialog(parent), sheet_(sheet), window_(window) {
    setObjectName(QStringLiteral("FrmSettings1"));
    setWindowTitle(QStringLiteral("Multi-Analisys Settings"));
    setModal(true);
    const Design& d = sheet_.design();

    options_ =
        new WavelengthOptions({"Option1", "Option2", "Option3", "Option4", "Option5", "Option6"},
                              {"LblWL1", "LblWL2", "LblWL3", "LblWL4", "LblWL5", "LblWL6"}, this,
                              QStringLiteral("WaveLengths  (MTF, Field Curv. , Dist. area)"),
                              QStringLiteral("Frame2"), 2);
    options_->showWavelengths(d);

    auto* focus = Named<QGroupBox>(this, QStringLiteral("Frame1"));
    focus->setTitle(QStringLiteral("Focus Position"));
    auto* focusLayout = new QVBoxLayout(focus);
    Option7_ = Named<QRadioButton>(focus, QStringLiteral("Option7"),
                                   QStringLiteral("AutoFocus  (best rms spot-size)"));
    Option8_ = Named<QRadioButton>(focus, QStringLiteral("Option8"),
                                   QStringLiteral("AutoFocus  (best rms wave-front)"));
    Option9_ =
        Named<QRadioButton>(focus, QStringLiteral("Option9"), QStringLiteral("No AutoFocus"));
    for (QRadioButton* o : {Option7_, Option8_, Option9_})
        focusLayout->addWidget(o);
    // The default, so UPDATE uses the focus in the box unless the user asks for an AutoFocus.
    Option9_->setChecked(true);

    auto* label1 = Named<QLabel>(this, QStringLiteral("Label1"), QStringLiteral("Reference  BFL"));
    Label3_ = Named<QLabel>(this, QStringLiteral("Label3"));
    auto* label2 =
        Named<QLabel>(this, QStringLiteral("Label2"), QStringLiteral("Actual        BFL"));
    Text1_ = Named<QLineEdit>(this, QStringLiteral("Text1"));
    auto* label4 =
        Named<QLabel>(this, QStringLiteral("Label4"), QStringLiteral("Spot-Diagram Scale"));
    Text2_ = Named<QLineEdit>(this, QStringLiteral("Text2"));
    auto* update = Named<QPushButton>(this, QStringLiteral("Command1"), QStringLiteral("UPDATE"));
    // Enter in either text box then works as UPDATE.
    update->setDefault(true);

    auto* grid = new QGridLayout(this);
    grid->addWidget(options_, 0, 0, 1, 2);
    grid->addWidget(focus, 1, 0, 1, 2);
    grid->addWidget(label1, 2, 0);
    grid->addWidget(Label3_, 2, 1);
    grid->addWidget(label2, 3, 0);
    grid->addWidget(Text1_, 3, 1);
    grid->addWidget(label4, 4, 0);
    grid->addWidget(Text2_, 4, 1);
    grid->addWidget(update, 5, 0, 1, 2);
    connect(update, &QPushButton::clicked, this, &FrmSettings1::Command1_Click);

    // Load: the reference focus, scale 1; the window then shows its own.
    Text1_->setText(Q(LabelText(d.ReferenceBfl, 3)));
    Label3_->setText(Q(FixedText(d.ReferenceBfl, 3)));
    Text2_->setText(QStringLiteral("1"));
}

// An AutoFocus writes its result into the focus box, and the box is read afterwards, so typed and
// computed focuses take the same path. Each failure returns before the window is touched.
void FrmSettings1::Command1_Click() {
    const Design& d = sheet_.design();
    if (Option7_->isChecked()) {
        // Counted from 0 while the slots count from 1. Every defined wavelength takes part here,
        // whichever one is selected in the options.
        std::array<bool, kMaxWavelengths> flagged{};
        for (int k = 1; k <= kMaxWavelengths; ++k)
            flagged[static_cast<std::size_t>(k - 1)] = WavelengthSlotDefined(d, k);
        // A focus that fails leaves the typed focus and the dialog as they were.
        if (!RunGeometricAutoFocus(d, flagged, Text1_)) return;
    } else if (Option8_->isChecked()) {
        try {
            // Works on the selected wavelength alone and returns a shift from the reference focus:
            // a reference of 50 and a shift of -0.12 put 49.88 in the box.
            const float shift = AutoFocusWavefront(d, options_->slot(), d.ReferenceBfl);
            Text1_->setText(Q(LabelText(d.ReferenceBfl + shift, 4)));
        } catch (const std::exception& e) {
            MsgBox(QStringLiteral("ERROR! check data\n%1").arg(QString::fromUtf8(e.what())));
            return;
        }
    }
    // Both numbers are read before either is applied, so a bad scale does not leave the window
    // with just a new focus.
    float bfl = 0, scale = 0;
    if (!ReadSingle(Text1_->text().toStdString(), bfl)) {
        MsgBox(QStringLiteral("The back focal length is too large."));
        return;
    }
    if (!ReadSingle(Text2_->text().toStdString(), scale)) {
        MsgBox(QStringLiteral("The spot-diagram scale is too large."));
        return;
    }
    // A local variable, like bfl and scale, because MULTIANL takes its arguments by non-const
    // reference and may write to them.
    auto slot = static_cast<std::int16_t>(options_->slot());
    // The box opens with the window's focus, which stays the user's or the
    // program's as it was unless typed here or written by an AutoFocus above.
    const bool autoFocused = Option7_->isChecked() || Option8_->isChecked();
    // After the wave-front AutoFocus the modified mark is cleared by setText, so the focus counts
    // as the program's; a typed one counts as the user's. With neither, the window's flag is not
    // touched.
    if (autoFocused || Text1_->isModified()) window_.setFocusTyped(Text1_->isModified());
    window_.MULTIANL(bfl, slot, scale);
    accept();
}

} // namespace voran
