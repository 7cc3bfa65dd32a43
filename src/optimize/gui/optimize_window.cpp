/*
 * Builds the optimiser's window and runs the optimisation from it. The constructor lays out three
 * settings tabs, two spot pictures, a log and a grid of variables backed by model_. A click in the
 * grid opens the in-place editor or a modal dialog. RunOptimizer gathers the boxes into an
 * OptimizerSettings and starts an Optimizer, which reports back through hooks that fill the log,
 * the pictures and the grid. running_ bars a second run and grid clicks meanwhile, and
 * Form_Activate brings the window back in line with the sheet's design.
 */
#include "optimize/gui/optimize_window.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QTabWidget>
#include <QVBoxLayout>
#include <cmath>
#include <memory>

#include "analysis/multi/gui/text_window.h"
#include "common/errors.h"
#include "common/number_text.h"
#include "model/cell_texts.h"
#include "model/lens_data_sheet.h"
#include "optimize/gui/variable_dialogs.h"
#include "platform/controls.h"
#include "platform/drawing_surface.h"
#include "platform/grid.h"
#include "platform/input_filter.h"
#include "platform/message_box.h"
#include "platform/resize_controls.h"
#include "platform/twips.h"

namespace voran {

namespace {

// The fixed places in the constructor have to fit in here: the second picture ends at 6240 + 2760
// + 2700 = 11700 across, the log at 3690 + 4190 = 7880 down.
constexpr int kClientWidth = 11760; // twips, inside the frame of 11850 x 8650
constexpr int kClientHeight = 7940;
// The spot pictures' scale: millimetres per picture unit.
constexpr float kPlotScale = 0.4f / 500;

const char* const kCheckNames[6] = {"Check_e", "Check_r", "Check_c",
                                    "Check_f", "Check_g", "Check_h"};

// The optimisation help, line by line; empty strings are its empty lines.
const char* const kHelp[] = {
    "",
    "  OPTIMIZATON is a process for improving the performance of a lens design.",
    "  Given a reasonable starting point and a set of variables parameters the optimization "
    "feature "
    "provided",
    "  by VORAN is capable of improving any optical system.",
    "  Variables are constructional parameters such as CURVATURES,THICKNESSES,ASPHERIZATIONS etc.",
    "  The quality of the system is measured by an error function (merit function): the smaller "
    "the",
    "  error function, the better the system.",
    "  VORAN applies an algorythm called DLS (Damped Least Squares or Levenberg-Marquardt "
    "algorythm)",
    "  that at each iteration changes all the variables together so that the error function "
    "decreases.",
    "  Error function in Voran is automatically constructed by using data from real ray-trace.",
    "  By default Error Function is RMS(root mean square)SPot Radius. As second option user may "
    "select RMS Wavefront.",
    "  The rays are traced through the pupil following one of the",
    "   three sampling scheme: GAUSSIAN, RADAU or SQUARE ray-distribution .",
    "  The error is computed at the paraxial focus or at the best focus of the system.",
    "  The starting damping factor is 10e-5 by default; it can be changed by the slider and it is",
    "  to be reduced after a ray failure or a total internal reflection.",
    "  In addition it is possible to select different wave-lengths/fields and enter the weight for "
    "each color/fields.",
    "",
    "  - MAX. allowed ITERATION Number is 100 (default number is 10) .",
    "  - FOCAL LENGHT: it is possible to enter the desired focal length and set a specific weight "
    "for "
    "it.",
    "    Default focal length weight is 0.01.Reducing this value allows the focal length to "
    "vary,enter "
    "zero means ",
    "    a focal length as free variable during the optimization process.",
    "  - VARIABLES: for defining which variables VORAN is free to optimize simply click the cell "
    "of the "
    "<VAR> column corresponding ",
    "    to the parameter (curvature radius, thickness or conic constant) and choose:",
    "     --  F   if you want it as fixed value.",
    "     --  V   if you want it as variable. ",
    "     --  P+  if you want to pick up the value (curv.,thickness and conic) of a source "
    "surface. ",
    "     --  P-  if you want to pick up the value (curv.thickness only) of a source surface with "
    "opposite sign.",
    "    For a thickness pickup it is possible to add (or subtract) an additional thickness to the",
    "    picked up value and to multiply the source thickness by a scale factor.",
    "  - BFL: the back focal length (last thickness) can be fixed, variable with its own weight,",
    "    or picked up from the thickness of a source surface.",
    "",
    "  It is also possible editing text into two cells of the grid (in case you need a different "
    "value).",
    "  One cell is that corresponding to the BFL(last thickness cell) and the other one is that of "
    "the "
    "field curvature radius ",
    "  (it is the last curv. radius cell in the <Image> row).   ",
    "",
    "  Press OPTIMIZE to start the process: each iteration writes a line in the log with the value",
    "  of the error function and its % change, and the improved values are written into the lens",
    "  data at the end of every iteration.",
    "  The process ends after the number of iterations entered or when no further improvement",
    "  of the error function is found.",
    "  The two spot diagrams show the system at the field points while it is being evaluated.",
    "  DLS finds the minimum of the error function nearest to the starting point: a good starting",
    "  design is the best way to a good result.",
    "  The method does not know the physical limits of the system: a variable may reach values",
    "  that cannot be built (negative edge thickness, lenses crossing each other, huge "
    "aspherizations).",
    "  For that reason VORAN doesn't allow bounds on variables.",
    "  When a variable persistently violates a boundary, fix it at an acceptable value and run the",
    "  optimization again with the other variables (for example a",
    "  persistent negative space value).",
    "  A good habit is to save the design before optimizing: the lens data are changed at every",
    "  iteration and the starting design can then be opened again.",
};

} // namespace

// The order of the steps matters. The model is loaded from the design before the grid binds to it
// and before placeGrid asks for its surface count. onChanged is set only once the grid and the
// editor exist, because follow() uses both.
FrmOpt::FrmOpt(LensDataSheet& sheet, PickupTables& tables, QWidget* parent)
    : ChildWindow(QStringLiteral("FrmOpt"),
                  QStringLiteral("Optimization  (Damped Least Square method)"), parent),
      sheet_(sheet), tables_(tables), model_(own<OptimizerModel>()) {
    activateOnWindowChange(); // a typed back focal length survives a message box
    addCommand("Exit", QStringLiteral("&Exit"), [this] { Exit_Click(); });
    addCommand("Help", QStringLiteral("&Help"), [this] { Help_Click(); });
    addWindowsMenu();
    QWidget* body = this->body();

    // --- the three tabs ---
    SSTab1_ = MakeControl<QTabWidget>(body, QStringLiteral("SSTab1"), 120, 60, 6015, 3255);
    // The pages are created without a parent; addTab hands each one to the tab widget, which then
    // owns it.
    auto* conditions = new QWidget;
    auto* fields = new QWidget;
    auto* focal = new QWidget;
    SSTab1_->addTab(conditions, QStringLiteral("Optim. Conditions"));
    SSTab1_->addTab(fields, QStringLiteral("Fields / WaveL."));
    SSTab1_->addTab(focal, QStringLiteral("Focal Length"));

    auto group = [](QWidget* parent, const char* name, const QString& title) {
        auto* g = Named<QGroupBox>(parent, QString::fromLatin1(name));
        g->setTitle(title);
        return g;
    };
    {
        auto* grid = new QGridLayout(conditions);
        grid->setContentsMargins(4, 4, 4, 4);
        grid->setSpacing(4);
        auto* iterations = new QHBoxLayout;
        iterations->addWidget(
            Named<QLabel>(conditions, "Label1", QStringLiteral(" Iterations (max 100)")));
        Text1_ = Named<QLineEdit>(conditions, "Text1", QStringLiteral("10"));
        Text1_->setMaximumWidth(TwipsToPixels(700));
        iterations->addWidget(Text1_);
        iterations->addStretch();
        grid->addLayout(iterations, 0, 0);

        auto* error = group(conditions, "Frame1", QStringLiteral("Error Function "));
        auto* e = new QVBoxLayout(error);
        e->setContentsMargins(6, 2, 6, 2);
        e->setSpacing(0);
        // Radio buttons exclude one another within one parent. With a group box for each set, the
        // error function, the ray distribution and the focus can be chosen independently.
        Option1_ = Named<QRadioButton>(error, "Option1", QStringLiteral("RMS Spot Radius"));
        Option2_ = Named<QRadioButton>(error, "Option2", QStringLiteral("RMS WaveFront"));
        Option1_->setChecked(true);
        e->addWidget(Option1_);
        e->addWidget(Option2_);
        grid->addWidget(error, 1, 0);

        auto* rays = group(conditions, "Frame2", QStringLiteral(" Ray Distribution"));
        auto* r = new QVBoxLayout(rays);
        r->setContentsMargins(6, 2, 6, 2);
        r->setSpacing(0);
        OptionSquare_ = Named<QRadioButton>(rays, "OptionSquare", QStringLiteral("SQUARE"));
        OptionGaussian_ = Named<QRadioButton>(rays, "OptionGaussian", QStringLiteral("GAUSSIAN"));
        OptionRadau_ = Named<QRadioButton>(rays, "OptionRadau", QStringLiteral("RADAU"));
        OptionGaussian_->setChecked(true);
        r->addWidget(OptionSquare_);
        r->addWidget(OptionGaussian_);
        r->addWidget(OptionRadau_);
        grid->addWidget(rays, 0, 1, 2, 1);

        auto* damping = group(conditions, "Frame3", QStringLiteral(" Damping Factor"));
        auto* dl = new QGridLayout(damping);
        dl->setContentsMargins(6, 2, 6, 2);
        dl->setSpacing(2);
        Slider1_ = Named<QSlider>(damping, "Slider1");
        Slider1_->setOrientation(Qt::Horizontal);
        // The slider position is the negative exponent of the damping, so 5 agrees with the 1e-5
        // the box starts with. Range and value are set before valueChanged is connected, because
        // Slider1_Change writes to TxtDamping_, which does not exist at this point.
        Slider1_->setRange(1, 10);
        Slider1_->setValue(5);
        Slider1_->setPageStep(1);
        TxtDamping_ =
            Named<QLineEdit>(damping, "TxtDamping", QString::fromStdString(PlainDouble(1e-5)));
        dl->addWidget(Slider1_, 0, 0);
        dl->addWidget(TxtDamping_, 0, 1);
        dl->addWidget(
            Named<QLabel>(damping, "Label2", QStringLiteral("Default Starting Value 10e-5")), 1, 0,
            1, 2);
        grid->addWidget(damping, 2, 1);
        connect(Slider1_, &QSlider::valueChanged, this, &FrmOpt::Slider1_Change);

        auto* focus = group(conditions, "Frame4", QStringLiteral("  Compute error  at ..."));
        auto* f = new QVBoxLayout(focus);
        f->setContentsMargins(6, 2, 6, 2);
        f->setSpacing(0);
        OptionParaxial_ =
            Named<QRadioButton>(focus, "OptionParaxial", QStringLiteral("Paraxial Focus "));
        OptionBestFocal_ =
            Named<QRadioButton>(focus, "OptionBestFocal", QStringLiteral("Best  Focus  "));
        OptionBestFocal_->setChecked(true);
        f->addWidget(OptionParaxial_);
        f->addWidget(OptionBestFocal_);
        grid->addWidget(focus, 2, 0);
        connect(Text1_, &QLineEdit::textChanged, this, &FrmOpt::Text1_Change);
    }
    {
        auto* layout = new QHBoxLayout(fields);
        auto* points = group(fields, "Frame5", QStringLiteral("Field Points Set "));
        auto* p = new QGridLayout(points);
        // The note is wider than the value boxes it stands over: it takes
        // two lines there, broken after the arrow, rather than run into
        // "Weight".
        auto* note =
            Named<QLabel>(points, "Label3", QStringLiteral("(0=on axis --> 1= full field)"));
        note->setWordWrap(true);
        note->setMinimumWidth(
            QFontMetrics(note->font()).horizontalAdvance(QStringLiteral("(0=on axis --> ")) + 2);
        note->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
        p->addWidget(note, 0, 1);
        p->addWidget(Named<QLabel>(points, "Label4", QStringLiteral("Weight")), 0, 2,
                     Qt::AlignBottom);
        p->addWidget(Named<QLabel>(points, "Label5", QStringLiteral("Field Point 1  ")), 1, 0);
        p->addWidget(Named<QLabel>(points, "Label6", QStringLiteral("Field Point 2 ")), 2, 0);
        Text10_ = Named<QLineEdit>(points, "Text10", QStringLiteral("0.0"));
        Text12_ = Named<QLineEdit>(points, "Text12", QStringLiteral("1"));
        Text11_ = Named<QLineEdit>(points, "Text11", QStringLiteral("0.8"));
        Text13_ = Named<QLineEdit>(points, "Text13", QStringLiteral("0.7"));
        p->addWidget(Text10_, 1, 1);
        p->addWidget(Text12_, 1, 2);
        p->addWidget(Text11_, 2, 1);
        p->addWidget(Text13_, 2, 2);
        layout->addWidget(points);

        auto* wl = group(fields, "Frame6", QStringLiteral("WaveLen.    Weight"));
        auto* w = new QGridLayout(wl);
        for (int k = 0; k < 6; ++k) {
            const auto i = static_cast<std::size_t>(k);
            Check_[i] = Named<QCheckBox>(wl, QString::fromLatin1(kCheckNames[k]));
            Weight_[i] =
                Named<QLineEdit>(wl, QStringLiteral("Text%1").arg(k + 3), QStringLiteral("1"));
            Weight_[i]->setMaximumWidth(TwipsToPixels(700));
            // Only the first slot starts ticked, so only its weight shows; Check_Click reveals
            // another when its box is ticked.
            Weight_[i]->setVisible(k == 0);
            w->addWidget(Check_[i], k, 0);
            w->addWidget(Weight_[i], k, 1);
            // clicked reports the user's clicks but not setChecked. Code that changes a tick has
            // to call Check_Click itself, as Form_Activate does. The first box, ticked just below,
            // needs no call because its weight is already visible.
            connect(Check_[i], &QCheckBox::clicked, this, [this, k] { Check_Click(k + 1); });
        }
        Check_[0]->setChecked(true);
        layout->addWidget(wl);
    }
    {
        auto* layout = new QVBoxLayout(focal);
        auto* frame = group(focal, "Frame7", QStringLiteral("Focal Length"));
        auto* g = new QGridLayout(frame);
        g->addWidget(Named<QLabel>(frame, "Label7", QStringLiteral("Current")), 0, 0);
        Label9_ = Named<QLabel>(frame, "Label9");
        Label9_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        g->addWidget(Label9_, 0, 1);
        g->addWidget(Named<QLabel>(frame, "Label8", QStringLiteral("Target")), 1, 0);
        // The target takes the design's focal length once, when the window is built. Form_Activate
        // refills only the current value in Label9_, so a target typed by the user survives a
        // change of the design.
        Text2_ = Named<QLineEdit>(
            frame, "Text2", QString::fromStdString(FixedText(sheet_.design().FocalLength, 3)));
        g->addWidget(Text2_, 1, 1);
        g->addWidget(Named<QLabel>(frame, "Label10", QStringLiteral("Weight")), 2, 0);
        Text9_ = Named<QLineEdit>(frame, "Text9", QStringLiteral("0.01"));
        g->addWidget(Text9_, 2, 1);
        layout->addWidget(frame);
        layout->addStretch();
    }
    for (QLineEdit* box : {Text2_, Text9_, Text10_, Text11_})
        selectAllOnFocus(box);

    // --- spot pictures, OPTIMIZE, the log ---
    // The log spans the room right of the widest grid (6950 twips from 120):
    // its lines are 40 characters of the program font, which a box of the
    // designed 3135 twips cuts.
    for (int i = 0; i < 2; ++i) {
        Picture1_[static_cast<std::size_t>(i)] = MakeControl<DrawingSurface>(
            body, QStringLiteral("Picture1_%1").arg(i), 6240 + i * 2760, 60, 2700, 2430);
        Picture1_[static_cast<std::size_t>(i)]->setBackColor(Qt::white);
    }
    Command1_ = MakeControl<QPushButton>(body, QStringLiteral("Command1"), 6555, 2745, 1575, 585);
    Command1_->setText(QStringLiteral("OPTIMIZE"));
    QFont bold = Command1_->font();
    bold.setBold(true);
    Command1_->setFont(bold);
    connect(Command1_, &QPushButton::clicked, this, &FrmOpt::Command1_Click);
    MakeCaption(body, QStringLiteral("Label11"), QStringLiteral(" Iter.       Error      % Change"),
                7190, 3420, 4465, 255);
    Text14_ = MakeControl<QPlainTextEdit>(body, QStringLiteral("Text14"), 7190, 3690, 4465, 4190);
    Text14_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text14_->setLineWrapMode(QPlainTextEdit::NoWrap);
    connect(Text14_, &QPlainTextEdit::textChanged, this,
            [this] { Text14_->moveCursor(QTextCursor::End); });

    // --- the variable grid and its editor ---
    model_.Form_Load(sheet_.design());
    grid_ = new Grid(body);
    grid_->setObjectName(QStringLiteral("MSFlexGrid1"));
    // The widget shows the model's own cell table. Cell colours and the current row are therefore
    // set and read through model_.MSFlexGrid1, as openDialog and the editor's message do.
    grid_->bind(&model_.MSFlexGrid1);
    // An update writes the design's numbers at full length.
    grid_->setFitsText(true);
    // The header row and the surface numbers stay in view as it scrolls.
    grid_->setFixed(1, 1);
    placeGrid();
    connect(grid_, &Grid::cellClicked, this, &FrmOpt::MSFlexGrid1_Click);
    // Leaving the cell or giving the grid the focus ends an edit, so a typed value does not stay
    // pending in the editor.
    connect(grid_, &Grid::leaveCell, this, [this] { model_.CommitGridEdit(); });
    connect(grid_, &Grid::gotFocus, this, [this] { model_.CommitGridEdit(); });
    txtDataEntry_ = Named<QLineEdit>(body, "txtDataEntry");
    txtDataEntry_->setFrame(false);
    SetFillColour(txtDataEntry_, QColor(192, 255, 255));
    txtDataEntry_->hide();
    FilterCellKeys(
        txtDataEntry_, [this](int code) { return model_.txtDataEntry_KeyPress(code); },
        IsCellNumberKey,
        [this](const QString& text) {
            // The row tells which of the two text cells is meant. With 8 surfaces, row 9 lies
            // beyond the last surface and is named as the image surface radius, while row 8 is
            // named as the back focal length.
            const int row = model_.MSFlexGrid1.row();
            const std::string place =
                row > model_.surfaces() ? "Image surface radius" : "Back focal length";
            MsgBox(QString::fromStdString(NotANumberText(place, text.toStdString())));
        });
    SelectToEndOnFocus(txtDataEntry_);
    // textEdited reports typing only. The setText in follow() therefore does not echo the model's
    // text back into the model.
    connect(txtDataEntry_, &QLineEdit::textEdited, this,
            [this](const QString& text) { model_.txtDataEntry.setText(text.toStdString()); });
    model_.onChanged = [this] { follow(); };

    setSizeTwips(kClientWidth, kClientHeight);
    scaleControlsWithWindow();
}

// The callback captures this and reaches the grid and the editor, so it is dropped before the
// window's parts are torn down.
FrmOpt::~FrmOpt() { model_.onChanged = nullptr; }

// Makes the editor widget match the model's visible flag. editorOpen_ limits the opening steps to
// the change from hidden to visible: while the editor is open, further notices return at once, so
// the text being typed is neither replaced nor selected again. The flag is set before those steps,
// so a notice raised during the opening returns too.
void FrmOpt::follow() {
    if (model_.txtDataEntry.visible()) {
        if (editorOpen_) return;
        editorOpen_ = true;
        grid_->refresh();
        txtDataEntry_->setText(QString::fromStdString(model_.txtDataEntry.text()));
        grid_->openEditorOverCell(txtDataEntry_, true, [this] { model_.CommitGridEdit(); });
        txtDataEntry_->selectAll();
    } else {
        editorOpen_ = false;
        txtDataEntry_->hide();
    }
}

// Turns true once the sheet's revision differs from the one Form_Activate last recorded, and false
// again after the next activation.
bool FrmOpt::editsOutdated() const { return filledRevision_ != sheet_.revision(); }

// Fills the wavelength boxes, the grid and the current focal length from the sheet's design.
// Besides an activation, openDialog calls it after a dialog closes, and the run calls it through
// its activate hook, so it must be repeatable without disturbing what the user has entered for
// slots that stay defined.
void FrmOpt::Form_Activate() {
    const Design& d = sheet_.design();
    // Recorded before anything that can throw, so a fill that stops halfway still counts as made
    // from this revision.
    filledRevision_ = sheet_.revision();
    try {
        for (int k = 1; k <= 6; ++k) {
            QCheckBox* box = Check_[static_cast<std::size_t>(k - 1)];
            QLineEdit* weight = Weight_[static_cast<std::size_t>(k - 1)];
            box->setText(QString::fromStdString(FixedText(d.Wavelength[k], 4)));
            const Tagged& colour = d.WavelengthColour[k];
            // A slot whose colour is not a number leaves the box in the colour it had.
            if (colour.isNumber()) SetBackColour(box, static_cast<std::int32_t>(colour.toNumber()));
            if (k == 1) continue; // the reference wavelength is always there
            const bool defined = WavelengthSlotDefined(d, k);
            box->setEnabled(defined);
            weight->setEnabled(defined);
            if (!defined && box->isChecked()) {
                // An undefined wavelength cannot take part in a run, so its tick is removed.
                // Check_Click has to follow the setChecked, as it reads the new state to hide the
                // weight and put it back to 1.
                box->setChecked(false);
                Check_Click(k);
            }
        }
        // True means the rows were rebuilt. The log then says so, and the grid is placed again
        // because its height depends on the number of surfaces.
        if (model_.Refresh(d)) {
            appendLog(kGridRebuiltNote);
            appendLog("\r\n");
            placeGrid();
        }
        Label9_->setText(QString::fromStdString(FixedText(d.FocalLength, 3)));
    } catch (const VoranError&) {
        // What was filled stays; the window stays usable.
    }
}

void FrmOpt::placeGrid() {
    // Its size follows the surfaces of the design it is opened on, not those
    // of the window's first opening.
    const int n = model_.surfaces();
    // Below 12 surfaces the height grows by 300 twips a row: 5 surfaces give 6 * 300 + 570 = 2370,
    // and 11 give 4170. From 12 on it stays at 4125 and the grid is wider. The tallest case ends
    // at 3600 + 4170 = 7770, inside the client height of 7940.
    const QRect rows =
        n < 12 ? TwipsRect(120, 3600, 6660, (n + 1) * 300 + 570) : TwipsRect(120, 3600, 6950, 4125);
    // The grid adds the room its rows ask for below its height.
    grid_->setDesignedPlace(rows);
}

void FrmOpt::MSFlexGrid1_Click(int row, int col) {
    // The optimiser works on the same model and pickup tables, so a click handled during a run
    // could change the marks it is using.
    if (running_) return;
    const OptimizerModel::ClickAction action = model_.clickAction(row, col);
    if (action == OptimizerModel::ClickAction::None) return;
    if (action == OptimizerModel::ClickAction::Editor) {
        model_.openEditor();
        return;
    }
    openDialog(action, row, col);
}

// Opens the dialog that belongs to the clicked cell and waits for it. The lens sheet's open editor
// is committed first, and a refusal there cancels the click. The dialogs work directly on the
// sheet, the model and the pickup tables, so no result is copied back here; the exit code only
// decides where the focus goes.
void FrmOpt::openDialog(OptimizerModel::ClickAction action, int row, int col) {
    using A = OptimizerModel::ClickAction;
    // A pickup writes the lens data: what its open cell editor holds goes
    // in first, and the dialog opens on that design.
    if (!sheet_.commitOpenEditor()) return;
    // A new dialog is built for each click and owned by this scope, so it is gone when the method
    // returns.
    std::unique_ptr<VarDialogWindow> dialog;
    switch (action) {
    case A::CurvatureDialog:
        // The tables take the row less one: a click in grid row 4 stores 3. The conic and
        // thickness cases do the same with a field of their own, while the back focal length case
        // stores no row.
        tables_.PickupRowRadius = static_cast<float>(row - 1);
        dialog = std::make_unique<FrmVarOPT>(sheet_, model_, tables_, row, this);
        break;
    case A::ThicknessDialog:
        tables_.PickupRowThickness = static_cast<float>(row - 1);
        dialog = std::make_unique<FrmVarOPTthick>(sheet_, model_, tables_, row, this);
        break;
    case A::BflDialog:
        dialog = std::make_unique<FrmVarBFL>(sheet_, model_, tables_, row, this);
        break;
    case A::ConicDialog:
        tables_.PickupRowConic = static_cast<float>(row - 1);
        dialog = std::make_unique<FrmVarConic>(sheet_, model_, tables_, row, this);
        break;
    default: return;
    }
    // Marks the cell the dialog belongs to while it is open. Writing the unchanged mark back after
    // exec() replaces this colour, also when the dialog was cancelled.
    model_.MSFlexGrid1.setBack(row, col, kVarCellBack);
    // Just right of the clicked cell.
    const QRect cell = grid_->cellRect(row, col);
    // cellRect is used in the coordinates of the grid's parent, so the parent maps it to the
    // screen, not the grid.
    dialog->move(grid_->parentWidget()->mapToGlobal(cell.topRight() + QPoint(1, 0)));
    const bool stored = dialog->exec() == QDialog::Accepted;
    model_.setMark(row, col, model_.mark(row, col)); // white again when left fixed
    // A pickup may have changed the design: the grid shows it again, as an
    // activation does, so a run starts from what the design holds.
    Form_Activate();
    // After a store the next key may start the run; a dialog closed
    // otherwise changed nothing, and the keys go back to the cell clicked.
    if (stored)
        Command1_->setFocus();
    else
        grid_->setFocus(Qt::OtherFocusReason);
}

// Position 3 writes 0.001, so a higher position means a smaller damping. The link goes one way: a
// value typed into the box does not move the slider, but moving the slider replaces it.
void FrmOpt::Slider1_Change() {
    TxtDamping_->setText(QString::fromStdString(PlainDouble(std::pow(10.0, -Slider1_->value()))));
}

// Runs at each change of the text, not when the entry is finished. Typing 1000 passes at 1, 10 and
// 100, and the message comes with the fourth digit.
void FrmOpt::Text1_Change() {
    double v = 0;
    try {
        v = Val(Text1_->text().toStdString());
    } catch (const MathError&) {
        // A number too large for Val counts as over the limit, so it gets the same message and the
        // same correction as 101.
        v = 1e308;
    }
    if (v > 100) {
        MsgBox(QStringLiteral("Invalid Entry: max. 100 iterations "));
        // setText emits textChanged and enters this method again; 100 is not above the limit, so
        // the nesting ends there.
        Text1_->setText(QStringLiteral("100"));
    }
}

void FrmOpt::Check_Click(int slot) {
    QCheckBox* box = Check_[static_cast<std::size_t>(slot - 1)];
    QLineEdit* weight = Weight_[static_cast<std::size_t>(slot - 1)];
    if (box->isChecked()) {
        weight->setVisible(true);
    } else {
        weight->setVisible(false);
        // settings() reads the weights of all six slots, hidden ones included. The reset keeps a
        // forgotten entry from stopping a run, and a slot ticked again starts from weight 1.
        weight->setText(QStringLiteral("1"));
    }
}

// Reads the boxes as they stand at the moment of the call. A number that Val cannot hold throws
// out of here, and RunOptimizer turns that into a message before any optimiser exists.
OptimizerSettings FrmOpt::settings() const {
    auto num = [](const QLineEdit* box) { return Val(box->text().toStdString()); };
    OptimizerSettings s;
    s.IterationLimit = IterationLimitOf(Text1_->text().toStdString());
    // SQUARE is the fallback: it is taken when neither of the other two buttons is checked.
    s.rays = OptionGaussian_->isChecked() ? RaySetKind::Gaussian
             : OptionRadau_->isChecked()  ? RaySetKind::Radau
                                          : RaySetKind::Square;
    s.function = Option2_->isChecked() ? ErrorFunction::Wavefront : ErrorFunction::Spot;
    s.bestFocus = OptionBestFocal_->isChecked() && !OptionParaxial_->isChecked();
    // Each pair is fraction, then weight. The box numbers run down the columns, so point 1 uses
    // Text10_ and Text12_, and point 2 uses Text11_ and Text13_.
    s.fieldPoints[0] = {num(Text10_), num(Text12_)};
    s.fieldPoints[1] = {num(Text11_), num(Text13_)};
    for (std::size_t k = 0; k < 6; ++k) {
        s.ticked[k] = Check_[k]->isChecked();
        s.wavelengthWeight[k] = num(Weight_[k]);
    }
    s.FocalTarget = num(Text2_);
    s.FocalWeight = static_cast<float>(num(Text9_));
    // The damping comes from the box, not the slider, so a typed value between two powers of ten,
    // such as 0.003, is used as entered.
    s.Damping = num(TxtDamping_);
    return s;
}

void FrmOpt::Command1_Click() { RunOptimizer(); }

// Runs one optimisation from the current entries and returns how it ended. Refused covers a call
// made while a run is going and entries that cannot be read; in both cases no Optimizer is
// created.
RunEnd FrmOpt::RunOptimizer() {
    if (running_) return RunEnd::Refused;
    // An edit still open in the grid is committed first, so the run starts from the value typed
    // there.
    model_.CommitGridEdit();
    OptimizerSettings s;
    try {
        s = settings();
    } catch (const VoranError&) {
        MsgBox(QStringLiteral("ERROR !!")); // a number beyond a double in a box
        return RunEnd::Refused;
    }
    Optimizer run(sheet_, model_, tables_);
    // The hooks capture this window, which is sound because run is a local object and ends with
    // this call. They use repaint(), which draws at once; update() would leave the drawing to the
    // event loop while Run still holds this call.
    run.hooks.appendLog = [this](const std::string& text) { appendLog(text); };
    run.hooks.repaintLog = [this] { Text14_->repaint(); };
    run.hooks.repaintPictures = [this](const std::array<std::vector<SpotLanding>, 2>& l) {
        DrawSpots(l);
        for (DrawingSurface* p : Picture1_)
            p->repaint();
    };
    // Refills the boxes and the grid from the design, so values the run has written to the sheet
    // become visible while it is still going.
    run.hooks.activate = [this] {
        Form_Activate();
        grid_->refresh();
        grid_->repaint();
    };
    run.hooks.message = [](const std::string& text) { MsgBox(QString::fromStdString(text)); };
    running_ = true;
    const RunEnd end = run.Run(s);
    running_ = false;
    return end;
}

// Adds the text as it is, without a line end of its own, so a line can be built from several
// calls. The cursor goes to the end first because insertPlainText writes at the cursor, which the
// user may have moved by clicking in the log.
void FrmOpt::appendLog(const std::string& text) {
    QString t = QString::fromStdString(text);
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    Text14_->moveCursor(QTextCursor::End);
    Text14_->insertPlainText(t);
    Text14_->moveCursor(QTextCursor::End);
}

// Redraws both pictures from scratch, one per field point, with the landings in millimetres
// divided by kPlotScale. A landing at x = 0.04 mm is drawn at 0.04 / 0.0008 = 50 units.
void FrmOpt::DrawSpots(const std::array<std::vector<SpotLanding>, 2>& landings) {
    const Design& d = sheet_.design();
    for (int i = 0; i < 2; ++i) {
        DrawingSurface& p = *Picture1_[static_cast<std::size_t>(i)];
        p.Cls();
        // The upper edge is 144 and the lower one -124, so y grows upwards. Sideways the view
        // reaches 190 units, or 0.152 mm, from the centre; landings farther out fall outside it.
        p.Scale(-190, 144, 190, -124);
        p.setDrawWidth(1);
        // The scale bar runs from -90 to 100, which is 190 units. At 0.0008 mm each that is 0.152
        // mm, the number printed below; a change of the bar's length needs the same change there.
        p.Line(-175, -90, -175, 100, QBColor(12));
        p.setForeColor(Qt::black);
        p.setCurrentX(-185);
        p.setCurrentY(-93);
        p.Print(QString::fromStdString(FixedText(kPlotScale * 190, 3)));
        p.setCurrentX(-150);
        p.setCurrentY(140);
        p.Print(QStringLiteral("SpotDiagram -Field Point: %1").arg(i + 1));
        p.setDrawWidth(2);
        for (const SpotLanding& l : landings[static_cast<std::size_t>(i)]) {
            // slot indexes WavelengthColour directly, counting from 1 as in Form_Activate. A
            // colour that is not a number is drawn in black.
            const Tagged& colour = d.WavelengthColour[l.slot];
            const QColor c = colour.isNumber()
                                 ? ColorFromRgb(static_cast<std::int32_t>(colour.toNumber()))
                                 : QColor(Qt::black);
            p.PSet(static_cast<float>(l.x / kPlotScale), static_cast<float>(l.y / kPlotScale), c);
        }
    }
}

void FrmOpt::Help_Click() {
    FrmUniv* u = ShowTextWindow(this);
    if (!u) return;
    // Cleared before printing, so the help does not follow on from text the window already holds.
    u->clear();
    u->setSizeTwips(11700, 11000);
    u->setWindowTitle(QStringLiteral("Optimization  - Help "));
    TextPrinter& p = u->printer();
    for (const char* line : kHelp) {
        // Tests the first character: an empty string is a lone terminator, and it prints an empty
        // line.
        if (*line)
            p.Print({QString::fromLatin1(line)});
        else
            p.Print();
    }
}

} // namespace voran
