/*
 * Lets the user enter a lens or mirror element and shows its drawing, data sheet and sag table in
 * three pictures. A click on Draw Element, or a settled resize once something has been drawn,
 * sends the box texts through CheckLensEntries or CheckMirrorEntries to the drawing routines. An
 * accepted result is moved into a member and passed to show, which paints it and records in shown_
 * where each picture lives. Form_Resize repaints from those pointers without computing again, so
 * they must point to members that outlive the call.
 */
#include "analysis/layout/gui/element_window.h"

#include <QFont>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <vector>

#include "common/errors.h"
#include "model/lens_data_sheet.h"
#include "platform/colors.h"
#include "platform/controls.h"
#include "platform/drawing_surface.h"
#include "platform/fonts.h"
#include "platform/input_filter.h"
#include "platform/message_box.h"
#include "platform/plot_labels.h"
#include "platform/shapes.h"

namespace voran {

namespace {

// Reads the string as UTF-8, which is also what toStdString in Text produces.
QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string Text(const QLineEdit* box) { return box->text().toStdString(); }

AnalysisFrame ElementFrame() {
    AnalysisFrame f;
    f.print = FramePrint::Plain;
    f.picture = PictureShape::Square;
    return f;
}

// There is no default case, so an enumerator added later without its own case draws solid.
DrawingSurface::DrawStyle SurfaceStyle(ElementLineStyle s) {
    switch (s) {
    case ElementLineStyle::Dash: return DrawingSurface::DrawStyle::Dash;
    case ElementLineStyle::Dot: return DrawingSurface::DrawStyle::Dot;
    case ElementLineStyle::DashDot: return DrawingSurface::DrawStyle::DashDot;
    case ElementLineStyle::Solid: break;
    }
    return DrawingSurface::DrawStyle::Solid;
}

DrawingSurface* MakePicture(QWidget* parent, const char* name, double left, double top,
                            double width, double height, const QString& font) {
    auto* p = MakeControl<DrawingSurface>(parent, name, left, top, width, height);
    p->setBackColor(Qt::white);
    p->setFontName(font);
    p->setFontSize(8.25);
    return p;
}

// How far right each horizontal text goes, in pixels: the texts that share an
// x form a column, which starts a little after the texts left of it on its
// rows end, so a caption and its value stand apart whatever the font's widths.
std::vector<double> ColumnShifts(const DrawingSurface& p, const std::vector<ElementText>& texts) {
    std::vector<double> shift(texts.size(), 0.0);
    std::vector<double> columns;
    for (const ElementText& t : texts)
        if (!t.rotated) columns.push_back(t.x);
    std::sort(columns.begin(), columns.end());
    // unique removes only neighbouring duplicates, so the sort has to come first; it also gives
    // the left-to-right order the loop below depends on.
    columns.erase(std::unique(columns.begin(), columns.end()), columns.end());
    const double gap = 2 * kLabelGap;
    for (const double x : columns) {
        const double left = p.ToPixels(x, 0).x();
        // Starting at 0 means a column is pushed right but never pulled left.
        double move = 0;
        for (std::size_t i = 0; i < texts.size(); ++i) {
            const ElementText& earlier = texts[i];
            if (earlier.rotated || earlier.x >= x) continue;
            // Only texts on a row this column also uses can push it; a long heading on a row of
            // its own has no effect. The exact comparison works for texts given the same
            // coordinate value.
            const bool sameRow = std::any_of(texts.begin(), texts.end(), [&](const ElementText& t) {
                return !t.rotated && t.x == x && t.y == earlier.y;
            });
            if (!sameRow) continue;
            // shift[i] is already final, because columns further left were handled first. If a
            // caption starts at pixel 10 and is 80 wide, and this column starts at 70, the column
            // moves by 20 plus the gap.
            const double end =
                p.ToPixels(earlier.x, 0).x() + shift[i] + TextWidthPixels(p, Q(earlier.text)) + gap;
            move = std::max(move, end - left);
        }
        // The whole column takes the largest move, so its texts stay aligned with each other.
        for (std::size_t i = 0; i < texts.size(); ++i)
            if (!texts[i].rotated && texts[i].x == x) shift[i] = move;
    }
    return shift;
}

} // namespace

void PaintElementPicture(DrawingSurface& p, const ElementPicture& pic) {
    p.Cls();
    if (!pic.empty()) {
        // Must come before any drawing or ToPixels call, as the coordinates in the picture are in
        // this scale.
        p.Scale(pic.left, pic.top, pic.right, pic.bottom);
        for (const ElementLine& line : pic.lines) {
            p.setDrawWidth(line.width);
            p.setDrawStyle(SurfaceStyle(line.style));
            const QColor c = ColorFromRgb(line.rgb);
            // Joins successive points; a line with fewer than two points draws nothing.
            for (std::size_t k = 1; k < line.points.size(); ++k)
                p.Line(line.points[k - 1].x, line.points[k - 1].y, line.points[k].x,
                       line.points[k].y, c);
        }
        // The last line's style and width would otherwise stay set on the surface.
        p.setDrawStyle(DrawingSurface::DrawStyle::Solid);
        p.setDrawWidth(1);
        const QFont turned = CarriedFont(u"Arial", 9);
        const std::vector<double> shift = ColumnShifts(p, pic.texts);
        for (std::size_t i = 0; i < pic.texts.size(); ++i) {
            const ElementText& t = pic.texts[i];
            p.setForeColor(ColorFromRgb(t.rgb));
            // The shift is in pixels, so it is added there and the x converted back; the y is used
            // as given.
            const QPointF at = p.ToPixels(t.x, t.y) + QPointF(shift[i], 0);
            p.setCurrentX(p.FromPixels(at).x());
            p.setCurrentY(t.y);
            if (t.rotated) {
                p.PrintRotated(Q(t.text), turned, 90);
            } else if (t.right) {
                // A little short of the column's rule.
                const QPointF end = p.ToPixels(*t.right, t.y) - QPointF(kLabelGap, 0);
                p.PrintFitted(Q(t.text), p.FromPixels(end).x());
            } else {
                p.Print(Q(t.text), false);
            }
        }
        // Puts back the colour that the last text left set.
        p.setForeColor(Qt::black);
    }
    p.Refresh();
}

FrmVolume::FrmVolume(LensDataSheet& sheet, QWidget* parent)
    : AnalysisWindow(QStringLiteral("FrmVolume"), QStringLiteral("Element Drawing"), ElementFrame(),
                     parent),
      sheet_(sheet) {
    QWidget* b = body();
    setSizeTwips(10300, 9450);
    auto* frame = MakeControl<QGroupBox>(b, "Frame1", 120, 120, 2775, 5520);
    // One row per input: its caption, then its box.
    double y = 180;
    auto option = [&](const char* name, const char* caption) {
        auto* o = MakeControl<QRadioButton>(frame, name, 120, y, 2500, 300);
        o->setText(QString::fromLatin1(caption));
        y += 330;
        return o;
    };
    auto input = [&](const char* label, const char* box, const char* caption) {
        MakeCaption(frame, label, QString::fromLatin1(caption), 120, y, 2580, 255);
        auto* t = MakeControl<QLineEdit>(frame, box, 120, y + 255, 1200, 315);
        selectAllOnFocus(t);
        y += 570;
        return t;
    };
    Option1_ = option("Option1", "LENS");
    Text1_ = input("Label1", "Text1", "Enter front surf. number ");
    Text2_ = input("Label2", "Text2", "Enter back surf. number ");
    Text6_ = input("Label6", "Text6", "Enter Hole Diameter");
    Text6_->setText(QStringLiteral("0"));
    Option2_ = option("Option2", "MIRROR");
    Text3_ = input("Label3", "Text3", "Enter mirror surf. number");
    Text4_ = input("Label4", "Text4", "Enter  Axial Thickness");
    Text5_ = input("Label5", "Text5", "Enter  Hole Diameter");
    Text5_->setText(QStringLiteral("0"));
    Text7_ = input("Label7", "Text7", "Enter Material");
    TakesText(Text7_); // the material's name, written on the data sheet
    Text8_ = input("Label8", "Text8", "Enter Density (g/cc)");
    Text8_->setText(QStringLiteral("2.6"));
    MakeControl<Shape>(b, "Shape1", 480, 5700, 2055, 615);
    CmdDraw_ = MakeControl<QPushButton>(b, "CmdDraw", 600, 5820, 1815, 375);
    CmdDraw_->setText(QStringLiteral("Draw Element"));
    Picture1_ = MakePicture(b, "Picture1", 3000, 0, 7215, 7095, QStringLiteral("Arial"));
    Picture2_ = MakePicture(b, "Picture2", 3000, 7095, 7215, 2295, QStringLiteral("Arial"));
    Picture3_ = MakePicture(b, "Picture3", 120, 6600, 2775, 2775, QStringLiteral("MS Sans Serif"));
    setFramePicture(Picture1_);

    connect(Option1_, &QRadioButton::clicked, this, &FrmVolume::Option1_Click);
    connect(Option2_, &QRadioButton::clicked, this, &FrmVolume::Option2_Click);
    connect(CmdDraw_, &QPushButton::clicked, this, &FrmVolume::CmdDraw_Click);
    // setChecked does not emit clicked, so the handler is called by hand to give the boxes their
    // first enabled state.
    Option1_->setChecked(true);
    Option1_Click();
    // A drawn element is drawn again from the boxes as they read now, once
    // the size has settled: a refused entry is told once, not at each step.
    computeAtEachSize(
        [this] {
            if (!ElementDrawn_) return;
            bool drawn = false;
            if (Option1_->isChecked())
                drawn = CheckLensEntries();
            else if (Option2_->isChecked())
                drawn = CheckMirrorEntries();
            // A sag table left from an earlier drawing keeps the mark.
            if (drawn && !shown_[2]) markUpToDate();
        },
        ComputeAt::SettledSize);
}

// Only the first two pictures are dropped; the sag table stays shown, and shown_[2] with it.
// Without the null pointers the next resize would paint the old element back.
void FrmVolume::Option1_Click() {
    Picture1_->Cls();
    Picture2_->Cls();
    shown_[0] = shown_[1] = nullptr;
    Option1_->setChecked(true);
    for (QLineEdit* t : {Text3_, Text4_, Text5_, Text7_})
        t->setEnabled(false);
    Text3_->clear();
    Text4_->clear();
    Text5_->setText(QStringLiteral("0"));
    Text7_->clear();
    for (QLineEdit* t : {Text1_, Text2_, Text6_})
        t->setEnabled(true);
}

void FrmVolume::Option2_Click() {
    Picture1_->Cls();
    Picture2_->Cls();
    shown_[0] = shown_[1] = nullptr;
    Option2_->setChecked(true);
    for (QLineEdit* t : {Text1_, Text2_, Text6_})
        t->setEnabled(false);
    Text1_->clear();
    Text2_->clear();
    Text6_->setText(QStringLiteral("0"));
    for (QLineEdit* t : {Text3_, Text4_, Text5_, Text7_})
        t->setEnabled(true);
}

void FrmVolume::CmdDraw_Click() {
    for (DrawingSurface* p : {Picture1_, Picture2_, Picture3_})
        p->Cls();
    // Forgets the old pictures before the entries are checked, so after a refusal all three stay
    // blank through a resize as well.
    shown_ = {};
    if (Option1_->isChecked()) CheckLensEntries();
    if (Option2_->isChecked()) CheckMirrorEntries();
    markUpToDate(); // all three were cleared: what they show now is this design's
}

// Keeps the second picture directly under the first and equally wide, with its own height
// unchanged, then repaints whatever is recorded as shown.
void FrmVolume::Form_Resize() {
    Picture2_->setGeometry(Picture2_->x(), Picture1_->y() + Picture1_->height(), Picture1_->width(),
                           Picture2_->height());
    const std::array<DrawingSurface*, 3> pictures{Picture1_, Picture2_, Picture3_};
    for (std::size_t k = 0; k < pictures.size(); ++k)
        if (shown_[k]) PaintElementPicture(*pictures[k], *shown_[k]);
}

// `drawing` and `sheet` are kept by address, so callers must pass pictures held in members, never
// those of a local result. `table` may be null and is copied.
void FrmVolume::show(const ElementPicture& drawing, const ElementPicture& sheet,
                     const ElementPicture* table) {
    PaintElementPicture(*Picture1_, drawing);
    PaintElementPicture(*Picture2_, sheet);
    shown_[0] = &drawing;
    shown_[1] = &sheet;
    if (!table) return; // the sag table shown may be an earlier design's
    // A copy: a later drawing without a table leaves this one shown.
    table_ = *table;
    PaintElementPicture(*Picture3_, table_);
    shown_[2] = &table_;
    markUpToDate();
}

// Returns true only when a new element was drawn. A refusal returns before lens_ is touched, so
// pointers in shown_ still lead to the previous result; a notice is told but does not stop the
// drawing.
bool FrmVolume::CheckLensEntries() {
    LensElementResult r =
        DrawLensElement(sheet_.design(), Text(Text1_), Text(Text2_), Text(Text6_));
    if (!r.refused.empty()) {
        MsgBox(Q(r.refused));
        return false;
    }
    if (!r.notice.empty()) MsgBox(Q(r.notice));
    // Moved into the member before show is called, because `r` ends with this function while the
    // pointers stay.
    lens_ = std::move(r);
    ElementDrawn_ = true;
    show(lens_.drawing, lens_.sheet, lens_.sagTableWritten ? &lens_.sagTable : nullptr);
    return true;
}

// Works as CheckLensEntries does, with its result in mirror_, so drawing a mirror leaves the last
// lens result intact.
bool FrmVolume::CheckMirrorEntries() {
    MirrorElementResult r = DrawMirrorElement(sheet_.design(), Text(Text3_), Text(Text4_),
                                              Text(Text5_), Text(Text7_), Text(Text8_));
    if (!r.refused.empty()) {
        MsgBox(Q(r.refused));
        return false;
    }
    mirror_ = std::move(r);
    ElementDrawn_ = true;
    show(mirror_.drawing, mirror_.sheet, mirror_.sagTableWritten ? &mirror_.sagTable : nullptr);
    return true;
}

} // namespace voran
