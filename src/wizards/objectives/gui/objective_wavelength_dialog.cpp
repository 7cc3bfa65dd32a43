/*
 * Builds the dialog that fills three wavelength slots from one common list of spectral lines. A
 * constant member record supplies the texts, the size and the lens front surfaces, so the doublet
 * and the triplet run the same code. The constructor lays out the controls and then loads each
 * list from the design's wavelengths. OK gathers the selected rows, has them stored for the
 * member's lenses, and then passes each lens's index texts through the sink to the designer. A
 * refused choice shows its reason and leaves the dialog open.
 */
#include "wizards/objectives/gui/objective_wavelength_dialog.h"

#include <QListWidget>
#include <QPushButton>

#include "model/design.h"
#include "platform/message_box.h"
#include "platform/shapes.h"
#include "wizards/objectives/gui/objective_lens_sink.h"
#include "wizards/objectives/lens_media.h"

namespace voran {

using dialog::Caption;
using dialog::Make;

namespace {

// Surfaces count from 1, two a lens, so lens i (from 0) has its front at 2 * i + 1. The arrays are
// static because the member records keep only a span over them.
constexpr int kDoubletLenses[] = {1, 3};
constexpr int kTripletLenses[] = {1, 3, 5};

const ObjectiveWavelengthMember kDoublet{
    "FrmWLDopp",
    "Doublet - Wave Lengths Selection",
    "Select the  WaveLengths (default lines are: e, F,C)    then  click the OK button ",
    8520,
    6900,
    kDoubletLenses};
const ObjectiveWavelengthMember kTriplet{
    "FrmWLTripl",
    "Triplet - Wave Lengths selection",
    "Select the  WaveLengths (default lines are: e, C, F)    then  click the OK button ",
    8445,
    6960,
    kTripletLenses};

void Bold(QWidget* w) {
    QFont f = w->font();
    f.setBold(true);
    w->setFont(f);
}

// A frame behind a button: made before it, so the button lies on top.
void Frame(QWidget* parent, const char* name, QColor colour, int left, int top, int width,
           int height) {
    auto* s = Make<Shape>(parent, QString::fromLatin1(name), left, top, width, height);
    s->setBorderColor(colour);
    s->setBorderWidth(5);
}

} // namespace

const ObjectiveWavelengthMember& DoubletWavelengthMember() { return kDoublet; }
const ObjectiveWavelengthMember& TripletWavelengthMember() { return kTriplet; }

ObjectiveWavelengthDialog::ObjectiveWavelengthDialog(const ObjectiveWavelengthMember& member,
                                                     Design& design, ObjectiveLensSink& sink,
                                                     QWidget* parent)
    : CenteredDialog(parent, QString::fromLatin1(member.name), QString::fromLatin1(member.caption),
                     member.width, member.height),
      member_(member), d_(design), sink_(sink) {
    Caption(this, QStringLiteral("Label7"), QString::fromLatin1(member.instruction), 360, 240, 3915,
            435)
        ->setWordWrap(true);

    struct Column {
        const char* label;
        const char* text;
        int labelLeft, labelWidth, listLeft;
        std::int32_t back, fore;
    };
    const Column columns[] = {
        {"Label1", "W.L.1-  (ref .wavelength)  Usually  E or d line", 240, 2415, 240,
         Rgb(192, 255, 192), Rgb(0, 0, 0)},
        {"Label2", "W.L. 2 - Blue Side wavelength (Usually F line)", 3000, 2535, 3120,
         Rgb(0, 0, 255), Rgb(255, 255, 255)},
        {"Label3", "W.L. 3 - Red Side wavelength (Usually C line)", 5880, 2475, 5940,
         Rgb(255, 0, 0), Rgb(255, 255, 255)},
    };
    for (std::size_t i = 0; i < 3; ++i) {
        const Column& c = columns[i];
        // Three lines high: a bold caption wraps to three lines in the program font.
        QLabel* l = Caption(this, QString::fromLatin1(c.label), QString::fromLatin1(c.text),
                            c.labelLeft, 1380, c.labelWidth, 675);
        l->setWordWrap(true);
        Bold(l);
        dialog::SetBackColour(l, c.back);
        dialog::SetTextColour(l, c.fore);
        ListWL_[i] = Make<QListWidget>(this, QStringLiteral("ListWL_%1").arg(i), c.listLeft, 2100,
                                       2300, 4710);
        ListWL_[i]->setSelectionMode(QAbstractItemView::SingleSelection);
        // Only the reference list takes its caption's colour; Base is the palette role an item
        // view paints behind its rows.
        if (i == 0) {
            QPalette p = ListWL_[i]->palette();
            p.setColor(QPalette::Base, ColorFromRgb(c.back));
            ListWL_[i]->setPalette(p);
        }
    }

    // Each frame starts 60 twips left of and above its button and ends 60 below it (120 + 435
    // against 180 + 315), which leaves a border visible all round.
    Frame(this, "Shape2", QColor(64, 64, 64), 7260, 120, 975, 435);
    Frame(this, "Shape1", QColor(255, 0, 0), 7260, 660, 975, 435);
    auto* cancel = Make<QPushButton>(this, QStringLiteral("CmdCancel"), 7320, 180, 860, 315);
    cancel->setText(QStringLiteral("CANCEL"));
    auto* ok = Make<QPushButton>(this, QStringLiteral("CmdOK"), 7320, 720, 855, 315);
    ok->setText(QStringLiteral("OK"));
    for (QPushButton* b : {cancel, ok}) {
        Bold(b);
        // Push buttons in a QDialog are auto-default unless told otherwise, and Enter pressed in a
        // list would then click one of them.
        b->setAutoDefault(false);
    }
    connect(ok, &QPushButton::clicked, this, &ObjectiveWavelengthDialog::CmdOK_Click);
    connect(cancel, &QPushButton::clicked, this, &ObjectiveWavelengthDialog::CmdCancel_Click);
    // Each call places its second widget after its first, so the chain is built from the front.
    // CANCEL was made before OK and would otherwise come first.
    setTabOrder(ListWL_[0], ListWL_[1]);
    setTabOrder(ListWL_[1], ListWL_[2]);
    setTabOrder(ListWL_[2], ok);
    setTabOrder(ok, cancel);
    Form_Load();
}

void ObjectiveWavelengthDialog::Form_Load() {
    // Comes first because the loop reads wavelength slots 1 to 3 of the design.
    EnsureThreeWavelengths(d_);
    for (std::size_t i = 0; i < 3; ++i) {
        QListWidget* list = ListWL_[i];
        list->clear();
        for (const ObjectiveLine& line : ObjectiveLines())
            list->addItem(QString::fromStdString(line.text));
        // The design counts wavelengths from 1 and the lists from 0: ListWL_0 shows Wavelength[1].
        // The line's index serves as the row because the items were added in the same order.
        const auto row = ObjectiveLineOf(d_.Wavelength[static_cast<int>(i) + 1]);
        // A wavelength that matches no line gives row -1, so that list starts with nothing chosen.
        list->setCurrentRow(row.value_or(-1));
        if (!row) list->clearSelection();
    }
}

void ObjectiveWavelengthDialog::CmdOK_Click() {
    // A slot without a selected row stays empty. The current item is tested for selection too,
    // since Ctrl+click can deselect it while it remains current.
    std::array<std::optional<int>, 3> chosen;
    for (std::size_t i = 0; i < 3; ++i)
        if (const QListWidgetItem* item = ListWL_[i]->currentItem(); item && item->isSelected())
            chosen[i] = ListWL_[i]->row(item);
    if (const auto why = StoreObjectiveWavelengths(d_, chosen, member_.lenses)) {
        MsgBox(QString::fromStdString(*why));
        return;
    }
    // Runs only after the store succeeded, because the texts are read back from the design.
    for (int s : member_.lenses) {
        const auto texts = LensIndexTexts(d_, s);
        sink_.setLensIndices(s, {QString::fromStdString(texts[0]), QString::fromStdString(texts[1]),
                                 QString::fromStdString(texts[2])});
    }
    accept();
}

} // namespace voran
