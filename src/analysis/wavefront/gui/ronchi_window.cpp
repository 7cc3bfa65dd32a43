/*
 * Simulates a Ronchi test of the current design and paints the result as coloured cells inside the
 * pupil circle. UPDATE reads the controls, computes a result, records the chosen look and draws; a
 * change of picture size redraws the stored result in the stored look without tracing. The
 * optional smoothing works on the painted pixels, through a hidden second surface, so it follows
 * the painting each time. Moving the mouse over the picture writes the position into the window
 * title, and moving over the body puts the plain title back.
 */
#include "analysis/wavefront/gui/ronchi_window.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

#include "analysis/wavefront/gui/cell_picture.h"
#include "common/number_text.h"
#include "model/lens_data_sheet.h"
#include "platform/controls.h"
#include "platform/drawing_surface.h"
#include "platform/pixels.h"

namespace voran {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

const QString kRestCaption = QStringLiteral("Ronchi-Gram  Simulation ");

// The design label and auto-focus names are null, and the constructor accordingly places neither
// of those two controls.
WavefrontFrame RonchiFrame() {
    WavefrontFrame f;
    f.widthTwips = 11000;
    f.heightTwips = 6350;
    f.refBflCaption = QStringLiteral("Ref. Paraxial Focus ");
    f.designLabel = nullptr;
    f.autoFocusName = nullptr;
    f.frame.menu = {{"Exit", "&Exit", FrameCommand::Exit},
                    {"Print", "&Print", FrameCommand::Print},
                    {"SaveasBitmap", "&Save as Bitmap", FrameCommand::Save},
                    {"Help", "&Help", FrameCommand::Help}};
    f.frame.windowList = {"Window", "&Window"};
    f.frame.restoreOthersOnClose = false;
    f.frame.picture = PictureShape::Square;
    f.frame.help = FrameHelp::MessageBox;
    f.frame.helpTitle = QStringLiteral("RonchiGram Simulation");
    f.frame.helpText = QStringLiteral(
        "This feature performs a Ronchi test simulation (Ronchigram)of the system being "
        "analyzed.\n"
        "The Ronchi test cannot tell you exactly a quantitative evaluation of the system but it \n"
        "does easily show all the  zones and irregularities.\n"
        "In practice the pupil of the system is viewed through a grating consisting of black and "
        "white lines.\n"
        "As the position of the grating is moved toward and away from the pupil (change in "
        "bfl)the lines on \n"
        "the grating will change in response.For any shape of the wavefront other than spherical "
        "the lines will appear bent.  \n"
        "It is possible to select the number of lines per millimeterand the number of ray on the "
        "pupil to be traced.\n"
        "Also the user may select both the color of the background and of the central lines when "
        "plotting.\n"
        "The checkbox when checked will displays a smoothed images of the fringes giving a more "
        "realistic \n"
        "effect of the Ronchigram.");
    return f;
}

} // namespace

