/*
 * Traces one real ray through the design and lists its coordinates surface by surface, on the
 * screen and on paper. A band at the top carries both the printed header and the input controls,
 * and the table stands on a scrolling page below. TraceAndList reads the boxes, stores the result,
 * keeps the design and field angles that go with it and rewrites both parts. WriteHeader and
 * PrintTable serve screen and printer alike and read that kept state, not the sheet, so keepShown
 * must run before them.
 */
#include "analysis/layout/gui/real_ray_window.h"

#include <QComboBox>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "analysis/layout/gui/layout_controls.h"
#include "common/errors.h"
#include "common/number_text.h"
#include "model/lens_data_sheet.h"
#include "model/sheet_rows.h"
#include "platform/controls.h"
#include "platform/drawing_surface.h"
#include "platform/message_box.h"
#include "platform/printing.h"
#include "platform/program_printer.h"
#include "platform/scroll_page.h"
#include "platform/text_printer.h"
#include "platform/twips.h"

namespace voran {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// A minimum height: FitBandToHeader makes the band taller when the font needs it.
constexpr double kBandTwips = 1600; // the header band above the table
// On the screen this is only the upper limit, and PrintHeader shortens the rule to the band's
// width.
constexpr int kRuleDashes = 223;    // a printed rule's length

AnalysisFrame RealRayFrame() {
    AnalysisFrame f;
    // Print is Own because the table is written to the printer as text by PrintRealRayTable, which
    // the constructor connects.
    f.menu = {{"Exit", "&Exit", FrameCommand::Exit},
              {"Print", "&Print", FrameCommand::Own},
              {"Help", "&Help", FrameCommand::Help}};
    f.help = FrameHelp::ViewerNotModal;
    f.scaleControls = false; // the page fits itself to the window
    return f;
}

} // namespace

FrmRealRay::FrmRealRay(LensDataSheet& sheet, QWidget* parent)
    : AnalysisWindow(QStringLiteral("FrmRealRay"), QStringLiteral("Real Ray Trace"), RealRayFrame(),
                     parent),
      sheet_(sheet) {
    keepShown(); // what the header shows from the first resize of its band on
    setSizeTwips(10600, 7250);
    auto* layout = new QVBoxLayout(body());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The band: the header is printed on it, the controls stand on it.
    header_ = new DrawingSurface(body());
    header_->setObjectName(QStringLiteral("Header"));
    header_->setFixedHeight(TwipsToPixels(kBandTwips));
    header_->setBackColor(palette().color(QPalette::Window));
    layout->addWidget(header_);
    // The controls are children of the band itself, since FitBandToHeader finds and moves them as
    // its direct children.
    QWidget* b = header_;
    MakeCaption(b, "Label6", QStringLiteral(" W.L. Selection"), 120, 560, 1500, 255);
    Combo1_ = MakeControl<QComboBox>(b, "Combo1", 120, 840, 1500, 315);
    MakeCaption(b, "Label7", QStringLiteral("B.F.L"), 1800, 560, 1300, 255);
    Text3_ = MakeControl<QLineEdit>(b, "Text3", 1800, 840, 1300, 315);
    MakeCaption(b, "Label1", QStringLiteral("X- Pupil  coord. of the ent. ray"), 3300, 540, 2700,
                255);
    Text1_ = MakeControl<QLineEdit>(b, "Text1", 6050, 510, 1000, 315);
    MakeCaption(b, "Label2", QStringLiteral("Y- Pupil  coord. of the ent. ray"), 3300, 920, 2700,
                255);
    Text2_ = MakeControl<QLineEdit>(b, "Text2", 6050, 890, 1000, 315);
    CmdReal_ = MakeControl<QPushButton>(b, "CmdReal", 7200, 560, 1600, 600);
    CmdReal_->setText(QStringLiteral("Trace   Real Ray"));
    // The sketch of the axes.
    auto* sketch = MakeControl<DrawingSurface>(b, "Picture1", 8880, 440, 1700, 940);
    sketch->setBackColor(palette().color(QPalette::Window));
    sketch->ScalePixels();
    // The axes meet 30 % across and 70 % down the sketch. Pixels count downwards, so the upward
    // axis ends at the small value of 5 % of the height.
    const double w = sketch->width(), h = sketch->height();
    sketch->setForeColor(Qt::black);
    sketch->Line(w * 0.3, h * 0.7, w * 0.3, h * 0.05); // Line1: Y up
    sketch->Line(w * 0.3, h * 0.7, w * 0.95, h * 0.7); // Line2: Z along the axis
    sketch->Line(w * 0.3, h * 0.7, w * 0.1, h * 0.98); // Line3: X towards the viewer
    MakeCaption(sketch, "Label3", QStringLiteral("Y"), 620, 0, 250, 255);
    MakeCaption(sketch, "Label4", QStringLiteral("Z (Opt.Axis)"), 540, 320, 1140, 255);
    MakeCaption(sketch, "Label5", QStringLiteral("X"), 0, 640, 250, 255);

    // Needs all the controls in place, as it measures them, and must precede PrintHeader, which
    // uses the gapLines_ it sets.
    FitBandToHeader();
    // The band takes the window's width once the window is laid out.
    connect(header_, &DrawingSurface::Resized, this, &FrmRealRay::PrintHeader);

    picOuter_ = new ScrollPage(13000, 33000, body());
    layout->addWidget(picOuter_, 1);
    selectAllOnFocus(Text1_);
    selectAllOnFocus(Text2_);

    // Opening: the reference focus, the header, the field, the wavelengths.
    const Design& d = sheet_.design();
    followReferenceFocus(d, Text3_, ZeroFocus::Vertex);
    fillReferenceFocus({FocusText::Fixed, 4});
    PrintHeader();
    picOuter_->printer().Clear();
    // Nothing is traced yet, so only the field or object lines appear.
    PrintTable(picOuter_->printer(), false);
    // Undefined slots are skipped, so position and slot can differ and the slot travels as item
    // data: with slots 1 and 3 defined, position 1 holds slot 3.
    for (int k = 1; k <= kMaxWavelengths; ++k)
        if (WavelengthSlotDefined(d, k)) Combo1_->addItem(Q(PlainSingle(d.Wavelength[k])), k);
    Combo1_->setCurrentIndex(0);

    onCommand("Print", [this] { PrintRealRayTable(); });
    connect(Combo1_, &QComboBox::activated, this, &FrmRealRay::Combo1_Click);
    connect(CmdReal_, &QPushButton::clicked, this, &FrmRealRay::CmdReal_Click);
    // At every focus loss, edited or not: a commit may have narrowed the beam.
    OnFocusLoss(Text1_, [this] { Text1_LostFocus(); });
    OnFocusLoss(Text2_, [this] { Text2_LostFocus(); });
}

