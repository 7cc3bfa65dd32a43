#include "model/gui/tilt_window.h"

#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

#include "common/errors.h"
#include "model/gui/dialog_parts.h"
#include "model/lens_data_sheet.h"
#include "model/tilt_editor.h"
#include "platform/controls.h"
#include "platform/grid.h"
#include "platform/input_filter.h"
#include "platform/message_box.h"
#include "platform/twips.h"

namespace voran {

namespace {

constexpr int kFormWidth = 7500; // twips
constexpr int kFormHeight = 6100;

// The legend of the axes: z along the axis to the right, y up, x towards the
// viewer.
class AxesLegend : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Qt::black, 1));
        const QPointF o(width() * 0.35, height() * 0.65);
        auto arrow = [&](QPointF to) {
            p.drawLine(o, to);
            const QPointF d = (to - o) / std::hypot(to.x() - o.x(), to.y() - o.y());
            const QPointF n(-d.y(), d.x());
            p.drawLine(to, to - 5 * d + 3 * n);
            p.drawLine(to, to - 5 * d - 3 * n);
        };
        arrow({width() * 0.85, o.y()});           // z
        arrow({o.x(), height() * 0.12});          // y
        arrow({width() * 0.12, height() * 0.92}); // x
    }
};

} // namespace

FrmTilt::FrmTilt(LensDataSheet& lens, QWidget* parent)
    : ChildWindow(QStringLiteral("FrmTilt"), QStringLiteral("Tilted and/or  Decentered surfaces"),
                  parent),
      lens_(lens), sheet_(own<TiltSheet>()) {
    // The grid's narrow columns hold their headers at the lens-data window's text size.
    QFont f = font();
    f.setPointSizeF(7.5);
    setFont(f);
    activateOnWindowChange();

    addCommand("Exit", QStringLiteral("&Exit"), [this] { Exit_Click(); });
    addCommand("Help", QStringLiteral("&Help"), [this] { Help_Click(); });
    addCommand("DelTiltDec", QStringLiteral("&Delete all Tilt/Dec"),
               [this] { DelTiltDec_Click(); });
    addWindowsMenu();

    QWidget* body = this->body();
    Named<QLabel>(body, "Label1", QStringLiteral("DECENTER [mm.]"))
        ->setGeometry(TwipsRect(700, 200, 1800, 285));
    Named<QLabel>(body, "Label2", QStringLiteral("TILT [degree]"))
        ->setGeometry(TwipsRect(2800, 200, 1800, 285));
    auto* legend = new AxesLegend(body);
    legend->setObjectName(QStringLiteral("Picture1"));
    legend->setGeometry(TwipsRect(5840, 240, 860, 520)); // its axis letters stand around it
    Named<QLabel>(body, "Label3", QStringLiteral("Z"))->setGeometry(TwipsRect(6720, 340, 200, 240));
    Named<QLabel>(body, "Label4", QStringLiteral("Y"))->setGeometry(TwipsRect(6160, 0, 200, 240));
    Named<QLabel>(body, "Label5", QStringLiteral("X"))->setGeometry(TwipsRect(5620, 520, 200, 240));

    grid_ = new Grid(body);
    grid_->setObjectName(QStringLiteral("MSFlexGrid1"));
    // Its columns whole, and the grid inside the window's width.
    grid_->setGeometry(TwipsRect(45, 780, 7300, 3900));
    grid_->bind(&sheet_.MSFlexGrid1);
    // Every number whole: a tilt B holds 15 digits and an exponent.
    grid_->setFitsText(true);
    connect(grid_, &Grid::cellClicked, this, [this](int, int) { sheet_.MSFlexGrid1_Click(); });
    connect(grid_, &Grid::leaveCell, this, [this] { sheet_.MSFlexGrid1_LeaveCell(); });
    connect(grid_, &Grid::gotFocus, this, [this] { sheet_.MSFlexGrid1_GotFocus(); });

    txtDataEntry_ = Named<QLineEdit>(body, "txtDataEntry");
    txtDataEntry_->setFrame(false);
    SetFillColour(txtDataEntry_, QColor(255, 255, 192));
    txtDataEntry_->hide();
    FilterCellKeys(
        txtDataEntry_, [this](int code) { return sheet_.txtDataEntry_KeyPress(code); },
        IsCellNumberKey,
        [this](const QString& text) {
            const TextTable& g = sheet_.MSFlexGrid1;
            MsgBox(QString::fromStdString(
                NotANumberText(TiltPlace(g, g.row(), g.col()), text.toStdString())));
        });
    SelectToEndOnFocus(txtDataEntry_);
    connect(txtDataEntry_, &QLineEdit::textEdited, this,
            [this](const QString& text) { sheet_.txtDataEntry.setText(text.toStdString()); });

    auto* ok = Named<QPushButton>(body, "Command1", QStringLiteral("O.K"));
    ok->setGeometry(TwipsRect(3000, 4850, 1300, 420));
    connect(ok, &QPushButton::clicked, this, &FrmTilt::Command1_Click);

    sheet_.onChanged = [this] { follow(); };
    resize(TwipsSize(kFormWidth, kFormHeight) - QSize(10, 30));
}

FrmTilt::~FrmTilt() {
    // The sheet outlives the grid (the frame deletes its widgets first).
    sheet_.onChanged = nullptr;
}

void FrmTilt::Form_Activate() {
    filledRevision_ = lens_.revision();
    sheet_.Form_Activate(lens_.design());
}

bool FrmTilt::editsOutdated() const { return filledRevision_ != lens_.revision(); }

void FrmTilt::follow() {
    const TiltSheet& s = sheet_;
    if (s.txtDataEntry.visible()) {
        if (editorOpen_) return;
        editorOpen_ = true;
        grid_->refresh();
        txtDataEntry_->setText(QString::fromStdString(s.txtDataEntry.text()));
        grid_->openEditorOverCell(txtDataEntry_, true, [this] { sheet_.CommitGridEdit(); });
        txtDataEntry_->selectAll();
    } else {
        editorOpen_ = false;
        txtDataEntry_->hide();
    }
}

void FrmTilt::Command1_Click() {
    // A store that cannot be made says why; the window stays open.
    try {
        if (!sheet_.Command1_Click(lens_)) return; // the commit's own message was shown
    } catch (const std::exception& e) {
        MsgBox(QString::fromStdString(e.what()));
        // A table filled for other surfaces shows the design's, as the
        // refusal says; a refusal of a typed value keeps it to be mended.
        if (sheet_.surfaceCount() != lens_.design().SurfaceCount) Form_Activate();
        return;
    }
    Exit_Click();
}

void FrmTilt::DelTiltDec_Click() { sheet_.DelTiltDec_Click(); }

} // namespace voran