FrmRonchi::FrmRonchi(LensDataSheet& sheet, QWidget* parent)
    : WavefrontWindow(sheet, QStringLiteral("FrmRonchi"), QStringLiteral("RonchiGram Simulation"),
                      RonchiFrame(), parent) {
    QWidget* b = body();
    // The frame's focus box and label go by this window's names; it has no
    // image-radius box (the grating is a plane).
    actualBflBox()->setObjectName(QStringLiteral("Txtbflattuale"));
    actualBflBox()->setToolTip(QStringLiteral("Actual Back focal length"));
    referenceBflLabel()->setObjectName(QStringLiteral("Lbl_bflrif"));
    curvRadiusBox()->hide();
    curvRadiusCaption()->hide();

    const double x = 120, w = 4700;
    PlaceTwips(wavelengths(), x, 120, 2200, 1750);
    // Builds a titled pair of radio buttons in a frame and button group of its own, so that
    // choosing in one pair leaves the other alone. The first button starts checked;
    // ComputeRonchigram therefore needs to read only the second of each pair.
    auto pair = [&](const char* caption, const char* first, const char* firstText,
                    const char* second, const char* secondText, double y) {
        MakeCaption(b, QStringLiteral("Lbl%1").arg(QString::fromLatin1(first)),
                    QString::fromLatin1(caption), 2500, y, 2300, 255);
        auto* frame = MakeControl<QWidget>(
            b, QStringLiteral("Frm%1").arg(QString::fromLatin1(first)), 2500, y + 270, 2300, 540);
        auto* group = new QButtonGroup(frame);
        auto* a = MakeControl<QRadioButton>(frame, QString::fromLatin1(first), 120, 0, 2100, 270);
        auto* c =
            MakeControl<QRadioButton>(frame, QString::fromLatin1(second), 120, 270, 2100, 270);
        a->setText(QString::fromLatin1(firstText));
        c->setText(QString::fromLatin1(secondText));
        group->addButton(a);
        group->addButton(c);
        a->setChecked(true);
        return std::pair{a, c};
    };
    std::tie(Option9_, Option10_) =
        pair("Central Fringe", "Option9", "Bright", "Option10", "Dark", 120);
    std::tie(Option7_, Option8_) =
        pair("Background ", "Option7", "Black", "Option8", "White", 1000);

    MakeCaption(b, QStringLiteral("Label1"), QStringLiteral("Frequency (lines per mm.)"), x, 2000,
                3000, 255);
    Text1_ = MakeControl<QLineEdit>(b, QStringLiteral("Text1"), x + 3200, 1980, w - 3200, 285);
    Text1_->setText(QStringLiteral("10"));
    SelectAllOnFocus(Text1_);
    MakeCaption(b, QStringLiteral("Label2"), QStringLiteral("Ray-intersections density"), x, 2400,
                w, 255);
    Slider1_ = MakeControl<QSlider>(b, QStringLiteral("Slider1"), x, 2680, w, 300);
    Slider1_->setOrientation(Qt::Horizontal);
    // The slider value goes unchanged into the settings as the density, so these limits are the
    // range a user can request here.
    Slider1_->setRange(30, kDensestRonchigram);
    Slider1_->setSingleStep(1);
    Slider1_->setPageStep(5);
    Slider1_->setValue(80);
    MakeCaption(b, QStringLiteral("Label3"), QStringLiteral("Low"), x, 2990, 900, 255);
    MakeCaption(b, QStringLiteral("Label4"), QStringLiteral("High"), x + w - 900, 2990, 900, 255)
        ->setAlignment(Qt::AlignRight);

    PlaceTwips(refBflCaption(), x, 3400, 2200, 255);
    PlaceTwips(referenceBflLabel(), x + 2300, 3380, w - 2300, 285);
    PlaceTwips(actualBflCaption(), x, 3760, 2200, 255);
    PlaceTwips(actualBflBox(), x + 2300, 3740, w - 2300, 300);
    Check1_ = MakeControl<QCheckBox>(b, QStringLiteral("Check1"), x, 4140, w, 300);
    Check1_->setText(QStringLiteral("Smoothed Fringes (real. effect)"));
    Command1_ = MakeControl<QPushButton>(b, QStringLiteral("Command1"), x, 4520, w, 450);
    Command1_->setText(QStringLiteral("UPDATE"));
    connect(Command1_, &QPushButton::clicked, this, &FrmRonchi::Command1_Click);
    // The bar shares its place with the status line. It is shown only during a computation and is
    // hidden again before UPDATE is enabled.
    ProgressBar1_ = MakeControl<QProgressBar>(b, QStringLiteral("ProgressBar1"), x, 5060, w, 255);
    ProgressBar1_->setRange(0, 100);
    ProgressBar1_->hide();
    PlaceTwips(statusLine(), x, 5060, w, 450);

    Picture1_ = MakeControl<DrawingSurface>(b, QStringLiteral("Picture1"), 5000, 120, 5300, 5300);
    Picture1_->setBackColor(Qt::black);
    // Work surface for SmoothPicture, never shown. It needs no placing because SmoothPicture sizes
    // it to match the picture; the body owns it as its parent.
    picResult_ = new DrawingSurface(b);
    picResult_->setObjectName(QStringLiteral("picResult"));
    picResult_->hide();
    setFramePicture(Picture1_);
    // A denser grid than the slider's is named by its cells.
    const int densest = 2 * kDensestRonchigram;
    // The text and the value of the choice come from the same number, so the name cannot drift
    // from the grid it stands for.
    setGridChoices({{std::to_string(densest) + "x" + std::to_string(densest), densest}});
    drawAgainAtEachSize(Picture1_, [this] {
        // The size can change before the first UPDATE or after a failure, when there is no result,
        // and DrawRonchigram dereferences result_ without a test.
        if (result_) DrawRonchigram();
    });
    connect(Picture1_, &DrawingSurface::MouseMove, this,
            [this](Qt::MouseButtons, Qt::KeyboardModifiers, double px, double py) {
                Picture1_MouseMove(px, py);
            });
    // Qt sends move events with no button pressed only to widgets that track the mouse. Without
    // this the title would not be restored when the pointer merely passes over the body.
    b->setMouseTracking(true);
    b->installEventFilter(this);

    // The reference focus with 3 decimals, read back by UPDATE.
    fillReferenceFocus({FocusText::Fixed, 3});
}