// Only stores the slot; the table keeps the earlier wavelength until the next trace.
void FrmRealRay::Combo1_Click(int position) {
    if (position >= 0 && position < Combo1_->count()) slot_ = Combo1_->itemData(position).toInt();
}

void FrmRealRay::KeepWithinBeam(QLineEdit* box) {
    const double r = sheet_.design().EntranceBeamRadius;
    const double v = BoxValue(box);
    const double kept = ClampToBeam(v, r);
    // The text is rewritten only if the number had to change, so an entry such as "3 mm", read as
    // 3, stays as typed while 3 lies within the beam.
    if (kept != v) box->setText(Q(PlainDouble(kept)));
}

// The controls stand between the header's two rules: below the first, the
// second below them, in whatever height the header's font gives its lines.
void FrmRealRay::FitBandToHeader() {
    QFont bold = header_->font();
    bold.setBold(true);
    const double line = QFontMetricsF(bold).height();
    const int firstRuleBottom = static_cast<int>(std::ceil(3 * line)) + 2;
    // Direct children only: the sketch's own labels move with the sketch and would be shifted
    // twice.
    const auto controls = header_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    int top = header_->height(), bottom = 0;
    for (const QWidget* c : controls) {
        top = std::min(top, c->y());
        // QRect's bottom() is the last row inside the control, hence the 1 to get the edge below
        // it.
        bottom = std::max(bottom, c->geometry().bottom() + 1);
    }
    // All controls move by one amount, which keeps their arrangement, and never upwards. A topmost
    // control at 30 moves down by 20 to clear the 50.
    const int down = std::max(0, firstRuleBottom - top);
    for (QWidget* c : controls)
        c->move(c->x(), c->y() + down);
    bottom += down;
    // Blank lines needed to carry the second rule past the controls, at least the 4 used on paper.
    // With a shifted bottom of 112, (112 + 2 - 48) / 16 is 4.125, so 5.
    gapLines_ = std::max(4, static_cast<int>(std::ceil((bottom + 2 - 3 * line) / line)));
    // The 4 counts the two text lines and the two rules: with a gap of 5, 9 lines of 16 pixels
    // plus 2 make 146.
    const int band = static_cast<int>(std::ceil((4 + gapLines_) * line)) + 2;
    header_->setFixedHeight(std::max(TwipsToPixels(kBandTwips), band));
}

void FrmRealRay::keepShown() {
    keepDesign(sheet_.design());
    // PrintTable shows the angles only for a distance of 0, so they are not read otherwise.
    if (sheet_.design().ObjectDistance != 0) return;
    try {
        angles_ = ReadFieldAngles(sheet_);
    } catch (const VoranError&) {
        // Angles that cannot be read become default ones, so the window still opens and lists.
        angles_ = {};
    }
}

