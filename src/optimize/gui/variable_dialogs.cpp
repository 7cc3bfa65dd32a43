/*
 * Builds four dialogs from one window class: the constructor picks captions and entry boxes by
 * kind, fills them from LoadVarEntries and checks the option of the cell's present mark. A click
 * on an option goes through Option_Click, which shows the boxes whose shownFor mask holds that
 * choice and fits the dialog's size to them. "OK" gathers the texts with entries() and hands them
 * to StoreVarChoice; until then the model, the tables and the sheet stay as they were. Boxes are
 * looked up by Field rather than by object name, because one name carries different fields in
 * different kinds.
 */
#include "optimize/gui/variable_dialogs.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

#include "model/lens_data_sheet.h"
#include "platform/controls.h"
#include "platform/message_box.h"
#include "platform/window_fit.h"

namespace voran {

namespace {

// The constructor numbers the options from 1, so bit 0 stays unused: Variable as 2, PickupPlus as
// 3 and PickupMinus as 4 give the masks 4, 8 and 16.
constexpr unsigned Bit(VarChoice c) { return 1u << static_cast<unsigned>(c); }
constexpr unsigned kPlus = Bit(VarChoice::PickupPlus);
constexpr unsigned kMinus = Bit(VarChoice::PickupMinus);
constexpr unsigned kVariable = Bit(VarChoice::Variable);

struct OptionCaptions {
    const char* plus;
    const char* minus; // nullptr: no such option
};

// A null minus caption keeps the fourth radio button from being created, so its place in Option_
// stays null and choice() has to skip it.
OptionCaptions CaptionsOf(VarDialog kind) {
    switch (kind) {
    case VarDialog::Curvature:
        return {"Curvature Pickup  [ P+ ]", "Minus Curvature Pickup [ P - ]"};
    case VarDialog::Thickness:
        return {"Thickness Pickup  [ P+ ]", "Minus Thickness Pickup [ P - ]"};
    case VarDialog::Bfl: return {"BFL Pickup  [ P+ ]", "Minus BFL Pickup [ P - ]"};
    case VarDialog::Conic: return {"Conic Constant Pickup  ", nullptr};
    }
    return {"", nullptr};
}

const char* DialogName(VarDialog kind) {
    switch (kind) {
    case VarDialog::Curvature: return "FrmVarOPT";
    case VarDialog::Thickness: return "FrmVarOPTthick";
    case VarDialog::Bfl: return "FrmVarBFL";
    case VarDialog::Conic: return "FrmVarConic";
    }
    return "FrmVarOPT";
}

} // namespace

VarDialogWindow::VarDialogWindow(VarDialog kind, LensDataSheet& sheet, OptimizerModel& model,
                                 PickupTables& tables, int surface, QWidget* parent)
    : QDialog(parent), kind_(kind), sheet_(sheet), model_(model), tables_(tables),
      surface_(surface), weight_(tables.BflWeight) {
    setObjectName(QString::fromLatin1(DialogName(kind)));
    setWindowTitle(QString::fromStdString(VarDialogCaption(kind, surface)));
    auto* layout = new QVBoxLayout(this);
    // A dialog made larger keeps every control where it was, at its size:
    // the room goes to the right and below.
    layout->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    const OptionCaptions captions = CaptionsOf(kind);
    const char* texts[4] = {"Fixed", "Variable  [ V ]", captions.plus, captions.minus};
    for (int i = 0; i < 4; ++i) {
        if (!texts[i]) continue;
        QRadioButton* o = Named<QRadioButton>(this, QStringLiteral("Option%1").arg(i + 1),
                                              QString::fromLatin1(texts[i]));
        // Its whole caption at any size of the dialog.
        o->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
        Option_[static_cast<std::size_t>(i)] = o;
        layout->addWidget(o);
        // Position i in texts stands for choice i + 1, so texts must keep the order of the enum: i
        // = 2 makes "Option3" and PickupPlus. The lambda takes c by value because it outlives this
        // pass of the loop.
        const auto c = static_cast<VarChoice>(i + 1);
        connect(o, &QRadioButton::clicked, this, [this, c] { Option_Click(c); });
    }

    struct Spec {
        const char* name;
        const char* label;
        Field field;
        unsigned shownFor;
    };
    static constexpr const char* kSource = "Enter pickup source surface->";
    static constexpr const char* kAddVar = "Add/Subtract additional thickn. to the source var.";
    static constexpr const char* kAddSurf = "Add/Subtract additional thickn. to the source surf.";
    // The order here is the order of the rows on the dialog. Text2 is the minus source of a
    // thickness but the plus source of a back focal length, so the Field of an entry decides what
    // its text is used for.
    std::vector<Spec> specs;
    switch (kind) {
    case VarDialog::Curvature:
        specs = {{"Text1", "Enter pickup source surface -->", Field::PlusSource, kPlus},
                 {"Text2", "Enter pickup source surface -->", Field::MinusSource, kMinus}};
        break;
    case VarDialog::Thickness:
        specs = {{"Text1", kSource, Field::PlusSource, kPlus},
                 {"Text3", kAddVar, Field::PlusAdd, kPlus},
                 {"Text2", kSource, Field::MinusSource, kMinus},
                 {"Text4", kAddVar, Field::MinusAdd, kMinus},
                 {"Text5", "Scale Factor", Field::Scale, kPlus | kMinus}};
        break;
    case VarDialog::Bfl:
        specs = {
            {"Text1", "Enter Back Focal Length  WEIGHT", Field::Weight, kVariable | kPlus | kMinus},
            {"Text2", kSource, Field::PlusSource, kPlus},
            {"Text3", kAddSurf, Field::PlusAdd, kPlus},
            {"Text4", kSource, Field::MinusSource, kMinus},
            {"Text5", kAddSurf, Field::MinusAdd, kMinus}};
        break;
    case VarDialog::Conic: specs = {{"Text1", kSource, Field::PlusSource, kPlus}}; break;
    }
    auto* boxes = new QGridLayout;
    int row = 0;
    for (const Spec& s : specs) {
        Box b;
        b.label = Named<QLabel>(this, QStringLiteral("Label_%1").arg(QLatin1String(s.name)),
                                QString::fromLatin1(s.label));
        b.text = Named<QLineEdit>(this, QString::fromLatin1(s.name));
        b.text->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        b.field = s.field;
        b.shownFor = s.shownFor;
        boxes->addWidget(b.label, row, 0);
        boxes->addWidget(b.text, row, 1);
        ++row;
        boxes_.push_back(b);
    }
    layout->addLayout(boxes);
    Command1_ = Named<QPushButton>(this, "Command1", QStringLiteral("OK"));
    Command1_->setDefault(true);
    layout->addWidget(Command1_);
    connect(Command1_, &QPushButton::clicked, this, &VarDialogWindow::Command1_Click);

    // Loading: the cell's state selected, the boxes of a pickup filled.
    const VarEntries e = LoadVarEntries(kind, model, tables, surface);
    // A field for which this kind has no box is passed over. The weight is not among the fields
    // set here: Option_Click writes it from weight_.
    auto set = [this](Field f, const std::string& text) {
        if (QLineEdit* b = box(f)) b->setText(QString::fromStdString(text));
    };
    set(Field::PlusSource, e.plusSource);
    set(Field::MinusSource, e.minusSource);
    set(Field::PlusAdd, e.plusAdd);
    set(Field::MinusAdd, e.minusAdd);
    set(Field::Scale, e.scale);
    // Choices count from 1, Option_ from 0. LoadVarEntries reports a "P-" on a conic cell as
    // Fixed, so the missing fourth button is not reached. setChecked does not emit clicked, hence
    // the direct call of Option_Click below; without it no box would be hidden on opening.
    Option_[static_cast<std::size_t>(static_cast<int>(e.choice) - 1)]->setChecked(true);
    Option_Click(e.choice);
}

// Null when the kind has no such box, as for Scale outside the thickness dialog. Option_Click uses
// the weight box untested because it asks for it in the Bfl kind only, which has one.
QLineEdit* VarDialogWindow::box(Field field) const {
    for (const Box& b : boxes_)
        if (b.field == field) return b.text;
    return nullptr;
}

void VarDialogWindow::Option_Click(VarChoice choice) {
    for (const Box& b : boxes_) {
        const bool shown = (b.shownFor & Bit(choice)) != 0;
        b.text->setVisible(shown);
        b.label->setVisible(shown);
    }
    // "Fixed" makes the back focal length's weight 1, also as the dialog
    // loads on an unmarked cell; the weight box shows it whenever it
    // appears. The weight is stored only with the rest, by "OK": a dialog
    // closed otherwise changes nothing.
    if (kind_ == VarDialog::Bfl) {
        if (choice == VarChoice::Fixed)
            weight_ = 1.0f;
        else
            box(Field::Weight)->setText(QString::fromStdString(BflWeightText(weight_)));
    }
    // The size follows the boxes now shown. While the constructor runs the dialog is not yet
    // visible, and its placing is left to showEvent.
    adjustSize();
    if (isVisible()) keepOnScreen();
}

void VarDialogWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    keepOnScreen();
}

