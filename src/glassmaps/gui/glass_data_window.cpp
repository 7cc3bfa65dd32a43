/*
 * Builds the window that shows one glass's data sheet and keeps it in step with the chosen catalog
 * and glass. Clicking a catalog option runs OptionClick, which selects the first glass and calls
 * ComboClick; choosing in a list calls ComboClick directly, and both paths end in ShowGlass.
 * ShowGlass computes into a local GlassData and replaces shown_ and the labels only once that has
 * succeeded. One index, 0 to 6, stands for a catalog in kRows, options_, lists_ and AllCatalogs(),
 * so their orders must agree.
 */
#include "glassmaps/gui/glass_data_window.h"

#include <algorithm>
#include <cmath>

#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QSignalBlocker>

#include "common/errors.h"
#include "common/number_text.h"
#include "glass/catalog.h"
#include "glassmaps/gui/glass_index_chart.h"
#include "model/design.h"
#include "platform/controls.h"
#include "platform/drawing_surface.h"
#include "platform/shapes.h"
#include "platform/window_fit.h"
#include "spectrum/glass_pick.h"

namespace voran {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// The catalog column, top to bottom in the catalogs' medium-code order.
struct CatalogRow {
    // The names of the radio button and of the combo box below it; only `caption` is shown to the
    // user.
    const char* option;
    const char* caption;
    const char* list;
};
constexpr std::array<CatalogRow, 7> kRows{{
    {"Option1", "SCHOTT Glass", "ComboS"},
    {"Option2", "OHARA Glass", "ComboO"},
    {"Option3", "CORNING Glass", "ComboCorn"},
    {"Option4", "HOYA Glass", "ComboHoya"},
    {"Option5", "LZOS Glass", "ComboLZOS"},
    {"Option6", "SPECIAL Glass", "ComboSpecial"},
    {"Option7", "CHENGDU Glass", "ComboChengdu"},
}};
// Tops in twips, one per row of kRows in this and the next two arrays. The constructor indexes
// them by catalog, so another catalog needs an entry in each.
constexpr int kOptionTops[] = {240, 1200, 2100, 3060, 4020, 4980, 5940};
constexpr int kListTops[] = {615, 1560, 2460, 3420, 4380, 5340, 6300};
constexpr int kFrameTops[] = {180, 1140, 2040, 3000, 3960, 4920, 5880};
// One top per entry of kSpectralLines, in the same order.
constexpr int kRowTops[] = {480,  765,  1035, 1305, 1575, 1845, 2115, 2385,
                            2655, 2925, 3195, 3465, 3735, 4005, 4275, 4545};

const QString kNoData = QStringLiteral("no data");

// With `points` left at 0 the font keeps its size.
void Bold(QWidget* w, double points = 0) {
    QFont f = w->font();
    f.setBold(true);
    if (points > 0) f.setPointSizeF(points);
    w->setFont(f);
}

QLabel* Caption(QWidget* parent, const char* name, const char* text, double l, double t,
                double w = 1000, double h = 240) {
    // Read as UTF-8 because one of the captions holds a degree sign.
    QLabel* label = MakeCaption(parent, name, QString::fromUtf8(text), l, t, w, h);
    Bold(label);
    return label;
}

QLabel* Value(QWidget* parent, const char* name, double l, double t, double w, int r, int g,
              int b) {
    QLabel* label = MakeControl<QLabel>(parent, name, l, t, w, 255);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    SetBackColour(label, Rgb(r, g, b));
    Bold(label);
    return label;
}

// A value that does not exist, such as vd where nF = nC, gives an empty text; "no data" is kept
// for glasses without any dispersion data.
QString Optional(const std::optional<float>& v, int decimals) {
    return v ? Q(FixedText(*v, decimals)) : QString();
}

} // namespace

