/*
 * Implements the shared frame of the analysis windows and the controls they carry. The constructor
 * turns the AnalysisFrame into menu entries and listens for design commits, which move the
 * followed back focus. Each size change passes through windowResized, which shapes the picture
 * first and then either redraws kept results through Form_Resize or runs the compute function a
 * window registered, at once or after a settling delay. The wavelength controls count slots from 1
 * while their arrays count from 0, and slot 1 is the fallback wherever a choice is needed.
 */
#include "analysis/gui/analysis_window.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QRadioButton>
#include <QTimer>

#include "analysis/spot/autofocus.h"
#include "common/number_text.h"
#include "help/gui/help.h"
#include "model/design.h"
#include "platform/colors.h"
#include "platform/controls.h"
#include "platform/drawing_surface.h"
#include "platform/message_box.h"
#include "platform/plot_labels.h"
#include "platform/printing.h"
#include "spectrum/wavelength_table.h"

namespace voran {

namespace {
const QColor kLightGrey(192, 192, 192);
// How long a size must stay before a slow window computes for it.
constexpr int kSettleMs = 150;

struct RaysPerColour {
    const char* text;
    int density;
};
// The order is the contract between the list and DensityAtPosition: FillRaysPerColour adds the
// entries in this order, so position 2 shows "558" and gives density 13. An entry added or moved
// here changes both together.
constexpr RaysPerColour kRays[] = {{"128", 6},   {"340", 10},  {"558", 13},  {"832", 16},
                                   {"1300", 20}, {"2346", 27}, {"3478", 33}, {"5100", 40}};
} // namespace

AnalysisWindow::AnalysisWindow(const QString& objectName, const QString& caption, QWidget* parent)
    : AnalysisWindow(objectName, caption, AnalysisFrame{}, parent) {}

AnalysisWindow::AnalysisWindow(const QString& objectName, const QString& caption,
                               const AnalysisFrame& frame, QWidget* parent)
    : ChildWindow(objectName, caption, parent), frame_(frame), mark_(new OutOfDateCaption(this)) {
    // With this window as the receiver, Qt drops the connection when the window is destroyed, so a
    // later commit cannot reach a dead window.
    connect(&DesignCommits::instance(), &DesignCommits::committed, this,
            &AnalysisWindow::designCommitted);
    // A child widget paints its palette's Window colour only with this on; without it setLook
    // would change nothing visible.
    body()->setAutoFillBackground(true);
    setLook(kLightGrey);
    auto addWindowList = [this] {
        addWindowsMenu(frame_.windowList.name, QString::fromLatin1(frame_.windowList.caption));
    };
    int position = 0;
    for (const FrameMenuEntry& e : frame_.menu) {
        // The list goes in before the entry whose index matches: with windowMenuAt 2 it becomes
        // the third item, and the entry at index 2 follows it.
        if (position++ == frame_.windowMenuAt) addWindowList();
        const QString caption = QString::fromLatin1(e.caption);
        switch (e.command) {
        case FrameCommand::Exit: addCommand(e.name, caption, [this] { Exit_Click(); }); break;
        case FrameCommand::Print: addCommand(e.name, caption, [this] { PrintCommand(); }); break;
        case FrameCommand::Save: addCommand(e.name, caption, [this] { SaveImage_Click(); }); break;
        case FrameCommand::Help: addCommand(e.name, caption, [this] { Help_Click(); }); break;
        case FrameCommand::Own: {
            const QString name = QString::fromLatin1(e.name);
            addCommand(e.name, caption, [this, name] {
                // The entry is looked up at the click, not here, since a derived window can call
                // onCommand only after this base constructor has run. An entry with nothing
                // registered does nothing.
                const auto it = own_.find(name);
                if (it != own_.end()) it->second();
            });
            break;
        }
        }
    }
    // After the loop position equals the number of entries, so -1, or an index at or past the end,
    // puts the list last. An index inside the range was already served in the loop, and the list
    // is added exactly once.
    if (frame_.windowMenuAt < 0 || frame_.windowMenuAt >= position) addWindowList();
    if (frame_.silentPrintFailure) setSilentPrintFailure();
    if (frame_.scaleControls) scaleControlsWithWindow();
}

// Defaulted here rather than in the header because the unique_ptr to Design needs the complete
// type to delete it, and the header only forward-declares it.
AnalysisWindow::~AnalysisWindow() = default;

void AnalysisWindow::markUpToDate() {
    mark_->markUpToDate();
    if (focus_) focus_->showNote();
}

void AnalysisWindow::keepDesign(const Design& d) {
    // Assigning into the existing object keeps its address, so a reference obtained from
    // keptDesign() stays valid and shows the new values.
    if (kept_)
        *kept_ = d;
    else
        kept_ = std::make_unique<Design>(d);
}

void AnalysisWindow::designCommitted() {
    // The design and its reference back focus are already the new ones.
    if (focus_) focus_->follow();
}

void AnalysisWindow::followReferenceFocus(const Design& d, QLineEdit* box, ZeroFocus zero) {
    followReferenceFocus(d, BoxFocus(box), zero);
}

void AnalysisWindow::followReferenceFocus(const Design& d, FocusValue value, ZeroFocus zero) {
    auto focus = std::make_unique<ReferenceFocus>(d, std::move(value), zero, focusNote());
    // A window that follows another focus than its frame's keeps the
    // frame's reference labels following too.
    if (focus_) focus->showReferences(*focus_);
    // The old focus is released only now, after showReferences has used it.
    focus_ = std::move(focus);
}

void AnalysisWindow::fillReferenceFocus(FocusText text) {
    // Does nothing until followReferenceFocus has set a focus, so that call must come first; the
    // same holds for showReferenceFocus.
    if (focus_) focus_->fill(text);
}

void AnalysisWindow::showReferenceFocus(QLabel* label, FocusText text, const QString& prefix) {
    if (focus_) focus_->showReference(label, text, prefix);
}

// Creates the label on the first call and returns the same one afterwards.
QLabel* AnalysisWindow::focusNote() {
    // At the right of the menu bar: the same place in every window, clear
    // of the layouts, just under the caption's out-of-date mark.
    if (!focusNote_) {
        focusNote_ = new QLabel(menuBar());
        focusNote_->setObjectName(QStringLiteral("LblFocusNote"));
        focusNote_->setTextFormat(Qt::PlainText);
        focusNote_->setContentsMargins(4, 0, 6, 0);
        SetCaptionColour(focusNote_, QColor(200, 0, 0));
        focusNote_->hide();
        menuBar()->setCornerWidget(focusNote_, Qt::TopRightCorner);
    }
    return focusNote_;
}

void AnalysisWindow::onCommand(const char* name, std::function<void()> run) {
    // A second registration under the same name replaces the first.
    own_[QString::fromLatin1(name)] = std::move(run);
}

void AnalysisWindow::setLook(const QColor& background) {
    QPalette p = body()->palette();
    p.setColor(QPalette::Window, background);
    body()->setPalette(p);
}

void AnalysisWindow::setPrintLook(bool printing) {
    // Only the White variant changes colour; for the others both the call before and the call
    // after a print leave the background alone.
    if (frame_.print != FramePrint::White) return;
    setLook(printing ? QColor(Qt::white) : kLightGrey);
}

void AnalysisWindow::PrintCommand() {
    if (frame_.print != FramePrint::Own) {
        Print_Click();
        return;
    }
    PrintWindowAtScreenSize(this);
}

void AnalysisWindow::showHelp() {
    switch (frame_.help) {
    case FrameHelp::Viewer: ShowHelpTopic(helpTopic()); break;
    case FrameHelp::ViewerNotModal: ShowHelpTopic(helpTopic(), false); break;
    case FrameHelp::MessageBox:
        MsgBox(frame_.helpText, MsgButtons::Ok, frame_.helpTitle, MsgIcon::Information);
        break;
    }
}

// Shrinks one side and never enlarges either. For TwiceAsWide, 500 x 200 becomes 400 x 200 and 300
// x 200 becomes 300 x 150. The halving is in whole pixels, so an odd width may stay one pixel
// over: 301 x 200 gives 301 x 150. Square cuts 500 x 300 to 300 x 300.
QSize ShapedPictureSize(const QSize& size, PictureShape shape) {
    int w = size.width(), h = size.height();
    if (shape == PictureShape::TwiceAsWide) {
        if (2 * h < w)
            w = 2 * h;
        else if (w / 2 < h)
            h = w / 2;
    } else if (shape == PictureShape::Square) {
        if (w > h)
            w = h;
        else if (h > w)
            h = w;
    }
    return {w, h};
}

void AnalysisWindow::shapePicture() {
    if (!picture_ || frame_.picture == PictureShape::Free) return;
    picture_->resize(ShapedPictureSize(picture_->size(), frame_.picture));
}

void AnalysisWindow::drawAgainAtEachSize(DrawingSurface* picture, std::function<void()> draw) {
    // The exception is caught inside the lambda because Qt does not support one thrown out of a
    // slot into the code that emitted the signal.
    connect(picture, &DrawingSurface::Resized, this, [draw = std::move(draw)] {
        // What cannot be drawn was told when it was computed; a new size
        // leaves the picture as far as it is drawn.
        try {
            draw();
        } catch (const std::exception&) {
        }
    });
}

void AnalysisWindow::computeAtEachSize(std::function<void()> compute, ComputeAt when) {
    computeAtSize_ = std::move(compute);
    computeAt_ = when;
    // The timer is made once. A later call only replaces the function and the mode, and the
    // timeout reads computeAtSize_ when it fires, so it runs the latest one.
    if (when != ComputeAt::SettledSize || settle_) return;
    settle_ = new QTimer(this);
    settle_->setObjectName(QStringLiteral("ResizeSettle"));
    settle_->setSingleShot(true);
    settle_->setInterval(kSettleMs);
    connect(settle_, &QTimer::timeout, this, [this] {
        // An edge still held is a drag that goes on.
        if (QGuiApplication::mouseButtons() != Qt::NoButton)
            settle_->start();
        else
            computeAtSize_();
    });
}

void AnalysisWindow::windowResized() {
    shapePicture();
    // The first showing only draws and queues the opening computation; a function given to
    // computeAtEachSize is not run for it.
    if (!opened_) {
        Form_Resize();
        opened_ = true;
        // The zero delay puts the call behind the return to the event loop, and the window as
        // context cancels it if the window is gone by then.
        QTimer::singleShot(0, this, [this] { computeOnOpening(); });
        return;
    }
    if (!computeAtSize_) {
        Form_Resize();
        return;
    }
    if (computeAt_ == ComputeAt::EachSize) {
        // What it computes is drawn at the new size: the kept result is not
        // drawn first, so each picture paints once a step.
        computeAtSize_();
        return;
    }
    // In shape at once; computed once the size stays.
    Form_Resize();
    // Starting a running timer restarts it, so each new size pushes the computation back by the
    // full kSettleMs. The timer exists here: computeAtEachSize creates it whenever it sets
    // SettledSize.
    settle_->start();
}

void AnalysisWindow::closeEvent(QCloseEvent* e) {
    // Without the restoring, the base class's close handling is skipped altogether and the event
    // is simply accepted.
    if (frame_.restoreOthersOnClose) {
        ChildWindow::closeEvent(e);
        return;
    }
    e->accept();
}

// ---------------------------------------------------------------- wavelength boxes

WavelengthChecks::WavelengthChecks(const std::array<const char*, 6>& names, QWidget* parent,
                                   const QString& title, const QString& frameName, int columns)
    : QGroupBox(title, parent) {
    setObjectName(frameName);
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(1);
    const int perColumn = columns > 1 ? 3 : 6;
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
        // Fills downwards, then across: with two columns k = 4 (slot 5) lands in row 1, column 1;
        // with one column it lands in row 4, column 0.
        layout->addWidget(row, k % perColumn, k / perColumn);
        boxes_[static_cast<std::size_t>(k)] = box;
        rows_[static_cast<std::size_t>(k)] = row;
    }
    boxes_[0]->setChecked(true);
}

