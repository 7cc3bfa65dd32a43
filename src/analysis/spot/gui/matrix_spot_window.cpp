/*
 * Draws a grid of spots, with a column for each wavelength and a row for each of three field
 * points, and labels it around the picture. An update keeps the design, draws the markers, traces
 * the cells into result_ and then draws them over the markers. Beside result_ it stores the slots,
 * column order, zoom and marker used, and a resize redraws from these without tracing again.
 * DrawMarkers and DrawCells read that stored state, so it has to be set before they are called. A
 * trace that fails part way still shows the rows it finished, followed by one message.
 */
#include "analysis/spot/gui/matrix_spot_window.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cmath>

#include "analysis/spot/gui/spot_grid_support.h"
#include "analysis/spot/gui/spot_markers.h"
#include "common/number_text.h"
#include "model/first_order.h"
#include "model/lens_data_sheet.h"
#include "model/sheet_rows.h"
#include "platform/controls.h"
#include "platform/drawing_surface.h"
#include "platform/message_box.h"
#include "spectrum/wavelength_table.h"

namespace voran {

namespace {

// The twips are these heights mapped to the body. The picture starts at 710 and its 5920 twips
// span 645 units from 555 down to -90, so y = 190 gives 710 + 365 / 645 * 5920 = 4060. Moving or
// resizing the picture, or changing its scale, means working kRowTwips out again.
constexpr double kRowY[3] = {0, 190, 400}; // from the axis (bottom) up
constexpr double kRowTwips[3] = {5804, 4060, 2133};

// The centre of column 1..6 in picture units, and in twips under the picture.
double ColumnX(int column) { return -350 + 140 * (column - 1); }
// The picture starts at 2000 and its 8260 twips span 840 units from -420. Column 1, at -350, gives
// 2000 + 70 / 840 * 8260, about 2688.
double ColumnTwips(int column) { return 2000 + (ColumnX(column) + 420) / 840 * 8260; }

// The name is a QString so that the column loop can number its captions.
QLabel* Caption(QWidget* parent, const QString& name, const char* text, double l, double t,
                double w, double h = 240) {
    return MakeCaption(parent, name, QString::fromLatin1(text), l, t, w, h);
}

} // namespace

// Keeps a reference to the sheet, which must outlive the window, and reads the design from it
// whenever an update runs.
FrmMatrix::FrmMatrix(LensDataSheet& sheet, QWidget* parent)
    : AnalysisWindow(
          QStringLiteral("FrmMatrix"),
          QStringLiteral("MATRIX  Spot-Diagram (Individual SpotDiagram for each  wavelength)"),
          parent),
      sheet_(sheet) {
    QWidget* b = body();
    setSizeTwips(11680, 7320);

    Label8_ = Caption(b, "Label8", "", 120, 120, 5835, 300);
    SetBackColour(Label8_, Rgb(0, 0, 255));
    SetTextColour(Label8_, Rgb(255, 255, 255));
    CmdEsMatrix_ = MakeControl<QPushButton>(b, "CmdEsMatrix", 6540, 100, 2200, 440);
    CmdEsMatrix_->setText(QStringLiteral("Update  MATRIX "));
    CmdEsMatrix_->setToolTip(QStringLiteral("Click the button to perform Matrix SpotDiagram"));
    Command1_ = MakeControl<QPushButton>(b, "Command1", 8860, 100, 2200, 440);
    Command1_->setText(QStringLiteral("Auto Focus"));
    Picture6_ = MakeControl<DrawingSurface>(b, "Picture6", 2000, 710, 8260, 5920);

    const double x = 60, w = 1880;
    Caption(b, "Label12", "BackColor", x, 710, w);
    Combo1_ = MakeControl<QComboBox>(b, "Combo1", x, 950, w, 300);
    Combo1_->addItems({QStringLiteral("White"), QStringLiteral("Black"), QStringLiteral("Grey")});
    auto* rays = Caption(b, "Label19", "Number of rays ", x, 1310, w);
    rays->setToolTip(QStringLiteral("Select the number of rays for each color"));
    Comboraggi_ = MakeControl<QComboBox>(b, "Comboraggi", x, 1550, w, 300);
    auto* ref = Caption(b, "Label1", " Refer. B.F.L", x, 1980, w);
    ref->setToolTip(QStringLiteral("Reference Back Focal Lenght"));
    Lbl_bflriferimento_ = MakeControl<QLabel>(b, "Lbl_bflriferimento", x, 2220, w, 255);
    Lbl_bflriferimento_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    auto* actual = Caption(b, "Label3", "Actual  B.F.L.", x, 2540, w);
    actual->setToolTip(QStringLiteral("Actual Back Focal Lenght"));
    Txtattualematrix_ = MakeControl<QLineEdit>(b, "Txtattualematrix", x, 2780, w, 300);
    auto* curv = Caption(b, "Label2", "Field Curv.Rad.", x, 3140, w);
    curv->setToolTip(QStringLiteral("Focal surface Curvature radius"));
    Text4_ = MakeControl<QLineEdit>(b, "Text4", x, 3380, w, 300);
    Text4_->setText(QStringLiteral("0"));
    Caption(b, "Label7", "Show Scale", x, 3810, w);
    Combo2_ = MakeControl<QComboBox>(b, "Combo2", x, 4050, w, 300);
    auto* zoom = Caption(b, "Label6", "ZOOM", x, 4440, 700);
    zoom->setToolTip(QStringLiteral("increase the value to zoom In"));
    Txtscalamatrix_ = MakeControl<QLineEdit>(b, "Txtscalamatrix", 800, 4410, 1140, 300);
    Txtscalamatrix_->setText(QStringLiteral("1"));
    for (QLineEdit* box : {Text4_, Txtattualematrix_, Txtscalamatrix_})
        selectAllOnFocus(box);

    // The row texts at the right, the column texts under the picture.
    const char* kinds[3] = {"Label23", "Label22", "Label21"};
    const char* values[3] = {"Label18", "Label16", "Label15"};
    const char* titles[3] = {"Label28", "Label27", "Label26"};
    const char* heights[3] = {"Label29", "Label24", "Label25"};
    // Index 0 is the bottom row, the axis, in step with kRowY and with the rows of result_.
    for (int r = 0; r < 3; ++r) {
        const auto i = static_cast<std::size_t>(r);
        const double t = kRowTwips[r];
        // The four texts of a row are 240 twips high and stacked about its centre: kind and value
        // above it, title and image height from the centre down.
        fieldKinds_[i] = Caption(b, kinds[r], "Angle", 10330, t - 600, 1290);
        fieldValues_[i] = Caption(b, values[r], "", 10330, t - 360, 1290);
        fieldValues_[i]->setStyleSheet(
            QStringLiteral("color: blue; background: rgb(192, 192, 192);"));
        Caption(b, titles[r], "Image Height", 10330, t, 1290);
        heights_[i] = Caption(b, heights[r], "", 10330, t + 240, 1290);
    }
    heights_[0]->setText(QStringLiteral("0"));
    Caption(b, "Label5", "WaveLengths --->", x, 6720, w);
    Caption(b, "Label30", "Airy Diameter --->", x, 7000, w);
    // Columns count from 1, as in columnOfSlot_ where 0 stands for no column, while the label
    // arrays count from 0.
    for (int c = 1; c <= 6; ++c) {
        const auto i = static_cast<std::size_t>(c - 1);
        // Half the caption's 1300 twips, so that the text is centred under its column.
        const double left = ColumnTwips(c) - 650;
        Label4_[i] = Caption(b, QStringLiteral("Label4_%1").arg(c - 1), "", left, 6720, 1300);
        Label31_[i] = Caption(b, QStringLiteral("Label31_%1").arg(c - 1), "", left, 7000, 1300);
        Label4_[i]->setAlignment(Qt::AlignCenter);
        Label31_[i]->setAlignment(Qt::AlignCenter);
    }

    drawAgainAtEachSize(Picture6_, [this] { DrawAgain(); });
    connect(CmdEsMatrix_, &QPushButton::clicked, this, &FrmMatrix::CmdEsMatrix_Click);
    connect(Command1_, &QPushButton::clicked, this, &FrmMatrix::Command1_Click);
    // Qt sends activated for a choice by the user and not for setCurrentIndex, so the constructor
    // sets density_ itself further down.
    connect(Comboraggi_, &QComboBox::activated, this, [this](int pos) {
        if (auto d = DensityAtPosition(pos)) density_ = *d;
    });
    connect(Combo1_, &QComboBox::activated, this, [this](int pos) {
        SetSpotBackground(Picture6_, pos, QColor(230, 230, 230));
        shownOnce_ = false; // the picture is blank until the next update
    });

    // Load.
    FillRaysPerColour(Comboraggi_);
    Combo1_->setCurrentIndex(0);
    SetSpotBackground(Picture6_, 0, QColor(230, 230, 230));
    FillSpotMarkers(Combo2_);
    Comboraggi_->setCurrentIndex(2);
    // The optional is read unchecked, so position 2 must stay a valid entry of the ray list.
    density_ = *DensityAtPosition(2);
    const Design& d = sheet_.design();
    followReferenceFocus(d, Txtattualematrix_, ZeroFocus::Reference);
    showReferenceFocus(Lbl_bflriferimento_, {FocusText::Label, 3});
    fillReferenceFocus({FocusText::Label, 3});
}

void FrmMatrix::Form_Activate() {
    const Design& d = sheet_.design();
    Label8_->setText(Q(d.DesignFileName));
}

void FrmMatrix::showHelp() {
    MsgBox(QStringLiteral(" The matrix spot diagram representation is a convenient way of \n"
                          " distinguishing the components of wavelength dependent aberrations. \n"
                          " Spotdiagrams for each wavelengths are separately  displayed\n"
                          " (on axis,70% and full field) and then compared to the corresponding  \n"
                          " Airy disk size."),
           MsgButtons::Ok, QStringLiteral("Matrix Spot-Diagram"), MsgIcon::Information);
}

void FrmMatrix::CmdEsMatrix_Click() { RunMatrix(); }

// Focus at the reference wavelength only.
void FrmMatrix::Command1_Click() {
    const std::array<bool, 6> slot1{true, false, false, false, false, false};
    // The picture is updated only when the search reports success; RunMatrix then takes the
    // distance from the box passed here.
    if (RunGeometricAutoFocus(sheet_.design(), slot1, Txtattualematrix_)) RunMatrix();
}

// Draws the chosen marker at the cell centres and writes the wavelengths under their columns. It
// relies on marker_ and the kept design, which RunMatrix sets first.
void FrmMatrix::DrawMarkers(const std::array<int, kMaxWavelengths>& columnOfSlot, double plotScale,
                            const QColor& colour) {
    const Design& d = keptDesign();
    // The clamp keeps the slot indexes below inside columnOfSlot, whatever count the design holds.
    const int count = std::clamp<int>(d.WavelengthCount, 0, kMaxWavelengths);
    const auto marker = static_cast<SpotMarker>(marker_);
    std::vector<QPointF> centres;
    std::vector<double> airy;
    if (marker == SpotMarker::AiryDisk) {
        // Each wavelength's own disc in its column, its diameter under it.
        for (int k = 1; k <= count; ++k) {
            // Slot numbers and columns both start at 1. If the second of three wavelengths is the
            // shortest, columnOfSlot[1] is 1, and its disc goes to the leftmost column.
            const int c = columnOfSlot[static_cast<std::size_t>(k - 1)];
            // The radius depends on the wavelength, so airy gets one entry for each centre, in the
            // same order as centres.
            const double r = AiryRadiusAt(d, d.Wavelength[k]);
            for (double y : kRowY) {
                centres.emplace_back(ColumnX(c), y);
                airy.push_back(r);
            }
            Label31_[static_cast<std::size_t>(c - 1)]->setText(Q(FixedText(2 * r, 4)));
        }
    } else {
        // Other markers look alike in every column, so the slot order does not matter and airy
        // stays empty.
        for (int c = 1; c <= count; ++c)
            for (double y : kRowY)
                centres.emplace_back(ColumnX(c), y);
    }
    // An empty choice in the list is stored as -1, and then no marker is drawn, though the
    // wavelengths are still written.
    if (marker_ >= 0) DrawSpotMarker(*Picture6_, marker, plotScale, colour, centres, airy);
    for (int k = 1; k <= count; ++k)
        Label4_[static_cast<std::size_t>(columnOfSlot[static_cast<std::size_t>(k - 1)] - 1)]
            ->setText(Q(StrSingle(d.Wavelength[k])));
}

// The cells of the rows traced, from the result kept; false when one could
// not be drawn, the cells drawn before it kept.
bool FrmMatrix::DrawCells() {
    const Design& design = keptDesign();
    try {
        for (int row = 0; row < rowsTraced_; ++row)
            for (int si = 0; si < result_.slotCount; ++si) {
                // slots_ is the list that was given to the trace, so position si in it matches
                // slot index si in result_.
                const int slot = slots_[static_cast<std::size_t>(si)];
                const int column =
                    slot <= kMaxWavelengths ? columnOfSlot_[static_cast<std::size_t>(slot - 1)] : 0;
                if (column == 0) continue; // a slot beyond the design's wavelengths
                // The last argument lets the spot be mirrored. That holds only for a centred
                // system, where the two halves of the pupil give mirrored halves of the spot.
                DrawSpotCell(*Picture6_, result_.cell(row, si, 0), result_.cellVignetted(row, si),
                             QPointF(ColumnX(column), kRowY[static_cast<std::size_t>(row)]),
                             plotScale_, ColorFromRgb(StoredWavelengthColour(design, slot)),
                             !result_.uncentred);
            }
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

// What the last update drew, at the picture's present size.
void FrmMatrix::DrawAgain() {
    // Before the first update, or after a change of background, there is nothing to repeat.
    if (!shownOnce_) return;
    DrawingSurface& p = *Picture6_;
    p.Cls();
    p.Scale(-420, 555, 420, -90);
    try {
        // The picture still has the foreground colour that RunMatrix set, so the markers come out
        // in the colour of the last update.
        DrawMarkers(columnOfSlot_, plotScale_, p.ForeColor());
    } catch (const std::exception&) {
        // told when the update ran
    }
    DrawCells(); // told when the update ran
    p.Refresh();
}

void FrmMatrix::RunMatrix() {
    // Set before the trace, so that a partly failed update is also repeated at a new size.
    shownOnce_ = true;
    const Design& design = sheet_.design();
    // The wavelengths, colours and Airy discs drawn, also at a later size.
    keepDesign(design);
    marker_ = Combo2_->currentIndex();
    DrawingSurface& p = *Picture6_;
    p.Cls();
    p.Scale(-420, 555, 420, -90);
    // Both label rows are emptied first, since a design with fewer wavelengths than before would
    // otherwise leave old texts under the unused columns.
    for (QLabel* l : Label31_)
        l->clear();
    for (QLabel* l : Label4_)
        l->clear();
    const double plotScale = ReadZoomBox(Txtscalamatrix_);
    std::vector<float> wavelengths;
    // The design's wavelengths count from 1, while the vector passed to the ordering counts from
    // 0.
    for (int k = 1; k <= std::clamp<int>(design.WavelengthCount, 0, kMaxWavelengths); ++k)
        wavelengths.push_back(design.Wavelength[k]);
    const std::array<int, kMaxWavelengths> columnOfSlot = MatrixColumnOrder(wavelengths);
    const QColor colour = SpotForeColour(Combo1_->currentIndex());
    p.setForeColor(colour);
    // Declared outside the try block because its slots are stored afterwards even when reading or
    // tracing throws.
    SpotCellsSettings s;
    bool traced = false, failed = false;
    FieldAngles angles;
    try {
        // The markers come before the trace, so they are on the picture even if the trace fails,
        // and the cells are drawn over them.
        DrawMarkers(columnOfSlot, plotScale, colour);
        const double bfl = Val(Txtattualematrix_->text().toStdString());
        // A distance of 0 stands for the design's reference focus here; a value of 98.5 is used as
        // it is.
        s.imageDistances = {bfl != 0 ? bfl : design.ReferenceBfl};
        s.imageRadius = Val(Text4_->text().toStdString());
        angles = ReadFieldAngles(sheet_);
        // The computation's own flag: an X field, or the design's own
        // decenters and tilts, need the whole pupil.
        s.wholePupil = angles.x != 0;
        // A text that yields no density leaves the last valid one in force.
        if (auto d = DensityForText(Comboraggi_->currentText())) density_ = *d;
        s.gridDensity = density_;
        s.fields = ThreeRowFields(design, angles.y, angles.x);
        s.wavelengthSlots = MatrixSlots(design);
        // Set just before the call. If an earlier step throws, result_ still belongs to the
        // previous update, and the flag keeps its rows from being drawn as new.
        traced = true;
        ComputeSpotCells(design, s, result_);
    } catch (const std::exception&) {
        failed = true;
    }
    rowsTraced_ = traced ? result_.fieldsTraced : 0;
    // Stored together with result_, since DrawCells needs them to find the column and colour of
    // each slot.
    slots_ = s.wavelengthSlots;
    columnOfSlot_ = columnOfSlot;
    plotScale_ = plotScale;
    // A spot too large to draw at the zoom fails like the trace.
    if (!DrawCells()) failed = true;
    const bool finite = design.ObjectDistance != 0;
    for (int row = 0; row < rowsTraced_; ++row) {
        const auto r = static_cast<std::size_t>(row);
        // The rows stand for 0, 0.7 and full field. An object height of 10 is shown as 0, 7 and
        // 10, a field angle of 20 as 0, 14 and 20.
        const double share = row == 0 ? 0.0 : row == 1 ? 0.7 : 1.0;
        fieldKinds_[r]->setText(finite ? QStringLiteral("Object Height") : QStringLiteral("Angle"));
        fieldValues_[r]->setText(finite
                                     ? Q(StrSingle(static_cast<float>(share * design.ObjectHeight)))
                                     : Q(StrDouble(share * angles.y)));
        // The sign is dropped, so an inverted image shows the same height as an upright one.
        heights_[r]->setText(Q(FixedText(std::fabs(result_.imageHeight(row)), 2)));
    }
    p.Refresh();
    markUpToDate(); // what failed is told, nothing older is left
    // The message comes last, when the finished rows are already on the picture.
    if (failed) MsgBox(QStringLiteral("ERROR! check data"));
}

} // namespace voran
