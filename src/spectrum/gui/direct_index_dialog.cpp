/*
 * Takes indices typed at the design wavelengths and hands them to StoreDirectMedium for the
 * sheet's GlassPickSurface, which the caller sets before constructing the dialog. The constructor
 * builds all six rows with their index boxes hidden, then Form_Load fills and shows one box for
 * each wavelength in use. OK passes the raw texts on unparsed, and the result of the store alone
 * decides whether the dialog closes.
 */
#include "spectrum/gui/direct_index_dialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "common/number_text.h"
#include "model/lens_data_sheet.h"
#include "spectrum/glass_pick.h"
#include "spectrum/gui/dialog_controls.h"
#include "spectrum/wavelength_table.h"

namespace voran {

using dialog::Caption;
using dialog::Make;

FrmDirect::FrmDirect(LensDataSheet& sheet, QWidget* parent)
    : CenteredDialog(parent, QStringLiteral("FrmDirect"),
                     QStringLiteral("Enter Direct Glass Index"), 4200, 3300),
      sheet_(sheet) {

    Caption(this, QStringLiteral("Label7"), QStringLiteral("Micron"), 900, 120, 1100, 285);
    Caption(this, QStringLiteral("Label15"), QStringLiteral("INDEX"), 2160, 120, 1500, 285);
    for (int k = 0; k < 6; ++k) {
        const auto K = static_cast<std::size_t>(k);
        const int top = 480 + 360 * k;
        rowLabel_[K] = Caption(this, QStringLiteral("Label%1").arg(k + 1),
                               QString::fromLatin1(dialog::kSlotCaptions[K]), 120, top, 720, 315);
        dialog::SetBackColour(rowLabel_[K], Rgb(192, 192, 192));
        Label16_[K] = Make<QLabel>(this, QStringLiteral("Label16_%1").arg(k), 900, top, 1140, 315);
        TextA_[K] = Make<QLineEdit>(this, QStringLiteral("TextA_%1").arg(k), 2160, top, 1500, 315);
        TextA_[K]->hide();
    }
    auto* ok = Make<QPushButton>(this, QStringLiteral("Command1"), 600, 2760, 1300, 400);
    ok->setText(QStringLiteral("OK"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &FrmDirect::Command1_Click);
    auto* cancel = Make<QPushButton>(this, QStringLiteral("CmdCancel"), 2300, 2760, 1300, 400);
    cancel->setText(QStringLiteral("Cancel"));
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &FrmDirect::CmdCancel_Click);
    Form_Load();
}

void FrmDirect::Form_Load() {
    Design& d = sheet_.design();
    EnsureOneWavelength(d);
    const int surface = sheet_.GlassPickSurface;
    // With a surface outside the array the index boxes stay hidden, but EnsureOneWavelength may
    // already have changed the design.
    if (!SurfaceArray<double>::inBounds(surface)) return;
    const auto texts = DirectIndexTexts(d, surface);
    const int n = std::clamp<int>(d.WavelengthCount, 0, kMaxWavelengths);
    for (int k = 1; k <= n; ++k) {
        // Design slots count from 1 and rows from 0: the wavelength of slot 3 appears beside
        // TextA_2.
        const auto K = static_cast<std::size_t>(k - 1);
        TextA_[K]->setText(QString::fromStdString(texts[K]));
        TextA_[K]->show();
        dialog::SetTextColour(rowLabel_[K], StoredWavelengthColour(d, k));
        Label16_[K]->setText(QString::fromStdString(PlainSingle(d.Wavelength[k])));
    }
}

void FrmDirect::Command1_Click() {
    std::array<std::string, 6> texts;
    // Hidden rows hold empty texts; the store reads only slots 1..WavelengthCount, so they need no
    // filtering here.
    for (std::size_t k = 0; k < 6; ++k)
        texts[k] = TextA_[k]->text().toStdString();
    // Too few wavelengths closes the dialog, because the remedy lies in the wavelength windows; a
    // refusal keeps the typed texts for correction.
    switch (StoreDirectMedium(sheet_, sheet_.GlassPickSurface, texts)) {
    case DirectStore::Stored: accept(); return;
    case DirectStore::TooFewWavelengths: reject(); return;
    case DirectStore::Refused: return; // the message is shown; the dialog stays open
    }
}

} // namespace voran
