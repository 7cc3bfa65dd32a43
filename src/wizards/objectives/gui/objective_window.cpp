/*
 * Runs an objective designer, described by a spec, on a private copy of the sheet's design. The
 * dialogs put glasses and indices into that copy and into the index boxes; the calculation reads
 * the boxes, solves, and keeps the result as the bases from which the bars later move the shape.
 * Calculation and bar moves both end in place(), which updates thicknesses, labels, the zonal
 * check and the traced focal length. OK builds the commit from the label texts. The layout helpers
 * must have made the boxes, labels, bars and pictures before these handlers run.
 */
#include "wizards/objectives/gui/objective_window.h"

#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>

#include "common/errors.h"
#include "common/number_text.h"
#include "model/design.h"
#include "model/lens_data_sheet.h"
#include "platform/controls.h"
#include "platform/drawing_surface.h"
#include "platform/message_box.h"
#include "wizards/common/commit_predesign.h"
#include "wizards/objectives/gui/objective_glass_dialog.h"
#include "wizards/objectives/gui/objective_wavelength_dialog.h"
#include "wizards/objectives/gui/zonal_check_view.h"
#include "wizards/objectives/lens_media.h"

namespace voran {

namespace {

// A string_view need not end in a null character, so the length is passed along.
QString Latin(std::string_view s) {
    return QString::fromLatin1(s.data(), static_cast<int>(s.size()));
}
QString Text(const std::string& s) { return QString::fromStdString(s); }

// The result labels, by lens.
constexpr std::array<const char*, 6> kRadiusLabels = {"Label19", "Label20", "Label24",
                                                      "Label25", "Label54", "Label55"};
constexpr std::array<const char*, 3> kFocalLabels = {"Label21", "Label34", "Label58"};
constexpr std::array<const char*, 3> kThicknessLabels = {"Label22", "Label35", "Label59"};
// One gap lies between two neighbouring lenses: a triplet uses both labels, a doublet only the
// first. Radii go two a lens, so lens i owns kRadiusLabels[2 * i] and the one after it.
constexpr std::array<const char*, 2> kGapLabels = {"Label37", "Label60"};
constexpr const char* kEflLabel = "Label26";
constexpr const char* kBflLabel = "Label27";
constexpr const char* kRatioLabel = "Label44";

constexpr std::string_view kWriterFailure = "ERROR!";

// What a lens row of the lens data gets from the working design: its
// catalog glass or its typed indices, at its front surface.
std::optional<PredesignRow> LensRow(const Design& d, int surface) {
    PredesignRow row;
    const int code = d.MediumSource[surface];
    if (code == static_cast<int>(MediumCode::Direct))
        row.medium = PredesignMedium::Direct;
    else if (code >= 2 && code <= 9) {
        // The code itself, 2 to 9, is kept as the row's catalog number.
        row.medium = PredesignMedium::Glass;
        row.catalog = code;
    } else
        return std::nullopt; // a lens never given a medium
    // The row carries the index at the first, reference wavelength only. Radius and thickness are
    // left for the caller to fill.
    row.index = d.SurfaceIndexWL1[surface];
    return row;
}

} // namespace

ObjectiveWindow::ObjectiveWindow(const ObjectiveWindowSpec& spec, CommandRegistry& app,
                                 LensDataSheet& sheet, QWidget* parent)
    : PredesignWindow(spec.frame, app, sheet, parent), spec_(spec),
      working_(std::make_unique<Design>(sheet.design())) {
    // The window starts on its own three wavelengths, whatever the sheet uses: the e, F and C
    // lines in micrometres, in the slot order reference, blue side, red side. Only the copy
    // changes here.
    Design& d = design();
    SetWavelengthCount(d, 3);
    d.Wavelength[1] = 0.54607f;
    d.Wavelength[2] = 0.48613f;
    d.Wavelength[3] = 0.65627f;
}

// Defined here, where Design and ZonalCheckView are complete types, as the unique_ptr members need
// in order to delete them.
ObjectiveWindow::~ObjectiveWindow() = default;

// Looks a bar up by the object name makeBar gave it; an unknown name gives null, which the caller
// has to expect.
QScrollBar* ObjectiveWindow::bar(const char* name) const {
    for (QScrollBar* b : bars_)
        if (b->objectName() == QLatin1String(name)) return b;
    return nullptr;
}

QLabel* ObjectiveWindow::caption(const char* name, const char* text, double left, double top,
                                 double width, double height) {
    return MakeCaption(body(), QString::fromLatin1(name), QString::fromLatin1(text), left, top,
                       width, height);
}

// Registers the label under its name, which is how show() finds it. CommandOK_Click reads its
// labels with at(), so each radius, thickness and gap label of the spec's lenses has to be made
// through here.
QLabel* ObjectiveWindow::value(const char* name, double left, double top, double width) {
    QLabel* l = MakeValueLabel(body(), QString::fromLatin1(name), left, top, width, 270);
    labels_[name] = l;
    return l;
}

void ObjectiveWindow::sketch(const char* name, ObjectiveSketchSpec spec, double left, double top,
                             double width, double height) {
    // The body is the parent and therefore deletes the sketch; the window keeps no pointer to it.
    auto* s = new ObjectiveSketch(body(), std::move(spec));
    s->setObjectName(QString::fromLatin1(name));
    PlaceTwips(s, left, top, width, height);
}

void ObjectiveWindow::lensColumn(int lens, const char* button, const char* tip,
                                 const std::array<const char*, 3>& boxes, double left, double top,
                                 double width, double step) {
    auto* b = MakeControl<QPushButton>(body(), QString::fromLatin1(button), left, top, width, 380);
    b->setToolTip(QString::fromLatin1(tip));
    // The lens number is captured by value because the click comes long after this call has
    // returned.
    connect(b, &QPushButton::clicked, this, [this, lens] { CmdLens_Click(lens); });
    std::array<QLineEdit*, 3> edits{};
    for (std::size_t k = 0; k < 3; ++k) {
        // The first box starts 440 below the top, which leaves 60 under the 380 high button; the
        // others follow at the given step.
        edits[k] = MakeControl<QLineEdit>(body(), QString::fromLatin1(boxes[k]), left,
                                          top + 440 + static_cast<double>(k) * step, width, 300);
        // The dialogs fill them; a typed index would not match the lens's glass.
        edits[k]->setEnabled(false);
    }
    if (lens == 0) edits[2]->setToolTip(QStringLiteral("third WaveLength (required)"));
    // Lens 0, 1 or 2 is registered under its front surface 1, 3 or 5, the same number the dialogs
    // pass to the sink with new indices.
    sink_.addLens(2 * lens + 1, b, edits);
    // Grows the vector but never shrinks it, so columns may be made in any order: lens 2 first
    // gives size 3, and lens 0 afterwards leaves it at 3.
    indexBoxes_.resize(std::max(indexBoxes_.size(), static_cast<std::size_t>(lens) + 1));
    indexBoxes_[static_cast<std::size_t>(lens)] = edits;
}

void ObjectiveWindow::checkPictures(const char* plotHeading, const char* tableHeading, double left,
                                    double top, double width, double plotHeight,
                                    double tableHeight) {
    caption("Label12", plotHeading, left, top, width);
    auto* plot =
        MakeControl<DrawingSurface>(body(), "Picture2", left, top + 300, width, plotHeight);
    // The plot begins 300 under its heading, and the table's heading follows 60 below the plot's
    // lower edge.
    const double tableTop = top + 300 + plotHeight + 60;
    QLabel* heading = caption("Label29", tableHeading, left, tableTop, width);
    heading->setToolTip(QStringLiteral("Coma as OSC (Offense Against the Sine Condition)"));
    auto* table =
        MakeControl<DrawingSurface>(body(), "Picture3", left, tableTop + 300, width, tableHeight);
    // place() uses the view without a test, so the pictures must exist before the first
    // calculation.
    view_ = std::make_unique<ZonalCheckView>(*table, *plot, ObjectiveCheckStyle());
}

void ObjectiveWindow::makeBar(const ObjectiveBarSpec& spec, double left, double top,
                              double captionWidth, double barWidth, double restoreWidth) {
    QLabel* c = caption((std::string("Caption") + spec.name).c_str(), spec.caption, left, top,
                        captionWidth);
    c->setToolTip(QString::fromLatin1(spec.tip));
    auto* b = MakeControl<QScrollBar>(body(), QString::fromLatin1(spec.name),
                                      left + captionWidth + 60, top + 10, barWidth, 255);
    b->setOrientation(Qt::Horizontal);
    b->setRange(spec.min, spec.max);
    b->setSingleStep(1);
    b->setPageStep(spec.page);
    // Position 0 is the calculated shape, to which Restore and a new calculation return, so the
    // spec's range has to include 0. The value is set before the handler is connected and so moves
    // nothing.
    b->setValue(0);
    // A dragged thumb reports where it is let go, as the arrows report each step.
    b->setTracking(false);
    b->setEnabled(false);
    // The bar's index, taken before it is appended. moveBar uses it for spec_.bars as well as
    // bars_, so the bars must be made in the order the spec lists them.
    const std::size_t k = bars_.size();
    connect(b, &QScrollBar::valueChanged, this, [this, k](int v) { moveBar(k, v); });
    bars_.push_back(b);
    auto* r =
        MakeControl<QPushButton>(body(), QString::fromLatin1(spec.restore),
                                 left + captionWidth + barWidth + 120, top - 30, restoreWidth, 330);
    r->setText(QStringLiteral("Restore"));
    r->setEnabled(false);
    // Setting the bar runs its handler only when it was not at 0.
    connect(r, &QPushButton::clicked, this, [b] { b->setValue(0); });
    restores_.push_back(r);
}

void ObjectiveWindow::wavelengthButton(const char* text, const char* tip, double left, double top,
                                       double width, double height) {
    auto* b = MakeControl<QPushButton>(body(), "CmdWLDopp", left, top, width, height);
    b->setText(QString::fromLatin1(text));
    b->setToolTip(QString::fromLatin1(tip));
    connect(b, &QPushButton::clicked, this, [this] { CmdWLDopp_Click(); });
}

// The captions must come in the order focal length, diameter, edge thickness, centre thickness,
// because CommandCalc_Click reads Text13 to Text16 that way.
void ObjectiveWindow::inputRows(const std::array<const char*, 4>& captions, double top, double step,
                                double captionWidth, double boxLeft, double boxWidth) {
    const char* names[4] = {"Text13", "Text14", "Text15", "Text16"};
    // Pointers to the member pointers let one loop create the boxes and store each in its own
    // member.
    QLineEdit** boxes[4] = {&Text13_, &Text14_, &Text15_, &Text16_};
    for (std::size_t i = 0; i < 4; ++i) {
        const double y = top + static_cast<double>(i) * step;
        caption((std::string("Caption") + names[i]).c_str(), captions[i], 120, y, captionWidth);
        *boxes[i] = inputBox(names[i], boxLeft, y - 15, boxWidth, 300);
    }
}

void ObjectiveWindow::makeButtons(const char* calculation, const char* calculationTip,
                                  const char* writerTip, double left, double top, double width,
                                  double height, double step) {
    CommandCalc_ = MakeControl<QPushButton>(body(), "CommandCalc", left, top, width, height);
    CommandCalc_->setText(QString::fromLatin1(calculation));
    CommandCalc_->setToolTip(QString::fromLatin1(calculationTip));
    connect(CommandCalc_, &QPushButton::clicked, this, [this] { CommandCalc_Click(); });
    CommandOK_ = MakeControl<QPushButton>(body(), "CommandOK", left, top + step, width, height);
    CommandOK_->setText(QStringLiteral("OK. Analyze"));
    CommandOK_->setToolTip(QString::fromLatin1(writerTip));
    // Stays off until enableTuning(true), when there is a calculated objective to commit.
    CommandOK_->setEnabled(false);
    connect(CommandOK_, &QPushButton::clicked, this, [this] { CommandOK_Click(); });
}

// A name without a label is passed over silently, so the shared code can report a figure that a
// particular window does not display.
void ObjectiveWindow::show(const char* name, const QString& text) {
    if (auto it = labels_.find(name); it != labels_.end()) it->second->setText(text);
}

void ObjectiveWindow::enableTuning(bool on) {
    for (QPushButton* r : restores_)
        r->setEnabled(on);
    CommandOK_->setEnabled(on);
    for (QScrollBar* b : bars_)
        b->setEnabled(on);
}

// --- the dialogs

void ObjectiveWindow::CmdWLDopp_Click() {
    // The dialog edits the working design directly and sends the new index texts to the boxes
    // through the sink. It keeps a reference to the member record, which must outlive exec().
    ObjectiveWavelengthDialog dialog(spec_.wavelengths(), design(), sink_, this);
    dialog.exec();
}

void ObjectiveWindow::CmdLens_Click(int lens) {
    // A lens may have no glass dialog in the spec; its button then does nothing.
    const auto member = spec_.glassMembers.at(static_cast<std::size_t>(lens));
    if (!member) return;
    ObjectiveGlassDialog dialog(member(), design(), sink_, this);
    dialog.exec();
}

// --- the calculation and the bars

void ObjectiveWindow::CommandCalc_Click() {
    const auto read = [](const QLineEdit* box) { return Val(box->text().toStdString()); };
    // The thickness boxes serve the thickness rule, which says its own failures.
    const PredesignBoxes reads = {{Text13_, PredesignInput::FocalLength},
                                  {Text14_, PredesignInput::Diameter}};
    // A lens never given a glass has no index to solve with: the calculation
    // names the glass selection to make instead of the arithmetic it spoils.
    QStringList unchosen;
    // Tests each lens at its front surface and collects all failures, so one message names them
    // together. Lens 1 is tested at surface 3 and reported as "Lens B".
    for (std::size_t i = 0; i < spec_.lenses; ++i)
        if (!LensRow(design(), 2 * static_cast<int>(i) + 1))
            unchosen << QStringLiteral("%1 Lens %2: no glass")
                            .arg(QLatin1String(kGlassSelectionCaption))
                            .arg(QChar(u'A' + static_cast<int>(i)));
    if (!unchosen.isEmpty())
        return (void)MsgBox(Latin(spec_.calculationFailure) + QLatin1Char('\n') +
                            unchosen.join(QLatin1Char('\n')));
    // Read into locals first: a box that cannot be evaluated ends the method before any member or
    // the working design has changed.
    double F = 0, D = 0, edge = 0, centre = 0;
    std::vector<LensIndices> lenses;
    try {
        F = read(Text13_);
        D = read(Text14_);
        edge = read(Text15_);
        centre = read(Text16_);
        for (std::size_t i = 0; i < spec_.lenses; ++i) {
            LensIndices n{};
            for (int k = 0; k < 3; ++k)
                n[static_cast<std::size_t>(k)] =
                    read(indexBoxes_.at(i)[static_cast<std::size_t>(k)]);
            lenses.push_back(n);
        }
    } catch (const MathError& e) {
        return (void)MsgBox(inputFailureText(Latin(spec_.calculationFailure), &e, reads));
    }
    const ObjectiveCalculation calc = spec_.solve(F, D, lenses);
    // A calculation that cannot be made leaves the last one whole: its bases,
    // the bars and the working design stay as they were.
    if (!calc.solution)
        return (void)MsgBox(
            inputFailureText(Latin(calc.message), calc.failure ? &*calc.failure : nullptr, reads));

    // The bases hold what the bars start from: the solution, the power steps and each lens's index
    // at the reference wavelength, n[0].
    ObjectiveBases b;
    b.solution = *calc.solution;
    b.powerSteps = spec_.powerSteps;
    for (const LensIndices& n : lenses)
        b.indices.push_back(n[0]);
    // The bases are replaced before the bars go back to 0 below, since every bar that changes runs
    // moveBar, which works from them.
    bases_ = b;
    shape_ = StartShape(b.solution);
    // The inputs are kept so that later bar moves use the values of this calculation, even if the
    // boxes have been edited since.
    D_ = D;
    edge_ = edge;
    centre_ = centre;
    // Has to precede place(), whose check and trace read the surfaces from the design rather than
    // from shape_.
    WriteObjectiveSurfaces(design(), D, lenses, shape_.radii);
    for (std::size_t i = 0; i < spec_.lenses; ++i)
        show(kFocalLabels[i], Text(FixedText(shape_.focalLength(i), 2)));
    // A failed trace normally ends here, with bars and buttons left as they were. With
    // traceReportsItself set, the message has been shown and tuning is enabled all the same.
    if (!place(spec_.calculationFailure) && !spec_.traceReportsItself) return;
    // Bars away from 0 come back and recompute from the new bases.
    for (QScrollBar* bar : bars_)
        bar->setValue(0);
    enableTuning(true);
}

void ObjectiveWindow::moveBar(std::size_t k, int value) {
    if (!bases_) return;
    const ObjectiveBarSpec& spec = spec_.bars.at(k);
    // The move is tried on a copy. positions_ changes only after it succeeds, so on failure it
    // still holds the place the bar must return to.
    ObjectiveBarPositions next = positions_;
    // Pair p joins lenses p and p + 1. A power bar for pair 0 therefore refreshes the focal length
    // of lens 1, in kFocalLabels[1].
    const auto pair = static_cast<std::size_t>(spec.bar.pair);
    switch (spec.bar.kind) {
    case ObjectiveBarKind::R1: next.r1 = value; break;
    case ObjectiveBarKind::Gap: next.gaps.at(pair) = value; break;
    case ObjectiveBarKind::Ratio: next.ratios.at(pair) = value; break;
    case ObjectiveBarKind::Power: next.powers.at(pair) = value; break;
    }
    ObjectiveShape moved;
    try {
        // Assigned to a local, so a throw leaves shape_ at the last valid shape.
        moved = MoveObjectiveBar(*bases_, shape_, next, spec.bar);
    } catch (const VoranError&) {
        // No objective at that position: the bar goes back where it was.
        MsgBox(Latin(spec.failure));
        QScrollBar* b = bars_.at(k);
        // Without the blocker, putting the bar back would emit valueChanged and run this method
        // again. It lasts until the return below.
        const QSignalBlocker quiet(b);
        switch (spec.bar.kind) {
        case ObjectiveBarKind::R1: b->setValue(positions_.r1); break;
        case ObjectiveBarKind::Gap: b->setValue(positions_.gaps.at(pair)); break;
        case ObjectiveBarKind::Ratio: b->setValue(positions_.ratios.at(pair)); break;
        case ObjectiveBarKind::Power: b->setValue(positions_.powers.at(pair)); break;
        }
        return;
    }
    positions_ = next;
    shape_ = moved;
    // The design counts surfaces from 1, so radii[0] goes to Radius[1]. This comes before place(),
    // which traces the design.
    for (std::size_t i = 0; i < shape_.radii.size(); ++i)
        design().Radius[static_cast<int>(i) + 1] = shape_.radii[i];
    // A power bar changes the power of the lens behind its pair.
    if (spec.bar.kind == ObjectiveBarKind::Power)
        show(kFocalLabels[pair + 1], Text(FixedText(shape_.focalLength(pair + 1), 2)));
    // The result is not needed: place() shows its own message, and the bar keeps its new position
    // even when the trace fails.
    place(spec.failure);
}

// Brings the design and the display into line with shape_, D_, edge_, centre_ and positions_.
// Returns false only when the focal trace fails; a thickness failure is reported and the rest
// still runs.
bool ObjectiveWindow::place(std::string_view traceFailure) {
    Design& d = design();
    try {
        const ObjectiveThicknesses t = ComputeObjectiveThicknesses(
            D_, shape_.radii, edge_, centre_, GapOffsets(positions_, spec_.lenses));
        // Written only once every thickness has been computed, so a throw from the computation
        // leaves the design's thicknesses untouched.
        WriteObjectiveThicknesses(d, t);
        for (std::size_t i = 0; i < t.lenses.size(); ++i)
            show(kThicknessLabels[i], Text(FixedText(t.lenses[i], 4)));
        for (std::size_t i = 0; i < t.gaps.size(); ++i)
            show(kGapLabels[i], Text(PlainDouble(t.gaps[i])));
        if (spec_.checkShortRadii && t.shortRadius) MsgBox(Latin(kRadiusTooShort));
    } catch (const VoranError&) {
        // The thicknesses of the last shape stay; the check and the trace go on.
        MsgBox(Latin(spec_.thicknessFailure));
    }
    for (std::size_t i = 0; i < shape_.radii.size(); ++i)
        show(kRadiusLabels[i], Text(PlainDouble(shape_.radii[i])));
    // Judged from the diameter and the radii alone, so it is up to date even when the thicknesses
    // could not be computed.
    showBuildProblem(ObjectiveBuildProblem(D_, shape_.radii));

    // Runs after the thicknesses are in the design, as the check works on the design and takes its
    // beam from the half-diameter of surface 1.
    check_ = PredesignCheck(d, static_cast<float>(d.HalfDiameter[1].toNumber()));
    view_->Show(check_);

    try {
        // One trace supplies all three figures. It finishes before the first label is set, so a
        // failed trace cannot leave old and new figures mixed.
        const ObjectiveFocus f = TraceFocalLength(d);
        show(kBflLabel, Text(FixedText(f.ReferenceBfl, 3)));
        show(kEflLabel, Text(FixedText(f.FocalLength, 3)));
        show(kRatioLabel, Text(FixedText(f.FocalRatio, 2)));
    } catch (const VoranError&) {
        // The labels keep the last traced figures.
        MsgBox(Latin(spec_.traceReportsItself ? kDoubletThicknessFailure : traceFailure));
        return false;
    }
    return true;
}

// --- the writer

void ObjectiveWindow::CommandOK_Click() {
    // Without a calculation there are no results in the labels to commit.
    if (!bases_) return;
    const Design& d = design();
    // Values are parsed back from the label texts, so a thickness is committed with the four
    // decimals shown, not with the longer value the working design holds.
    const auto shown = [this](const char* name) {
        return Val(labels_.at(name)->text().toStdString());
    };
    PredesignCommit c;
    try {
        // Every row is built before anything is written: the committed
        // values are exactly the ones shown.
        for (std::size_t i = 0; i < spec_.lenses; ++i) {
            // Each lens gives two rows, front face then back face. For i = 1 the front is surface
            // 3, and the radii come from kRadiusLabels[2] and [3].
            const int front = 2 * static_cast<int>(i) + 1;
            std::optional<PredesignRow> lens = LensRow(d, front);
            if (!lens) return (void)MsgBox(Latin(kWriterFailure));
            lens->radius = shown(kRadiusLabels[2 * i]);
            lens->thickness = shown(kThicknessLabels[i]);
            PredesignRow air;
            air.radius = shown(kRadiusLabels[2 * i + 1]);
            // The last back face has no lens behind it, so its thickness is 0; the others take the
            // gap to the next lens.
            air.thickness = i + 1 < spec_.lenses ? shown(kGapLabels[i]) : 0.0;
            c.rows.push_back(*lens);
            c.rows.push_back(air);
        }
    } catch (const VoranError&) {
        return (void)MsgBox(Latin(kWriterFailure));
    }
    // Every surface gets the same half-diameter, half the calculated D: 100 gives 50, and the beam
    // below is as wide.
    for (PredesignRow& row : c.rows)
        row.halfDiameter = D_ / 2;
    c.beamHalfDiameter = D_ / 2;
    c.beamRounded = false;
    // Only a pointer is handed over; the working design belongs to the window and is still there
    // when commitDesign runs.
    c.working = &d;
    // The radii as shown are the ones committed, and the ones judged.
    std::vector<double> radii;
    for (const PredesignRow& row : c.rows)
        radii.push_back(row.radius);
    commitDesign(c, ObjectiveBuildProblem(D_, radii));
}

} // namespace voran
