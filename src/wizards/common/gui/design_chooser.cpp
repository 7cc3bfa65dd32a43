/*
 * Builds the design chooser from a constant table of frames and buttons and keeps its widgets in
 * step with the chosen family. Widgets are found again by object name, and each frame and push
 * button carries its family number as a property, which enableFamily reads back. A radio button
 * click switches the family; a push button click hands its command to the run callback and then
 * closes the dialog. The connecting lines are created once in the constructor but get their
 * coordinates in placeLines, on showing and on resizing, because they follow where the layout has
 * put the frames.
 */
#include "wizards/common/gui/design_chooser.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>
#include <climits>

#include "platform/shapes.h"
#include "platform/twips.h"

namespace voran {

namespace {

// The pointers are kept as they are, not copied, and the click handlers hold on to `command`, so
// the strings must outlive the dialog; the literals in kFrames do.
struct ChooserButton {
    const char* name; // objectName; control arrays carry their index as a property
    int index;        // -1 outside a control array
    const char* caption;
    const char* command;
};

// An initializer_list does not own its elements. The button arrays here live as long as kFrames
// because they are initialised in place with it; a ChooserFrame made inside a function and
// returned would point at dead buttons.
struct ChooserFrame {
    const char* name;
    const char* title;
    int family; // 0 reflecting, 1 catadioptric, 2 refracting
    std::initializer_list<ChooserButton> buttons;
};

// Left to right as they stand.
const ChooserFrame kFrames[] = {
    {"Frame6", "Single-Mirror type", 0, {{"Command1", -1, "Newton", "MnuTelDesNewton"}}},
    {"Frame2",
     "Two-Mirrors type",
     0,
     {{"Command2", 0, "Cassegrain ", "MnuTelDesCass"},
      {"Command2", 1, "Gregorian", "MnuTelDesGreg"},
      {"Command2", 2, "Couder", "MnuTelDesCouder"}}},
    {"Frame4",
     "Single-Mirror type",
     1,
     {{"Command3", 0, "Schmidt", "MnuTelDesClassicSchmidt"},
      {"Command3", 1, "Wright", "MnuTelDesWright"},
      {"Command3", 2, "Maksutov", "MnuTelDesMaksutov"},
      {"Command3", 3, "Lurie-Houghton (spherical)", "MnuTelDesLurieSpher"},
      {"Command3", 4, "Lurie-Houghton (aspherical)", "MnuTelDesLurieAspheric"}}},
    {"Frame3",
     "Two-Mirrors type",
     1,
     {{"Command4", 0, "Compact Schmidt-Cass. (spherical mirrors)", "MnuTelDesCompactSCspherical"},
      {"Command4", 1, "Compact Schmidt-Cass. (aspherical mirrors)", "MnuTelDesCompactSC"},
      {"Command4", 2, "Non-compact S-Cass. (Baker-Schmidt)", "MnuTelDesBaker"},
      {"Command4", 3, "Non-compact S-Cass. (Monocentric)", "MnuTelDesMonocentric"},
      {"Command4", 4, "Maksutov-Cassegrain", "MnuTelDesMakCass"},
      {"Command4", 5, "Houghton-Cassegrain (spherical)", "MnuTelDesHCassSpher"},
      {"Command4", 6, "Houghton-Cassegrain (aspherical)", "MnuTelDesHCassAspher"}}},
    {"Frame5",
     "Lens System",
     2,
     {{"Command5", -1, "Doublet", "MnuTelDesDoubl"},
      {"Command6", -1, "Triplet", "MnuTelDesTripl"}}},
};

// The row number is the family number: it matches `family` in kFrames, the argument of
// enableFamily and the first index of lines_, so the order here must not change alone.
constexpr const char* kOptions[3][2] = {
    {"Option1", "Reflecting"}, {"Option2", "Catadioptric"}, {"Option3", "Refracting"}};

// The height the lines run through between the options and the frames, twips.
constexpr int kLinesRoom = 480;

} // namespace

// Both callbacks must hold a function: `built` is already called before the constructor ends,
// through enableFamily(0), and an empty std::function throws when called.
FrmTelDes::FrmTelDes(std::function<bool(const char*)> built, std::function<void(const char*)> run,
                     QWidget* parent)
    : QDialog(parent), built_(std::move(built)), run_(std::move(run)) {
    setObjectName(QStringLiteral("FrmTelDes"));
    setWindowTitle(QStringLiteral("Telescope Pre-Design tree"));
    auto* layout = new QVBoxLayout(this);
    auto* selection = new QGroupBox(QStringLiteral("DESIGN TYPE SELECTION"), this);
    selection->setObjectName(QStringLiteral("Frame1"));
    auto* options = new QHBoxLayout(selection);
    for (int f = 0; f < 3; ++f) {
        auto* o = new QRadioButton(QString::fromLatin1(kOptions[f][1]), selection);
        o->setObjectName(QString::fromLatin1(kOptions[f][0]));
        o->setChecked(f == 0);
        options->addWidget(o);
        // The signal is clicked, not toggled, so checking an option from code does not switch the
        // frames; code that does so must call enableFamily as well.
        connect(o, &QRadioButton::clicked, this, [this, f] { enableFamily(f); });
    }
    layout->addWidget(selection);
    // Room for the lines from the options down to their frames.
    layout->addSpacing(TwipsToPixels(kLinesRoom));
    auto* frames = new QHBoxLayout;
    for (const ChooserFrame& f : kFrames) {
        auto* box = new QGroupBox(QString::fromLatin1(f.title), this);
        box->setObjectName(QString::fromLatin1(f.name));
        // This property also marks the box as a family frame. The options' own box has none, and
        // enableFamily leaves it alone for that reason.
        box->setProperty("family", f.family);
        auto* column = new QVBoxLayout(box);
        for (const ChooserButton& b : f.buttons) {
            auto* button = new QPushButton(QString::fromLatin1(b.caption), box);
            button->setObjectName(QString::fromLatin1(b.name));
            if (b.index >= 0) button->setProperty("index", b.index);
            button->setProperty("family", f.family);
            button->setProperty("command", QString::fromLatin1(b.command));
            const char* command = b.command;
            connect(button, &QPushButton::clicked, this, [this, command] { press(command); });
            column->addWidget(button);
        }
        // Columns hold between one and seven buttons; the stretch takes the spare height, so short
        // columns keep their buttons at the top.
        column->addStretch();
        frames->addWidget(box);
    }
    layout->addLayout(frames);
    // Has to follow the loops above, since enableFamily works on the boxes and buttons that exist
    // when it is called.
    enableFamily(0);
    // Each family's lines: down from its option, across, down to each frame.
    for (int f = 0; f < 3; ++f)
        for (int k = 0; k < 2 + FramesOf(f); ++k) {
            // Two lines for the option and one per frame: families 0 and 1 get four lines each,
            // family 2 gets three. They stay outside the layout, and placeLines relies on their
            // order: 0 down, 1 across, 2 onwards to the frames.
            auto* line = new LineShape(this);
            line->setObjectName(QStringLiteral("Line%1_%2").arg(f + 1).arg(k + 1));
            lines_[static_cast<std::size_t>(f)].push_back(line);
        }
}

int FrmTelDes::FramesOf(int family) {
    return static_cast<int>(
        std::count_if(std::begin(kFrames), std::end(kFrames),
                      [family](const ChooserFrame& f) { return f.family == family; }));
}

// Works in the dialog's coordinates. The frames are direct children of the dialog, so their
// geometry needs no mapping.
void FrmTelDes::placeLines() {
    const auto* selection = findChild<QGroupBox*>(QStringLiteral("Frame1"));
    if (!selection) return;
    // Halfway between the options' frame and the family frames below it.
    int framesTop = INT_MAX;
    for (const ChooserFrame& f : kFrames)
        if (auto* box = findChild<QGroupBox*>(QString::fromLatin1(f.name)))
            framesTop = std::min(framesTop, box->y());
    // With the options' box ending at 80 and the highest frame starting at 112, the crossing runs
    // at 96, the same for all three families.
    const int across = (selection->geometry().bottom() + framesTop) / 2;
    for (int f = 0; f < 3; ++f) {
        auto* option = findChild<QRadioButton*>(QString::fromLatin1(kOptions[f][0]));
        auto& lines = lines_[static_cast<std::size_t>(f)];
        if (!option || lines.empty()) continue;
        // From under the middle of the option's circle and caption.
        const int shown = std::min(option->width(), option->sizeHint().width());
        // The layout may stretch an option well past its caption: 200 wide with a hint of 90
        // starts the line at 45, not at 100. The option sits inside the selection box, hence the
        // mapping to the dialog.
        const QPoint from = option->mapTo(this, QPoint(shown / 2, option->height()));
        lines[0]->setLine(from.x(), from.y(), from.x(), across);
        // Starting both ends at the option keeps the crossing joined to it even when all its
        // frames lie to one side.
        int left = from.x(), right = from.x();
        std::size_t k = 2;
        for (const ChooserFrame& frame : kFrames) {
            if (frame.family != f || k >= lines.size()) continue;
            auto* box = findChild<QGroupBox*>(QString::fromLatin1(frame.name));
            if (!box) continue;
            const int x = box->geometry().center().x();
            lines[k++]->setLine(x, across, x, box->y());
            left = std::min(left, x);
            right = std::max(right, x);
        }
        // Set last, since its ends are known only after each frame of the family has been seen.
        lines[1]->setLine(left, across, right, across);
    }
}

void FrmTelDes::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    placeLines();
}

void FrmTelDes::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    placeLines();
}

// Frames go first, then buttons. A button needs its own test because a command without a wizard
// must stay grey inside an enabled frame.
void FrmTelDes::enableFamily(int family) {
    for (QGroupBox* box : findChildren<QGroupBox*>()) {
        const QVariant f = box->property("family");
        // Without the validity test the options' box would read as family 0 and be disabled,
        // options included, as soon as another family was chosen.
        if (f.isValid()) box->setEnabled(f.toInt() == family);
    }
    for (QPushButton* button : findChildren<QPushButton*>()) {
        // The bytes need a name of their own: constData() points into them and must hold until
        // built_ returns.
        const QByteArray command = button->property("command").toString().toLatin1();
        button->setEnabled(button->property("family").toInt() == family &&
                           built_(command.constData()));
    }
}

void FrmTelDes::press(const char* command) {
    run_(command);
    // The command has closed every child window; the chooser, modal and no
    // child window, ends here, after the command, not under it.
    done(QDialog::Accepted);
}

} // namespace voran