// Creates every control first and runs Form_Load last. The signals are connected by then, which is
// why Form_Load has to block them while it fills the lists.
FrmGlassData::FrmGlassData(Design& design, QWidget* parent)
    : AnalysisWindow(
          QStringLiteral("FrmGlassData"), QStringLiteral("Glass Catalog"),
          [] {
              // Filled in a lambda because the base class needs the finished frame before the
              // constructor's body runs.
              AnalysisFrame f;
              f.menu = {{"Exit", "&Exit", FrameCommand::Exit},
                        {"Print", "&Print", FrameCommand::Print},
                        {"SaveImage", "&Save as bmp file", FrameCommand::Save}};
              f.print = FramePrint::Plain;
              f.restoreOthersOnClose = false;
              f.scaleControls = false;
              f.silentPrintFailure = true;
              return f;
          }(),
          parent),
      design_(design) {
    QWidget* b = body();
    setSizeTwips(11535, 7300);

    // The catalog column.
    auto* group = new QButtonGroup(this);
    for (std::size_t i = 0; i < kRows.size(); ++i) {
        auto* frame = MakeControl<Shape>(b, QStringLiteral("Shape%1").arg(i + 1), 120,
                                         kFrameTops[i], 2025, 855);
        // At the bottom of the stacking order, since the option and the list lie inside the
        // frame's rectangle.
        frame->lower();
        QRadioButton* o = MakeControl<QRadioButton>(b, QString::fromLatin1(kRows[i].option), 180,
                                                    kOptionTops[i], 1875, 315);
        o->setText(QString::fromLatin1(kRows[i].caption));
        // White on red; the style paints no palette background behind a radio button.
        o->setStyleSheet(
            QStringLiteral("QRadioButton { background: rgb(255, 0, 0); color: white; }"));
        Bold(o);
        group->addButton(o);
        options_[i] = o;
        QComboBox* list = MakeControl<QComboBox>(b, QString::fromLatin1(kRows[i].list), 180,
                                                 kListTops[i], i == 4 ? 1760 : 1875, 315);
        Bold(list);
        lists_[i] = list;
        // A copy for the lambdas to capture by value; they run long after the loop has ended.
        const int catalog = static_cast<int>(i);
        // clicked comes from the user and not from setChecked, so checking an option in code
        // starts no look-up.
        connect(o, &QRadioButton::clicked, this, [this, catalog] { OptionClick(catalog); });
        // Unlike clicked, this signal also comes when code changes the index, so code that does so
        // blocks it.
        connect(list, &QComboBox::currentIndexChanged, this,
                [this, catalog] { ComboClick(catalog); });
    }
    auto* line = new LineShape(b);
    line->setLine(TwipsToPixels(2280), TwipsToPixels(120), TwipsToPixels(2280),
                  TwipsToPixels(6840));

    // The line table.
    Caption(b, "Label26", "Line", 2430, 180, 600);
    Caption(b, "Label13", "W. L.", 3150, 180, 700);
    QLabel* indexHeading = Caption(b, "Label15", "Refr. INDEX", 3915, 180, 1300);
    for (std::size_t i = 0; i < kSpectralLines.size(); ++i) {
        const SpectralLine& s = kSpectralLines[i];
        QLabel* name = MakeCaption(b, QString::fromLatin1(s.label), QString::fromLatin1(s.name),
                                   2475, kRowTops[i], 615, 270);
        // The e line's 12 points would not fit its row.
        Bold(name, std::min(s.points, 11.0));
        SetBackColour(name, Rgb(192, 192, 192));
        SetTextColour(name, Rgb(s.red, s.green, s.blue));
        // Stays empty until ShowGlass fills it, but is needed here for its font, which the width
        // measurement below uses.
        Label16_[i] = MakeControl<QLabel>(b, QStringLiteral("Label16_%1").arg(i), 3150, kRowTops[i],
                                          645, 255);
        LblInd_[i] = MakeControl<QLabel>(b, QStringLiteral("LblInd_%1").arg(i), 3870, kRowTops[i],
                                         1335, 255);
        // A label paints no background of its own unless told to; with this the index stands on
        // the palette's field colour.
        LblInd_[i]->setAutoFillBackground(true);
        LblInd_[i]->setBackgroundRole(QPalette::Base);
    }
    // The wavelength column holds every line's figures whole in the font the
    // labels have: the index column, with its heading, moves right by what it
    // needs more, into the room before the chart.
    double wavelengths = 645;
    for (const SpectralLine& s : kSpectralLines)
        wavelengths =
            std::max(wavelengths, TwipsForTexts(Label16_[0], {Q(PlainSingle(s.wavelength))}));
    // If the widest figure needs 700.3 twips, `more` is 56: the wavelength column becomes 701 wide
    // and the index column starts at 3926. Before the move it ends at 5205, 195 twips short of the
    // chart at 5400.
    if (const double more = std::ceil(wavelengths - 645); more > 0) {
        for (std::size_t i = 0; i < kSpectralLines.size(); ++i) {
            PlaceTwips(Label16_[i], 3150, kRowTops[i], 645 + more, 255);
            PlaceTwips(LblInd_[i], 3870 + more, kRowTops[i], 1335, 255);
        }
        PlaceTwips(indexHeading, 3915 + more, 180, 1300, 240);
    }

    // The chart.
    Caption(b, "Label11", "REFRACTION   INDEX  PLOT", 8640, 240, 2775);
    Picture1_ = MakeControl<DrawingSurface>(b, QStringLiteral("Picture1"), 5400, 480, 6015, 4335);
    // Taken from the palette, so the chart follows the colours of the desktop theme.
    Picture1_->setBackColor(palette().color(QPalette::Base));
    Picture1_->setForeColor(palette().color(QPalette::WindowText));

    // The derived values.
    SetBackColour(Caption(b, "Label34", "ABBE number", 4260, 5280, 2085, 300), Rgb(224, 224, 224));
    Caption(b, "Label7", "- Vd -", 4215, 5640, 900);
    Label8_ = Value(b, "Label8", 5145, 5625, 975, 255, 255, 192);
    Caption(b, "Label9", "- Ve -", 4245, 5880, 900);
    Label10_ = Value(b, "Label10", 5145, 5880, 975, 192, 255, 192);
    SetBackColour(
        Caption(b, "Label33", "Relative Partial Dispersion (Nx-Ny)/(Nf-Nc)", 6480, 5280, 3975, 300),
        Rgb(224, 224, 224));
    Caption(b, "Label28", "P e,c", 6600, 5640, 800);
    // The numbers do not follow the layout: Label30_ holds P e,c and Label27_ holds P f,e.
    // ShowGlass relies on this pairing.
    Label30_ = Value(b, "Label30", 7440, 5625, 975, 255, 224, 192);
    Caption(b, "Label29", "P f,e", 6600, 5880, 800);
    Label27_ = Value(b, "Label27", 7440, 5880, 975, 192, 255, 255);
    Caption(b, "Label32", "P g,e", 8460, 5640, 750);
    Label31_ = Value(b, "Label31", 9240, 5625, 975, 255, 192, 255);
    Caption(b, "Label35", "P g,f", 8430, 5880, 780);
    Label36_ = Value(b, "Label36", 9240, 5880, 975, 255, 128, 255);
    Caption(b, "Label12", "Exp. Coeff. (Microns/C\u00b0degree/meter)", 3150, 6480, 3500);
    LblExpansion_ = Value(b, "LblExpansion", 6720, 6480, 1000, 192, 192, 192);
    Caption(b, "Label38", "Density (g./cubic cm)", 7760, 6480, 2040);
    LblDensity_ = Value(b, "LblDensity", 9840, 6480, 1095, 192, 192, 192);

    Form_Load();
}

