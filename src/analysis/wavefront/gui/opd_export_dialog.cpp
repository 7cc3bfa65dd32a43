/*
 * Lets the user pick a grid, samples the wavefront on it and saves the result as a text file.
 * ExportOPD_Click opens the dialog with the wavelength slot and back focus text taken from the map
 * window. Command1_Click then works in three steps, each of which can end the attempt: sampling
 * into memory, choosing the file name, and building and writing the text. Sampling and text
 * building have a progress bar each, and the dialog closes by itself only after the file is in
 * place.
 */
#include "analysis/wavefront/gui/opd_export_dialog.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>

#include "analysis/wavefront/gui/wavefront_map_window.h"
#include "analysis/wavefront/opd_export.h"
#include "common/file_access.h"
#include "common/number_text.h"
#include "model/kernel.h"
#include "model/lens_data_sheet.h"
#include "model/sheet_rows.h"
#include "platform/center_form.h"
#include "platform/common_dialog.h"
#include "platform/controls.h"
#include "platform/message_box.h"

namespace voran {

namespace {
// N for each grid button, in button order; the grid has 2N + 1 points a side, so 50 gives 101 and
// 200 gives 401.
constexpr int kHalf[4] = {50, 100, 150, 200};
} // namespace

void FrmWFront::ExportOPD_Click() {
    // The dialog lives on the stack, and exec returns once it is closed. The slot and the text are
    // handed over once, before it opens.
    FrmExportAberrator dialog(sheet(), slot(), actualBflBox()->text(), this);
    dialog.exec();
}

FrmExportAberrator::FrmExportAberrator(LensDataSheet& sheet, int slot, QString actualBflText,
                                       QWidget* parent)
    : QDialog(parent), sheet_(sheet), slot_(slot), actualBflText_(std::move(actualBflText)) {
    setObjectName(QStringLiteral("FrmExportAberrator"));
    setWindowTitle(QStringLiteral("Export to ABERRATOR"));
    auto* label1 = Named<QLabel>(
        this, QStringLiteral("Label1"),
        QStringLiteral("This option allows  exporting  Otical Path Difference data into an .OPD "
                       "file to be used with \"ABERRATOR\" package.  Select the grid size then "
                       "click on <Create an OPD file> button."));
    auto* label2 = Named<QLabel>(
        this, QStringLiteral("Label2"),
        QStringLiteral("Warning :Usually file creation  requires  long computation  time.If you "
                       "select 401x401grid ,then the file size will be about 4.5MB."));
    for (QLabel* l : {label1, label2}) {
        l->setWordWrap(true);
        // The first text holds words in angle brackets, which the label's automatic format
        // detection could take for a tag; plain text shows them as written.
        l->setTextFormat(Qt::PlainText);
    }
    auto* group = new QButtonGroup(this);
    const char* names[4] = {"Option1", "Option2", "Option3", "Option4"};
    const char* texts[4] = {"101x101  Grid", "201x201  Grid", "301x301  Grid", "401x401 Grid"};
    for (std::size_t k = 0; k < 4; ++k) {
        options_[k] = Named<QRadioButton>(this, QString::fromLatin1(names[k]),
                                          QString::fromLatin1(texts[k]));
        group->addButton(options_[k]);
    }
    options_[0]->setChecked(true);
    auto* create = Named<QPushButton>(this, QStringLiteral("Command1"),
                                      QStringLiteral("Create an .OPD file"));
    auto* cancel = Named<QPushButton>(this, QStringLiteral("Command2"), QStringLiteral("Cancel"));
    ProgressBar1_ = Named<QProgressBar>(this, QStringLiteral("ProgressBar1"));
    ProgressBar2_ = Named<QProgressBar>(this, QStringLiteral("ProgressBar2"));
    for (QProgressBar* p : {ProgressBar1_, ProgressBar2_}) {
        p->setRange(0, 100);
        p->setValue(0);
    }
    auto* label3 = Named<QLabel>(this, QStringLiteral("Label3"), QStringLiteral("Computation....."));
    auto* label4 = Named<QLabel>(this, QStringLiteral("Label4"),
                                 QStringLiteral("Exporting.........."));

    auto* grid = new QGridLayout(this);
    grid->addWidget(label1, 0, 0, 1, 2);
    grid->addWidget(label2, 1, 0, 1, 2);
    // Two buttons a row from row 2 on: k = 3 lands in row 3, column 1.
    for (int k = 0; k < 4; ++k)
        grid->addWidget(options_[static_cast<std::size_t>(k)], 2 + k / 2, k % 2);
    grid->addWidget(create, 4, 0);
    grid->addWidget(cancel, 4, 1);
    grid->addWidget(label3, 5, 0);
    grid->addWidget(ProgressBar1_, 5, 1);
    grid->addWidget(label4, 6, 0);
    grid->addWidget(ProgressBar2_, 6, 1);
    // A wrapping label can be squeezed narrow, so a minimum width keeps the text, and the two
    // columns it spans, readable.
    label1->setMinimumWidth(TwipsToPixels(5400));
    connect(create, &QPushButton::clicked, this, &FrmExportAberrator::Command1_Click);
    connect(cancel, &QPushButton::clicked, this, &FrmExportAberrator::Command2_Click);
}

void FrmExportAberrator::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    CenterForm(this, 2, 2);
}

