/*
 * Computes a diffraction point spread function and shows it as a flat colour map with a legend and
 * as a relief that can be turned. RunPsf is the one path that computes: it fills spare_, swaps it
 * into result_ on success, drops the cached cells and facets and repaints the three pictures.
 * Turning, zooming and resizing only repaint from result_. A zoom takes two steps: the press moves
 * the zoom factor, the release sets the view and draws. The painters at the end are free functions
 * whose cache is optional, so they also work without this window.
 */
#include "analysis/diffraction/gui/psf_window.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <utility>

#include "analysis/gui/facet_painter.h"
#include "analysis/spot/gui/psf_view_painter.h"
#include "analysis/wavefront/wavefront_map.h"
#include "common/number_text.h"
#include "model/lens_data_sheet.h"
#include "model/sheet_rows.h"
#include "platform/colors.h"
#include "platform/controls.h"
#include "platform/drawing_surface.h"
#include "platform/scroll_bar.h"
#include "platform/wrap_button.h"

namespace voran {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

const QString kHelp = QStringLiteral(
    "This analisys computes the diffraction Point Spread Function using the Fast Fourier \n"
    "Transform (FFT) method.\n"
    "The FFT-based PSF computes the intensity of the diffraction image formed by the optical \n"
    "system of a single point source.\n"
    "The intensity is computed on an imaginary plane which lies perpendicular to the incident \n"
    "chief ray at the reference wavelength.\n"
    "The FFT PSF algorithm exploits the fact that the diffraction PSF is related to the \n"
    "Fourier transform of the complex amplitude of the wavefront in the exit pupil  \n"
    "of the optical system.\n"
    "The amplitude and phase in the exit pupil are computed for a grid of rays,  \n"
    "an FFT is performed, then the diffraction image intensity is computed and displayed.");

// Evaluated as an argument of the base class constructor, before any member of FrmDiffPSF exists.
// The menu and the window list are not set here and stay at the defaults of WavefrontFrame.
WavefrontFrame PsfFrame() {
    WavefrontFrame f;
    f.frame.help = FrameHelp::MessageBox;
    f.frame.helpTitle = QStringLiteral("Diffraction PSF");
    f.frame.helpText = kHelp;
    // Room for the controls placed by the constructor: the surface picture ends at 4200 + 7260 =
    // 11460 twips across and, like the map, at 3200 + 1000 + 3200 = 7400 down.
    f.widthTwips = 11600;
    f.heightTwips = 8350;
    f.refBflCaption = QStringLiteral("Reference BFL");
    f.autoFocusName = "Cmdautofocus";
    f.autoFocusCaption = QStringLiteral("Auto-Focus   (Min.on-axis RMS)");
    return f;
}

// Half the side named in the caption of the same button, so "256x256 " gives 128. The order must
// follow the captions given to makeGridOptions.
constexpr int kHalfCount[4] = {16, 32, 64, 128};

// Makes one drop-down list of a fixed 1650 by 300 twips. The items go in before the index is set,
// since an index into an empty list selects nothing.
QComboBox* List(QWidget* parent, const char* name, double l, double t, const QStringList& items,
                int index) {
    auto* c = MakeControl<QComboBox>(parent, QString::fromLatin1(name), l, t, 1650, 300);
    c->addItems(items);
    c->setCurrentIndex(index);
    return c;
}

void SetView(DrawingSurface& p, const PsfView& v) { p.Scale(v.left, v.top, v.right, v.bottom); }

} // namespace