void FrmRealRay::PrintHeader() {
    TextPrinter p(*header_);
    p.Clear();
    p.setPositionTwips(10, 0);
    // On the screen a rule ends at the band's right edge.
    p.setBold(true);
    // Measured after setBold, because WriteHeader prints the rules in bold and a plain dash may be
    // narrower.
    const double dash = header_->TextWidth(QStringLiteral("-"));
    // A band 803 pixels wide with the text starting at 1 and dashes of 5 takes 160. A very narrow
    // band gives a negative number, which the clamp turns into 0.
    const int fit = static_cast<int>((header_->width() - p.position().x() - 2) / dash);
    WriteHeader(p, std::clamp(fit, 0, kRuleDashes), gapLines_);
    header_->Refresh();
}

void FrmRealRay::WriteHeader(TextPrinter& p, int rule, int gap) const {
    const Design& d = keptDesign();
    p.setBold(true);
    p.Print({Zone(), "FILE ", Zone(), Zone(), d.DesignFileName});
    p.Print({Zone(), "DESCRIPTION ", Zone(), d.DesignNotes});
    // `rule` must not be negative: the cast would make it a huge length.
    const std::string dashes(static_cast<std::size_t>(rule), '-');
    p.Print({dashes});
    for (int i = 0; i < gap; ++i)
        p.Print();
    p.Print({dashes});
    p.setBold(false);
}

// Returns true only once the document has been ended; a No, a cancelled printer choice and a
// failed print all give false.
bool FrmRealRay::PrintRealRayTable() {
    if (MsgBox(QStringLiteral("Do you want to print this window?"), MsgButtons::YesNo) ==
        MsgResult::No)
        return false;
    QPrinter& printer = CurrentPrinter();
    if (!ChoosePrinter(printer, this)) return false;
    try {
        TextPrinter paper(PrinterPages(printer));
        WriteHeader(paper, kRuleDashes, 4);
        // Before the first successful trace this prints the field or object lines alone, as on the
        // screen.
        PrintTable(paper, traced_);
        paper.EndDocument();
        return true;
    } catch (const std::exception& e) {
        ReportPrintFailure(e);
        return false;
    }
}

void FrmRealRay::PrintTable(TextPrinter& p, bool traced) const {
    const Design& d = keptDesign();
    if (d.ObjectDistance == 0) {
        const FieldAngles& a = angles_;
        p.Print({Zone(), Zone(), "Y-Direction", Zone(), Zone(), "X-Direction"});
        p.Print({"    Half-Field Angle", Zone(), Plain(a.y), Zone(), Zone(), Plain(a.x)});
    } else {
        p.Print({"    Object Distance ", Plain(d.ObjectDistance), Zone(), Zone(), "Object Height  ",
                 Plain(d.ObjectHeight)});
    }
    if (!traced) return;
    p.Print();
    p.setBold(true);
    p.Print();
    p.Print({"                SURF.", Zone(), "X", Zone(), "    Y", Zone(), "          Z"});
    p.setBold(false);
    p.Print();
    const RealRayResult& r = result_;
    // The Image line below uses the same tab columns 32, 52 and 72, so a change here must be made
    // there too.
    for (const RealRayRow& row : r.rows)
        p.Print({Zone(), Plain(row.surface), Tab(32), Fixed(row.x, 7), Tab(52), Fixed(row.y, 7),
                 Tab(72), Fixed(row.z, 7), Tab(90),
                 row.clipped ? "Vignetting at this surface !" : " "});
    // The surfaces reached are already listed; the reason replaces the Image line. With 6
    // surfaces, a failedAt of 3 reads "at surface 3" and 7 "at the image plane".
    if (r.failed) {
        const std::string where = r.failedAt == 0 ? "before surface 1"
                                  : r.failedAt > d.SurfaceCount
                                      ? "at the image plane"
                                      : "at surface " + std::to_string(r.failedAt);
        p.Print({Zone(), "The ray cannot be traced " + where + ": " + r.failure});
        return;
    }
    p.Print({Zone(), "Image", Tab(32), Fixed(r.imageX, 7), Tab(52), Fixed(r.imageY, 7), Tab(72),
             Fixed(r.imageZ, 7)});
    p.Print();
    if (r.uncentred)
        p.Print({"     UNCENTERED SYSTEM !!: ALL VALUES ARE IN LOCAL COORDINATE SYSTEM"});
}

void FrmRealRay::TraceAndList() {
    RealRaySettings s;
    s.slot = slot_;
    s.imageDistance = BoxValue(Text3_);
    s.pupilX = BoxValue(Text1_);
    s.pupilY = BoxValue(Text2_);
    try {
        // An exception leaves result_ unassigned, so the earlier table, its result and the kept
        // design stay together. A ray that merely fails on its way returns normally and is listed
        // with its reason.
        result_ = TraceRealRay(sheet_.design(), s);
    } catch (const std::exception& e) {
        MsgBox(QString::fromUtf8(e.what()));
        return;
    }
    traced_ = true;
    // Kept before both prints below, so that header and table describe the design just traced.
    keepShown();
    markUpToDate();
    PrintHeader();
    TextPrinter& p = picOuter_->printer();
    p.Clear();
    PrintTable(p, true);
    picOuter_->canvas()->Refresh();
}

} // namespace voran
