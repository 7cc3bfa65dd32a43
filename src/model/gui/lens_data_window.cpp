#include "model/gui/lens_data_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "model/design.h"
#include "model/lens_data_sheet.h"
#include "platform/colors.h"
#include "platform/command_registry.h"
#include "platform/controls.h"
#include "platform/drawing_surface.h"
#include "platform/grid.h"
#include "platform/input_filter.h"
#include "platform/message_box.h"
#include "platform/resize_controls.h"
#include "platform/twips.h"

namespace voran {

namespace {

// The notes box: a double quote would end the notes early in a design file,
// so neither a typed nor a pasted one gets in. Typed keys go through the
// box's key handler; a paste holding quotes is told once, as a typed quote
// is, and the rest of it goes in.
class NotesEdit : public QPlainTextEdit {
public:
    NotesEdit(QWidget* parent, std::function<bool(int)> keyPress)
        : QPlainTextEdit(parent), keyPress_(std::move(keyPress)) {
        FilterTypedKeys(this, keyPress_);
    }

protected:
    void insertFromMimeData(const QMimeData* source) override {
        if (!source->hasText()) return;
        QString text = source->text();
        if (text.contains(QLatin1Char('"')) && !keyPress_('"')) text.remove(QLatin1Char('"'));
        insertPlainText(text);
    }

private:
    std::function<bool(int)> keyPress_;
};

// The longest object distance its box is made for: eleven figures, as a
// distance read from a file shows them (475.46054008).
const QString kLongDistance = QStringLiteral("888.88888888");

// The picture of the update button: a lens with rays meeting at a focus.
QIcon UpdateIcon() {
    QPixmap pm = ScreenPixmap(QSize(32, 32));
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0, 0, 160), 2));
    p.setBrush(QColor(170, 220, 255));
    p.drawEllipse(QRectF(10, 3, 8, 26));
    p.setPen(QPen(QColor(200, 0, 0), 1.5));
    for (int y : {7, 16, 25}) {
        p.drawLine(QPointF(1, y), QPointF(14, y));
        p.drawLine(QPointF(14, y), QPointF(30, 16));
    }
    return QIcon(pm);
}

} // namespace

Frmdati::Frmdati(LensDataSheet& sheet, QWidget* parent)
    : ChildWindow(QStringLiteral("Frmdati"), QStringLiteral(" SYSTEM   DATA"), parent),
      sheet_(sheet) {
    sheet_.ensureLoaded();
    build();
    sheet_.onChanged = [this] { syncFromSheet(); };
    syncFromSheet();
    scaleControlsWithWindow();
}

// A closed window let go of the sheet when it closed; by the time it is
// deleted a new window may be showing the sheet.
Frmdati::~Frmdati() {
    if (!closed_) sheet_.onChanged = nullptr;
}

void Frmdati::closeEvent(QCloseEvent* event) {
    // The sheet stays loaded: the design's texts are not lost with the
    // window, and the next access shows them again. A new design unloads it.
    sheet_.CommitGridEdit();
    sheet_.onChanged = nullptr;
    closed_ = true;
    event->accept();
}