// Lays the window out in three bands: the settings of the computation on top, the display choices
// from 2400 twips down, the pictures from 3200 down. Nothing is computed here; the pictures stay
// white until RunPsf has a result.
FrmDiffPSF::FrmDiffPSF(LensDataSheet& sheet, QWidget* parent)
    : WavefrontWindow(sheet, QStringLiteral("FrmDiffPSF"),
                      QStringLiteral("Diffraction PSF  ( FFT method )"), PsfFrame(), parent) {
    QWidget* b = body();
    const Design& d = design();

    // Wavelength, sampling, field and focus along the top.
    PlaceTwips(wavelengths(), 120, 60, 2300, 2250);
    grid_ =
        makeGridOptions(QStringLiteral("Sampling Grid"),
                        {"32x32 ", "64x64  ", "128x128  ", "256x256 "}, 2540, 60, 1500, 1350, 1);
    // These numbers are full sides, twice the entries of kHalfCount, and have to stay in step with
    // them.
    setGridChoices({{"32x32", 32}, {"64x64", 64}, {"128x128", 128}, {"256x256", 256}});

    // Left edge of the field and focus column. Its boxes end at 4160 + 1550 + 1500 = 7210, short
    // of the button column at 7440.
    const double fx = 4160;
    MakeCaption(b, QStringLiteral("Label5"), QStringLiteral("Field Selection"), fx, 60, 3000, 240);
    ComboField_ = List(b, "ComboField", fx, 320,
                       {QStringLiteral("On-Axis"), QStringLiteral("Full-Field")}, 0);
    referenceBflLabel()->setObjectName(QStringLiteral("Label3"));
    actualBflCaption()->setText(QStringLiteral("Actual  B.F.L."));
    curvRadiusCaption()->setText(QStringLiteral("Field Curv.Rad."));
    PlaceTwips(refBflCaption(), fx, 760, 1500, 255);
    PlaceTwips(referenceBflLabel(), fx + 1550, 740, 1500, 285);
    PlaceTwips(actualBflCaption(), fx, 1120, 1500, 255);
    PlaceTwips(actualBflBox(), fx + 1550, 1100, 1500, 300);
    PlaceTwips(curvRadiusCaption(), fx, 1480, 1500, 255);
    PlaceTwips(curvRadiusBox(), fx + 1550, 1460, 1500, 300);

    const double cx = 7440;
    Command1_ = MakeControl<WrapButton>(b, QStringLiteral("Command1"), cx, 60, 2000, 450);
    Command1_->setText(QStringLiteral("Update PSF"));
    connect(Command1_, &QPushButton::clicked, this, &FrmDiffPSF::Command1_Click);
    PlaceTwips(autoFocusButton(), cx, 580, 2000, 520);
    ProgressBar1_ =
        MakeControl<QProgressBar>(b, QStringLiteral("ProgressBar1"), cx, 1170, 2000, 255);
    ProgressBar1_->setRange(0, 100);
    ProgressBar1_->hide();
    PlaceTwips(designNameLabel(), 9560, 60, 1900, 480);
    designNameLabel()->setWordWrap(true);
    PlaceTwips(statusLine(), cx, 1480, 4000, 700);

    // Display choices.
    const double dy = 2400;
    MakeCaption(b, QStringLiteral("Label16"), QStringLiteral("Show As"), 120, dy, 1650, 240);
    // No signal of the three display lists is connected in this constructor; look() reads them
    // whenever the map or the surface is drawn.
    Combo1_ = List(b, "Combo1", 120, dy + 250,
                   {QStringLiteral("Grey Scale"), QStringLiteral("False Color")}, 0);
    MakeCaption(b, QStringLiteral("Label17"), QStringLiteral("Plot"), 1850, dy, 1650, 240);
    Combo2_ = List(b, "Combo2", 1850, dy + 250,
                   {QStringLiteral("Solid"), QStringLiteral("Transparent")}, 1);
    MakeCaption(b, QStringLiteral("Label18"), QStringLiteral("Backcolor"), 3580, dy, 1650, 240);
    Combo3_ =
        List(b, "Combo3", 3580, dy + 250, {QStringLiteral("White"), QStringLiteral("Black")}, 0);
    auto* normalise =
        MakeControl<QGroupBox>(b, QStringLiteral("Frame5"), 5350, dy - 180, 2900, 900);
    normalise->setTitle(QStringLiteral("Normalize Peak Intensity to...."));
    auto* normLayout = new QVBoxLayout(normalise);
    normLayout->setContentsMargins(4, 2, 4, 2);
    normLayout->setSpacing(0);
    // The two radio buttons exclude each other because they share the group box as parent, which
    // also keeps them independent of the sampling buttons. One of them is enough to tell the
    // state, and look() reads Option16_.
    Option15_ = Named<QRadioButton>(normalise, QStringLiteral("Option15"), QStringLiteral("Unity"));
    Option16_ = Named<QRadioButton>(normalise, QStringLiteral("Option16"),
                                    QStringLiteral("Unaberrated PSF"));
    normLayout->addWidget(Option15_);
    normLayout->addWidget(Option16_);
    Option16_->setChecked(true);

    // The map with its legend, bottom left.
    const double py = 3200, mw = 3900;
    MakeCaption(b, QStringLiteral("Label19"), QStringLiteral("PSF map"), 120, py, mw, 240);
    auto* intensity = MakeCaption(b, QStringLiteral("Label20"), QStringLiteral("INTENSITY"), 120,
                                  py + 260, mw, 240);
    intensity->setAlignment(Qt::AlignHCenter);
    const char* ticks[5] = {"0", "0.25", "0.5", "0.75", "1"};
    for (int k = 0; k < 5; ++k) {
        // The labels are 400 wide, so the last starts at 120 + 3500 = 3620 and ends at 4020, the
        // map's right edge. The middle one starts at 1870 and has its centre at 2070, the middle
        // of the map.
        const double x = 120 + (mw - 400) * k / 4.0;
        auto* tick = MakeCaption(b, QStringLiteral("Label%1").arg(24 + k),
                                 QString::fromLatin1(ticks[k]), x, py + 500, 400, 240);
        // The end labels are flush with the ends of the legend, while those between are centred in
        // their width.
        tick->setAlignment(k == 0 ? Qt::AlignLeft : k == 4 ? Qt::AlignRight : Qt::AlignHCenter);
    }
    Picture4_ = MakeControl<DrawingSurface>(b, QStringLiteral("Picture4"), 120, py + 760, mw, 200);
    Picture2_ =
        MakeControl<DrawingSurface>(b, QStringLiteral("Picture2"), 120, py + 1000, mw, 3200);

    // The surface with its rotations, bottom right.
    const double sx = 4200, sw = 7260;
    MakeCaption(b, QStringLiteral("Label29"), QStringLiteral("PSF Surface"), sx, py, 2000, 240);
    MakeCaption(b, QStringLiteral("Label30"), QStringLiteral("Angle"), sx + 4400, py, 700, 240);
    const char* barNames[3] = {"HScroll1", "HScroll2", "HScroll3"};
    const char* barTexts[3] = {"X-rotation", "Y-rotation", "Z-rotation"};
    const char* angleNames[3] = {"Label21", "Label22", "Label23"};
    // Given to the bars and to the labels beside them alike, so both agree from the start without
    // a signal.
    const int starts[3] = {25, 30, -10};
    for (std::size_t k = 0; k < 3; ++k) {
        const double y = py + 260 + 250 * static_cast<double>(k);
        MakeCaption(b, QStringLiteral("Label%1").arg(31 + k), QString::fromLatin1(barTexts[k]), sx,
                    y, 1200, 240);
        HScroll_[k] = MakeAngleBar(b, QString::fromLatin1(barNames[k]), sx + 1200, y, 3100, 230,
                                   -90, 90, starts[k]);
        angle_[k] = MakeCaption(b, QString::fromLatin1(angleNames[k]), QString::number(starts[k]),
                                sx + 4400, y, 700, 240);
        // Connected after the bar has its start value. DrawSurface reads all three bars and
        // labels, so no bar may change its value until this loop has filled both arrays.
        connect(HScroll_[k], &QScrollBar::valueChanged, this, [this] { DrawSurface(); });
    }
    MakeCaption(b, QStringLiteral("Label34"), QStringLiteral("Zoom-In: Left  Mouse  Click "), 8350,
                dy, 3110, 240);
    MakeCaption(b, QStringLiteral("Label35"), QStringLiteral("Zoom-Out: Right  Mouse  Click "),
                8350, dy + 250, 3110, 240);
    Picture1_ = MakeControl<DrawingSurface>(b, QStringLiteral("Picture1"), sx, py + 1000, sw, 3200);

    for (DrawingSurface* p : {Picture1_, Picture2_, Picture4_})
        p->setBackColor(Qt::white);
    // The second press of a quick double click comes as a double click
    // only; it zooms as the press it is.
    Picture1_->installEventFilter(this);
    Picture2_->installEventFilter(this);
    // The press handlers get no position, because a press only changes the zoom factor; the point
    // to zoom at is taken from the release.
    connect(Picture1_, &DrawingSurface::MouseDown, this,
            [this](Qt::MouseButton button, Qt::KeyboardModifiers, double, double) {
                Picture1_MouseDown(button);
            });
    connect(Picture1_, &DrawingSurface::MouseUp, this,
            [this](Qt::MouseButton button, Qt::KeyboardModifiers, double x, double y) {
                Picture1_MouseUp(button, x, y);
            });
    connect(Picture2_, &DrawingSurface::MouseDown, this,
            [this](Qt::MouseButton button, Qt::KeyboardModifiers, double, double) {
                Picture2_MouseDown(button);
            });
    connect(Picture2_, &DrawingSurface::MouseUp, this,
            [this](Qt::MouseButton button, Qt::KeyboardModifiers, double x, double y) {
                Picture2_MouseUp(button, x, y);
            });

    // The focus boxes start at the reference focus.
    followReferenceFocus(d, actualBflBox(), ZeroFocus::Vertex);
    showReferenceFocus(referenceBflLabel(), {FocusText::Fixed, 3});
    fillReferenceFocus({FocusText::Fixed, 4});
    curvRadiusBox()->setText(QStringLiteral("0"));
}