void WavelengthChecks::addRow(QWidget* row) {
    // The cast relies on the constructor having installed a QGridLayout; another layout type there
    // would break it.
    auto* grid = static_cast<QGridLayout*>(layout());
    // rowCount() is the first row below those in use, so successive calls stack their rows in call
    // order.
    grid->addWidget(row, grid->rowCount(), 0, 1, grid->columnCount());
}

void WavelengthChecks::setBoxesVisible(bool visible) {
    for (QWidget* row : rows_)
        row->setVisible(visible);
}

void WavelengthChecks::showWavelengths(const Design& d) {
    for (int k = 1; k <= 6; ++k) {
        QCheckBox* b = box(k);
        b->setText(QString::fromStdString(FixedText(d.Wavelength[k], 4)));
        const QColor back = ColorFromRgb(StoredWavelengthColour(d, k));
        SetCheckColours(b, back, k == 1 ? Qt::black : Qt::white);
    }
    applyDefinedSlots(d);
}

void WavelengthChecks::applyDefinedSlots(const Design& d) {
    // Starts at 2, so slot 1 keeps its state whatever the design holds. Unchecking matters as well
    // as disabling, since flags() reads only the check state and would still report a greyed,
    // checked slot.
    for (int k = 2; k <= 6; ++k) {
        const bool defined = WavelengthSlotDefined(d, k);
        box(k)->setEnabled(defined);
        if (!defined) box(k)->setChecked(false);
    }
}

