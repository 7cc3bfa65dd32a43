#include "analysis/gui/analysis_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QTimer>
#include <QVBoxLayout>

#include "analysis/spot/autofocus.h"
#include "common/number_text.h"
#include "help/gui/help.h"
#include "model/design.h"
#include "platform/capture.h"
#include "platform/colors.h"
#include "platform/message_box.h"
#include "platform/printing.h"
#include "platform/resize_controls.h"
#include "platform/twips.h"

namespace voran {

namespace {
const QColor kLightGrey(192, 192, 192);

struct RaysPerColour {
    const char* text;
    int density;
};
constexpr RaysPerColour kRays[] = {{"128", 6},   {"340", 10},  {"558", 13},  {"832", 16},
                                   {"1300", 20}, {"2346", 27}, {"3478", 33}, {"5100", 40}};
} // namespace

AnalysisWindow::AnalysisWindow(const QString& objectName, const QString& caption, QWidget* parent)
    : QWidget(parent), menuBar_(new QMenuBar(this)), body_(new QWidget(this)) {
    setObjectName(objectName);
    setWindowTitle(caption);
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(menuBar_);
    layout->addWidget(body_);
    body_->setObjectName(objectName + QStringLiteral("_body"));
    body_->setAutoFillBackground(true);
    setLook(kLightGrey);

    auto add = [this](const char* name, const char* caption) {
        QAction* a = menuBar_->addAction(QString::fromLatin1(caption));
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    connect(add("Exit", "&Exit"), &QAction::triggered, this, &AnalysisWindow::Exit_Click);
    connect(add("Print", "&Print"), &QAction::triggered, this, &AnalysisWindow::Print_Click);
    connect(add("SaveImage", "&Save as bmp file"), &QAction::triggered, this,
            &AnalysisWindow::SaveImage_Click);
    connect(add("Help", "&Help"), &QAction::triggered, this, &AnalysisWindow::Help_Click);
    QMenu* windows = menuBar_->addMenu(QStringLiteral("&Windows"));
    windows->setObjectName(QStringLiteral("MnuWindows"));
    connect(windows, &QMenu::aboutToShow, this, [this, windows] {
        windows->clear();
        auto* area =
            qobject_cast<QMdiArea*>(parentWidget() ? parentWidget()->parentWidget() : nullptr);
        if (!area) area = parentWidget() ? parentWidget()->findChild<QMdiArea*>() : nullptr;
        for (QWidget* w = parentWidget(); w && !area; w = w->parentWidget())
            area = qobject_cast<QMdiArea*>(w);
        if (!area) return;
        int n = 0;
        for (QMdiSubWindow* sub : area->subWindowList()) {
            QAction* a =
                windows->addAction(QStringLiteral("&%1 %2").arg(++n).arg(sub->windowTitle()));
            a->setCheckable(true);
            a->setChecked(sub == area->activeSubWindow());
            connect(a, &QAction::triggered, area, [area, sub] { area->setActiveSubWindow(sub); });
        }
    });
    AttachFormResizer(this);
}

void AnalysisWindow::setLook(const QColor& background) {
    QPalette p = body_->palette();
    p.setColor(QPalette::Window, background);
    body_->setPalette(p);
}

void AnalysisWindow::setSizeTwips(int width, int height) {
    SetDesignedSize(this, TwipsSize(width, height));
}

void AnalysisWindow::Exit_Click() {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->close();
    else
        close();
}

void AnalysisWindow::Print_Click() {
    PrintWindowCommand(this, [this] {
        setLook(Qt::white);
        repaint();
    });
    setLook(kLightGrey);
    repaint();
    afterPrint();
}

void AnalysisWindow::SaveImage_Click() { SaveWindowBitmapCommand(this); }

void AnalysisWindow::Help_Click() { showHelp(); }

void AnalysisWindow::showHelp() { ShowHelpTopic(helpTopic()); }

void AnalysisWindow::selectAllOnFocus(QLineEdit* box) { box->installEventFilter(this); }

bool AnalysisWindow::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::FocusIn)
        if (auto* box = qobject_cast<QLineEdit*>(watched))
            QTimer::singleShot(0, box, [box] { box->selectAll(); });
    return QWidget::eventFilter(watched, e);
}