// Qt reports a double click as press, release, double click, release. Handling the third event as
// a press moves the zoom factor on before the second release draws; otherwise that release would
// draw with the factor of the first. The event still goes on to the base class and is not
// swallowed here.
bool FrmDiffPSF::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonDblClick &&
        (watched == Picture1_ || watched == Picture2_)) {
        const Qt::MouseButton button = static_cast<QMouseEvent*>(event)->button();
        if (watched == Picture1_)
            Picture1_MouseDown(button);
        else
            Picture2_MouseDown(button);
    }
    return WavefrontWindow::eventFilter(watched, event);
}

void FrmDiffPSF::Command1_Click() { RunPsf(); }

void FrmDiffPSF::Cmdautofocus_Click() { AutoFocus_Click(); }

// The diffraction windows leave the actual focus as typed; only the
// reference is refreshed.
void FrmDiffPSF::Form_Activate() {
    const Design& d = design();
    designNameLabel()->setText(Q(d.DesignFileName));
    wavelengths()->showWavelengths(d);
}

// The pictures are drawn again at their new sizes and show with the paint
// the resize brings.
void FrmDiffPSF::Form_Resize() {
    // Without a result the legend is not drawn either. The zoom factors are left alone, and the
    // map can reuse its cached colours, which belong to samples and not to pixels.
    if (!result_) return;
    DrawPsfMap(PsfShow::WithNextPaint);
    DrawSurface(PsfShow::WithNextPaint);
    PaintPsfLegend(*Picture4_, Combo1_->currentIndex() == 1, PsfShow::WithNextPaint);
}

