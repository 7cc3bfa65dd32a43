/*
 * Prints the first-order data and the third-order aberrations of the design as text on a scrolling
 * page. Each button's handler passes one printing method to RunCommand, which runs it, deals with
 * failures and repaints the page. The printing method clears the page, writes its headings, gets a
 * fresh trace from Trace and prints the figures derived from it. Neither trace nor figures are
 * kept between commands, so each command works from the design and field of that moment. A refusal
 * travels from Trace to RunCommand as an exception.
 */
#include "analysis/aberrations/gui/paraxial_window.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "common/errors.h"
#include "common/number_text.h"
#include "model/lens_data_sheet.h"
#include "model/sheet_rows.h"
#include "platform/colors.h"
#include "platform/drawing_surface.h"
#include "platform/message_box.h"
#include "platform/scroll_page.h"
#include "platform/twips.h"

namespace voran {

namespace {

// A refused trace: its message is shown and the window closes.
class Refused : public std::exception {};

// The row must already have its layout, since the button is added through row->layout(). The width
// is the larger of 1770 twips and the size hint, so short captions give equal buttons and a long
// caption or wide font is not cut off.
QPushButton* Button(QWidget* row, const char* name, const char* text) {
    auto* b = new QPushButton(QString::fromLatin1(text), row);
    b->setObjectName(QString::fromLatin1(name));
    b->setFixedHeight(TwipsToPixels(375));
    b->setMinimumWidth(std::max(TwipsToPixels(1770), b->sizeHint().width()));
    row->layout()->addWidget(b);
    return b;
}

} // namespace

Frmseidel1::Frmseidel1(LensDataSheet& sheet, QWidget* parent)
    : AnalysisWindow(
          QStringLiteral("Frmseidel1"),
          QStringLiteral("Paraxial  Analysis  and Third-Order Aberrations"),
          [] {
              AnalysisFrame f;
              f.windowList = {"Window", "&Window"};
              f.print = FramePrint::Plain;
              return f;
          }(),
          parent),
      sheet_(sheet) {
    setSizeTwips(9300, 7500);
    // The buttons keep their size; the page takes the rest of the window.
    auto* layout = new QVBoxLayout(body());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* row = new QWidget(body());
    row->setObjectName(QStringLiteral("ButtonRow"));
    row->setFixedHeight(TwipsToPixels(600));
    auto* buttons = new QHBoxLayout(row);
    // The margins and the button height of 375 twips fill the row exactly: 80 + 375 + 145 = 600.
    // Changing one of them means adjusting another.
    buttons->setContentsMargins(TwipsToPixels(60), TwipsToPixels(80), TwipsToPixels(60),
                                TwipsToPixels(145));
    buttons->setSpacing(TwipsToPixels(60));
    connect(Button(row, "CmdParSetup", "Paraxial SETUP"), &QPushButton::clicked, this,
            &Frmseidel1::CmdParSetup_Click);
    connect(Button(row, "CmdRayTrace", "Parax. RAY-TRACE"), &QPushButton::clicked, this,
            &Frmseidel1::CmdRayTrace_Click);
    connect(Button(row, "CmdSeidel", "SEIDEL Coeff."), &QPushButton::clicked, this,
            &Frmseidel1::CmdSeidel_Click);
    connect(Button(row, "CmdTransv", "TRANSVERSAL Ab."), &QPushButton::clicked, this,
            &Frmseidel1::CmdTransv_Click);
    connect(Button(row, "CmdLong", "LONGITUDINAL Ab."), &QPushButton::clicked, this,
            &Frmseidel1::CmdLong_Click);
    // The stretch takes up the spare width, so the buttons stay together at the left.
    buttons->addStretch(1);
    layout->addWidget(row);
    picOuter_ = new ScrollPage(13000, 36000, body());
    layout->addWidget(picOuter_, 1);
}

TextPrinter& Frmseidel1::printer() { return picOuter_->printer(); }

ParaxialAnalysisTrace Frmseidel1::Trace() const {
    // An InputError carries a message for the user, so it is shown here and replaced by Refused,
    // which tells RunCommand that nothing more needs saying. Other exceptions pass through and end
    // in RunCommand's general message.
    try {
        return TraceParaxialAnalysis(sheet_.design(), ReadFieldAngles(sheet_),
                                     Val(sheet_.Text3.text()));
    } catch (const InputError& e) {
        MsgBox(QString::fromUtf8(e.what()));
        throw Refused();
    }
}

void Frmseidel1::RunCommand(const std::function<void()>& print) {
    markUpToDate(); // every command writes the page afresh
    // Refused derives from std::exception, so its handler has to stand first; behind the general
    // one it would not be reached, and a refusal would add "Error!" and leave the window open.
    try {
        print();
    } catch (const Refused&) {
        Exit_Click();
    } catch (const std::exception&) {
        MsgBox(QStringLiteral("Error!"));
    }
    // Reached after success and failure alike, so a partly printed page is repainted too. It also
    // runs after Exit_Click, which therefore must not destroy this window on the spot.
    picOuter_->canvas()->update();
}

void Frmseidel1::PrintUncenteredWarning() {
    // Only the value 1 brings the warning. The colour goes back to black afterwards because the
    // commands share one printer, and later text would otherwise come out in light red.
    if (sheet_.design().UncenteredFlag != 1) return;
    TextPrinter& p = printer();
    p.setColor(QBColor(12));
    p.Print({Zone(), "Uncentered system: calculation based on paraxial raytrace may be invalid"});
    p.setColor(QBColor(0));
}

void Frmseidel1::PrintRayTrace() {
    TextPrinter& p = printer();
    p.Clear();
    p.Print();
    p.Print();
    p.setBold(true);
    p.Print({Zone(), Zone(), "*********** PARAXIAL RAY-TRACE ************"});
    p.setBold(false);
    p.Print();
    p.setUnderline(true);
    p.Print({Tab(25), "MARGINAL RAY", Tab(70), " CHIEF-RAY "});
    p.setUnderline(false);
    p.Print();
    p.Print({Tab(10), " SURF.", Tab(25), "HEIGHT", Tab(45), " ANGLE", Tab(70), "HEIGHT", Tab(90),
             "ANGLE"});
    p.Print();
    // The trace comes after the headings, so when it fails they are left on the page without
    // figures.
    const ParaxialAnalysisTrace t = Trace();
    // Surfaces count from 1 and the trace arrays are read with the same index, so element 0 is not
    // printed. The tab stops repeat those of the heading and have to move with them.
    for (int k = 1; k <= t.surfaces; ++k) {
        const auto K = static_cast<std::size_t>(k);
        p.Print({Tab(10), Plain(k), Tab(25), Fixed(t.marginal.y[K], 6), Tab(45),
                 Fixed(t.marginal.u[K], 6), Tab(70), Fixed(t.chief.y[K], 6), Tab(90),
                 Fixed(t.chief.u[K], 6)});
    }
    p.Print();
    // The image is not among the numbered surfaces; ImageRow derives its heights and slopes from
    // the trace, and they go into the same columns.
    const ParaxialImageRow image = ImageRow(t);
    p.Print({Tab(10), "IMAGE", Tab(25), Fixed(image.marginalHeight, 6), Tab(45),
             Fixed(image.marginalSlope, 6), Tab(70), Fixed(image.chiefHeight, 6), Tab(90),
             Fixed(image.chiefSlope, 6)});
    p.Print();
    PrintUncenteredWarning();
}

void Frmseidel1::PrintParaxialSetup() {
    TextPrinter& p = printer();
    p.Clear();
    p.Print();
    p.Print();
    p.setUnderline(true);
    p.Print({Zone(), "PARAXIAL SETUP"});
    p.setUnderline(false);
    p.Print();
    p.Print();
    // The setup needs the angles themselves, while Trace reads them again on its own; the two
    // agree because nothing edits the sheet in between.
    const FieldAngles angles = ReadFieldAngles(sheet_);
    const ParaxialAnalysisTrace t = Trace();
    const ParaxialSetup s = ComputeParaxialSetup(sheet_.design(), t, angles);
    // The tab puts the values in one column however long the label is, so the blanks that pad some
    // labels do not affect the alignment.
    auto row = [&p](const char* label, const PrintItem& value) {
        p.Print({Zone(), label, Tab(70), value});
    };
    if (s.finite) {
        row("OBJECT DISTANCE       ", Plain(s.objectDistance));
        row("OBJECT HEIGHT         ", Plain(s.objectHeight));
        row("EFFECTIVE FOCAL LENGTH", Fixed(s.focalLength, 3));
        row("LATERAL MAGNIFICATION", Fixed(s.magnification, 6));
    } else {
        // An object at infinity has no distance to print and a lateral magnification of zero, so
        // both rows are constants, and the half field angle takes the place of the object height.
        row("OBJECT DISTANCE       ", "INFINITY");
        row("HALF- FIELD ANGLE     ", Plain(s.halfFieldY));
        row("EFFECTIVE FOCAL LENGTH", Fixed(s.focalLength, 3));
        row("LATERAL MAGNIFICATION", Plain(0));
    }
    row("GAUSSIAN IMAGE DISTANCE", Fixed(s.imageDistance, 3));
    row("GAUSSIAN IMAGE HEIGHT ", Fixed(s.imageHeight, 4));
    row("F-NUMBER             ", Fixed(s.fNumber, 4));
    p.Print();
    row("LAGRANGE INVARIANT    ", Fixed(s.lagrange, 6));
    row("FIRST SURF. to ENTRANCE PUPIL", Fixed(s.entrancePupil, 4));
    row("LAST  SURF. to EXIT     PUPIL", Fixed(s.exitPupil, 4));
    row("ENTRANCE PUPIL DIAMETER", Plain(s.entranceDiameter));
    row("EXIT PUPIL DIAMETER    ", Fixed(s.exitDiameter, 3));
    // A flat Petzval surface has an infinite radius, and 0 is printed to stand for it.
    row("PETZVAL CURVATURE RADIUS", s.flatPetzval ? Plain(0) : Fixed(s.petzvalRadius, 3));
    p.Print();
    PrintUncenteredWarning();
}

void Frmseidel1::PrintThirdOrder(ThirdOrderTable table) {
    // Indexed by the numeric value of ThirdOrderTable, so the titles must stay in the order of its
    // enumerators.
    static const char* const kTitles[] = {"SEIDEL COEFFICIENTS", "LONGITUDINAL ABERRATIONS",
                                          "TRANSVERSAL ABERRATIONS"};
    TextPrinter& p = printer();
    p.Clear();
    p.Print();
    p.Print();
    p.setUnderline(true);
    p.Print({Zone(), kTitles[static_cast<int>(table)]});
    p.setUnderline(false);
    p.Print();
    p.Print({Zone(), "SURFACE", Zone(), "SPHERICAL", Zone(), "  COMA", Zone(), "ASTIG.", Zone(),
             "DIST.", Zone(), "PETZVAL"});
    p.Print();
    const ParaxialAnalysisTrace t = Trace();
    const ThirdOrderResult r = ComputeThirdOrder(sheet_.design(), t, table);
    for (const ThirdOrderRow& row : r.rows) {
        std::vector<PrintItem> items{Zone(), Plain(row.surface)};
        for (double v : row.shown) {
            items.push_back(Zone());
            items.push_back(Fixed(v, 6));
        }
        p.Print(items);
        if (!row.aspheric) continue;
        // The label stands in the first zone, which the surface line above leaves blank, so the
        // surface number and the contributions fall under those of that line.
        items = {"[Asph.Contr.]", Zone(), Plain(row.surface)};
        for (double v : row.asphShown) {
            items.push_back(Zone());
            items.push_back(Fixed(v, 6));
        }
        p.Print(items);
    }
    p.Print();
    p.Print();
    std::vector<PrintItem> sum{Zone(), table == ThirdOrderTable::Seidel ? "[ SUM ] " : "[ SUM ]"};
    for (double v : r.sumRow) {
        sum.push_back(Zone());
        sum.push_back(Fixed(v, 6));
    }
    p.Print(sum);
    // Three zones lead to the COMA column, as the surface number follows one zone and the
    // spherical term two. The tag tells which coma is summed there: tangential in the longitudinal
    // table, sagittal in the transverse one; the Seidel table gets no tag.
    if (table == ThirdOrderTable::Longitudinal)
        p.Print({Zone(), Zone(), Zone(), "[TANG.Coma]"});
    else if (table == ThirdOrderTable::Transverse)
        p.Print({Zone(), Zone(), Zone(), "[SAG.Coma]"});
    p.Print();
    PrintUncenteredWarning();
}

} // namespace voran