int FrmExportAberrator::half() const {
    for (std::size_t k = 0; k < 4; ++k)
        if (options_[k]->isChecked()) return kHalf[k];
    // Reached only with no button checked; falls back to the smallest grid.
    return kHalf[0];
}

void FrmExportAberrator::Command2_Click() { reject(); }

void FrmExportAberrator::Command1_Click() {
    // The dialog stays open after a failure or a cancelled save, so both bars may still show the
    // last attempt.
    ProgressBar1_->setValue(0);
    ProgressBar2_->setValue(0);
    OpdExport data;
    try {
        const Design& d = sheet_.design();
        OpdExportSettings s;
        s.slot = slot_;
        s.half = half();
        s.imageDistance = Val(actualBflText_.toStdString());
        const FieldAngles a = ReadFieldAngles(sheet_);
        s.fieldY = a.y * kRadiansPerDegree;
        s.fieldX = a.x * kRadiansPerDegree;
        s.objectHeight = d.ObjectHeight;
        s.progress = [this](int done, int rows) {
            // Integer percent: 50 of 101 rows give 5000 / 101 = 49. The max guards the division
            // against zero rows and the min keeps the bar from passing its upper end.
            ProgressBar1_->setValue(std::min(100, 100 * done / std::max(1, rows)));
            ProgressBar1_->repaint();
        };
        data = ComputeOpdExport(d, s);
    } catch (const std::exception&) {
        MsgBox(QStringLiteral("ERROR!"));
        return;
    }

    // The user's own folder, never the program's.
    clsCommonDialog dialog;
    dialog.setParent(this);
    dialog.InitDir = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    dialog.Filter = QStringLiteral("file (*.OPD)|*.OPD");
    dialog.FilterIndex = 1;
    // An existing file is replaced only when the user says so in the dialog.
    dialog.Flags = clsCommonDialog::OverwritePrompt;
    dialog.MaxFileSize = clsCommonDialog::LongestPath;
    // Cancelling drops the sampled data, so a later click computes it afresh.
    if (!dialog.ShowSave() || dialog.FileName.isEmpty()) return;

    try {
        // The whole text is built in memory first, so an exception while building it comes before
        // the target file is touched.
        const std::string text = OpdFileText(data, [this](int percent) {
            ProgressBar2_->setValue(percent);
            ProgressBar2_->repaint();
        });
        // Written whole beside the target and put in its place only when
        // complete: a failure leaves no partial file.
        ReplaceFile(dialog.FileName.toStdString(), text);
    } catch (const std::exception& e) {
        MsgBox(QString::fromStdString(WithReason("ERROR!", e)));
        return;
    }
    accept();
}

} // namespace voran