// Built afresh for each drawing, so the controls themselves are the only store of these choices.
// The indices follow the item order given to List in the constructor: "Solid" is item 0 and
// "Transparent", the starting choice, is item 1. Reordering the items there would change the
// meaning here.
PsfLook FrmDiffPSF::look() const {
    PsfLook k;
    k.falseColour = Combo1_->currentIndex() == 1;
    k.solid = Combo2_->currentIndex() == 0;
    k.whiteBackground = Combo3_->currentIndex() == 0;
    k.unaberratedPeak = Option16_->isChecked();
    for (std::size_t a = 0; a < 3; ++a)
        k.angles[a] = HScroll_[a]->value();
    return k;
}

// Collects the inputs of one computation. RunPsf calls it inside its try, so an exception thrown
// while a control is read is reported like a failed computation.
DiffractionPsfSettings FrmDiffPSF::settings() const {
    DiffractionPsfSettings s;
    for (std::size_t k = 0; k < 4; ++k)
        if (grid_[k]->isChecked()) s.halfCount = kHalfCount[k];
    s.slot = slot();
    s.imageDistance = actualBfl();
    s.imageRadius = curvRadius();
    // For "On-Axis" the sheet's field angles are not read, and fullField and both angles keep
    // their defaults.
    if (ComboField_->currentIndex() == 1) {
        const FieldAngles a = ReadFieldAngles(sheet());
        s.fullField = true;
        s.fieldYDegrees = a.y;
        s.fieldXDegrees = a.x;
    }
    return s;
}