std::array<bool, 6> WavelengthChecks::flags() const {
    std::array<bool, 6> f{};
    // Index 0 of the result is slot 1, the order RunGeometricAutoFocus is given its flags in.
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
    // A combo box with no selection reports -1, which ends here as no value instead of an index
    // outside the table.
    if (position < 0 || position >= static_cast<int>(std::size(kRays))) return std::nullopt;
    return kRays[position].density;
}

std::optional<int> DensityForText(const QString& text) {
    // Only an exact match counts: "1300" gives 20, while "1000" or text with a stray space gives
    // no value.
    for (const RaysPerColour& r : kRays)
        if (text == QLatin1String(r.text)) return r.density;
    return std::nullopt;
}

// ---------------------------------------------------------------- wavelength options

WavelengthOptions::WavelengthOptions(const std::array<const char*, 6>& options,
                                     const std::array<const char*, 6>& labels, QWidget* parent,
                                     const QString& title, const QString& frameName, int columns)
    : QGroupBox(title, parent) {
    setObjectName(frameName);
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(2, 4, 2, 4);
    layout->setSpacing(1);
    const int perColumn = columns > 1 ? 3 : 6;
    // The labels take the room the options leave: a wavelength typed to
    // seven decimals shows whole.
    for (int c = 0; c < 6 / perColumn; ++c)
        layout->setColumnStretch(2 * c + 1, 1);
    for (int k = 0; k < 6; ++k) {
        const auto K = static_cast<std::size_t>(k);
        auto* option = new QRadioButton(QStringLiteral("WL  %1").arg(k + 1), this);
        option->setObjectName(QString::fromLatin1(options[K]));
        auto* label = new QLabel(this);
        label->setObjectName(QString::fromLatin1(labels[K]));
        // Each slot takes two grid columns, option then label. With three per column, k = 4 (slot
        // 5) puts its option in row 1, column 2 and its label in column 3, one of the odd columns
        // stretched above.
        layout->addWidget(option, k % perColumn, 2 * (k / perColumn));
        layout->addWidget(label, k % perColumn, 2 * (k / perColumn) + 1);
        options_[K] = option;
        labels_[K] = label;
        // clicked fires for the user's action but not for setChecked, so the fall back to slot 1
        // in showWavelengths changes the choice without emitting chosen.
        connect(option, &QRadioButton::clicked, this, [this, k] { emit chosen(k + 1); });
    }
    options_[0]->setChecked(true);
}

