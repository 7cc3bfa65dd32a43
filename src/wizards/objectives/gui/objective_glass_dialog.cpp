/*
 * Builds the lens glass dialog used for five lenses and keeps its controls in step with a
 * LensGlassChoice, which holds the staged selection. Picking a catalog or glass changes the choice
 * first, and sync() then redraws the controls from it; typed index text goes to the choice without
 * a redraw. Messages from loading or picking a glass are shown after the redraw. OK asks the
 * choice to store, and only on success passes the caption and index texts to the sink and closes.
 */
#include "wizards/objectives/gui/objective_glass_dialog.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include "common/number_text.h"
#include "model/design.h"
#include "platform/controls.h"
#include "platform/message_box.h"
#include "platform/shapes.h"
#include "wizards/objectives/gui/objective_lens_sink.h"
#include "wizards/schmidt/corrector_glass.h"

namespace voran {

using dialog::Caption;
using dialog::Make;

namespace {

constexpr const char* kEnterTo = " Enter the Indexes in to the text boxes -->";

const ObjectiveGlassMember kLensADoublet{
    "FrmLensADopp", "Doublet- Lens A glass selection", 1, kEnterTo, 8220, 3600, false};
const ObjectiveGlassMember kLensBDoublet{
    "FrmLensBDopp", "Doublet - Lens B Glass selection", 3, kEnterTo, 8220, 3600, false};
const ObjectiveGlassMember kLensATriplet{
    "FrmLensATripl", "Triplet- Lens A glass selection", 1, kEnterTo, 8220, 3600, false};
const ObjectiveGlassMember kLensBTriplet{
    "FrmLensBTripl", "Triplet- Lens B glass selection", 3, kEnterTo, 8160, 3300, false};
// The one member with the last flag set: it selects the other index-column position, the lowered
// buttons and the swapped tab order in the constructor.
const ObjectiveGlassMember kLensCTriplet{"FrmLensCTripl",
                                         "Triplet- Lens C glass selection",
                                         5,
                                         " Enter the Indexes in  the text boxes -->",
                                         8160,
                                         3285,
                                         true};

// Works on a copy of the widget's font, so family and size stay. Both attributes are set each
// time: leaving out `italic` clears it.
void Style(QWidget* w, bool bold, bool italic = false) {
    QFont f = w->font();
    f.setBold(bold);
    f.setItalic(italic);
    w->setFont(f);
}

// The length is passed because a string_view need not end in a null character.
QString Text(std::string_view s) {
    return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size()));
}

} // namespace

// The references point to constants with static lifetime, which matters because the dialog keeps a
// reference to its member and not a copy.
const ObjectiveGlassMember& LensADoubletMember() { return kLensADoublet; }
const ObjectiveGlassMember& LensBDoubletMember() { return kLensBDoublet; }
const ObjectiveGlassMember& LensATripletMember() { return kLensATriplet; }
const ObjectiveGlassMember& LensBTripletMember() { return kLensBTriplet; }
const ObjectiveGlassMember& LensCTripletMember() { return kLensCTriplet; }

