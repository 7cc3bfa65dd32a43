/*
 * Builds the lists and boxes for a corrector's design lines, catalog, glass and indices, and keeps
 * them in step with a CorrectorGlass. A user's pick goes to the model first, and sync() then
 * redraws the controls from what the model holds, so the lists show its state rather than the raw
 * pick. Typed indices go to the model without a redraw. The constructor builds the controls before
 * it connects and syncs them, and load() has the model set its starting choices.
 */
#include "wizards/common/gui/corrector_glass_controls.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>

#include "glass/catalog.h"
#include "platform/controls.h"
#include "platform/message_box.h"
#include "wizards/schmidt/corrector_glass.h"

namespace voran {

namespace {

// The length is passed because a string_view need not end in a null character.
QString Text(std::string_view s) {
    return QString::fromLatin1(s.data(), static_cast<int>(s.size()));
}

} // namespace

CorrectorGlassControls::CorrectorGlassControls(QWidget* parent, CorrectorGlass& model,
                                               const CorrectorGlassPlace& at)
    : QObject(parent), model_(model), disableGlassForDirect_(at.disableGlassForDirect) {
    const double x = at.left, y = at.top;
    MakeCaption(parent, "LabelGlass", QString::fromLatin1(at.heading), x, y, 2400, 285);
    ComboCatalog_ = MakeControl<QComboBox>(parent, "ComboCatalog", x, y + 330, 2000, 330);
    for (std::string_view entry : CorrectorCatalogEntries())
        ComboCatalog_->addItem(Text(entry));
    // Qt selects the first item added to an empty list; -1 leaves nothing chosen until sync() sets
    // the entry.
    ComboCatalog_->setCurrentIndex(-1);
    const auto lineList = [&](const QString& name, double left, double top, double width) {
        auto* list = MakeControl<QComboBox>(parent, name, left, top, width, 330);
        for (const DesignLine& line : DesignLines())
            list->addItem(Text(line.text));
        list->setCurrentIndex(-1);
        return list;
    };
    if (model.lines() == 3) {
        // Catalog and glass side by side; the three lines, then their indices.
        ComboGlass_ = MakeControl<QComboBox>(parent, "ComboGlass", x + 2100, y + 330, 2200, 330);
        for (int k = 0; k < 3; ++k) {
            const QString suffix = k == 0 ? QString() : QString::number(k + 1);
            // For the third line row is y + 1500, so its list spans y + 1470 to y + 1800 and
            // clears the first index row at y + 1900.
            const double row = y + 780 + k * 360, indexRow = y + 1900 + k * 360;
            MakeCaption(parent, QStringLiteral("LabelWL%1").arg(k + 1),
                        QString::fromLatin1(at.lineCaptions[static_cast<std::size_t>(k)]), x, row,
                        1500, 285);
            lists_[static_cast<std::size_t>(k)] =
                lineList(QStringLiteral("ComboWL") + suffix, x + 1600, row - 30, 2700);
            MakeCaption(parent, QStringLiteral("LabelInd%1").arg(k + 1),
                        QString::fromLatin1(at.indexCaptions[static_cast<std::size_t>(k)]), x,
                        indexRow, 1500, 285);
            boxes_[static_cast<std::size_t>(k)] = MakeControl<QLineEdit>(
                parent, QStringLiteral("TextInd") + suffix, x + 1600, indexRow - 15, 2700, 315);
        }
    } else {
        MakeCaption(parent, "LabelInd", QString::fromLatin1(at.indexCaption), x + 2200, y + 330,
                    1800, 285);
        ComboGlass_ = MakeControl<QComboBox>(parent, "ComboGlass", x, y + 780, 2000, 330);
        boxes_[0] = MakeControl<QLineEdit>(parent, "TextInd", x + 2200, y + 780, 1800, 330);
        MakeCaption(parent, "LabelWL", QStringLiteral("WaveL.Select.-->"), x, y + 1290, 1600, 285);
        lists_[0] = lineList(QStringLiteral("ComboWL"), x + 1700, y + 1260, 2300);
    }
    ComboGlass_->setMaxVisibleItems(20);
    ComboWL_ = lists_[0];
    TextInd_ = boxes_[0];

    // Slots count from 1, the arrays from 0. Only slot 1 is built when the model has other than
    // three lines, so the model's count must be 1 or 3 here.
    for (int k = 1; k <= model.lines(); ++k) {
        // activated and textEdited fire for the user's actions, not for setCurrentIndex or
        // setText, so sync() does not call back into the model.
        connect(lists_[static_cast<std::size_t>(k - 1)], &QComboBox::activated, this,
                [this, k] { chooseLine(k); });
        connect(boxes_[static_cast<std::size_t>(k - 1)], &QLineEdit::textEdited, this,
                [this, k](const QString& text) { model_.typeIndex(k, text.toStdString()); });
    }
    connect(ComboCatalog_, &QComboBox::activated, this, [this] { ComboCatalog_Click(); });
    connect(ComboGlass_, &QComboBox::activated, this, [this] { ComboGlass_Click(); });
    sync();
}

void CorrectorGlassControls::load() {
    model_.load();
    sync();
}

void CorrectorGlassControls::chooseLine(int slot) {
    const auto why =
        model_.chooseLine(slot, lists_[static_cast<std::size_t>(slot - 1)]->currentIndex());
    // Done before the message box, so the window already shows the model's state while the message
    // is up.
    sync();
    if (why) MsgBox(QString::fromStdString(*why));
}

void CorrectorGlassControls::ComboCatalog_Click() {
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
    const QSignalBlocker b(ComboCatalog_), c(ComboGlass_);
    for (int k = 1; k <= model_.lines(); ++k) {
        QComboBox* list = lists_[static_cast<std::size_t>(k - 1)];
        const QSignalBlocker a(list);
        list->setCurrentIndex(model_.line(k));
    }
    ComboCatalog_->setCurrentIndex(model_.catalogEntry());
    // Refilled only when the catalog changes: the SCHOTT list is long.
    if (const Catalog* cat = model_.catalog(); cat && cat != listed_) {
        // With no catalog the old names and listed_ both stay, so going back to that catalog needs
        // no refill.
        ComboGlass_->clear();
        for (const std::string& name : model_.glasses())
            ComboGlass_->addItem(QString::fromStdString(name));
        listed_ = cat;
    }
    // Set after the refill, since clear() drops the current item.
    ComboGlass_->setCurrentIndex(model_.glass());
    if (disableGlassForDirect_)
        ComboGlass_->setEnabled(!model_.direct());
    else
        ComboGlass_->setVisible(!model_.direct());
    for (int k = 1; k <= model_.lines(); ++k) {
        QLineEdit* box = boxes_[static_cast<std::size_t>(k - 1)];
        const QSignalBlocker d(box);
        box->setEnabled(model_.direct());
        // Equal text is left alone because setText would move the cursor to the end and drop the
        // undo history.
        if (box->text().toStdString() != model_.indexText(k))
            box->setText(QString::fromStdString(model_.indexText(k)));
    }
}

} // namespace voran
