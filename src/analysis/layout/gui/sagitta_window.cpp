/*
 * Writes one of two text reports, picked by SagittaMode_, on a drawing surface inside a scroll
 * area. Activation keeps the current design, computes the rows or allowances for the mode and sets
 * written_. writeReport then only lays out those stored results, so a resize repeats the layout
 * without computing anything. In mode 0, the initial value, an activation computes nothing and
 * leaves the page empty, so setMode has to choose a report first.
 */
#include "analysis/layout/gui/sagitta_window.h"

#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "analysis/layout/sagitta.h"
#include "common/number_text.h"
#include "model/lens_data_sheet.h"
#include "platform/drawing_surface.h"
#include "platform/text_printer.h"

namespace voran {

namespace {

AnalysisFrame SagittaFrame() {
    AnalysisFrame f;
    f.menu = {{"MnuUpdate", "&Update", FrameCommand::Own},
              {"Exit", "&Exit", FrameCommand::Exit},
              {"Print", "&Print", FrameCommand::Print},
              {"SaveImage", "&Save as bmp file", FrameCommand::Save}};
    f.print = FramePrint::Own;
    f.scaleControls = false; // a resize changes nothing
    return f;
}

// A half-diameter as it is stored: a number in its compact form, a text as it stands.
PrintItem Stored(const Tagged& v) {
    if (v.isNumber()) return Plain(v.toNumber());
    return PrintItem(v.toText());
}

// The order must match the first index of AllowanceResult::value, since WriteAllowances pairs
// label and values by position. An entry left out at the end would be a null pointer, not a
// compile error.
constexpr const char* kAllowanceLabels[kAllowances] = {
    "  Out      of    Focus   +/- ", "  Long. Marg. Spher.     +/- ",
    "  Transv.Marg. Spher.   +/- ",  "  Long. Zonal Spher.     +/- ",
    "  Tangential    Coma     +/- ", "  Axial         Color    +/- ",
    "  Lateral       Color    +/- "};

} // namespace

FrmSagitta::FrmSagitta(LensDataSheet& sheet, QWidget* parent)
    : AnalysisWindow(QStringLiteral("FrmSagitta"), QStringLiteral("Sagitta Table"), SagittaFrame(),
                     parent),
      sheet_(sheet) {
    setSizeTwips(10400, 7000);
    auto* layout = new QVBoxLayout(body());
    layout->setContentsMargins(0, 0, 0, 0);
    // The report's rules run wider than the window: the page grows to hold
    // every line and scrolls, rather than cutting them at the edge.
    scroll_ = new QScrollArea(body());
    scroll_->setObjectName(QStringLiteral("ReportView"));
    scroll_->setFrameShape(QFrame::NoFrame);
    // The scroll area must leave the surface at the size writeReport gives it; a resizable widget
    // would be fitted to the view by the scroll area itself.
    scroll_->setWidgetResizable(false);
    surface_ = new DrawingSurface;
    surface_->setObjectName(QStringLiteral("Report"));
    surface_->setBackColor(palette().color(QPalette::Window));
    surface_->setFontName(QStringLiteral("Verdana"));
    surface_->setFontSize(8.25);
    // setWidget makes the scroll area the parent of the surface, which is why the surface is
    // created without one.
    scroll_->setWidget(surface_);
    layout->addWidget(scroll_);
    printer_ = &own<TextPrinter>(*surface_);
    onCommand("MnuUpdate", [this] { MnuUpdate_Click(); });
}

// Activating at once computes the result for the new mode before it is laid out; without that, the
// page could show a member that was never filled.
void FrmSagitta::setMode(int mode) {
    SagittaMode_ = mode;
    Form_Activate();
}

void FrmSagitta::Form_Activate() {
    markUpToDate(); // the tables are written afresh
    const Design& d = sheet_.design();
    keepDesign(d);
    // Only the result of the current mode is refreshed. The other member may date from an earlier
    // activation, or be empty.
    if (SagittaMode_ == 1) sags_ = SagittaTable(d);
    if (SagittaMode_ == 2) allowances_ = ComputeAllowances(d);
    written_ = true;
    writeReport();
}

// The same report, on a page that follows the view (in the screen's pixels).
void FrmSagitta::Form_Resize() {
    if (written_) writeReport();
}

void FrmSagitta::writeReport() {
    // The page is at least the view, and as large as its text needs.
    const QSize view = scroll_->viewport()->size();
    surface_->resize(view);
    // The extent of the text is known only after it is written, so the first pass measures and a
    // second one writes again on the enlarged page. With a view of 600 by 400 and text ending at
    // 1500.2 by 380, the page becomes 1505 by 400. When the text fits the view, the first pass is
    // the last.
    for (int pass = 0; pass < 2; ++pass) {
        printer_->Clear();
        if (SagittaMode_ == 1) WriteSagittaTable();
        if (SagittaMode_ == 2) WriteAllowances();
        // Starts as a null rectangle, which leaves the united boxes unchanged; with no text at all
        // the view's size wins.
        QRectF used;
        for (const DrawnText& t : surface_->drawnTexts())
            used |= t.box;
        const QSize need(std::max(view.width(), static_cast<int>(std::ceil(used.right())) + 4),
                         std::max(view.height(), static_cast<int>(std::ceil(used.bottom())) + 4));
        if (need == surface_->size()) break;
        surface_->resize(need);
    }
    surface_->Refresh();
}

void FrmSagitta::WriteSagittaTable() {
    const Design& d = keptDesign();
    TextPrinter& p = *printer_;
    p.setPositionTwips(300, 0);
    p.Print({Zone(), "FILE ", Zone(), Zone(), d.DesignFileName});
    std::string dotted(215, '-');
    dotted[30] = '.';
    p.Print({dotted});
    p.Print({std::string(214, '-')});
    p.Print();
    p.Print({Zone(), "SURF.", Zone(), "TYPE", Zone(), "HALF-DIAM.", Zone(), " SAGITTA"});
    p.Print();
    for (const SagittaRow& row : sags_) {
        // A surface that cannot reach its rim is listed without a sagitta.
        p.Print({Zone(), Plain(row.surface), Zone(), SagittaTypeText(row.type), Zone(),
                 Stored(row.halfDiameter), Zone(), row.sag ? Plain(*row.sag) : PrintItem("")});
    }
}

void FrmSagitta::WriteAllowances() {
    setWindowTitle(QStringLiteral("   Aberration Allowances for current design"));
    const Design& d = keptDesign();
    const AllowanceResult& r = allowances_;
    TextPrinter& p = *printer_;
    p.setPositionTwips(300, 0);
    p.Print({Zone(), "FILE ", Zone(), Zone(), d.DesignFileName});
    const std::string rule(215, '-');
    p.Print({rule});
    p.Print({rule});
    p.Print();
    // A failed trace ends the report here, before the stored allowances are read.
    if (r.failed) {
        p.Print({"     The marginal ray cannot be traced at surface " + std::to_string(r.failedAt) +
                 ": " + r.failure});
        return;
    }
    p.setBold(true);
    p.Print({"     ABERRATION ALLOWANCES corresponding to ONE-QUARTER wave OPD (Rayleigh limit)"});
    p.Print();
    p.setBold(false);
    p.Print();
    // The heading takes one Zone more than the rows below, because its short label ends well
    // before the long allowance labels do.
    std::vector<PrintItem> wl = {"  WL", Zone()};
    for (int k = 1; k <= kMaxWavelengths; ++k) {
        wl.push_back(Zone());
        wl.push_back(PrintItem(StrSingle(d.Wavelength[k])));
    }
    p.Print(wl);
    p.Print();
    if (r.afocal) {
        p.Print({"     Afocal system: the marginal ray leaves parallel to the axis, so no "
                 "allowance exists."});
        return;
    }
    for (int a = 0; a < kAllowances; ++a) {
        std::vector<PrintItem> line = {kAllowanceLabels[a]};
        for (int k = 1; k <= kMaxWavelengths; ++k) {
            line.push_back(Zone());
            // Every column is filled so that the rows keep their shape: with three wavelengths in
            // use, columns 1 to 3 show five decimals and the rest a plain 0.
            const bool used = k <= d.WavelengthCount;
            const double v = r.value[static_cast<std::size_t>(a)][static_cast<std::size_t>(k)];
            line.push_back(used ? Fixed(v, 5) : Plain(0));
        }
        p.Print(line);
    }
}

} // namespace voran