void Frmdati::build() {
    QWidget* b = body();
    SetDesignedSize(
        this, QSize(TwipsToPixels(sheet_.FormWidth) - 10, TwipsToPixels(sheet_.FormHeight) - 30));

    grid_ = MakeControl<Grid>(b, "MSFlexGrid1", 60, 450, 8730, sheet_.GridHeight);
    grid_->bind(&sheet_.MSFlexGrid1);
    grid_->setFitsText(true);
    connect(grid_, &Grid::leaveCell, this, [this] { sheet_.MSFlexGrid1_LeaveCell(); });
    connect(grid_, &Grid::cellClicked, this, [this](int, int) { sheet_.MSFlexGrid1_Click(); });
    connect(grid_, &Grid::gotFocus, this, [this] { sheet_.MSFlexGrid1_GotFocus(); });
    connect(grid_, &Grid::scrolled, this, [this] { sheet_.MSFlexGrid1_Scroll(); });

    Label4_ = MakeControl<QLabel>(b, "Label4", 2280, 120, 3800, 285);
    Label4_->setAutoFillBackground(true);
    QPalette pal = Label4_->palette();
    pal.setColor(QPalette::Window, QColor(224, 224, 224));
    Label4_->setPalette(pal);
    QFont bold = font();
    bold.setBold(true);
    Label4_->setFont(bold);
    Label4_->setAlignment(Qt::AlignCenter);

    // The column right of the grid starts a margin after it: the object
    // distance read from a file keeps all its digits, and its box needs the
    // room.
    constexpr double kColumn = 8860, kWider = 9100 - kColumn;
    CmdWLSel_ = MakeControl<QPushButton>(b, "CmdWLSel", kColumn, 350, 2400 + kWider, 735);
    CmdWLSel_->setToolTip(QStringLiteral("Click to select the WaveLengths"));
    connect(CmdWLSel_, &QPushButton::clicked, this, [this] { sheet_.CmdWLSel_Click(); });

    cmdupdate_ = MakeControl<QPushButton>(b, "cmdupdate", kColumn, 1425, 2400 + kWider, 855);
    cmdupdate_->setToolTip(QStringLiteral("UPDATE PARAMETERS"));
    cmdupdate_->setIcon(UpdateIcon());
    cmdupdate_->setIconSize(QSize(32, 32));
    connect(cmdupdate_, &QPushButton::clicked, this, [this] { sheet_.cmdupdate_Click(); });

    Label18_ = MakeControl<QLabel>(b, "Label18", kColumn, 2470, 2400 + kWider, 285);
    Text1_ = MakeControl<QLineEdit>(b, "Text1", 9500, 2800, 1600, 315);

    Frame1_ = MakeControl<QGroupBox>(b, "Frame1", kColumn, 3240, 2430 + kWider, 1635);
    Frame1_->setTitle(QStringLiteral("Object  Distance"));
    Option1_ = MakeControl<QRadioButton>(Frame1_, "Option1", 120, 260, 1100, 285);
    Option2_ = MakeControl<QRadioButton>(Frame1_, "Option2", 1260, 260, 1100, 285);
    // Each box from just after its caption to the frame's edge.
    Label10_ = MakeControl<QLabel>(Frame1_, "Label10", 30, 640, 1200, 285);
    Text2_ = MakeControl<QLineEdit>(Frame1_, "Text2", 1260, 620, 1340, 315);
    MakeRoomFor(Text2_, kLongDistance);
    Label8_ = MakeControl<QLabel>(Frame1_, "Label8", 30, 1080, 1350, 285);
    Text3_ = MakeControl<QLineEdit>(Frame1_, "Text3", 1400, 1060, 1200, 315);
    connect(Option1_, &QRadioButton::clicked, this, [this] { sheet_.chooseInfinity(); });
    connect(Option2_, &QRadioButton::clicked, this, [this] { sheet_.chooseFinite(); });

    Frame2_ = MakeControl<QGroupBox>(b, "Frame2", kColumn, 5040, 2415 + kWider, 1215);
    Frame2_->setTitle(QStringLiteral("Half-Field Angle"));
    Check1_ = MakeControl<QCheckBox>(Frame2_, "Check1", 100, 320, 255, 255);
    Label6_ = MakeControl<QLabel>(Frame2_, "Label6", 380, 300, 1000, 285);
    Txtangolo_ = MakeControl<QLineEdit>(Frame2_, "Txtangolo", 1400, 280, 900 + kWider, 315);
    Check2_ = MakeControl<QCheckBox>(Frame2_, "Check2", 100, 760, 255, 255);
    Label7_ = MakeControl<QLabel>(Frame2_, "Label7", 380, 740, 1000, 285);
    TxtangoloX_ = MakeControl<QLineEdit>(Frame2_, "TxtangoloX", 1400, 720, 900 + kWider, 315);
    connect(Check1_, &QCheckBox::clicked, this,
            [this](bool on) { sheet_.Check1.setValue(on ? 1 : 0); });
    connect(Check2_, &QCheckBox::clicked, this,
            [this](bool on) { sheet_.Check2.setValue(on ? 1 : 0); });

    auto* notesLabel = MakeControl<QLabel>(b, "Label1", 60, 5040, 600, 255);
    notesLabel->setText(QStringLiteral("Notes"));
    Lblnome_ = MakeControl<QLabel>(b, "Lblnome", 700, 5040, 4000, 255);
    Txtcaratteristiche_ =
        new NotesEdit(b, [this](int code) { return sheet_.Txtcaratteristiche_KeyPress(code); });
    Txtcaratteristiche_->setObjectName(QStringLiteral("Txtcaratteristiche"));
    Txtcaratteristiche_->setGeometry(TwipsRect(60, 5295, 4600, 930));
    Txtcaratteristiche_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Txtcaratteristiche_->setTabChangesFocus(true); // as in every other box
    KeepFrameWhole(Txtcaratteristiche_);

    struct Result {
        const char* name;
        const char* caption;
        const char* tip;
        int top;
        QLabel** value;
        const char* valueName;
    } results[] = {
        {"Label17", "Ref.   B. F. L.", "Back Focal Length (Last surface to focal plane distance)",
         5085, &Lblbfl_, "Lblbfl"},
        {"Label14", "Focal  Length", "Effective system focal lenght", 5400, &Lblfocale_,
         "Lblfocale"},
        {"Label15", "", "Focal ratio", 5700, &Lblrappfoc_, "Lblrappfoc"},
        {"Label2", "Image Height", "", 6000, &LblImage_, "LblImage"},
    };
    for (const Result& r : results) {
        QLabel* caption = MakeControl<QLabel>(b, r.name, 5080, r.top, 1500, 285);
        caption->setText(QString::fromLatin1(r.caption));
        caption->setToolTip(QString::fromLatin1(r.tip));
        if (std::string(r.name) == "Label15") Label15_ = caption;
        *r.value = MakeControl<QLabel>(b, r.valueName, 6615, r.top, 1700, 285);
        (*r.value)->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        (*r.value)->setAutoFillBackground(true);
    }

    Label12_ = MakeControl<QLabel>(b, "Label12", kColumn, 6600, 1300 + kWider, 255);
    txtnumsup_ = MakeControl<QLineEdit>(b, "txtnumsup", 10450, 6600, 600, 285);

    txtDataEntry_ = Named<QLineEdit>(b, "txtDataEntry");
    SetFillColour(txtDataEntry_, QColor(255, 255, 192));
    txtDataEntry_->setFrame(false);
    ComboGlass_ = Named<QComboBox>(b, "ComboGlass");
    for (int pos = 0; pos < 10; ++pos)
        ComboGlass_->addItem(QString::fromLatin1(MediumText(MediumCodeAtListPosition(pos))));
    SetFillColour(ComboGlass_, QColor(255, 255, 192));
    Combotipo_ = Named<QComboBox>(b, "Combotipo");
    for (int code = 1; code <= 4; ++code)
        Combotipo_->addItem(QString::fromLatin1(SurfaceTypeText(code)));
    SetFillColour(Combotipo_, QColor(192, 255, 255));
    connect(ComboGlass_, &QComboBox::activated, this,
            [this](int index) { sheet_.ComboGlass.setValue(index); });
    connect(Combotipo_, &QComboBox::activated, this,
            [this](int index) { sheet_.Combotipo.setValue(index); });

    // What the user types goes to the sheet as it is typed.
    auto follow = [this](QLineEdit* edit, SheetControl& control) {
        connect(edit, &QLineEdit::textEdited, this,
                [&control](const QString& text) { control.setText(text.toStdString()); });
    };
    follow(Text1_, sheet_.Text1);
    follow(Text2_, sheet_.Text2);
    follow(Text3_, sheet_.Text3);
    follow(Txtangolo_, sheet_.Txtangolo);
    follow(TxtangoloX_, sheet_.TxtangoloX);
    follow(txtDataEntry_, sheet_.txtDataEntry);
    connect(Txtcaratteristiche_, &QPlainTextEdit::textChanged, this, [this] {
        if (syncing_) return;
        const std::string notes = Txtcaratteristiche_->toPlainText().toStdString();
        if (notes == sheet_.Txtcaratteristiche.text()) return;
        sheet_.Txtcaratteristiche.setText(notes);
    });

    // Typed keys go through the sheet's filters; pasted or dropped text is
    // judged and told as the same keys typed. The cell editor names its cell
    // for whatever it refuses. The boxes without a key filter
    // refuse at once, naming their place, only what cannot become a number.
    auto tell = [](std::function<std::string()> place) {
        return [place](const QString& text) {
            MsgBox(QString::fromStdString(NotANumberText(place(), text.toStdString())));
        };
    };
    auto fixed = [](const char* place) { return [place] { return std::string(place); }; };
    for (auto [box, place] : {std::pair{Text1_, kBeamPlace},
                              {Text2_, kObjectDistancePlace},
                              {Text3_, kObjectHeightPlace}})
        CheckNumberInput(box, tell(fixed(place)));
    FilterKeys(
        Txtangolo_, [this](int code) { return sheet_.Txtangolo_KeyPress(code); }, IsNumberKey,
        tell(fixed(kAngleYPlace)));
    FilterKeys(
        TxtangoloX_, [this](int code) { return sheet_.TxtangoloX_KeyPress(code); }, IsNumberKey,
        tell(fixed(kAngleXPlace)));
    FilterCellKeys(
        txtDataEntry_, [this](int code) { return sheet_.txtDataEntry_KeyPress(code); },
        IsCellNumberKey,
        tell([this] { return CellPlace(sheet_.MSFlexGrid1.row(), sheet_.MSFlexGrid1.col()); }));
    for (QLineEdit* box : {Text1_, Text2_, Text3_, Txtangolo_})
        selectAllOnFocus(box);
    SelectToEndOnFocus(txtDataEntry_);
}