void FrmRonchi::Command1_Click() { ComputeRonchigram(); }

void FrmRonchi::Picture1_MouseMove(double px, double py) {
    setWindowTitle(QStringLiteral("Ronchi-Gram Simulation           X:  ") + Q(FixedText(px, 2)) +
                   QStringLiteral("   Y:  ") + Q(FixedText(py, 2)));
}

bool FrmRonchi::eventFilter(QObject* watched, QEvent* e) {
    // The event is only observed: it still goes to the base filter, whose answer decides whether
    // it is consumed.
    if (watched == body() && e->type() == QEvent::MouseMove) setWindowTitle(kRestCaption);
    return WavefrontWindow::eventFilter(watched, e);
}

void FrmRonchi::ComputeRonchigram() {
    const bool white = Option8_->isChecked();
    const bool dark = Option10_->isChecked();
    Picture1_->setBackColor(white ? Qt::white : Qt::black);
    Picture1_->Cls();
    picResult_->Cls();
    // Dropped before tracing, so a failure leaves nothing for result() or a later resize to pick
    // up.
    result_.reset();
    Command1_->setEnabled(false);
    ProgressBar1_->setValue(0);
    ProgressBar1_->show();
    // The computation runs inside this call, so a normal paint request would wait until it is
    // over; repaint draws the empty bar at once.
    ProgressBar1_->repaint();
    try {
        RonchigramSettings s;
        s.slot = slot();
        s.density = Slider1_->value();
        // The grating stands at the distance typed in the actual focus box, so editing that box
        // and pressing UPDATE moves the grating.
        s.gratingDistance = actualBfl();
        s.frequency = Val(Text1_->text().toStdString());
        result_ = ComputeRonchigramShowingStripes(design(), s);
        ProgressBar1_->setValue(50);
        // Recorded before the drawing, which reads look_ and not the buttons. Options changed
        // later take effect at the next UPDATE, even if the picture is resized in between.
        look_ = {dark, white, Check1_->isChecked()};
        DrawRonchigram();
        clearStatus();
        // This comes after clearStatus, which would otherwise wipe what it reports.
        showGridUsed(result_->chosenSize, result_->size, 1, "these stripes");
    } catch (const StripesTooDense& e) {
        // Nothing of an earlier design stays on show: the picture is cleared.
        result_.reset();
        clearStatus();
        showStatus(QString::fromUtf8(e.what()));
    } catch (const std::exception& e) {
        // The result is assigned before it is drawn, so an exception from a later step can arrive
        // with result_ already set.
        result_.reset();
        showNotComputed(QStringLiteral("Ronchigram"), e);
    }
    Picture1_->Refresh();
    ProgressBar1_->hide();
    // Reached after success and after either handler, so a reported failure does not leave UPDATE
    // disabled.
    Command1_->setEnabled(true);
}