// Computes with the present settings, then resets both zooms and draws everything anew. On failure
// it returns before result_, the caches and the zoom factors are touched, so the old pictures can
// still be turned, zoomed and resized.
void FrmDiffPSF::RunPsf() {
    // Everything is computed before anything is drawn, so a failure leaves
    // the pictures as they were.
    ProgressBar1_->setValue(0);
    ProgressBar1_->show();
    try {
        DiffractionPsfSettings s = settings();
        // The computation holds up the event loop, so the bar is painted with repaint(), which
        // acts at once, where update() would wait until the end. Qt allows this on the GUI thread
        // only, so progress has to be reported from there.
        s.progress = [this](int percent) {
            ProgressBar1_->setValue(percent);
            ProgressBar1_->repaint();
        };
        // The result is written to spare_ and not to result_, so an exception halfway leaves the
        // displayed result whole.
        ComputeDiffractionPsf(design(), s, scratch_, spare_);
    } catch (const std::exception& e) {
        showNotComputed(QStringLiteral("PSF"), e, {ProgressBar1_}, FailureBox::Error);
        return;
    }
    ProgressBar1_->hide();
    clearStatus();
    // The last result's storage takes the next update.
    if (!result_) result_.emplace();
    // Swapping exchanges the contents without copying the samples. The first time, result_ has
    // just been created, and spare_ receives that new object.
    std::swap(*result_, spare_);
    showGridUsed(result_->pupilRows, result_->formedRows, result_->shareKept);
    // Neither cache notices a new result by itself: PaintPsfSurface compares the step and the
    // look, PaintPsfMap the built flag and two colour choices. Without these two resets an update
    // with unchanged choices would paint the previous PSF again.
    facets_ = {};
    mapCells_.built = false;
    PaintPsfLegend(*Picture4_, Combo1_->currentIndex() == 1);
    // A factor of 0 means that no zoom click has been made on this result.
    MapZoom_ = 0;
    // The scale must be set before the drawing, because PaintPsfMap finds the sample of each pixel
    // through it.
    Picture2_->Scale(0, 0, result_->size - 1, result_->size - 1);
    DrawPsfMap();
    SurfaceZoom_ = 0;
    // Set before DrawSurface, which works out the facet step from the scale then in force.
    SetView(*Picture1_, PsfSurfaceStartView(result_->size));
    DrawSurface();
}

// Draws the map in its present view, handing over mapCells_ so that the colours of the samples are
// worked out again only when the cache no longer fits.
void FrmDiffPSF::DrawPsfMap(PsfShow show) {
    if (!result_) return;
    PaintPsfMap(*Picture2_, *result_, look(), show, &mapCells_);
}

void FrmDiffPSF::DrawSurface(PsfShow show) {
    // The angle labels are brought up to date before the check for a result, so they follow the
    // bars even while there is no relief to turn.
    for (std::size_t k = 0; k < 3; ++k)
        angle_[k]->setText(QString::number(HScroll_[k]->value()));
    // Before the first update there is nothing to draw.
    if (!result_) return;
    surfaceStep_ = PaintPsfSurface(*Picture1_, *result_, look(), &facets_, show);
}

// Moves the zoom factor without drawing; other buttons leave it alone. Presses made before the
// first update count too, but RunPsf sets the factor back to 0.
void FrmDiffPSF::Picture1_MouseDown(Qt::MouseButton button) {
    if (button == Qt::LeftButton || button == Qt::RightButton)
        SurfaceZoom_ = NextSurfaceZoom(SurfaceZoom_, button == Qt::LeftButton);
}