// choice_ is built on the writable design, while design_ is a const reference used here just to
// read the wavelengths.
ObjectiveGlassDialog::ObjectiveGlassDialog(const ObjectiveGlassMember& member, Design& design,
                                           ObjectiveLensSink& sink, QWidget* parent)
    : CenteredDialog(parent, QString::fromLatin1(member.name), QString::fromLatin1(member.caption),
                     member.width, member.height),
      member_(member), design_(design), sink_(sink), choice_(design, member.surface) {
    const bool c = member.lowerIndexColumn;
    const std::int32_t blue = Rgb(0, 0, 255);

    catalogOnly_[0] = Caption(this, QStringLiteral("Label11"),
                              QStringLiteral("Select Catalog and Glass then Click the OK button"),
                              120, 120, 4815, 315);
    auto* l14 = Caption(this, QStringLiteral("Label14"), QStringLiteral("Catalog selection"), 120,
                        720, 1755, 255);
    auto* l1 = Caption(this, QStringLiteral("Label1"), QStringLiteral("Glass selection"), 2520, 735,
                       1515, 255);
    for (QLabel* l : {l14, l1}) {
        Style(l, true, true);
        dialog::SetTextColour(l, blue);
    }
    catalogOnly_[1] = l14;
    catalogOnly_[2] = l1;

    ComboCatalog_ = Make<QComboBox>(this, QStringLiteral("ComboCatalog"), 120, 1080, 1695, 315);
    // Entries are added in list order, so a combo index doubles as the catalog entry number that
    // chooseCatalog() takes and sync() sets.
    for (std::string_view entry : CorrectorCatalogEntries())
        ComboCatalog_->addItem(Text(entry));
    ComboGlass_ = Make<QComboBox>(this, QStringLiteral("ComboGlass"), 2400, 1080, 1695, 315);
    ComboGlass_->setMaxVisibleItems(20);

    Label8_ = Caption(this, QStringLiteral("Label8"), QString::fromLatin1(member.enterLabel), 2040,
                      1920, 2055, 495);
    Label8_->setWordWrap(true);
    Label8_->setAlignment(Qt::AlignCenter);

    // Box k stands at boxTop + 360 * k: 2040, 2400 and 2760 normally, 2160, 2520 and 2880 for lens
    // C.
    const int boxLeft = c ? 4320 : 4440, boxTop = c ? 2160 : 2040;
    auto* l15 = Caption(this, QStringLiteral("Label15"), QStringLiteral("INDEX"), boxLeft,
                        boxTop - 300, 1275, 255);
    l15->setAlignment(Qt::AlignCenter);
    Style(l15, true);
    struct Slot {
        const char* name;
        const char* text;
        std::int32_t colour;
    };
    const Slot wl[] = {{"Label7", "WL -1 (Refer.)", Rgb(0, 192, 0)},
                       {"Label2", "WL -2", Rgb(0, 0, 255)},
                       {"Label3", "WL -3", Rgb(255, 0, 0)}};
    for (int k = 0; k < 3; ++k) {
        // The same number twice: k for the control name and the choice's slot, K for indexing the
        // arrays.
        const auto K = static_cast<std::size_t>(k);
        TextA_[K] = Make<QLineEdit>(this, QStringLiteral("TextA_%1").arg(k), boxLeft,
                                    boxTop + 360 * k, 1275, 285);
        auto* l = Caption(this, QString::fromLatin1(wl[K].name), QString::fromLatin1(wl[K].text),
                          c ? 5640 : 5880, (c ? 2220 : 2160) + 360 * k - 45, 1335, 255);
        Style(l, true);
        dialog::SetTextColour(l, wl[K].colour);
        slotLabels_[K] = l;
        // textEdited fires for the user's typing but not for setText(), so texts filled in by
        // sync() are not fed back as typed indices.
        connect(TextA_[K], &QLineEdit::textEdited, this,
                [this, k](const QString& text) { choice_.typeIndex(k, text.toStdString()); });
    }

    // Moves each button together with its frame. A frame extends 60 beyond its button on every
    // side (1095 - 2 * 60 = 975 wide) and is created first, so the button lies on top.
    const int drop = c ? 60 : 0;
    auto* s2 = Make<Shape>(this, QStringLiteral("Shape2"), 6720, 120 + drop, 1095, 435);
    s2->setBorderWidth(4);
    auto* s1 = Make<Shape>(this, QStringLiteral("Shape1"), 6720, 720 + drop, 1095, 555);
    s1->setBorderColor(QColor(255, 0, 0));
    s1->setBorderWidth(5);
    auto* cancel = Make<QPushButton>(this, QStringLiteral("Command1"), 6780, 180 + drop, 975, 315);
    cancel->setText(QStringLiteral("CANCEL"));
    auto* ok = Make<QPushButton>(this, QStringLiteral("CommandOK"), 6780, 780 + drop, 975, 435);
    ok->setText(QStringLiteral("OK"));
    for (QPushButton* b : {cancel, ok}) {
        Style(b, true);
        // Push buttons in a QDialog are auto-default unless told otherwise; without this, Enter in
        // an index box could press one of them.
        b->setAutoDefault(false);
    }

    // Each pair is linked in sequence, so the chain must be set from front to back. Lens C visits
    // the glass list before the catalog.
    QWidget* order[] = {ok,
                        TextA_[0],
                        TextA_[1],
                        TextA_[2],
                        cancel,
                        c ? ComboGlass_ : ComboCatalog_,
                        c ? ComboCatalog_ : ComboGlass_};
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    // activated comes from a user's pick, not from setCurrentIndex(), so sync() cannot re-enter
    // these handlers.
    connect(ComboCatalog_, &QComboBox::activated, this, [this] { ComboCatalog_Click(); });
    connect(ComboGlass_, &QComboBox::activated, this, [this] { ComboGlass_Click(); });
    connect(ok, &QPushButton::clicked, this, &ObjectiveGlassDialog::CommandOK_Click);
    connect(cancel, &QPushButton::clicked, this, &ObjectiveGlassDialog::Command1_Click);
    // Must come last: it uses the boxes, slot labels and combos made above.
    Form_Load();
}