int WavelengthOptions::slot() const {
    for (int k = 1; k <= 6; ++k)
        if (option(k)->isChecked()) return k;
    return 1;
}

void WavelengthOptions::showWavelengths(const Design& d) {
    for (int k = 1; k <= 6; ++k) {
        const bool defined = WavelengthSlotDefined(d, k);
        QRadioButton* o = option(k);
        o->setEnabled(defined);
        if (!defined) {
            label(k)->clear(); // its caption greyed, as every disabled one
            // Skips the colour and the text, so no wavelength of an undefined slot is shown.
            continue;
        }
        SetCaptionColour(o, ColorFromRgb(StoredWavelengthColour(d, k)));
        label(k)->setText(QString::fromStdString(PlainSingle(d.Wavelength[k])));
    }
    // A slot that lost its wavelength would make every computation fail.
    if (!option(slot())->isEnabled()) option(1)->setChecked(true);
}

void ShowComputationFailure(DrawingSurface* surface, const std::exception& e) {
    ShowComputationFailure(surface, QString::fromUtf8(e.what()));
}

void ShowComputationFailure(DrawingSurface* surface, const QString& cause) {
    surface->Cls();
    surface->ScalePixels();
    surface->setForeColor(QColor(200, 0, 0));
    PrintNote(*surface, QStringLiteral("Not computed: %1").arg(cause),
              QRectF(surface->rect()).adjusted(8, 8, -8, -8));
    // Puts the pen back to black so that the next drawing on this surface does not come out in the
    // note's red.
    surface->setForeColor(Qt::black);
    surface->Refresh();
}

bool RunGeometricAutoFocus(const Design& d, const std::array<bool, 6>& flagged, QLineEdit* bflBox) {
    try {
        // The result is an offset from the reference back focus, not a focus itself: a reference
        // of 50 and a shift of 0.25 write 50.25. The box is written last, so an exception from the
        // focusing leaves its text untouched.
        const float shift = AutoFocusGeometric(d, flagged);
        bflBox->setText(QString::fromStdString(LabelText(d.ReferenceBfl + shift, 4)));
        return true;
    } catch (const std::exception& e) {
        MsgBox(QStringLiteral("ERROR! check data\n%1").arg(QString::fromUtf8(e.what())));
        return false;
    }
}

} // namespace voran
