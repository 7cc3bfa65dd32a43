/*
 * Shows one catalog as a list, previews the selected glass at the design wavelengths and stores it
 * on the sheet's GlassPickSurface. build creates the controls and connects them; Form_Load then
 * fills the list and preselects an entry, which runs Combo_Click through the list's signal just as
 * a user's choice does. Combo_Click computes the preview, and ShowGlass ties the store buttons to
 * it. The list position is the index into names_, so both must keep the same order. The picker is
 * held by reference and must outlive the dialog.
 */
#include "spectrum/gui/glass_picker_dialog.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>

#include "common/number_text.h"
#include "model/lens_data_sheet.h"
#include "platform/message_box.h"
#include "spectrum/glass_pick.h"
#include "spectrum/gui/dialog_controls.h"

namespace voran {

using dialog::Caption;
using dialog::Make;

namespace {

// The last row starts at 2460 + 5 * 300 = 3960 twips and ends at 4245, inside the dialog height of
// 4500.
constexpr int kRowTop = 2460, kRowStep = 300;
constexpr std::int32_t kLightGreen = Rgb(192, 255, 192);

} // namespace

FrmGlassCatalog::FrmGlassCatalog(LensDataSheet& sheet, const GlassPicker& picker, QWidget* parent)
    : CenteredDialog(parent, dialog::Latin1(picker.window), dialog::Latin1(picker.caption), 6600,
                     4500),
      sheet_(sheet), picker_(picker) {
    // The controls must exist first, since Form_Load writes to them and relies on the list's
    // signal being connected.
    build();
    Form_Load();
}

void FrmGlassCatalog::build() {
    Caption(this, QStringLiteral("Label11"), dialog::Latin1(picker_.instruction), 120, 60, 4800,
            480)
        ->setWordWrap(true);
    auto* cancel = Make<QPushButton>(this, QStringLiteral("CmdCancel"), 5160, 60, 1300, 420);
    cancel->setText(QStringLiteral("CANCEL"));
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &FrmGlassCatalog::CmdCancel_Click);

    list_ = Make<QComboBox>(this, dialog::Latin1(picker_.list), 120, 600, 2700, 330);
    list_->setMaxVisibleItems(20);
    // This signal also fires when code changes the selection, not only on a click, and Form_Load
    // makes use of that.
    connect(list_, &QComboBox::currentIndexChanged, this, [this] { Combo_Click(); });
    Caption(this, QStringLiteral("Label14"), QStringLiteral("<---  Click to select"), 2940, 620,
            1900, 285);

    Caption(this, QStringLiteral("Label12"), QStringLiteral("Store as Posit. Index"), 3240, 1180,
            1860, 285);
    CmdPos_ = Make<QPushButton>(this, QStringLiteral("CmdPos"), 5160, 1120, 1300, 420);
    CmdPos_->setText(QStringLiteral("O.K. +"));
    connect(CmdPos_, &QPushButton::clicked, this, &FrmGlassCatalog::CmdPos_Click);
    Caption(this, QStringLiteral("Label13"), QStringLiteral("Store as Neg. Index"), 3240, 1720,
            1860, 285);
    CmdNeg_ = Make<QPushButton>(this, QStringLiteral("CmdNeg"), 5160, 1660, 1300, 420);
    CmdNeg_->setText(QStringLiteral("O.K. -"));
    // Qt makes push buttons in a dialog auto-default; turning it off here and on CANCEL leaves
    // "O.K. +" as the one that Enter picks.
    CmdNeg_->setAutoDefault(false);
    connect(CmdNeg_, &QPushButton::clicked, this, &FrmGlassCatalog::CmdNeg_Click);

    Caption(this, QStringLiteral("Label15"), QStringLiteral("INDEX"), 2100, kRowTop - 330, 1800,
            285)
        ->setAlignment(Qt::AlignCenter);
    static constexpr std::int32_t kRowColours[6] = {Rgb(0, 128, 0), Rgb(0, 0, 255),
                                                    Rgb(255, 0, 0), Rgb(255, 0, 255),
                                                    Rgb(192, 0, 0), Rgb(0, 128, 128)};
    for (int k = 0; k < 6; ++k) {
        const auto K = static_cast<std::size_t>(k);
        const int top = kRowTop + kRowStep * k;
        QLabel* row = Caption(this, QStringLiteral("Label%1").arg(k + 1),
                              QString::fromLatin1(dialog::kSlotCaptions[K]), 120, top, 700, 285);
        dialog::SetTextColour(row, kRowColours[K]);
        Label16_[K] = Make<QLabel>(this, QStringLiteral("Label16_%1").arg(k), 840, top, 1200, 285);
        LblInd_[K] = Make<QLabel>(this, QStringLiteral("LblInd_%1").arg(k), 2100, top, 1800, 285);
        LblInd_[K]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        dialog::SetBackColour(LblInd_[K], k == 0 ? kLightGreen : Rgb(255, 255, 255));
        // Only the first index box starts visible; Form_Load reveals the others up to the
        // wavelength count.
        LblInd_[K]->setVisible(k == 0);
    }