void FrmDiffPSF::Picture1_MouseUp(Qt::MouseButton button, double x, double y) {
    if (!result_ || (button != Qt::LeftButton && button != Qt::RightButton)) return;
    // A release without its press (the press went to another window) zooms as a first click.
    const float zoom = SurfaceZoom_ > 0 ? SurfaceZoom_ : NextSurfaceZoom(0, true);
    try {
        // The extent comes from the size of the result and the factor, not from the present view,
        // so repeated clicks do not compound. With 256 samples and a factor of 2 it is 256 / 4 / 2
        // = 32.
        if (button == Qt::LeftButton)
            SetView(*Picture1_, PsfZoomView(x, y, result_->size / 4.0 / zoom));
        else
            SetView(*Picture1_, PsfSurfaceSquareView(result_->size));
    } catch (const std::exception&) {
        return; // a view that cannot be set keeps the picture as it is
    }
    DrawSurface();
}

// The counterpart for the map. It has its own factor and its own stepping function, so the two
// pictures zoom independently.
void FrmDiffPSF::Picture2_MouseDown(Qt::MouseButton button) {
    if (button == Qt::LeftButton || button == Qt::RightButton)
        MapZoom_ = NextMapZoom(MapZoom_, button == Qt::LeftButton);
}

void FrmDiffPSF::Picture2_MouseUp(Qt::MouseButton button, double x, double y) {
    if (!result_ || (button != Qt::LeftButton && button != Qt::RightButton)) return;
    // A right click before any left one leaves nothing to divide by.
    try {
        // A left release whose factor is still 0, because its press never arrived here, falls
        // through to the whole map. Otherwise the extent is the pupil rows over the factor, as a
        // real number: 65 rows at a factor of 2 give 32.5.
        if (button == Qt::LeftButton && MapZoom_ > 0)
            SetView(*Picture2_,
                    PsfZoomView(x, y, static_cast<double>(result_->pupilRows) / MapZoom_));
        else
            Picture2_->Scale(0, 0, result_->size - 1, result_->size - 1);
    } catch (const std::exception&) {
        return;
    }
    DrawPsfMap();
}

// Fills the strip column by column from the lowest level at the left to the highest at the right,
// whatever the PSF holds, so it needs no result as input.
void PaintPsfLegend(DrawingSurface& p, bool falseColour, PsfShow show) {
    p.Cls();
    // Each pixel column takes the level under its centre: 256 grey levels,
    // or the 1280 levels of the five bands.
    const int levels = falseColour ? 1280 : 256;
    p.EditImage([&](QImage& img) {
        const int w = img.width();
        for (int px = 0; px < w; ++px) {
            // In a strip 200 pixels wide with 256 levels, the first column gives 0.5 * 256 / 200 =
            // 0.64, level 0, and the last 199.5 * 256 / 200 = 255.36, level 255. The minimum
            // guards the upper end.
            const int level = std::min(levels - 1, static_cast<int>((px + 0.5) * levels / w));
            const QRgb c = falseColour ? ColorFromRgb(WavefrontBarColour(level)).rgb()
                                       : qRgb(level, level, level);
            // Each pixel is written as one QRgb, which requires a 32-bit image format.
            for (int py = 0; py < img.height(); ++py)
                reinterpret_cast<QRgb*>(img.scanLine(py))[px] = c;
        }
    });
    if (show == PsfShow::AtOnce) p.Refresh();
}