// Wavelength slots count from 1 and boxes from 0, so TextA_0 is captioned with Wavelength[1] and
// TextA_2 with Wavelength[3].
void ObjectiveGlassDialog::Form_Load() {
    const auto notice = choice_.load();
    // The slot labels show no wavelength: what is told of a box names it.
    for (std::size_t k = 0; k < TextA_.size(); ++k)
        SetBoxCaption(TextA_[k], QStringLiteral("INDEX at %1, %2 micron")
                                     .arg(slotLabels_[k]->text(),
                                          QString::fromStdString(PlainSingle(
                                              design_.Wavelength[static_cast<int>(k) + 1]))));
    sync();
    if (notice) MsgBox(QString::fromStdString(*notice));
}

void ObjectiveGlassDialog::ComboCatalog_Click() {
    choice_.chooseCatalog(ComboCatalog_->currentIndex());
    sync();
}

// Redraws whatever the outcome, so the list shows the glass the choice really holds before any
// message appears.
void ObjectiveGlassDialog::ComboGlass_Click() {
    const auto why = choice_.chooseGlass(ComboGlass_->currentIndex());
    sync();
    if (why) MsgBox(QString::fromStdString(*why));
}

void ObjectiveGlassDialog::CommandOK_Click() {
    const LensGlassChoice::Outcome out = choice_.ok();
    // A refused OK leaves the dialog open and the sink untouched, so the entries can be corrected
    // and tried again.
    if (!out.stored) {
        MsgBox(QString::fromStdString(out.message), MsgButtons::Ok, QString(),
               out.information ? MsgIcon::Information : MsgIcon::None);
        return;
    }
    const auto& t = choice_.texts();
    sink_.setLensCaption(member_.surface, QString::fromStdString(choice_.caption()));
    sink_.setLensIndices(
        member_.surface,
        {QString::fromStdString(t[0]), QString::fromStdString(t[1]), QString::fromStdString(t[2])});
    accept();
}

void ObjectiveGlassDialog::sync() {
    // Keeps refilling and reselecting from sending out change signals that no user action caused.
    const QSignalBlocker a(ComboCatalog_), b(ComboGlass_);
    ComboCatalog_->setCurrentIndex(choice_.catalogEntry());
    // listed_ starts at -1, so the first catalog entry from 0 up fills the list. Later calls
    // refill it only when the entry differs.
    if (choice_.catalogEntry() != listed_) {
        ComboGlass_->clear();
        for (const std::string& name : choice_.glasses())
            ComboGlass_->addItem(QString::fromStdString(name));
        listed_ = choice_.catalogEntry();
    }
    // Must follow the refill, since the index counts within the list now shown.
    ComboGlass_->setCurrentIndex(choice_.glass());
    // Typed mode hides the glass list and its labels but leaves the catalog combo visible, as it
    // is the way back to a catalog.
    const bool typed = choice_.direct();
    for (QWidget* w : catalogOnly_)
        w->setVisible(!typed);
    ComboGlass_->setVisible(!typed);
    Label8_->setVisible(typed);
    for (std::size_t k = 0; k < TextA_.size(); ++k) {
        const QSignalBlocker block(TextA_[k]);
        TextA_[k]->setEnabled(typed);
        const QString text = QString::fromStdString(choice_.texts()[k]);
        // Rewriting an equal text would still move the cursor to the end and drop the box's undo
        // history.
        if (TextA_[k]->text() != text) TextA_[k]->setText(text);
    }
}

} // namespace voran