    Caption(this, QStringLiteral("Label7"), QStringLiteral("Abbe - Vd"), 4200, 2760, 1100, 285);
    Label8_ = Make<QLabel>(this, QStringLiteral("Label8"), 5340, 2760, 1100, 285);
    Caption(this, QStringLiteral("Label9"), QStringLiteral("d  line Index"), 4200, 3240, 1100, 285);
    Label10_ = Make<QLabel>(this, QStringLiteral("Label10"), 5340, 3240, 1100, 285);
    for (QLabel* value : {Label8_, Label10_}) {
        value->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        dialog::SetBackColour(value, Rgb(255, 255, 255));
    }
}

// Names are appended without clearing the list, so list positions match names_ only if this runs
// once per dialog.
void FrmGlassCatalog::Form_Load() {
    Design& d = sheet_.design();
    EnsureOneWavelength(d);
    names_ = PickerListNames(picker_);
    {
        // QComboBox selects the first item added to an empty list and signals it, which would run
        // a preview in the middle of filling.
        const QSignalBlocker quiet(list_);
        for (const std::string& name : names_)
            list_->addItem(QString::fromStdString(name));
        // Undoes that automatic selection. If entry 0 stayed current, preselecting it below would
        // be no change, no signal would come and the first glass would appear without its indices.
        list_->setCurrentIndex(-1);
    }
    // Combo_Click has not run while the signals were blocked, so the empty state is set here
    // directly.
    ShowGlass(false);
    const int surface = sheet_.GlassPickSurface;
    std::optional<int> entry;
    if (SurfaceArray<double>::inBounds(surface))
        entry = PreselectedEntry(d, picker_, surface, names_);
    // Triggers Combo_Click. Without an entry, for a surface out of range or a glass the list
    // lacks, nothing is selected and the store buttons stay disabled.
    if (entry) list_->setCurrentIndex(*entry);
    const int c = std::clamp<int>(d.WavelengthCount, 0, kMaxWavelengths);
    for (int k = 1; k <= c; ++k) {
        Label16_[static_cast<std::size_t>(k - 1)]->setText(
            QString::fromStdString(PlainSingle(d.Wavelength[k])));
        LblInd_[static_cast<std::size_t>(k - 1)]->setVisible(true);
    }
}

// The store buttons work only on a glass whose indices are shown.
void FrmGlassCatalog::ShowGlass(bool shown) {
    CmdPos_->setEnabled(shown);
    CmdNeg_->setEnabled(shown);
    // Combo_Click writes the values before it calls this with true, so only the false case may
    // clear them.
    if (shown) return;
    for (QLabel* l : LblInd_)
        l->clear();
    Label8_->clear();
    Label10_->clear();
}

void FrmGlassCatalog::Combo_Click() {
    const int entry = list_->currentIndex();
    // The index is -1 when nothing is selected.
    if (entry < 0 || entry >= static_cast<int>(names_.size())) return ShowGlass(false);
    GlassPreview g;
    try {
        g = PreviewGlass(sheet_.design(), PickerCatalog(picker_),
                         names_[static_cast<std::size_t>(entry)]);
    } catch (const std::exception& e) {
        // Clears the previous glass's values before the message appears, so they do not stand
        // beside the newly selected name.
        ShowGlass(false);
        MsgBox(QString::fromStdString(e.what()));
        return;
    }
    // The preview's slots count from 1 and the labels from 0: g.index[1] goes to LblInd_0. The
    // values are shown positive whichever store button is pressed later.
    for (int k = 1; k <= g.count; ++k)
        LblInd_[static_cast<std::size_t>(k - 1)]->setText(
            QString::fromStdString(PlainDouble(g.index[static_cast<std::size_t>(k)])));
    // The Abbe number is absent when nF equals nC, and the field is then left blank.
    Label8_->setText(g.vd ? QString::fromStdString(FixedText(*g.vd, 2)) : QString());
    Label10_->setText(QString::fromStdString(FixedText(g.nd, 6)));
    ShowGlass(true);
}

void FrmGlassCatalog::Store(bool negative) {
    const int entry = list_->currentIndex();
    // The click handlers are public and can be called while the buttons are disabled, so the
    // selection is checked again.
    if (entry < 0 || entry >= static_cast<int>(names_.size())) return;
    // With negative set, an index previewed as 1.5 is stored as -1.5. On failure the dialog stays
    // open, so another glass can be chosen.
    if (StoreCatalogGlass(sheet_, picker_, sheet_.GlassPickSurface,
                          names_[static_cast<std::size_t>(entry)], negative))
        accept();
}

} // namespace voran
