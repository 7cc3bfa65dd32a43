#include "wizards/maksutov/gui/maksutov_window.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <cmath>

#include "common/errors.h"
#include "common/number_text.h"
#include "model/design.h"
#include "platform/controls.h"
#include "platform/drawing_surface.h"
#include "platform/message_box.h"
#include "platform/twips.h"
#include "wizards/houghton/gui/houghton_sketch.h"
#include "wizards/objectives/gui/zonal_check_view.h"
#include "wizards/schmidt/schmidt_camera.h"

namespace voran {

namespace {

QString Latin(std::string_view s) {
    return QString::fromLatin1(s.data(), static_cast<int>(s.size()));
}

void Fail() { MsgBox(Latin(kMeniscusFailure)); }

// The meniscus group of both windows: three lines, typed indices kept, a
// glass without data refused with the previous glass kept.
CorrectorGlassOptions MeniscusGlass() {
    return {.surfaces = {1}, .lines = 3, .keepGlassOnFailure = true};
}

// The group's place in both windows, with the index captions of each. DIRECT
// leaves the glass list in sight, disabled.
CorrectorGlassPlace GlassPlace(double top, bool camera) {
    CorrectorGlassPlace at{.left = 240,
                           .top = top,
                           .heading = "GLASS   SELECTION",
                           .indexCaption = "",
                           .lineCaptions = {"Refer.  W.L.", "Blue side W.L", "Red side W.L"},
                           .indexCaptions = {"W.L. 1  Index", "W.L. 2  Index", "W.L. 3  Index"},
                           .disableGlassForDirect = true};
    if (camera) at.indexCaptions = {"W.L. 1   Index", "W.L. 2   Index", "W.L. 3   Index"};
    return at;
}

} // namespace

// --- the frame both windows share

MaksutovWindow::MaksutovWindow(const PredesignWindowSpec& spec, CommandRegistry& app,
                               LensDataSheet& sheet, const CorrectorGlassPlace& at, QWidget* parent)
    : CorrectorWindow(spec, app, sheet, at, parent, MeniscusGlass(), true) {}

MaksutovWindow::~MaksutovWindow() = default;

void MaksutovWindow::resultAt(const char* name, const char* caption, double left, double top,
                              double captionWidth, double valueWidth) {
    MakeCaption(body(), QStringLiteral("Caption%1").arg(QLatin1String(name)),
                QString::fromLatin1(caption), left, top, captionWidth, 285);
    labels_[name] = MakeValueLabel(body(), QString::fromLatin1(name), left + captionWidth + 60, top,
                                   valueWidth, 285);
}

void MaksutovWindow::show(const char* name, const std::string& text) {
    labels_.at(name)->setText(QString::fromStdString(text));
}

double MaksutovWindow::makeCheck(double left, double top, double tableWidth, double plotWidth,
                                 double height) {
    QWidget* b = body();
    // " O S C" and the wavelengths stand over their columns, printed at the
    // table's tabs in the table's font.
    auto* heading = MakeControl<DrawingSurface>(b, "PictureOscHeading", left, top, tableWidth, 285);
    auto* table =
        MakeControl<DrawingSurface>(b, "Picture3", left, top + 300, tableWidth, height - 300);
    auto* plot =
        MakeControl<DrawingSurface>(b, "Picture2", left + tableWidth + 120, top, plotWidth, height);
    heading->setBackColor(palette().color(QPalette::Window));
    view_ = std::make_unique<ZonalCheckView>(*table, *plot, MaksutovCheckStyle(), heading);
    // The carried font's figures are wider than those the tabs were set for,
    // and its lines taller than the table's rows: the table grows to them,
    // the plot with it, and what lies below moves down.
    const double needed = std::ceil(PixelsToTwips(view_->tableWidthNeeded() + 4));
    const double tall = std::ceil(PixelsToTwips(view_->tableHeightNeeded()));
    checkGrowth_ = std::max(0.0, tall - (height - 300));
    height += checkGrowth_;
    tableWidth = std::max(tableWidth, needed);
    PlaceTwips(heading, left, top, tableWidth, 285);
    PlaceTwips(table, left, top + 300, tableWidth, height - 300);
    PlaceTwips(plot, left + tableWidth + 120, top, plotWidth, height);
    return left + tableWidth + 120 + plotWidth;
}

void MaksutovWindow::widenTo(const PredesignWindowSpec& spec, double right) {
    const double width = std::max<double>(right + 240, spec.widthTwips);
    const double height = spec.heightTwips + checkGrowth_;
    if (width > spec.widthTwips || height > spec.heightTwips)
        setSizeTwips(static_cast<int>(std::ceil(width)), static_cast<int>(std::ceil(height)));
}

void MaksutovWindow::makeBar(const MaksutovBarSpec& spec, double left, double top, double width,
                             std::function<void(int)> moved) {
    QWidget* b = body();
    MakeCaption(b, QStringLiteral("Caption%1").arg(QLatin1String(spec.name)),
                QString::fromLatin1(spec.caption), left, top, width, 285);
    double barWidth = width;
    if (spec.valueLabel) {
        barWidth = width - 1100;
        labels_[spec.valueLabel] = MakeValueLabel(b, QString::fromLatin1(spec.valueLabel),
                                                  left + barWidth + 60, top + 300, 1040, 285);
    }
    auto* bar =
        MakeControl<QScrollBar>(b, QString::fromLatin1(spec.name), left, top + 315, barWidth, 255);
    bar->setOrientation(Qt::Horizontal);
    bar->setRange(spec.min, spec.max);
    bar->setSingleStep(1);
    bar->setPageStep(spec.page);
    bar->setValue(spec.min <= 0 && spec.max >= 0 ? 0 : kFactorStart);
    // A dragged thumb reports where it is let go, as the arrows report each step.
    bar->setTracking(false);
    bar->setEnabled(false);
    connect(bar, &QScrollBar::valueChanged, this, [moved = std::move(moved)](int v) { moved(v); });
    bars_.push_back(bar);
}

void MaksutovWindow::resetBars(const std::vector<int>& positions) {
    for (std::size_t k = 0; k < bars_.size() && k < positions.size(); ++k)
        bars_[k]->setValue(positions[k]);
    enableBars(true);
}

void MaksutovWindow::restoreBar(int k, int position) {
    QScrollBar* b = bar(k);
    const QSignalBlocker quiet(b);
    b->setValue(position);
}

void MaksutovWindow::enableBars(bool on) {
    for (QScrollBar* b : bars_)
        b->setEnabled(on);
}

double MaksutovWindow::meniscusIndex() {
    const double n = typedIndex();
    glass_.storeTypedIndices();
    return n;
}

void MaksutovWindow::runCheck(double semiAperture, double apertureDiameter,
                              const std::array<const char*, 3>& labels) {
    check_ = PredesignCheck(design(), semiAperture);
    view_->Show(check_);
    if (check_.complete && apertureDiameter != 0) {
        show(labels[0], FixedText(std::fabs(check_.FocalLength) / apertureDiameter, 2));
        show(labels[1], FixedText(check_.ReferenceBfl, 3));
        show(labels[2], FixedText(check_.FocalLength, 3));
    } else {
        // The plot says the check failed; no figure of the last design stays.
        for (const char* l : labels)
            show(l, {});
    }
}

std::optional<CorrectorWindow::PlateMedium> MaksutovWindow::meniscusMedium() {
    if (!glass_.direct()) return PlateMedium{glass_.mediumCode(), design().SurfaceIndexWL1[1]};
    bool ok = true;
    try {
        glass_.storeTypedIndices();
        for (int k = 1; k <= 3; ++k)
            ok = ok && design().index(k, 1) >= 1;
    } catch (const MathError&) {
        ok = false;
    }
    if (!ok) {
        MsgBox(Latin(kCorrectorIndexRefusal));
        return std::nullopt;
    }
    return PlateMedium{glass_.mediumCode(), design().SurfaceIndexWL1[1]};
}

void MaksutovWindow::commitWorking(PredesignCommit c) {
    c.working = &design();
    commitDesign(c);
}

// --- the camera

namespace {

const PredesignWindowSpec kMakSpec{
    "FrmMak",
    "Maksutov Camera (single mirror) - PREDESIGN",
    11800,
    7600,
    21,
    "Maksutov Camera ",
    {"Step 1 - Enter all system  Parameters",
     "Step 2 - Select Design wavelengths (default lines --> e ,F,C lines) ",
     "Step 3 - Select Meniscus glass (or enter direct index in to the special boxes) ",
     "Step 4 - Click on  Maksutov Calculation:Results will be displayed on the right side.",
     "Step 5 - Optimize by means of the scroll bars(click on the arrows) ",
     "Step 6 - Then Click the OK button for  analyzing",
     "         (design window will be minimized on the <Start bar>)",
     "Step 7 - If necessary Maximize Design-window and change some parameters",
     "Step 8 - Click again OK button to analyze the project"}};

const std::vector<SketchCaption> kMakSketch = {{"Meniscus corrector", 0.02, 0.1},
                                               {"mirror", 0.84, 0.1},
                                               {"DC", 0.02, 0.45},
                                               {"D1", 0.94, 0.45},
                                               {"Df", 0.46, 0.3},
                                               {"F1", 0.66, 0.62},
                                               {"DP", 0.45, 0.92}};

constexpr double kMakRight = 4900;
constexpr std::array<const char*, 3> kMakCheckLabels = {"Label20", "Label37", "Label39"};

} // namespace

FrmMak::FrmMak(CommandRegistry& app, LensDataSheet& sheet, QWidget* parent)
    : MaksutovWindow(kMakSpec, app, sheet, GlassPlace(2000, true), parent) {
    QWidget* b = body();
    MakeCaption(b, "LabelInput", "DATA INPUT ", 240, 120, 3000, 285);
    Text1_ = inputRow("Text1", "F1 (mirror focal Len.)", 480);
    Text2_ = inputRow("Text2", "DC (corr.diam.)", 840);
    Text3_ = inputRow("Text3", "Df (field diam.in mm.)", 1200);
    Text7_ = inputRow("Text7", "Corr. Thickness", 1560);
    makeButtons("MAKSUTOV Calculation", 5100, 5650,
                {.calculation = "Command1Mak", .writer = "CommandOK"});
    connect(Command1_, &QPushButton::clicked, this, [this] { Command1Mak_Click(); });
    connect(CommandOK_, &QPushButton::clicked, this, [this] { CommandOK_Click(); });

    const double width = kMakSpec.widthTwips - 240 - kMakRight;
    BoldCaption(
        MakeCaption(b, "Label1", "MAKSUTOV Camera  (single Mirror)", kMakRight, 60, width, 285));
    auto* sketch = new HoughtonSketch(b, false, kMakSketch, SketchCorrector::Meniscus);
    sketch->setObjectName(QStringLiteral("Picture1"));
    PlaceTwips(sketch, kMakRight, 400, 3200, 2400);

    const double rx = kMakRight + 3350;
    BoldCaption(MakeCaption(b, "LabelResults", "RESULTS", rx, 400, 2000, 285));
    resultAt("Label20", "Aperture-Ratio ", rx, 700, 1700, 1300);
    resultAt("Label37", "B.F.L.", rx, 1000, 1700, 1300);
    resultAt("Label39", "Focal Length", rx, 1300, 1700, 1300);
    resultAt("Label21", "D1 (mirr.diam.)", rx, 1600, 1700, 1300);
    MakeCaption(b, "LabelRadii", "Meniscus  Rad.", rx, 1900, 1700, 285);
    resultAt("Label22", "R1 ", rx, 2200, 1700, 1300);
    resultAt("Label25", "R2", rx, 2500, 1700, 1300);
    resultAt("Label27", "DP (corr. dist. )", rx, 2800, 1700, 1300);

    widenTo(kMakSpec, makeCheck(kMakRight, 3150, 3200, 3340, 1900));

    const double g = checkGrowth_;
    MakeCaption(b, "LabelBars", "Optimization bars", kMakRight, 5130 + g, 3000, 285);
    const MaksutovBarSpec bars[4] = {
        {"HScroll1", "Meniscus  Correction  Factor", kFactorMin, kFactorMax, 20, nullptr},
        {"HScroll2", "Alter primary mirror radius", -30000, 30000, 50, "Label42"},
        {"HScroll3", "Meniscus  Axial  Thickness", -100, 100, 5, "Label40"},
        {"HScroll4", "Meniscus -Primary distance", -30000, 30000, 50, nullptr},
    };
    for (int k = 1; k <= 4; ++k) {
        const double x = k % 2 ? kMakRight : kMakRight + 3400;
        const double y = (k <= 2 ? 5450 : 6100) + g;
        makeBar(bars[k - 1], x, y, 3240, [this, k](int v) { moveBar(k, v); });
    }
    makeBuildWarning(kMakRight, 6750 + g, width, 570);
}

void FrmMak::Command1Mak_Click() {
    MaksutovCamera c;
    MaksutovCameraSurfaces s;
    try {
        MaksutovCameraInputs in;
        in.thickness = Val(Text7_->text().toStdString());
        in.focalLength = Val(Text1_->text().toStdString());
        in.correctorDiameter = Val(Text2_->text().toStdString());
        in.fieldDiameter = Val(Text3_->text().toStdString());
        in.index = meniscusIndex();
        c = SolveMaksutovCamera(in);
        s = MaksutovCameraAt(c, {});
    } catch (const MathError& e) {
        // The last complete design, its bars and its labels stay.
        const PredesignBoxes reads = {{Text1_, PredesignInput::PrimaryFocal},
                                      {Text2_, PredesignInput::CorrectorDiameter},
                                      {Text3_, PredesignInput::FieldDiameter},
                                      {Text7_, PredesignInput::Thickness},
                                      indexBox()};
        return (void)MsgBox(inputFailureText(Latin(kMeniscusFailure), &e, reads));
    }
    camera_ = c;
    positions_ = {};
    const MeniscusSolution& m = c.meniscus;
    show("Label22", FixedText(m.R1, 3));
    show("Label25", FixedText(m.R2, 3));
    show("Label27", PlainDouble(m.DP));
    show("Label42", PlainDouble(-2 * c.in.focalLength));
    show("Label40", FixedText(c.in.thickness, 2));
    surfaces_ = s;
    place();
    // A bar moved since the last calculation comes back as the user would
    // move it: its handler runs, with its own labels and check.
    resetBars({positions_.factor, positions_.mirror, positions_.thickness, positions_.distance});
    CommandOK_->setEnabled(true);
    if (m.atSearchBound) MsgBox(Latin(kMeniscusNoBalance));
}

void FrmMak::moveBar(int k, int value) {
    if (!camera_) return;
    MaksutovCameraBars next = positions_;
    int* field[4] = {&next.factor, &next.mirror, &next.thickness, &next.distance};
    const int previous = *field[k - 1];
    *field[k - 1] = value;
    if (k == 1) next.factorMoved = true;
    try {
        surfaces_ = MaksutovCameraAt(*camera_, next);
    } catch (const MathError&) {
        // No design at that position (a mirror radius of 0): the bar goes back.
        return restoreBar(k, previous);
    }
    positions_ = next;
    const MaksutovCameraSurfaces& s = surfaces_;
    switch (k) {
    case 1:
        show("Label22", FixedText(s.shownRadius[0], 3));
        show("Label25", FixedText(s.shownRadius[1], s.r2Decimals));
        break;
    case 2: show("Label42", PlainDouble(s.radius[2])); break;
    case 3: show("Label40", FixedText(s.thickness[0], 2)); break;
    case 4: show("Label27", FixedText(s.thickness[1], 2)); break;
    }
    place();
}

void FrmMak::place() {
    WriteMaksutovCamera(design(), surfaces_);
    runCheck(camera_->in.correctorDiameter / 2, camera_->in.correctorDiameter, kMakCheckLabels);
    show("Label21", PlainDouble(surfaces_.mirrorDiameter));
    showBuildProblem(
        PredesignBuildProblem(MaksutovCameraCommit(*camera_, surfaces_, glass_.mediumCode(), 0)));
}

void FrmMak::CommandOK_Click() {
    if (!camera_) return;
    if (const auto m = meniscusMedium())
        commitWorking(MaksutovCameraCommit(*camera_, surfaces_, m->code, m->index));
}

// --- the Maksutov-Cassegrain

namespace {

const PredesignWindowSpec kMakCassSpec{
    "FrmMakCass",
    "Maksutov-Cassegrain type -PREDESIGN",
    11660,
    8400,
    21,
    "Maksutov Cassegrain Predesign",
    {"Step 1 - Enter  design Parameters", "Step 2 - Click on <Cassegrain Calculation>",
     "       (D1,D2 and Obstruct. data will be modified after calculation of Meniscus "
     "Position(DP)) ",
     "Step 3 - Select Design wavelengths (default line --> e,F,C lines) ",
     "Step 4 - Select Meniscus glass (or enter direct index) ",
     "Step 5 - Click on  <Meniscus Calculation>:Results will be displayed on the right side.",
     "Step 6 - Optimize your design by means of the scroll bars (click the arrows) ",
     "Step 7 - Click the OK button to analyze the project with VORAN",
     "         (design window will be minimized on the <Start bar>)",
     "Step 8 - Analyze current design (modify mirrors separations",
     "          to resize Focal Length and Prim.-Focal plane dist.)",
     "Step 9 - If necessary Maximize Design-window and change some parameters",
     "Step 10 - Click again OK button to analyze the project"}};

const std::vector<SketchCaption> kMakCassSketch = {
    {"Meniscus", 0.02, 0.1}, {"Primary mirror", 0.66, 0.1},
    {"DC", 0.02, 0.45},      {"D1", 0.86, 0.45},
    {"D2", 0.26, 0.62},      {"Df", 0.95, 0.3},
    {"F1", 0.5, 0.3},        {"DP", 0.45, 0.92},
    {"S", 0.5, 0.62},        {"E", 0.88, 0.78},
    {"BFL", 0.66, 0.78}};

constexpr double kCassRight = 4800;
constexpr std::array<const char*, 3> kCassCheckLabels = {"Label21", "Label19", "Label59"};

} // namespace

FrmMakCass::FrmMakCass(CommandRegistry& app, LensDataSheet& sheet, QWidget* parent)
    : MaksutovWindow(kMakCassSpec, app, sheet, GlassPlace(2700, false), parent) {
    QWidget* b = body();
    MakeCaption(b, "Label1", "DATA  INPUT", 240, 120, 3000, 285);
    Text1_ = inputRow("Text1", "Cassegr. Focal  Len.", 480);
    Text2_ = inputRow("Text2", "F1 (Primary foc.length)", 840);
    Text4_ = inputRow("Text4", "E(primary-foc. pl. dist)", 1200);
    Text5_ = inputRow("Text5", "Df  (field diam. in mm)", 1560);
    Text3_ = inputRow("Text3", "DC (Meniscus Diam.)", 1920);
    Text9_ = inputRow("Text9", "Meniscus  Thickness", 2280);
    makeButtons("Cassegrain Calculation", 5800, 6800,
                {.calculation = "Command1Cass", .writer = "CommandOK"});
    Command1Meniscus_ = MakeControl<QPushButton>(b, "Command1Meniscus", 240, 6300, 4260, 450);
    Command1Meniscus_->setText(QStringLiteral("Meniscus Calculation"));
    Command1Meniscus_->setEnabled(false);
    connect(Command1_, &QPushButton::clicked, this, [this] { Command1Cass_Click(); });
    connect(Command1Meniscus_, &QPushButton::clicked, this, [this] { Command1Meniscus_Click(); });
    connect(CommandOK_, &QPushButton::clicked, this, [this] { CommandOK_Click(); });

    const double width = kMakCassSpec.widthTwips - 240 - kCassRight;
    BoldCaption(MakeCaption(b, "Label56", "All spherical  Aplanatic MAKSUTOV-CASSEGRAIN",
                            kCassRight, 60, width, 285));
    auto* sketch = new HoughtonSketch(b, true, kMakCassSketch, SketchCorrector::Meniscus);
    sketch->setObjectName(QStringLiteral("Picture1"));
    PlaceTwips(sketch, kCassRight, 400, width, 1250);

    BoldCaption(MakeCaption(b, "Label2", "RESULTS", kCassRight, 1720, 2000, 285));
    struct Row {
        const char *name, *caption;
    };
    const Row left[7] = {{"Label23", "Primary Radius"},      {"Label15", "Second.Radius"},
                         {"Label25", "D1 (Prim. diam.)"},    {"Label17", "D2 (Sec. diam.)"},
                         {"Label16", "S (prim.-sec.dist.)"}, {"Label18", "Magnification"},
                         {"Label20", "Linear Obstr. %"}};
    const Row right[7] = {{"Label21", "Aperture Ratio "},
                          {"Label19", "Back Focal Len."},
                          {"Label59", "Eff. Focal Len."},
                          {"Label54", "Actual Corr.Thick."},
                          {"Label30", "DP (meniscus-primary Dist.)"},
                          {"Label34", "R1 "},
                          {"Label32", "R2"}};
    for (int i = 0; i < 7; ++i) {
        const double y = 2020 + i * 290;
        resultAt(left[i].name, left[i].caption, kCassRight, y, 1900, 1200);
        resultAt(right[i].name, right[i].caption, kCassRight + 3200, y, 2400, 960);
    }

    widenTo(kMakCassSpec, makeCheck(kCassRight, 4100, 3200, 3340, 1750));

    const double g = checkGrowth_;
    MakeCaption(b, "Label50", "Optimization bars", kCassRight, 5900 + g, 3000, 285);
    const MaksutovBarSpec bars[6] = {
        {"HScroll1", "Men.Correction Factor", kFactorMin, kFactorMax, 20, nullptr},
        {"HScroll2", "Meniscus-Primary  Dist.", -30000, 30000, 50, nullptr},
        {"HScroll3", "Meniscus Axial Thick.", -100, 100, 5, nullptr},
        {"HScroll4", "Alter Prim. radius", -30000, 30000, 20, "Label62"},
        {"HScroll5", "Prim.to Sec.Dist.", -20000, 20000, 10, "Label63"},
        {"HScroll6", "Alter Sec. radius", -20000, 20000, 10, "Label65"},
    };
    for (int k = 1; k <= 6; ++k) {
        const double x = kCassRight + ((k - 1) % 3) * 2230;
        const double y = (k <= 3 ? 6200 : 6820) + g;
        makeBar(bars[k - 1], x, y, 2150, [this, k](int v) { moveBar(k, v); });
    }
    makeBuildWarning(kCassRight, 7450 + g, width, 570);
}

void FrmMakCass::Command1Cass_Click() {
    MakCassPair p;
    try {
        MakCassInputs in;
        in.focalLength = Val(Text1_->text().toStdString());
        in.primaryFocal = Val(Text2_->text().toStdString());
        in.correctorDiameter = Val(Text3_->text().toStdString());
        in.primaryToFocus = Val(Text4_->text().toStdString());
        in.fieldDiameter = Val(Text5_->text().toStdString());
        p = SolveMakCassPair(in);
    } catch (const MathError& e) {
        const PredesignBoxes reads = {{Text1_, PredesignInput::FocalLength},
                                      {Text2_, PredesignInput::PrimaryFocal},
                                      {Text4_, PredesignInput::FocusDistance},
                                      {Text5_, PredesignInput::FieldDiameter},
                                      {Text3_, PredesignInput::CorrectorDiameter}};
        return (void)MsgBox(inputFailureText(Latin(kMeniscusFailure), &e, reads));
    }
    pair_ = p;
    const TwoMirrorSolution& s = p.pair;
    show("Label25", PlainDouble(s.primaryDiameter));
    show("Label17", FixedText(s.secondaryDiameter, 2));
    show("Label20", FixedText(s.obstruction, 2));
    show("Label15", FixedText(s.secondaryRadius(), 3));
    show("Label16", FixedText(-s.separation, 3));
    show("Label18", FixedText(s.magnification, 3));
    show("Label21", FixedText(s.apertureRatio, 2));
    show("Label23", FixedText(s.primaryRadius(), 3));
    Command1Meniscus_->setEnabled(true);
    // The meniscus in the design belongs to the last pair: nothing of it may be
    // tuned or committed with this one, nor judged against it.
    enableBars(false);
    CommandOK_->setEnabled(false);
    showBuildProblem({});
}

void FrmMakCass::Command1Meniscus_Click() {
    if (!pair_) return Fail();
    MakCassMeniscus c;
    MakCassSurfaces s;
    try {
        const double n = meniscusIndex();
        c = SolveMakCassMeniscus(*pair_, n, Val(Text9_->text().toStdString()));
        s = MakCassAt(c, {});
    } catch (const MathError& e) {
        // The pair is the Cassegrain calculation's: its boxes are not read again.
        const PredesignBoxes reads = {{Text9_, PredesignInput::Thickness}, indexBox()};
        return (void)MsgBox(inputFailureText(Latin(kMeniscusFailure), &e, reads));
    }
    meniscus_ = c;
    positions_ = {};
    const MeniscusSolution& m = c.meniscus;
    const TwoMirrorSolution& p = c.pair.pair;
    show("Label34", FixedText(m.R1, 3));
    show("Label32", FixedText(m.R2, 3));
    show("Label30", PlainDouble(m.DP));
    show("Label25", PlainDouble(c.primaryDiameter()));
    show("Label17", FixedText(c.secondaryDiameter, 2));
    show("Label20", FixedText(c.obstruction, 2));
    surfaces_ = s;
    place();
    // A bar moved since the last calculation comes back as the user would
    // move it: its handler runs, with its own labels and check. The values
    // of the thickness and the mirrors are then shown as calculated.
    resetBars({positions_.factor, 0, 0, 0, 0, 0});
    show("Label54", PlainDouble(c.thickness));
    show("Label62", FixedText(p.primaryRadius(), 3));
    show("Label63", FixedText(-p.separation, 3));
    show("Label65", FixedText(p.secondaryRadius(), 3));
    CommandOK_->setEnabled(true);
    if (m.atSearchBound) MsgBox(Latin(kMeniscusNoBalance));
}

void FrmMakCass::moveBar(int k, int value) {
    if (!meniscus_) return;
    MakCassBars next = positions_;
    int* field[6] = {&next.factor,  &next.distance,   &next.thickness,
                     &next.primary, &next.separation, &next.secondary};
    const int previous = *field[k - 1];
    *field[k - 1] = value;
    if (k == 1) next.factorMoved = true;
    try {
        surfaces_ = MakCassAt(*meniscus_, next);
    } catch (const MathError&) {
        return restoreBar(k, previous);
    }
    positions_ = next;
    const MakCassSurfaces& s = surfaces_;
    switch (k) {
    case 1:
        show("Label34", FixedText(s.shownRadius[0], 3));
        show("Label32", FixedText(s.shownRadius[1], s.r2Decimals));
        break;
    case 2: show("Label30", FixedText(s.meniscusDistance(), 2)); break;
    case 3: show("Label54", FixedText(s.thickness[0], 2)); break;
    case 4: show("Label62", FixedText(s.radius[3], 2)); break;
    case 5: show("Label63", FixedText(s.thickness[3], 3)); break;
    case 6: show("Label65", FixedText(s.radius[4], 3)); break;
    }
    place();
}

void FrmMakCass::place() {
    WriteMakCass(design(), surfaces_);
    const double dc = meniscus_->pair.pair.inputs.correctorDiameter;
    runCheck(dc / 2, dc, kCassCheckLabels);
    showBuildProblem(
        PredesignBuildProblem(MakCassCommit(*meniscus_, surfaces_, glass_.mediumCode(), 0)));
}

void FrmMakCass::CommandOK_Click() {
    if (!meniscus_ || !CommandOK_->isEnabled()) return;
    if (const auto m = meniscusMedium())
        commitWorking(MakCassCommit(*meniscus_, surfaces_, m->code, m->index));
}

} // namespace voran