// The Ronchigram computed last, in the look chosen then, at the picture's size.
void FrmRonchi::DrawRonchigram() {
    Picture1_->Cls();
    picResult_->Cls();
    PaintRonchigram(Picture1_, *result_, look_.darkCentre, look_.whiteBackground);
    // Smoothing averages what has just been painted, so it must come after the cells and the
    // circle, and it softens the circle as well.
    if (look_.smooth) SmoothPicture(Picture1_, picResult_);
}

void PaintRonchigram(DrawingSurface* p, const RonchigramResult& r, bool darkCentre,
                     bool whiteBackground) {
    const double big = 1.1 * r.radius;
    // The top edge is positive, so y grows upwards. For a radius of 10 the picture spans -11 to 11
    // both ways.
    p->Scale(-big, big, big, -big);
    p->setDrawWidth(1);
    std::vector<std::int32_t> colours(r.cells.size());
    // Cells outside the pupil get the no-cell marker in place of a stripe colour. The list keeps
    // the order of r.cells, which PaintCells relies on to place each colour.
    for (std::size_t c = 0; c < colours.size(); ++c)
        colours[c] = r.cells[c] == RonchiCell::Outside ? kNoCellColour
                                                       : RonchiCellColour(r.cells[c], darkCentre);
    PaintCells(p, r.size, colours, -r.radius, r.radius, r.radius, -r.radius);
    // Drawn after the cells so they do not cover it, and half a step beyond the pupil radius: with
    // radius 10 and step 0.2 the circle lies at 10.1, still inside the picture's edge at 11.
    p->Circle(0, 0, r.radius + r.step / 2, whiteBackground ? QColor(Qt::black) : QColor(Qt::white));
    p->Refresh();
}

void SmoothPicture(DrawingSurface* surface, DrawingSurface* work) {
    work->resize(surface->size());
    const QImage shown = surface->image();
    // copy() makes a deep copy, so the work surface and the shown picture share no pixels while
    // the smoothing runs.
    work->EditImage([&](QImage& img) { img = shown.copy(); });
    BitmapPixelArray pixels;
    int depth = 0;
    GetBitmapPixels(*work, pixels, depth);
    PixelImage image;
    image.width = pixels.width();
    image.height = pixels.height();
    image.bgr.resize(static_cast<std::size_t>(image.width) *
                     static_cast<std::size_t>(image.height));
    // Row by row addressing: in a picture 400 wide, x = 3 and y = 2 give element 803. The lambda
    // refers to the variable image, so after the smoothing it reads the new contents.
    auto at = [&](int x, int y) -> std::array<std::uint8_t, 3>& {
        return image.bgr[static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) +
                         static_cast<std::size_t>(x)];
    };
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const BitmapPixel& px = pixels(x, y);
            at(x, y) = {px.Blue, px.Green, px.Red};
        }
    // The loops below take their limits from the returned image but write into the pixel array
    // read earlier, so the smoothing has to keep width and height.
    image = SmoothFringes(image);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const auto& v = at(x, y);
            // Filled by position, in the blue, green, red order used when reading; this relies on
            // BitmapPixel declaring its members in that order.
            pixels(x, y) = {v[0], v[1], v[2]};
        }
    // The depth reported by GetBitmapPixels goes back unchanged, so the pixels are written in the
    // form they were read.
    SetBitmapPixels(*work, depth, pixels);
    const QImage smoothed = work->image();
    surface->EditImage([&](QImage& img) { img = smoothed.copy(); });
}

} // namespace voran