// Gets one packed colour for each sample, from the cache or freshly made, and then looks up a
// sample for every pixel. Zooming therefore changes the lookup and not the colours. Given a cache,
// it refills it when it is unbuilt or its two colour choices differ from the look.
void PaintPsfMap(DrawingSurface& p, const DiffractionPsfResult& psf, const PsfLook& look,
                 PsfShow show, PsfMapCells* kept) {
    p.Cls();
    const int m = psf.size;
    // An empty result leaves the picture cleared and the cache untouched.
    if (m <= 0) return;
    std::vector<std::int32_t> own;
    if (kept && !(kept->built && kept->falseColour == look.falseColour &&
                  kept->whiteBackground == look.whiteBackground)) {
        kept->colours = PsfMapColours(psf, look);
        kept->falseColour = look.falseColour;
        kept->whiteBackground = look.whiteBackground;
        kept->built = true;
    }
    if (!kept) own = PsfMapColours(psf, look);
    // own is declared outside the branch above so that this reference stays valid for the whole
    // drawing.
    const std::vector<std::int32_t>& colours = kept ? kept->colours : own;
    // Each pixel takes the sample whose square (j..j+1, i..i+1 in the
    // picture's units) holds its centre; outside the samples the background
    // shows.
    p.EditImage([&](QImage& img) {
        const int width = img.width(), height = img.height();
        // The sample column depends on the pixel column alone, so it is worked out once and reused
        // for each row; -1 marks pixels beside the samples. With a scale of 0 to 63 over 252
        // pixels, pixel 9 has its centre at 9.5 * 63 / 252 = 2.375 and takes sample 2.
        std::vector<int> column(static_cast<std::size_t>(width));
        for (int px = 0; px < width; ++px) {
            const double u = std::floor(p.FromImagePixels(QPointF(px + 0.5, 0)).x());
            column[static_cast<std::size_t>(px)] = u >= 0 && u < m ? static_cast<int>(u) : -1;
        }
        for (int py = 0; py < height; ++py) {
            const double v = std::floor(p.FromImagePixels(QPointF(0, py + 0.5)).y());
            // Written as a negated range test so that a NaN is skipped as well. It has to come
            // before the cast below, which is not defined for a negative value.
            if (!(v >= 0 && v < m)) continue;
            // The samples lie row after row, so sample j of row v is at v * m + j. The product is
            // formed in size_t and not in int.
            const std::int32_t* row =
                colours.data() + static_cast<std::size_t>(v) * static_cast<std::size_t>(m);
            auto* line = reinterpret_cast<QRgb*>(img.scanLine(py));
            for (int px = 0; px < width; ++px) {
                const int j = column[static_cast<std::size_t>(px)];
                if (j < 0) continue;
                const std::int32_t c = row[j];
                // Red is in the lowest byte, the reverse of QRgb, so the bytes are taken apart and
                // reassembled: 0xFF8000 becomes red 0, green 128, blue 255.
                line[px] = qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
            }
        }
    });
    if (show == PsfShow::AtOnce) p.Refresh();
}

// Chooses a facet step to suit the present scale, builds or reuses the facets and paints them. The
// step is returned so that the caller can tell how coarse the drawn relief is.
int PaintPsfSurface(DrawingSurface& p, const DiffractionPsfResult& psf, const PsfLook& look,
                    PsfSurfaceFacets* kept, PsfShow show) {
    // Comes first because it clears the picture and because the transparent fill below reads the
    // colour back through BackColor().
    p.setBackColor(look.whiteBackground ? QColor(Qt::white) : QColor(Qt::black)); // clears
    FacetLook facets;
    // Transparent facets are filled with the background colour. The black outline is for grey
    // scale on white only; in the other cases the outline stays at the default of FacetLook.
    if (!look.solid) {
        facets.fill = p.BackColor();
        if (look.whiteBackground && !look.falseColour) facets.outline = QColor(Qt::black);
    }
    // The whole relief takes a few milliseconds: it shows at once.
    facets.refreshRows = false;
    // With both refreshes of the facet painter off, the Refresh at the end of this function is the
    // only one requested here, and WithNextPaint can leave it out.
    facets.refreshAtEnd = false;
    // The relief's units are transform samples.
    const double width = std::fabs(p.ScaleWidth()), height = std::fabs(p.ScaleHeight());
    const double across = width > 0 ? p.width() / width : 1;
    const double down = height > 0 ? p.height() / height : 1;
    const int step = PsfSurfaceStep(across, PsfBaseOutlineGap(look, across, down), psf.size);
    // The facets depend on the PSF, the look with its angles, and the step, but not on the view,
    // so a new view with the same step reuses them. Look and step are stored after the build: if
    // that throws, the old facets keep the key that belongs to them.
    if (kept) {
        if (kept->step != step || !(kept->look == look)) {
            kept->facets = BuildPsfSurface(psf, look, step);
            kept->look = look;
            kept->step = step;
        }
        PaintFacets(p, kept->facets, facets);
    } else {
        // Without a cache the facets live only for this call and are built again each time.
        PaintFacets(p, BuildPsfSurface(psf, look, step), facets);
    }
    if (show == PsfShow::AtOnce) p.Refresh();
    return step;
}

} // namespace voran
