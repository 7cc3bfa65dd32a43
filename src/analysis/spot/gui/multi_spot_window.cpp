/*
 * Draws a grid of spots through focus and field: five image distances across, three field points
 * up, with the checked wavelengths laid over each other in every cell. An update traces into
 * result_, draws the cells and then puts the marker over them; that order is needed because
 * DrawCells clears the picture. The zoom, the slots and a copy of the design are kept, so a resize
 * repeats both drawing steps without a new trace. Rows finished before a failure are still shown,
 * and the failure is told once.
 */
#include "analysis/spot/gui/multi_spot_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "analysis/gui/tick_labels.h"
#include "analysis/spot/gui/spot_grid_support.h"
#include "analysis/spot/gui/spot_markers.h"
#include "common/number_text.h"
#include "model/lens_data_sheet.h"
#include "model/sheet_rows.h"
#include "platform/controls.h"
#include "platform/drawing_surface.h"
#include "platform/message_box.h"
#include "platform/window_fit.h"
#include "spectrum/wavelength_table.h"

namespace voran {

namespace {

// Cell centres in picture units: the columns left to right, the rows from
// the axis (bottom) up.
constexpr double kColumnX[5] = {-350, -175, 0, 175, 350};
// The spacing matches kRowTwips below through the picture's place: it starts at 330 and its 6080
// twips span 645 units from 555 down to -90. For y = 400 that gives 330 + 155 / 645 * 6080 = 1791.
constexpr double kRowY[3] = {0, 190, 400};
// The image surfaces in trace order (the reference focus first) and the
// column each one is drawn in.
constexpr int kPlaneColumn[5] = {2, 3, 4, 1, 0};
// Twips of the rows' centres at the right of the picture, bottom row first.
constexpr double kRowTwips[3] = {5562, 3771, 1791};
// The columns' centres on the body, from kColumnX: the picture starts at 2300 and its 8600 twips
// span 840 units from -420, so x = -350 gives 2300 + 70 / 840 * 8600, about 3017.
constexpr double kColumnTwips[5] = {3017, 4808, 6600, 8392, 10183};
// The field's kinds that the row texts show.
const QString kAngle = QStringLiteral("Angle");
const QString kObjectHeight = QStringLiteral("Object Height");

QLabel* Caption(QWidget* parent, const char* name, const char* text, double l, double t, double w,
                double h = 240) {
    return MakeCaption(parent, name, text, l, t, w, h);
}

} // namespace

// Builds the controls first and measures the row texts afterwards, because the window's width
// depends on them. The sheet is held by reference and must outlive the window.
Frmmultispot::Frmmultispot(LensDataSheet& sheet, QWidget* parent)
    : AnalysisWindow(QStringLiteral("Frmmultispot"),
                     QStringLiteral("Multi Spot-Diagram   (through Focus/Field)"), parent),
      sheet_(sheet) {
    QWidget* b = body();

    // Settings at the left.
    const double x = 60, w = 2140;
    Cmdmultispot_ = MakeControl<QPushButton>(b, "Cmdmultispot", x, 60, w, 420);
    Cmdmultispot_->setText(QStringLiteral("Update  Multi-SPOT"));
    Command1_ = MakeControl<QPushButton>(b, "Command1", x, 520, w, 360);
    Command1_->setText(QStringLiteral("Auto Focus"));
    checks_ = new WavelengthChecks(
        {"Check_ee", "Check_rr", "Check_cc", "Check_ff", "Check_gg", "Check_hh"}, b);
    checks_->setObjectName(QStringLiteral("Frame3"));
    PlaceTwips(checks_, x, 940, 1450, 2250);
    auto* zoom = Caption(b, "Label6", "ZOOM", 1560, 940, 640);
    zoom->setToolTip(QStringLiteral("increase the value to zoom In"));
    Txtscalamultispot_ = MakeControl<QLineEdit>(b, "Txtscalamultispot", 1560, 1190, 640, 300);
    Txtscalamultispot_->setText(QStringLiteral("1"));
    auto* rays = Caption(b, "Label19", "Rays per color", x, 3260, w);
    rays->setToolTip(QStringLiteral("Select the number of rays for each color"));
    Comboraggi_ = MakeControl<QComboBox>(b, "Comboraggi", x, 3500, w, 300);
    Caption(b, "Label12", "BackColor", x, 3860, w);
    Combo1_ = MakeControl<QComboBox>(b, "Combo1", x, 4100, w, 300);
    Combo1_->addItems({QStringLiteral("White"), QStringLiteral("Black"), QStringLiteral("Grey")});
    Caption(b, "Label4", "Show Scale", x, 4460, w);
    Combo2_ = MakeControl<QComboBox>(b, "Combo2", x, 4700, w, 300);
    auto* ref = Caption(b, "Label1", " Ref.  BFL", x, 5060, w);
    ref->setToolTip(QStringLiteral("Ref. Back Focal Lenght"));
    Lbl_bflriferimento_ = MakeControl<QLabel>(b, "Lbl_bflriferimento", x, 5300, w, 255);
    Lbl_bflriferimento_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    auto* actual = Caption(b, "Label3", "Actual  B.F.L.", x, 5600, w);
    actual->setToolTip(QStringLiteral("Actual Back Focal Lenght"));
    Txtattualemultispot_ = MakeControl<QLineEdit>(b, "Txtattualemultispot", x, 5840, w, 300);
    auto* curv = Caption(b, "Label2", "Field Curv.Rad.", x, 6180, w);
    curv->setToolTip(QStringLiteral("Focal surface Curvature radius"));
    Text4_ = MakeControl<QLineEdit>(b, "Text4", x, 6420, w, 300);
    Text4_->setText(QStringLiteral("0"));
    auto* step = Caption(b, "Label5", "Defocus +/-", x, 6760, w);
    step->setToolTip(QStringLiteral("Shift of focal plane from actual BFL"));
    Txtscostamento_ = MakeControl<QLineEdit>(b, "Txtscostamento", x, 7000, w, 300);
    Txtscostamento_->setText(QStringLiteral("0.100"));
    for (QLineEdit* box : {Text4_, Txtattualemultispot_, Txtscalamultispot_, Txtscostamento_})
        selectAllOnFocus(box);

    // The picture, its title, the column texts under it and the row texts
    // at its right.
    Label20_ = Caption(b, "Label20", "", 2300, 40, 8600, 260);
    Label20_->setStyleSheet(QStringLiteral("color: white; font-weight: bold;"));
    Picture6_ = MakeControl<DrawingSurface>(b, "Picture6", 2300, 330, 8600, 6080);
    const char* columnNames[5] = {"Label8", "Label13", "Label9", "Label14", "Label10"};
    // Left to right in the order of kColumnX, which is not the order in which the distances are
    // traced.
    for (int c = 0; c < 5; ++c)
        columnTexts_[static_cast<std::size_t>(c)] =
            Caption(b, columnNames[c], "", kColumnTwips[c] - 750, 6450, 1500);
    // The middle column shows the actual focus, the one without defocus.
    columnTexts_[2]->setStyleSheet(QStringLiteral("font-weight: bold;"));
    for (QLabel* l : columnTexts_)
        l->setAlignment(Qt::AlignCenter);
    Caption(b, "Label7", "<---  Defocus  -", 2300, 6740, 2700);
    Caption(b, "Label17", "  B.F.L.   ", 5750, 6740, 1700)->setAlignment(Qt::AlignCenter);
    Caption(b, "Label11", " + Defocus --->", 8200, 6740, 2700)->setAlignment(Qt::AlignRight);
    const char* kinds[3] = {"Label23", "Label22", "Label21"};
    const char* values[3] = {"Label18", "Label16", "Label15"};
    const char* titles[3] = {"Label28", "Label27", "Label26"};
    const char* titleTexts[3] = {" Height", " Height", "Height"};
    const char* heights[3] = {"Label29", "Label24", "Label25"};
    // Collected so that the texts, the fixed titles included, can be widened together once the
    // needed width is known.
    std::vector<QLabel*> rowTexts;
    for (int r = 0; r < 3; ++r) {
        const auto i = static_cast<std::size_t>(r);
        const double t = kRowTwips[r];
        fieldKinds_[i] = Caption(b, kinds[r], "Angle", 10960, t - 600, 860);
        fieldValues_[i] = Caption(b, values[r], "", 10960, t - 360, 860);
        fieldValues_[i]->setStyleSheet(QStringLiteral("color: blue; font-weight: bold;"));
        QLabel* title = Caption(b, titles[r], titleTexts[r], 10960, t, 860);
        heights_[i] = Caption(b, heights[r], "", 10960, t + 240, 860);
        rowTexts.insert(rowTexts.end(), {fieldKinds_[i], fieldValues_[i], title, heights_[i]});
    }
    heights_[0]->setText(QStringLiteral("0"));
    // The row texts' column is as wide as the widest field kind needs, and
    // the window ends just past it.
    const double column = std::max(860.0, TwipsForTexts(fieldKinds_[0], {kAngle, kObjectHeight}));
    for (QLabel* l : rowTexts)
        l->resize(TwipsToPixels(column), l->height());
    // Rounded up so that the last twips are not cut off. At the least width of 860 the window is
    // 10960 + 860 + 30 = 11850 twips wide.
    setSizeTwips(static_cast<int>(std::ceil(10960 + column + 30)), 7400);

    connect(Cmdmultispot_, &QPushButton::clicked, this, &Frmmultispot::Cmdmultispot_Click);
    connect(Command1_, &QPushButton::clicked, this, &Frmmultispot::Command1_Click);
    // Only a choice by the user sends this signal, so the load step below sets density_ on its
    // own.
    connect(Comboraggi_, &QComboBox::activated, this, [this](int pos) {
        if (auto d = DensityAtPosition(pos)) density_ = *d;
    });
    // A new background also changes the foreground colour of the markers, so the whole picture is
    // made again.
    connect(Combo1_, &QComboBox::activated, this, [this](int pos) {
        SetSpotBackground(Picture6_, pos, QColor(225, 225, 225));
        UpdateMultiSpot();
    });
    // The cells and the marker share one picture, so changing the marker means drawing both; this
    // way also traces again with the present settings.
    connect(Combo2_, &QComboBox::activated, this, [this] { UpdateMultiSpot(); });
    drawAgainAtEachSize(Picture6_, [this] {
        if (!shownOnce_) return;
        DrawCells();
        DrawMarker(markerScale_);
    });

    // Load: the lists' choices draw nothing until the window is ready.
    FillRaysPerColour(Comboraggi_);
    Comboraggi_->setCurrentIndex(2);
    // Read without a check, so the list must keep a valid entry at position 2.
    density_ = *DensityAtPosition(2);
    Combo1_->setCurrentIndex(0);
    SetSpotBackground(Picture6_, 0, QColor(225, 225, 225));
    FillSpotMarkers(Combo2_);
    const Design& d = sheet_.design();
    Label20_->setText(Q(d.DesignFileName));
    followReferenceFocus(d, Txtattualemultispot_, ZeroFocus::Vertex);
    showReferenceFocus(Lbl_bflriferimento_, {FocusText::Label, 3});
    fillReferenceFocus({FocusText::Label, 3});
    // Set last: until then UpdateMultiSpot returns without tracing.
    FormReady_ = true;
}

void Frmmultispot::Form_Activate() {
    if (auto d = DensityAtPosition(Comboraggi_->currentIndex())) density_ = *d;
    checks_->showWavelengths(sheet_.design());
}

void Frmmultispot::Cmdmultispot_Click() { UpdateMultiSpot(); }

void Frmmultispot::Command1_Click() {
    // The search uses the checked wavelengths and gets the box that ComputeMultiSpot reads the
    // distance from; nothing is redrawn when it reports false.
    if (RunGeometricAutoFocus(sheet_.design(), checks_->flags(), Txtattualemultispot_))
        UpdateMultiSpot();
}

// The cells, then the marker over them, once the window is ready.
void Frmmultispot::UpdateMultiSpot() {
    if (!FormReady_) return;
    ComputeMultiSpot();
    // Kept apart from plotScale_ so that a resize draws the marker at the zoom of the last update,
    // even if the box has been edited since.
    markerScale_ = ReadZoomBox(Txtscalamultispot_);
    DrawMarker(markerScale_);
    shownOnce_ = true;
}

void Frmmultispot::ComputeMultiSpot() {
    const Design& design = sheet_.design();
    keepDesign(design); // the cells' colours and the Airy disc, also at a later size
    SpotCellsSettings s;
    // The two flags differ: a failure before the trace means result_ is an older one, while a
    // failure inside it can still leave finished rows.
    bool traced = false, failed = false;
    try {
        const double bfl = Val(Txtattualemultispot_->text().toStdString());
        s.imageRadius = Val(Text4_->text().toStdString());
        // The sign of the step is ignored, so the shorter distances are always in the left
        // columns, as the captions under the picture say.
        const double step = std::fabs(Val(Txtscostamento_->text().toStdString()));
        plotScale_ = ReadZoomBox(Txtscalamultispot_);
        const FieldAngles angles = ReadFieldAngles(sheet_);
        s.wholePupil = angles.x != 0;
        // If the text yields no density, the last valid one is used.
        if (auto d = DensityForText(Comboraggi_->currentText())) density_ = *d;
        s.gridDensity = density_;
        Picture6_->setForeColor(SpotForeColour(Combo1_->currentIndex()));
        // Trace order, matched by kPlaneColumn. With a focus of 50 and a step of 0.1 the planes
        // are 50, 50.05, 50.1, 49.95 and 49.9; they go to columns 2, 3, 4, 1 and 0, which reads
        // 49.9 to 50.1 from left to right.
        s.imageDistances = {bfl, bfl + step / 2, bfl + step, bfl - step / 2, bfl - step};
        // The outer columns in single precision; a distance beyond a
        // single's range in the double's own compact form.
        auto single = [](double v) {
            // Converting a double beyond the float range is undefined in C++, so the size is
            // tested first. Infinity and NaN fail the test too and take the double form.
            return Q(std::fabs(v) <= std::numeric_limits<float>::max()
                         ? StrSingle(static_cast<float>(v))
                         : StrDouble(v));
        };
        // The texts are written before the trace, so they show the requested distances even when
        // it fails.
        columnTexts_[0]->setText(single(bfl - step));
        columnTexts_[1]->setText(CaptionNumberText(columnTexts_[1], bfl - step / 2, 3));
        columnTexts_[2]->setText(Q(StrDouble(bfl)));
        columnTexts_[3]->setText(CaptionNumberText(columnTexts_[3], bfl + step / 2, 3));
        columnTexts_[4]->setText(single(bfl + step));
        s.fields = ThreeRowFields(design, angles.y, angles.x);
        s.wavelengthSlots = CheckedSlots(checks_);
        const bool finite = design.ObjectDistance != 0;
        for (int r = 0; r < 3; ++r) {
            const auto i = static_cast<std::size_t>(r);
            fieldKinds_[i]->setText(finite ? kObjectHeight : kAngle);
            const double share = r == 0 ? 0.0 : r == 1 ? 0.7 : 1.0;
            // A finite object shows the height that is traced, an infinite one the angle: a full
            // field of 20 degrees reads 14 in the 0.7 row.
            const double value = finite ? s.fields[i].objectY : share * angles.y;
            // The axis row always reads 0, whatever object height its field carries.
            fieldValues_[i]->setText(r == 0 ? QStringLiteral("0") : Q(StrDouble(value)));
        }
        // From here on result_ belongs to this update, so its count of finished rows can be used
        // even if the trace throws.
        traced = true;
        ComputeSpotCells(design, s, result_);
    } catch (const std::exception&) {
        failed = true;
    }
    // The rows traced before a failure are drawn, then it is told. With no
    // slot checked there is no reference, and the heights are blank.
    rowsTraced_ = traced ? result_.fieldsTraced : 0;
    // Stored with the result, because the checks may change before a resize draws the cells again.
    slots_ = s.wavelengthSlots;
    for (int row = 0; row < rowsTraced_; ++row)
        heights_[static_cast<std::size_t>(row)]->setText(
            result_.references.empty() ? QString() : Q(FixedText(result_.imageHeight(row), 3)));
    // A spot too large to draw at the zoom fails like the trace.
    if (!DrawCells()) failed = true;
    // Called after a failure as well, since the picture and its texts have been replaced by then.
    markUpToDate(); // what failed is told, nothing older is left
    if (failed) MsgBox(QStringLiteral("ERROR! check data"));
}

// The cells of the rows traced, from the result kept, at the picture's size;
// false when one could not be drawn, the cells drawn before it kept.
bool Frmmultispot::DrawCells() {
    // The kept copy gives the colours, so editing the sheet's wavelengths does not recolour spots
    // that were already traced.
    const Design& design = keptDesign();
    DrawingSurface& p = *Picture6_;
    bool drawn = true;
    try {
        p.Cls();
        p.Scale(-420, 555, 420, -90);
        // Half a spot may stand for the whole only when the system is centred; otherwise the
        // points are drawn as traced.
        const bool mirror = !result_.uncentred;
        for (int row = 0; row < rowsTraced_; ++row) {
            const auto r = static_cast<std::size_t>(row);
            for (int si = 0; si < result_.slotCount; ++si) {
                const int slot = slots_[static_cast<std::size_t>(si)];
                // The colour belongs to the slot, so it is looked up once for the five planes.
                const QColor c = ColorFromRgb(StoredWavelengthColour(design, slot));
                for (int plane = 0; plane < result_.planeCount; ++plane)
                    DrawSpotCell(p, result_.cell(row, si, plane), result_.cellVignetted(row, si),
                                 QPointF(kColumnX[kPlaneColumn[plane]], kRowY[r]), plotScale_, c,
                                 mirror);
            }
        }
    } catch (const std::exception&) {
        drawn = false;
    }
    // Also reached after a failure, so the cells drawn up to then become visible.
    p.Refresh();
    return drawn;
}

// A marker that cannot be drawn at the zoom is left out without a word.
void Frmmultispot::DrawMarker(double plotScale) {
    DrawingSurface& p = *Picture6_;
    try {
        // The scale is set here as well, so the marker does not depend on how far DrawCells got
        // before it failed.
        p.Scale(-420, 555, 420, -90);
        const QColor colour = SpotForeColour(Combo1_->currentIndex());
        std::vector<QPointF> centres;
        // Five columns by three rows make 15 centres, and a marker is drawn at each of them even
        // where no spot was traced.
        for (double x : kColumnX)
            for (double y : kRowY)
                centres.emplace_back(x, y);
        const Design& d = keptDesign();
        // One radius, the design's own, repeated for each centre: a cell mixes the wavelengths, so
        // there is no separate disc for each.
        const std::vector<double> airy(centres.size(), d.AiryRadius);
        const int position = Combo2_->currentIndex();
        // With nothing chosen there is no marker; the cells were already refreshed by DrawCells.
        if (position < 0) return;
        // The list position is taken as the enum value, so the list's entries and SpotMarker must
        // keep the same order.
        const auto marker = static_cast<SpotMarker>(position);
        DrawSpotMarker(p, marker, plotScale, colour, centres, airy);
        if (marker == SpotMarker::AiryDisk) {
            // The text starts below the bottom row's centre at 0 and above the picture's lower
            // edge at -90. It gives the diameter, so a radius of 0.0034 is printed as 0.0068.
            p.setCurrentX(0);
            p.setCurrentY(-70);
            p.Print(QStringLiteral("AIRY Diam. ") + Q(FixedText(2 * d.AiryRadius, 4)));
        }
    } catch (const std::exception&) {
    }
    p.Refresh();
}

} // namespace voran