void Frmdati::placeGrid() {
    // The grid adds the room its rows ask for below its height.
    grid_->setDesignedPlace(TwipsRect(60, 450, 8730, sheet_.GridHeight));
}

void Frmdati::syncFromSheet() {
    if (syncing_) return;
    syncing_ = true;
    const LensDataSheet& s = sheet_;
    auto edit = [](QLineEdit* w, const SheetControl& c) {
        const QString text = QString::fromStdString(c.text());
        if (w->text() != text) w->setText(text);
        w->setEnabled(c.enabled());
        w->setVisible(c.visible());
    };
    auto label = [](QLabel* w, const SheetControl& c) {
        const QString text = QString::fromStdString(c.text());
        if (w->text() != text) w->setText(text);
        w->setEnabled(c.enabled());
        w->setVisible(c.visible());
        if (w->palette().color(QPalette::Active, QPalette::WindowText) !=
            ColorFromRgb(c.foreColour()))
            SetCaptionColour(w, ColorFromRgb(c.foreColour()));
    };
    edit(txtnumsup_, s.txtnumsup);
    edit(Text1_, s.Text1);
    edit(Text2_, s.Text2);
    edit(Text3_, s.Text3);
    edit(Txtangolo_, s.Txtangolo);
    edit(TxtangoloX_, s.TxtangoloX);
    if (Txtcaratteristiche_->toPlainText().toStdString() != s.Txtcaratteristiche.text())
        Txtcaratteristiche_->setPlainText(QString::fromStdString(s.Txtcaratteristiche.text()));
    Txtcaratteristiche_->setEnabled(s.Txtcaratteristiche.enabled());
    for (auto [w, c] : {std::pair{Label4_, &s.Label4},
                        {Label6_, &s.Label6},
                        {Label7_, &s.Label7},
                        {Label8_, &s.Label8},
                        {Label10_, &s.Label10},
                        {Label12_, &s.Label12},
                        {Label15_, &s.Label15},
                        {Label18_, &s.Label18},
                        {Lblnome_, &s.Lblnome},
                        {Lblbfl_, &s.Lblbfl},
                        {Lblfocale_, &s.Lblfocale},
                        {Lblrappfoc_, &s.Lblrappfoc},
                        {LblImage_, &s.LblImage}})
        label(w, *c);
    Check1_->setChecked(s.Check1.value() == 1);
    Check1_->setEnabled(s.Check1.enabled());
    Check2_->setChecked(s.Check2.value() == 1);
    Check2_->setEnabled(s.Check2.enabled());
    Option1_->setText(QString::fromStdString(s.Option1.text()));
    Option2_->setText(QString::fromStdString(s.Option2.text()));
    Option1_->setChecked(s.Option1.value() == 1);
    Option2_->setChecked(s.Option2.value() == 1);
    cmdupdate_->setText(QString::fromStdString(s.cmdupdate.text()));
    cmdupdate_->setEnabled(s.cmdupdate.enabled());
    CmdWLSel_->setText(QString::fromStdString(s.CmdWLSel.text()));
    CmdWLSel_->setEnabled(s.CmdWLSel.enabled());

    grid_->refresh();
    placeGrid();

    // The floating editors stand over the current cell while they are open.
    const bool editing = s.txtDataEntry.visible();
    if (editing) {
        edit(txtDataEntry_, s.txtDataEntry);
        if (!editorOpen_) {
            editorOpen_ = grid_->openEditorOverCell(txtDataEntry_, true,
                                                    [this] { sheet_.MSFlexGrid1_Scroll(); });
            if (editorOpen_) txtDataEntry_->selectAll();
        }
    } else {
        editorOpen_ = false;
        txtDataEntry_->hide();
    }
    for (auto [combo, c] : {std::pair{ComboGlass_, &s.ComboGlass}, {Combotipo_, &s.Combotipo}}) {
        if (c->visible()) {
            combo->setCurrentIndex(c->value());
            if (!combo->isVisible())
                grid_->openEditorOverCell(combo, false, [this] { sheet_.MSFlexGrid1_Scroll(); });
        } else {
            combo->hide();
        }
    }
    syncing_ = false;
    // An editor that could not open ended its edit in the sheet meanwhile:
    // the window follows what that changed.
    if (editing && !editorOpen_ && !s.txtDataEntry.visible()) syncFromSheet();
}

Frmdati* ResetToFreshLensData(CommandRegistry& app, LensDataSheet& sheet) {
    ResetDesign(sheet.design());
    auto* lens = qobject_cast<Frmdati*>(app.showLensDataWindow());
    if (!lens) return nullptr;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(lens->parentWidget())) sub->move(0, 0);
    return lens;
}

} // namespace voran
