#include "model/gui/tilt_window.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include "common/errors.h"
#include "help/gui/help.h"
#include "model/gui/dialog_parts.h"
#include "model/tilt_editor.h"
#include "platform/grid.h"
#include "platform/twips.h"
#include "platform/widget_lifetime.h"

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
    : QWidget(parent), lens_(lens), sheet_(std::make_unique<TiltSheet>()) {
    setObjectName(QStringLiteral("FrmTilt"));
    setWindowTitle(QStringLiteral("Tilted and/or  Decentered surfaces"));
    setAttribute(Qt::WA_DeleteOnClose);
    // The grid's narrow columns hold their headers at the lens-data window's text size.
    QFont f = font();
    f.setPointSizeF(7.5);
    setFont(f);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QMenuBar(this);
    bar->setObjectName(QStringLiteral("MenuBar"));
    layout->setMenuBar(bar);
    auto command = [this, bar](const char* name, const QString& caption, void (FrmTilt::*run)()) {
        QAction* a = bar->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, run);
    };
    command("Exit", QStringLiteral("&Exit"), &FrmTilt::Exit_Click);
    command("Help", QStringLiteral("&Help"), &FrmTilt::Help_Click);
    command("DelTiltDec", QStringLiteral("&Delete all Tilt/Dec"), &FrmTilt::DelTiltDec_Click);
    QMenu* windows = bar->addMenu(QStringLiteral("&Windows"));
    windows->setObjectName(QStringLiteral("MnuWindows"));
    connect(windows, &QMenu::aboutToShow, this, [this, windows] { fillWindowList(windows); });

    auto* body = new QWidget(this);
    body->setObjectName(QStringLiteral("Body"));
    layout->addWidget(body);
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
    grid_->setGeometry(TwipsRect(60, 780, 7300, 3900));
    grid_->bind(&sheet_->MSFlexGrid1);
    connect(grid_, &Grid::cellClicked, this, [this](int, int) { sheet_->MSFlexGrid1_Click(); });
    connect(grid_, &Grid::leaveCell, this, [this] { sheet_->MSFlexGrid1_LeaveCell(); });
    connect(grid_, &Grid::gotFocus, this, [this] { sheet_->MSFlexGrid1_GotFocus(); });

    txtDataEntry_ = Named<QLineEdit>(body, "txtDataEntry");
    txtDataEntry_->setFrame(false);
    txtDataEntry_->setStyleSheet(QStringLiteral("background: rgb(255,255,192)"));
    txtDataEntry_->hide();
    txtDataEntry_->installEventFilter(this);
    connect(txtDataEntry_, &QLineEdit::textEdited, this,
            [this](const QString& text) { sheet_->txtDataEntry.setText(text.toStdString()); });

    auto* ok = Named<QPushButton>(body, "Command1", QStringLiteral("O.K"));
    ok->setGeometry(TwipsRect(3000, 4850, 1300, 420));
    connect(ok, &QPushButton::clicked, this, &FrmTilt::Command1_Click);

    sheet_->onChanged = [this] { follow(); };
    resize(TwipsSize(kFormWidth, kFormHeight) - QSize(10, 30));
}

FrmTilt::~FrmTilt() {
    // The grid points into the sheet: it goes before the sheet does.
    DeleteChildren(this);
    sheet_->onChanged = nullptr;
}

void FrmTilt::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (placed_) return;
    placed_ = true;
    auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
    if (sub) {
        const QSize screen = QGuiApplication::primaryScreen()->size();
        const QSize form = TwipsSize(kFormWidth, kFormHeight);
        sub->resize(form);
        sub->move((screen.width() - form.width()) / 3, (screen.height() - form.height()) / 3);
        if (QMdiArea* area = sub->mdiArea()) {
            // Refilled whenever another window hands the activation back; a
            // modal box that closes over this window is no such change.
            connect(area, &QMdiArea::subWindowActivated, this, [this, sub](QMdiSubWindow* w) {
                if (!w) return;
                if (w == sub && active_ != sub) Form_Activate();
                active_ = w;
            });
            active_ = sub;
        }
    }
    Form_Activate();
}

void FrmTilt::Form_Activate() { sheet_->Form_Activate(lens_.design()); }

void FrmTilt::follow() {
    const TiltSheet& s = *sheet_;
    if (s.txtDataEntry.visible()) {
        if (editorOpen_) return;
        editorOpen_ = true;
        grid_->refresh();
        txtDataEntry_->setText(QString::fromStdString(s.txtDataEntry.text()));
        grid_->openEditorOverCell(txtDataEntry_, true);
        txtDataEntry_->selectAll();
    } else {
        editorOpen_ = false;
        txtDataEntry_->hide();
    }
}

bool FrmTilt::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtDataEntry_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Only typed characters pass the filter; editing keys do not.
        if (key->text().isEmpty() || (key->modifiers() & Qt::ControlModifier)) return false;
        return !sheet_->txtDataEntry_KeyPress(key->text().at(0).unicode());
    }
    if (watched == txtDataEntry_ && event->type() == QEvent::FocusIn)
        QTimer::singleShot(0, txtDataEntry_, [this] { txtDataEntry_->selectAll(); });
    return false;
}

void FrmTilt::Command1_Click() {
    try {
        sheet_->Command1_Click(lens_);
    } catch (const InputError&) {
        Form_Activate(); // the design's surfaces changed since the fill: show them
        return;
    } catch (const std::exception&) {
        return; // nothing stored; the window stays open
    }
    Exit_Click();
}

void FrmTilt::DelTiltDec_Click() { sheet_->DelTiltDec_Click(); }

void FrmTilt::Exit_Click() {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->close();
    else
        close();
}

void FrmTilt::Help_Click() { ShowHelpTopic(QStringLiteral("TiltDecenter")); }

void FrmTilt::closeEvent(QCloseEvent* event) {
    // Maximised windows, this one included, go back to their normal size.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        if (QMdiArea* area = sub->mdiArea())
            for (QMdiSubWindow* w : area->subWindowList())
                if (w->isMaximized()) w->showNormal();
    event->accept();
}

void FrmTilt::fillWindowList(QMenu* menu) {
    menu->clear();
    auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
    QMdiArea* area = sub ? sub->mdiArea() : nullptr;
    if (!area) return;
    int n = 0;
    for (QMdiSubWindow* w : area->subWindowList()) {
        QAction* a = menu->addAction(QStringLiteral("&%1 %2").arg(++n).arg(w->windowTitle()));
        a->setCheckable(true);
        a->setChecked(w == area->activeSubWindow());
        connect(a, &QAction::triggered, area, [area, w] { area->setActiveSubWindow(w); });
    }
}

} // namespace voran