// Leaves the first catalog chosen and its list visible, but no glass selected, so the sheet stays
// blank until the user picks something.
void FrmGlassData::Form_Load() {
    options_[0]->setChecked(true);
    for (std::size_t i = 1; i < lists_.size(); ++i)
        lists_[i]->hide();
    EnsureOneWavelength(design_);
    const auto catalogs = AllCatalogs();
    for (std::size_t i = 0; i < lists_.size(); ++i) {
        // Adding the first item to an empty combo box makes it the current one and signals a
        // change. Unblocked, each list would show its first glass while it is being filled.
        const QSignalBlocker quiet(lists_[i]);
        for (const std::string& name : AlphabeticalGlassNames(*catalogs[i]))
            lists_[i]->addItem(Q(name));
        // Undoes that automatic selection, still under the blocker.
        lists_[i]->setCurrentIndex(-1);
    }
}

// Fixed border: the frame neither maximises nor grows past the designed size.
void FrmGlassData::changeEvent(QEvent* e) {
    AnalysisWindow::changeEvent(e);
    // The sub-window exists only once this widget has been placed in it, and that arrives as a
    // change of parent; in the constructor there is no frame to adjust yet.
    if (e->type() != QEvent::ParentChange) return;
    // CustomizeWindowHint drops the default title-bar buttons, so only the hints listed here apply
    // and maximise is left out.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                            Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                            Qt::WindowCloseButtonHint);
}