bool AnalysisWindow::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate) Form_Activate();
    return QWidget::event(e);
}

void AnalysisWindow::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (!shownOnce_) {
        shownOnce_ = true;
        // A window opened inside an inactive frame gets no activation event.
        Form_Activate();
    }
}

void AnalysisWindow::closeEvent(QCloseEvent* e) {
    // Maximised child windows come back to normal size when one closes.
    for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
        if (auto* area = qobject_cast<QMdiArea*>(w)) {
            for (QMdiSubWindow* sub : area->subWindowList())
                if (sub->isMaximized()) sub->showNormal();
            break;
        }
    }
    e->accept();
}

void AnalysisWindow::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    Form_Resize();
}

// ---------------------------------------------------------------- wavelength boxes

WavelengthChecks::WavelengthChecks(const std::array<const char*, 6>& names, QWidget* parent)
    : QGroupBox(QStringLiteral("WaveLengths"), parent) {
    setObjectName(QStringLiteral("Frame2"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(1);
    for (int k = 0; k < 6; ++k) {
        auto* row = new QWidget(this);
        auto* h = new QHBoxLayout(row);
        h->setContentsMargins(0, 0, 0, 0);
        auto* label = new QLabel(QStringLiteral(" %1").arg(k + 1), row);
        auto* box = new QCheckBox(row);
        box->setObjectName(QString::fromLatin1(names[static_cast<std::size_t>(k)]));
        box->setAutoFillBackground(true);
        h->addWidget(label);
        h->addWidget(box, 1);
        layout->addWidget(row);
        boxes_[static_cast<std::size_t>(k)] = box;
    }
    boxes_[0]->setChecked(true);
}

void WavelengthChecks::showWavelengths(const Design& d) {
    for (int k = 1; k <= 6; ++k) {
        QCheckBox* b = box(k);
        b->setText(QString::fromStdString(FixedText(d.Wavelength[k], 4)));
        const QColor back = ColorFromRgb(static_cast<std::int32_t>(
            d.WavelengthColour[k].isNumber() ? d.WavelengthColour[k].toNumber() : 0xC0C0C0));
        b->setStyleSheet(
            QStringLiteral("QCheckBox { background: %1; color: %2; }")
                .arg(back.name(), k == 1 ? QStringLiteral("black") : QStringLiteral("white")));
        if (k == 1) continue;
        if (d.Wavelength[k] != 0) {
            b->setEnabled(true);
        } else {
            b->setEnabled(false);
            b->setChecked(false);
        }
    }
}

void WavelengthChecks::applyDefinedSlots(const Design& d) {
    for (int k = 2; k <= 6; ++k) {
        const bool defined = d.index(k, 1) != 0;
        box(k)->setEnabled(defined);
        if (!defined) box(k)->setChecked(false);
    }
}

std::array<bool, 6> WavelengthChecks::flags() const {
    std::array<bool, 6> f{};
    for (int k = 1; k <= 6; ++k)
        f[static_cast<std::size_t>(k - 1)] = box(k)->isChecked();
    return f;
}

// ---------------------------------------------------------------- rays per colour

void FillRaysPerColour(QComboBox* list) {
    list->clear();
    for (const RaysPerColour& r : kRays)
        list->addItem(QString::fromLatin1(r.text));
}

std::optional<int> DensityAtPosition(int position) {
    if (position < 0 || position >= static_cast<int>(std::size(kRays))) return std::nullopt;
    return kRays[position].density;
}

std::optional<int> DensityForText(const QString& text) {
    for (const RaysPerColour& r : kRays)
        if (text == QLatin1String(r.text)) return r.density;
    return std::nullopt;
}

bool RunGeometricAutoFocus(const Design& d, const std::array<bool, 6>& flagged, QLineEdit* bflBox) {
    try {
        const float shift = AutoFocusGeometric(d, flagged);
        bflBox->setText(QString::fromStdString(LabelText(d.ReferenceBfl + shift, 4)));
        return true;
    } catch (const std::exception& e) {
        MsgBox(QStringLiteral("ERROR! check data\n%1").arg(QString::fromUtf8(e.what())));
        return false;
    }
}

} // namespace voran
