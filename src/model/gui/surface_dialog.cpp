/*
 * Edits the conic constant of one surface and, for a high-order surface, its A4, A6 and A8
 * coefficients as well. The constructor builds empty boxes, so prepare() has to run before each
 * showing to fill them and fit the layout to the surface type. The dialog keeps no row: OK hands
 * the texts to the sheet, which knows where they belong, and leaving by any other way goes through
 * reject(), which tells the sheet to cancel.
 */
#include "model/gui/surface_dialog.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "common/number_text.h"
#include "help/gui/data_entry_guide.h"
#include "model/lens_data_sheet.h"
#include "platform/controls.h"
#include "platform/window_fit.h"

namespace voran {

frmSurface::frmSurface(LensDataSheet& sheet, QWidget* parent) : QDialog(parent), sheet_(sheet) {
    setObjectName(QStringLiteral("frmSurface"));
    setWindowTitle(QStringLiteral("- Aspheric coefficients"));
    auto* grid = new QGridLayout(this);
    // Label and box are references to the member pointers, so each call creates a pair and stores
    // it in the members that prepare() uses later.
    auto row = [&](int r, QLabel*& label, const char* labelName, const char* caption,
                   QLineEdit*& box, const char* boxName) {
        label = new QLabel(QString::fromLatin1(caption), this);
        label->setObjectName(QString::fromLatin1(labelName));
        box = new QLineEdit(this);
        box->setObjectName(QString::fromLatin1(boxName));
        SelectAllOnFocus(box);
        grid->addWidget(label, r, 0);
        grid->addWidget(box, r, 1);
    };
    // The label numbers do not follow the rows: Label1 captions A8, in the last one.
    row(0, Label4_, "Label4", "K (conic)", txt_conica_, "txt_conica");
    row(1, Label2_, "Label2", "A4 Coeff. ", txt_poli_b_, "txt_poli_b");
    row(2, Label3_, "Label3", "A6 Coeff.", txt_poli_c_, "txt_poli_c");
    row(3, Label1_, "Label1", "A8 Coeff. ", txt_poli_d_, "txt_poli_d");
    auto button = [&](const char* name, const char* caption, int col) {
        auto* b = new QPushButton(QString::fromLatin1(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        // No button is a default one, so Enter in a coefficient box does not close the dialog.
        b->setAutoDefault(false);
        grid->addWidget(b, 4, col);
        return b;
    };
    connect(button("cmd_OK", "OK ", 0), &QPushButton::clicked, this, &frmSurface::cmd_OK_Click);
    connect(button("Cmdignora", "Cancel", 1), &QPushButton::clicked, this,
            &frmSurface::Cmdignora_Click);
    connect(button("CmdHelp", "?", 2), &QPushButton::clicked, this, &frmSurface::CmdHelp_Click);
}

void frmSurface::prepare(int row, int typeCode) {
    const Design& d = sheet_.design();
    // Only code 3 shows the A4 to A8 rows; with 2, or any other code, those six widgets are hidden
    // and K stands alone. The row indexes the design's arrays directly, so the caller must pass a
    // valid one.
    const bool high = typeCode == 3;
    for (QWidget* w : {static_cast<QWidget*>(Label2_), static_cast<QWidget*>(Label3_),
                       static_cast<QWidget*>(Label1_), static_cast<QWidget*>(txt_poli_b_),
                       static_cast<QWidget*>(txt_poli_c_), static_cast<QWidget*>(txt_poli_d_)})
        w->setVisible(high);
    txt_conica_->setText(QString::fromStdString(StrDouble(d.Conic[row])));
    if (high) {
        txt_poli_b_->setText(QString::fromStdString(StrDouble(d.CoefA4[row])));
        txt_poli_c_->setText(QString::fromStdString(StrDouble(d.CoefA6[row])));
        txt_poli_d_->setText(QString::fromStdString(StrDouble(d.CoefA8[row])));
        setWindowTitle(QStringLiteral("High-Orders Coefficients"));
    } else {
        setWindowTitle(QStringLiteral("Conic Costant "));
    }
    // Each box shows the longest number the dialog writes whole, its
    // exponent included: a box that cut "E-10" to "E-1" would read ten
    // orders of magnitude wrong.
    for (QLineEdit* box : {txt_conica_, txt_poli_b_, txt_poli_c_, txt_poli_d_})
        box->setMinimumWidth(BoxWidthFor(box, QStringLiteral("-8.88888888888888E+308")));
    // Runs after rows are shown or hidden and the minimum widths set, and before the placing
    // below, which needs the final size.
    adjustSize();
    if (high && parentWidget()) {
        // Beside the grid, so the row stays in sight, but inside the main
        // window: past its right edge the dialog would stand on the desktop.
        QWidget* lens = parentWidget();
        auto* grid = lens->findChild<QWidget*>(QStringLiteral("MSFlexGrid1"));
        const QWidget* beside = grid ? grid : lens;
        // The point just right of the top right corner: a grid 580 pixels wide gives x = 580, one
        // past its last pixel. Without a grid the parent itself is used.
        move(beside->mapToGlobal(QPoint(beside->width(), 0)));
        // Not shown yet, the dialog has no frame: room is kept for one like
        // the main window's.
        const QWidget* main = lens->window();
        // Frame size less inner size is what the borders and title bar take. An inner 1000 x 800
        // in a frame of 1016 x 839 gives 16 x 39, leaving an area of 984 x 761.
        const QSize frame = main->frameGeometry().size() - main->size();
        PlaceInsideArea(this, main->geometry().adjusted(0, 0, -frame.width(), -frame.height()));
    }
}

void frmSurface::cmd_OK_Click() {
    // All four texts are passed whatever the surface type, hidden boxes included. accept() does
    // not pass through reject(), so the sheet's cancel step is not run after a store.
    sheet_.StoreSurfaceCoefficients(
        txt_conica_->text().toStdString(), txt_poli_b_->text().toStdString(),
        txt_poli_c_->text().toStdString(), txt_poli_d_->text().toStdString());
    accept();
}

void frmSurface::Cmdignora_Click() { reject(); }

void frmSurface::reject() {
    // The sheet is told first, so its cancel step is done before the caller learns that the dialog
    // was rejected.
    sheet_.CancelSurfaceCoefficients();
    QDialog::reject();
}

void frmSurface::CmdHelp_Click() {
    Frmguidatiposup help(this);
    // Modal: the guide closes before this returns, and the coefficients typed so far stay in their
    // boxes.
    help.exec();
}

} // namespace voran