void FrmGlassData::showEvent(QShowEvent* e) {
    AnalysisWindow::showEvent(e);
    // Only the first show places the window; later ones leave it where the user moved it.
    if (centred_) return;
    centred_ = true;
    auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
    if (!sub || !sub->mdiArea()) return;
    // The present size becomes the upper limit, so the frame cannot be dragged larger.
    sub->setMaximumSize(sub->size());
    CentreInMdiArea(sub);
}

// Shows the list of one catalog, hides the others and displays that catalog's first glass.
void FrmGlassData::OptionClick(int catalog) {
    Picture1_->Cls();
    for (std::size_t i = 0; i < lists_.size(); ++i)
        lists_[i]->setVisible(static_cast<int>(i) == catalog);
    QComboBox* list = lists_[static_cast<std::size_t>(catalog)];
    list->setEnabled(true);
    options_[static_cast<std::size_t>(catalog)]->setChecked(true);
    {
        // Blocked so that the glass is shown exactly once, by the call below. Left to the signal,
        // nothing would happen when index 0 was already current, and with both it would be shown
        // twice when it was not.
        const QSignalBlocker quiet(list);
        list->setCurrentIndex(0);
    }
    ComboClick(catalog);
}

void FrmGlassData::ComboClick(int catalog) {
    const QComboBox* list = lists_[static_cast<std::size_t>(catalog)];
    // Nothing is selected, as after Form_Load or in an empty list.
    if (list->currentIndex() < 0) return;
    // Passed by name, not by index: the list is in alphabetical order, so its index is not the
    // glass's place in the catalog.
    ShowGlass(catalog, list->currentText().toStdString());
}

void FrmGlassData::PlotIndexCurve() { PlotIndexCurveFrame(*Picture1_); }

// Computes the sheet of one glass and puts it on the form. The order counts: nothing shown is
// touched before the computation has succeeded, and the branch without data returns before any
// field that is then unset is read.
void FrmGlassData::ShowGlass(int catalog, const std::string& name) {
    GlassData g;
    try {
        g = ComputeGlassData(*AllCatalogs()[static_cast<std::size_t>(catalog)], name,
                             LookupConditions(design_));
    } catch (const VoranError&) {
        return; // keeps what it showed
    }
    shown_ = std::move(g);
    // The wavelengths are the same for every glass, so they are filled in even for one without
    // data.
    for (std::size_t i = 0; i < kSpectralLines.size(); ++i)
        Label16_[i]->setText(Q(PlainSingle(kSpectralLines[i].wavelength)));
    if (!shown_.hasData) {
        ShowNoData();
        return;
    }
    for (std::size_t i = 0; i < kSpectralLines.size(); ++i)
        LblInd_[i]->setText(Q(PlainDouble(shown_.lineIndex[i])));
    const GlassDispersion& p = shown_.dispersion;
    // Abbe numbers get 2 decimals and partial dispersions 6, since the latter differ between
    // glasses only in their later digits.
    Label8_->setText(Optional(p.vd, 2));
    Label10_->setText(Optional(p.ve, 2));
    Label27_->setText(Optional(p.PFe, 6));
    Label30_->setText(Optional(p.PeC, 6));
    Label31_->setText(Optional(p.Pge, 6));
    Label36_->setText(Optional(p.PgF, 6));
    // The frame comes first and the curve last, so that the curve is drawn over what is already
    // there.
    PlotIndexCurve();
    PrintIndexCaption(*Picture1_, shown_.caption);
    // Blank where the catalog holds no such value; the glass still has its indices, so "no data"
    // would be wrong here.
    LblExpansion_->setText(shown_.expansion ? Q(FixedText(*shown_.expansion, 2)) : QString());
    LblDensity_->setText(shown_.density ? Q(FixedText(*shown_.density, 2)) : QString());
    DrawIndexCurve(*Picture1_, shown_.curve);
}

// A glass the catalog lists without data: said in every value, no chart.
void FrmGlassData::ShowNoData() {
    // The sixteen index fields are emptied, and the eight values below carry the words instead.
    // Both steps are needed, as the labels still hold the glass shown before.
    for (QLabel* l : LblInd_)
        l->clear();
    for (QLabel* l :
         {Label8_, Label10_, Label27_, Label30_, Label31_, Label36_, LblExpansion_, LblDensity_})
        l->setText(kNoData);
    // Removes the previous glass's curve, which would otherwise stand beside the new selection.
    Picture1_->Cls();
    Picture1_->Refresh();
}

} // namespace voran
