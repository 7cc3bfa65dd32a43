/*
 * Shows a CorrectorGlass in three lists and an index box and sends the user's choices back to it.
 * A choice from a list goes to the model first, then sync copies the model's state into the
 * controls, so the screen shows the choice as the model settled it. Typing in the index box only
 * updates the model, without a sync.
 */
#include "wizards/gui/corrector_glass_controls.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>

#include "glass/catalog.h"
#include "platform/controls.h"
#include "platform/message_box.h"
#include "wizards/schmidt/corrector_glass.h"

namespace voran {

namespace {

QString Text(std::string_view s) {
    return QString::fromLatin1(s.data(), static_cast<int>(s.size()));
}

} // namespace

CorrectorGlassControls::CorrectorGlassControls(QWidget* parent, CorrectorGlass& model,
                                               const CorrectorGlassPlace& at)
    : QObject(parent), model_(model) {
    const double x = at.left, y = at.top;
    MakeCaption(parent, "LabelGlass", QString::fromLatin1(at.heading), x, y, 2400, 285);
    ComboCatalog_ = MakeControl<QComboBox>(parent, "ComboCatalog", x, y + 330, 2000, 330);
    for (std::string_view entry : CorrectorCatalogEntries())
        ComboCatalog_->addItem(Text(entry));
    // QComboBox makes the first item added to an empty list current; -1 undoes that.
    ComboCatalog_->setCurrentIndex(-1);
    MakeCaption(parent, "LabelInd", QString::fromLatin1(at.indexCaption), x + 2200, y + 330, 1800,
                285);
    ComboGlass_ = MakeControl<QComboBox>(parent, "ComboGlass", x, y + 780, 2000, 330);
    ComboGlass_->setMaxVisibleItems(20);
    TextInd_ = MakeControl<QLineEdit>(parent, "TextInd", x + 2200, y + 780, 1800, 330);
    MakeCaption(parent, "LabelWL", QStringLiteral("WaveL.Select.-->"), x, y + 1290, 1600, 285);
    ComboWL_ = MakeControl<QComboBox>(parent, "ComboWL", x + 1700, y + 1260, 2300, 330);
    for (const DesignLine& line : DesignLines())
        ComboWL_->addItem(Text(line.text));
    ComboWL_->setCurrentIndex(-1);

    // activated and textEdited report the user's actions only, not changes made by code.
    connect(ComboWL_, &QComboBox::activated, this, [this] { ComboWL_Click(); });
    connect(ComboCatalog_, &QComboBox::activated, this, [this] { ComboCatalog_Click(); });
    connect(ComboGlass_, &QComboBox::activated, this, [this] { ComboGlass_Click(); });
    connect(TextInd_, &QLineEdit::textEdited, this,
            [this](const QString& text) { model_.typeIndex(text.toStdString()); });
    sync();
}

void CorrectorGlassControls::load() {
    model_.load();
    sync();
}

void CorrectorGlassControls::ComboWL_Click() {
    model_.chooseLine(ComboWL_->currentIndex());
    sync();
}

void CorrectorGlassControls::ComboCatalog_Click() {
    // The answer is held until after sync, so the lists and the index box already match the model
    // when the message appears.
    const bool typed = model_.chooseCatalog(ComboCatalog_->currentIndex());
    sync();
    if (typed) MsgBox(Text(kTypeIndexMessage));
}

void CorrectorGlassControls::ComboGlass_Click() {
    const auto why = model_.chooseGlass(ComboGlass_->currentIndex());
    sync();
    if (why) MsgBox(QString::fromStdString(*why));
}

void CorrectorGlassControls::sync() {
    // Blocks the controls' signals until the function returns, so that showing the model is not
    // reported as a change.
    const QSignalBlocker a(ComboWL_), b(ComboCatalog_), c(ComboGlass_), d(TextInd_);
    ComboWL_->setCurrentIndex(model_.line());
    ComboCatalog_->setCurrentIndex(model_.catalogEntry());
    // Refilled only when the catalog changes: the SCHOTT list is long.
    if (const Catalog* cat = model_.catalog(); cat && cat != listed_) {
        // The catalog is recognized by its address; with none chosen, the old list stays.
        ComboGlass_->clear();
        for (const std::string& name : model_.glasses())
            ComboGlass_->addItem(QString::fromStdString(name));
        listed_ = cat;
    }
    // Set after the refill, which loses the selection.
    ComboGlass_->setCurrentIndex(model_.glass());
    ComboGlass_->setVisible(!model_.direct());
    TextInd_->setEnabled(model_.direct());
    // An equal text is left alone, because setText would move the cursor.
    if (TextInd_->text().toStdString() != model_.indexText())
        TextInd_->setText(QString::fromStdString(model_.indexText()));
}

} // namespace voran
