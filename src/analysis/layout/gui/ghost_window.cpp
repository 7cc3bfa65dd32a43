/*
 * Analyses double-bounce ghosts in two independent ways that share the design and the "Actual BFL"
 * box. CmdGhost_Click traces all pairs of surfaces through GhostTable and fills the grid row by
 * row while it runs. The ray plot goes through UpdatePlot, which builds geometry_ and the full
 * view_, and then DrawLayout, which draws them with the current boxes and slider. Zooming and the
 * field slider call DrawLayout alone, so they keep the view; hasGeometry_ holds them back until a
 * geometry has been built.
 */
#include "analysis/layout/gui/ghost_window.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include "analysis/layout/gui/layout_controls.h"
#include "analysis/layout/gui/layout_painter.h"
#include "analysis/layout/gui/zoom_controller.h"
#include "common/errors.h"
#include "common/number_text.h"
#include "model/lens_data_sheet.h"
#include "model/sheet_rows.h"
#include "platform/controls.h"
#include "platform/drawing_surface.h"
#include "platform/grid.h"
#include "platform/message_box.h"
#include "platform/scroll_bar.h"

namespace voran {

namespace {

constexpr int kColumns = 7;
constexpr const char* kHeaders[kColumns] = {"Mirror Surf.",
                                            "Mirror Surf.",
                                            " Blur Diam.     on focal plane",
                                            " Blur Height    on focal plane",
                                            " Ghosts  EFL",
                                            " Ghosts  BFL",
                                            "% Rays Passed"};
constexpr int kWidths[kColumns] = {500, 500, 1200, 1200, 1200, 1200, 1200};

// Long designs show the progress of their pairs.
constexpr int kPairsWithProgress = 100;

AnalysisFrame GhostFrame() {
    AnalysisFrame f;
    f.menu = {{"Exit", "&Exit", FrameCommand::Exit},
              {"Print", "&Print", FrameCommand::Print},
              {"Save", "&Save as Bitmap", FrameCommand::Save},
              {"Help", "&Help", FrameCommand::Help}};
    f.picture = PictureShape::TwiceAsWide;
    return f;
}

} // namespace

FrmGhost::FrmGhost(LensDataSheet& sheet, QWidget* parent)
    : AnalysisWindow(QStringLiteral("FrmGhost"), QStringLiteral("Ghost  Analysis  (double-bounce)"),
                     GhostFrame(), parent),
      sheet_(sheet), table_(13, kColumns) {
    QWidget* b = body();
    setSizeTwips(11600, 8500);

    auto* frame = MakeControl<QGroupBox>(b, "Frame1", 60, 60, 3600, 2200);
    frame->setTitle(QStringLiteral(" Ghost analysis param."));
    Option1_ = MakeControl<QRadioButton>(frame, "Option1", 120, 300, 3300, 300);
    Option1_->setText(QStringLiteral("On-Axis   Beam"));
    Option1_->setChecked(true);
    Option2_ = MakeControl<QRadioButton>(frame, "Option2", 120, 650, 3300, 300);
    Option2_->setText(QStringLiteral("Full-Field Beam"));
    MakeCaption(frame, "Label3", QStringLiteral("Actual BFL"), 120, 1100, 1300, 255);
    TxtBfl_ = MakeControl<QLineEdit>(frame, "TxtBfl", 1500, 1060, 1900, 315);
    Label7_ = MakeCaption(frame, "Label7", QString(), 120, 1600, 3300, 255);

    CmdGhost_ = MakeControl<QPushButton>(b, "CmdGhost", 60, 2350, 3600, 495);
    CmdGhost_->setText(QStringLiteral("Perform Full Ghost Analysis "));
    progress_ = MakeControl<QProgressBar>(b, "ProgressBar1", 60, 2900, 3600, 255);
    progress_->setVisible(false);

    // The ghost ray plot.
    MakeCaption(b, "Label1", QStringLiteral("Enter First  Mirror Surf."), 60, 3280, 2600, 255);
    Text1_ = MakeControl<QLineEdit>(b, "Text1", 2760, 3250, 900, 315);
    MakeCaption(b, "Label2", QStringLiteral("Enter Second Mirror Surf."), 60, 3680, 2600, 255);
    Text2_ = MakeControl<QLineEdit>(b, "Text2", 2760, 3650, 900, 315);
    Command1_ = MakeControl<QPushButton>(b, "Command1", 60, 4100, 3600, 420);
    Command1_->setText(QStringLiteral("PLOT Ghost Raytrace"));
    Picture1_ = MakeControl<DrawingSurface>(b, "Picture1", 3780, 60, 7600, 3800);
    setFramePicture(Picture1_);
    MakeCaption(b, "Label4",
                QStringLiteral("Ghost  Raytrace  Plot     [between two selected surf.]"), 3780,
                3900, 5000, 255);
    MakeCaption(b, "Label5", QStringLiteral("Field Angle"), 3780, 4300, 1100, 255);
    // The bar starts at its left end, marked "Full"; DrawLayout passes its position on as the
    // field reduction, from 0 to 10.
    HScroll5_ = MakeScrollBar(b, "HScroll5", 4900, 4280, 2500, 255, {0, 10, 0});
    MakeCaption(b, "Label8", QStringLiteral(" Full                 0"), 4900, 4550, 2500, 255);
    CmdZoomOut_ = MakeControl<QPushButton>(b, "CmdZoomOut", 7600, 4250, 1800, 420);
    CmdZoomOut_->setText(QStringLiteral("Zoom Out"));
    Command3_ = MakeControl<QPushButton>(b, "Command3", 9580, 4250, 1800, 420);
    Command3_->setText(QStringLiteral("UNZOOM"));

    MakeCaption(b, "Label6", QStringLiteral("Full Ghost  Analysis  [Tabular]"), 60, 4880, 4000,
                255);
    MSFlexGrid1_ = MakeControl<Grid>(b, "MSFlexGrid1", 60, 5180, 11320, 2820);
    MSFlexGrid1_->bind(&table_);
    // The headers are long and the numbers as long as the design makes them.
    MSFlexGrid1_->setFitsText(true);
    // The header row stays in view over the pairs of a long table.
    MSFlexGrid1_->setFixed(1, 0);

    // The redraw callback is DrawLayout, not UpdatePlot: UpdatePlot sets view_ back to the full
    // view and would undo the zoom just made.
    zoom_ = new ZoomController(Picture1_, this, view_, [this] { DrawLayout(); },
                               {QString(), [] { return false; }});

    connect(Command1_, &QPushButton::clicked, this, &FrmGhost::Command1_Click);
    connect(CmdZoomOut_, &QPushButton::clicked, this, &FrmGhost::CmdZoomOut_Click);
    connect(Command3_, &QPushButton::clicked, this, &FrmGhost::Command3_Click);
    connect(HScroll5_, &QScrollBar::valueChanged, this, [this] { DrawLayout(); });
    connect(CmdGhost_, &QPushButton::clicked, this, &FrmGhost::CmdGhost_Click);

    // Load: the reference BFL as a number the box reads back.
    followReferenceFocus(sheet_.design(), TxtBfl_, ZeroFocus::Vertex);
    showReferenceFocus(Label7_, {FocusText::Fixed, 3}, QStringLiteral("Refer. BFL    "));
    fillReferenceFocus({FocusText::Fixed, 3});
    // A new size draws from scratch with the boxes as they read now, a zoom ended.
    computeAtEachSize([this] { UpdatePlot(); });
}

// Row 0 holds the headers, rows 1 to pairs the ghosts, and one blank row follows: 4 surfaces make
// 6 pairs and 8 rows. Since dropping to 0 rows wipes the headers too, they are written again on
// each call.
void FrmGhost::setUpTable(int pairs) {
    table_.setRows(0); // every cell cleared
    table_.setRows(pairs + 2);
    table_.setRowHeight(0, 450);
    for (int c = 0; c < kColumns; ++c) {
        table_.setColWidth(c, kWidths[c]);
        table_.setColAlign(c, CellAlign::Left);
        table_.setText(0, c, kHeaders[c]);
    }
    MSFlexGrid1_->refresh();
}

// The row is counted in the grid, so the first ghost goes to row 1. The texts are indexed without
// a check: GhostRowTexts must return at least kColumns of them, in the order of kHeaders.
void FrmGhost::writeRow(int row, const GhostRow& ghost) {
    const std::vector<std::string> texts = GhostRowTexts(ghost);
    for (int c = 0; c < kColumns; ++c)
        table_.setText(row, c, texts[static_cast<std::size_t>(c)]);
}

void FrmGhost::CmdGhost_Click() {
    const Design& d = sheet_.design();
    const int n = d.SurfaceCount;
    // Each surface is paired once with each lower one, so 0 or 1 surfaces give no pairs. 14
    // surfaces give 91 pairs and no progress bar, 15 give 105 and show it.
    const int pairs = n * (n - 1) / 2;
    // The old results go before the inputs are read, so a return below leaves an empty table
    // rather than figures that belong to an earlier beam or design.
    rows_.clear();
    setUpTable(pairs);
    if (Option1_->isChecked()) {
        beam_.fullField = false;
    } else if (Option2_->isChecked()) {
        beam_.fullField = true;
        try {
            const FieldAngles a = ReadFieldAngles(sheet_);
            beam_.fieldAngleY = a.y;
            beam_.fieldAngleX = a.x;
        } catch (const VoranError&) {
            return;
        }
    }
    // A copy takes the image distance, so beam_ carries only the choice of beam from one analysis
    // to the next.
    GhostSettings settings = beam_;
    try {
        settings.imageDistance = Val(TxtBfl_->text().toStdString());
    } catch (const VoranError&) {
        return;
    }
    const bool showProgress = pairs >= kPairsWithProgress;
    // Without pairs the range is 0 to 0, which Qt would show as a busy bar; it stays hidden
    // because 0 is below kPairsWithProgress.
    progress_->setRange(0, pairs);
    progress_->setValue(0);
    progress_->setVisible(showProgress);
    // Counts the ghosts already in the grid, so that each report adds only the new ones.
    int written = 0;
    try {
        // rows_ is assigned only when GhostTable returns. If it throws, rows_ stays empty even
        // though the grid keeps the rows written by then.
        rows_ = GhostTable(d, settings, [&](const std::vector<GhostRow>& rows, int done) {
            // With 3 rows written and 5 done, this writes rows[3] and rows[4] into grid rows 4 and
            // 5.
            for (; written < done; ++written)
                writeRow(written + 1, rows[static_cast<std::size_t>(written)]);
            progress_->setValue(done);
            // repaint draws at once; an update request would wait for the event loop, which does
            // not run again until this handler ends.
            MSFlexGrid1_->repaint();
            if (showProgress) progress_->repaint();
        });
    } catch (const InputError& e) {
        // An InputError is told to the user; the other errors of the program end the analysis
        // without a message.
        MsgBox(QString::fromUtf8(e.what()));
    } catch (const VoranError&) {
        // The rows written so far stay.
    }
    progress_->setVisible(false);
}

double FrmGhost::actualBfl() const { return BoxValue(TxtBfl_); }

// Rounds halves to the even number, so 2.5 becomes 2 and 3.5 becomes 4. Both Command1_Click and
// DrawLayout rely on this one test, so a pair that the button accepts is the pair that gets drawn.
std::pair<int, int> FrmGhost::ghostPair() const {
    const double first = RoundHalfEven(BoxValue(Text1_));
    const double second = RoundHalfEven(BoxValue(Text2_));
    const int n = sheet_.design().SurfaceCount;
    // Written as a negated condition so that a NaN, which fails every comparison, also gives (0,
    // 0). The range is checked before the casts, so a huge number never reaches the conversion to
    // int.
    if (!(second >= 1 && second < first && first <= n)) return {0, 0};
    return {static_cast<int>(first), static_cast<int>(second)};
}

void FrmGhost::Command1_Click() {
    if (Text1_->text().isEmpty() || Text2_->text().isEmpty()) {
        MsgBox(QStringLiteral("Enter the number of the mirror surfaces!"));
        return;
    }
    // The first tests use the numbers as typed, before rounding, so that the message fits what the
    // user entered.
    const double first = BoxValue(Text1_), second = BoxValue(Text2_);
    const QString higher = QStringLiteral(
        "Invalid Entry !The first mirror surface number must be higher than the second one !");
    if (first <= second) {
        MsgBox(higher);
        return;
    }
    const int n = sheet_.design().SurfaceCount;
    if (first > n || second > n) {
        MsgBox(QStringLiteral("Invalid Entry !"));
        return;
    }
    // The surfaces drawn are the whole numbers nearest: they must still be
    // two different surfaces of the design.
    if (ghostPair().first == 0) {
        // 3.4 and 3 pass the tests above but both round to 3, which brings the message about the
        // order. 3 and 0.4 round to 3 and 0, which is in order but names no surface, and brings
        // "Invalid Entry !".
        MsgBox(RoundHalfEven(first) <= RoundHalfEven(second) ? higher
                                                             : QStringLiteral("Invalid Entry !"));
        return;
    }
    UpdatePlot();
}

// Unzooming is a full rebuild: UpdatePlot sets the full view and also picks up the present design
// and BFL.
void FrmGhost::Command3_Click() { UpdatePlot(); }

void FrmGhost::CmdZoomOut_Click() { zoom_->ZoomOutView(); }

void FrmGhost::UpdatePlot() {
    try {
        // The image plane at "Actual BFL", for this drawing only: the design keeps its thickness.
        geometry_ = BuildGeometry(sheet_.design(), actualBfl());
        // The view is derived from the geometry just built, so this must follow BuildGeometry;
        // setting it anew is also what ends a zoom.
        view_ = FullView(geometry_);
        hasGeometry_ = true;
    } catch (const std::exception&) {
        // geometry_ and view_ may no longer belong together after a failure, so DrawLayout is
        // blocked until a later build succeeds. The picture keeps its last drawing.
        hasGeometry_ = false;
        return;
    }
    markUpToDate();
    DrawLayout();
}

void FrmGhost::DrawLayout() {
    if (!hasGeometry_) return;
    LayoutSettings s;
    s.background = 0;
    s.raysPerHalfBeam = 6;
    // Read at each redraw, so moving the slider needs no new geometry.
    s.fieldReduction = HScroll5_->value();
    try {
        s.fieldAngleY = ReadFieldAngles(sheet_).y;
    } catch (const VoranError&) {
        // A field angle that cannot be read is drawn as 0 rather than stopping the plot;
        // CmdGhost_Click gives up in the same case for a full-field beam.
        s.fieldAngleY = 0;
    }
    // Every redraw checks the boxes: numbers that make no ghost pair draw
    // the plain forward trace.
    plotted_ = ghostPair();
    s.ghostFirst = plotted_.first;
    s.ghostSecond = plotted_.second;
    // The leading :: picks the free function of the layout engine, which the member of the same
    // name would otherwise hide. The surface is painted only after the engine has finished, so an
    // error in the trace does not leave it half drawn.
    try {
        ::voran::DrawLayout(sheet_.design(), geometry_, view_, s, drawing_);
        PaintLayoutPicture(*Picture1_, drawing_);
    } catch (const std::exception&) {
        return; // the picture keeps what it showed
    }
}

} // namespace voran