void VarDialogWindow::keepOnScreen() {
    if (const QScreen* s = screen()) PlaceInsideArea(this, s->availableGeometry());
}

// Radio buttons of one parent exclude each other, so the first checked one found is the choice.
VarChoice VarDialogWindow::choice() const {
    for (int i = 0; i < 4; ++i)
        if (Option_[static_cast<std::size_t>(i)] &&
            Option_[static_cast<std::size_t>(i)]->isChecked())
            return static_cast<VarChoice>(i + 1);
    return VarChoice::Fixed;
}

// Hidden boxes are read too: a source typed under "P+" is still handed over after a switch to
// "P-", and StoreVarChoice uses the texts that belong to the choice. A field without a box gives
// an empty string.
VarEntries VarDialogWindow::entries() const {
    VarEntries e;
    e.choice = choice();
    auto text = [this](Field f) {
        const QLineEdit* b = box(f);
        return b ? b->text().toStdString() : std::string();
    };
    e.plusSource = text(Field::PlusSource);
    e.minusSource = text(Field::MinusSource);
    e.plusAdd = text(Field::PlusAdd);
    e.minusAdd = text(Field::MinusAdd);
    e.scale = text(Field::Scale);
    e.weight = text(Field::Weight);
    return e;
}

void VarDialogWindow::Command1_Click() {
    const std::string refusal = StoreVarChoice(kind_, model_, tables_, sheet_, surface_, entries());
    if (!refusal.empty()) {
        MsgBox(QString::fromStdString(refusal)); // the entries stay for correction
        return;
    }
    accept();
}

} // namespace voran
