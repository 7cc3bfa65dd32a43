// The sketch of the two-mirror and Schmidt-Cassegrain pre-designs: each
// caption at the free place nearest where it belongs, whole inside the
// sketch and clear of the others at every size the window is dragged to,
// following it as it grows and shrinks, the same again at a size met before.
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <gtest/gtest.h>
#include <random>

#include "platform/drawing_surface.h"
#include "program_fixture.h"
#include "wizards/common/gui/two_mirror_sketch.h"

namespace voran {
namespace {

// Every place in reading order, each whole pixel from the area's top left;
// a place wins only when it is nearer than the best so far.
std::optional<QRectF> EveryPlaceInReadingOrder(const QSizeF& size, const QPointF& wanted,
                                               const QRectF& area,
                                               const std::vector<QRectF>& taken) {
    // Empty until a place fits, so a box larger than the area, or an area already full, gives no
    // place at all; NearestFreePlace must then give none either.
    std::optional<QRectF> best;
    double bestDistance = 0;
    // The far limits are inclusive: a box may touch the area's edge. The steps are whole pixels
    // from the area's corner, so with fractional sizes a strip narrower than a pixel can stay
    // unused at the right and bottom.
    for (double top = area.top(); top + size.height() <= area.bottom(); top += 1) {
        for (double left = area.left(); left + size.width() <= area.right(); left += 1) {
            const QRectF box(QPointF(left, top), size);
            const QPointF off = box.center() - wanted;
            // Height counts double: 10 pixels up or down cost 4 * 100 = 400, as much as 20 pixels
            // sideways, so a caption sooner slides along its line than leaves it.
            const double distance = off.x() * off.x() + 4 * off.y() * off.y();
            // A tie keeps the earlier place. Wanted at (100, 50), over a box from 94 to 106, a 10
            // by 6 caption fits with its left at 83 or at 107, both 12 off centre and 144 by this
            // measure; 83 comes first.
            if (best && distance >= bestDistance) continue;
            // One pixel of air is kept round the caption. QRectF::intersects does not count boxes
            // that only share an edge, so a gap of exactly one pixel is enough.
            const QRectF clear = box.adjusted(-1, -1, 1, 1);
            bool free = true;
            for (const QRectF& t : taken)
                free = free && !t.intersects(clear);
            if (!free) continue;
            best = box;
            bestDistance = distance;
        }
    }
    return best;
}

struct PlaceCase {
    const char* what;
    QSizeF size;
    QPointF wanted;
    std::vector<QRectF> taken;
};

TEST(NearestFreePlace, IsTheNearestOfEveryPlaceFirstInReadingOrder) {
    const QRectF area(1, 1, 198, 98);
    const std::vector<PlaceCase> cases = {
        {"an empty sketch", {20.5, 7.25}, {100, 50}, {}},
        {"wanted over a placed box", {20.5, 7.25}, {100, 50}, {{90, 45, 30, 10}}},
        {"two places equally near, left and right",
         {10, 6},
         {100, 50},
         {{94, 40, 12, 20}}},
        {"two places equally near, above and below",
         {10, 6},
         {100, 50},
         {{80, 46, 40, 8}}},
        {"wanted off the sketch", {30, 8}, {-40, 140}, {{1, 85, 40, 14}}},
        {"a row filled from edge to edge",
         {16.3, 9.7},
         {60, 50},
         {{1, 44, 70, 12}, {71.5, 44, 128, 12}}},
        {"no room left", {50, 40}, {100, 50}, {{1, 1, 198, 30}, {1, 60, 198, 39}}},
        {"a box larger than the sketch", {250, 10}, {100, 50}, {}},
        {"half pixels all round",
         {12.5, 5.5},
         {33.3, 66.6},
         {{20.5, 60.5, 25.5, 10.5}, {46.25, 61.75, 3.5, 3.5}, {10.5, 71.25, 40, 3}}},
    };
    for (const PlaceCase& c : cases) {
        const auto got = NearestFreePlace(c.size, c.wanted, area, c.taken);
        const auto want = EveryPlaceInReadingOrder(c.size, c.wanted, area, c.taken);
        // Both must agree on whether there is a place before either is dereferenced, so this is an
        // assertion and not an expectation.
        ASSERT_EQ(got.has_value(), want.has_value()) << c.what;
        if (want) {
            EXPECT_EQ(*got, *want) << c.what;
        }
    }
    // Crowds of captions such as a small sketch holds, in a fixed draw.
    std::mt19937 draw(127);
    // The seed is constant, so a build draws the same crowds on each run and the trial number in a
    // message leads back to its case.
    std::uniform_real_distribution<double> unit(0, 1);
    for (int trial = 0; trial < 300; ++trial) {
        const QRectF small(1, 1, 40 + 160 * unit(draw), 20 + 80 * unit(draw));
        std::vector<QRectF> taken;
        // Truncation gives 0 to 11 boxes. They may overlap each other and run over the sketch's
        // edge, and the search has to cope with both.
        const int count = static_cast<int>(12 * unit(draw));
        for (int k = 0; k < count; ++k)
            taken.emplace_back(small.left() + small.width() * unit(draw),
                               small.top() + small.height() * unit(draw), 4 + 40 * unit(draw),
                               4 + 10 * unit(draw));
        // Up to 43 by 13 in a sketch that may be only 40 by 20, so a draw can lack a place even
        // with nothing taken.
        const QSizeF size(3 + 40 * unit(draw), 3 + 10 * unit(draw));
        const QPointF wanted(small.width() * unit(draw), small.height() * unit(draw));
        const auto got = NearestFreePlace(size, wanted, small, taken);
        const auto want = EveryPlaceInReadingOrder(size, wanted, small, taken);
        ASSERT_EQ(got.has_value(), want.has_value()) << "draw " << trial;
        if (want) {
            EXPECT_EQ(*got, *want) << "draw " << trial;
        }
    }
}

struct SketchWindow {
    const char* command;
    const char* window;
    // An exact count: a caption left out for want of room fails here instead of passing as free of
    // overlap.
    std::size_t captions; // the sketch's
};

const SketchWindow kSketchWindows[] = {
    {"MnuTelDesCass", "Frmcassegrain", 13},
    {"MnuTelDesGreg", "Frmgregory", 10},
    {"MnuTelDesCouder", "FrmCouder", 6},
    {"MnuTelDesCompactSCspherical", "FrmSCassSpherical", 12},
    {"MnuTelDesCompactSC", "FrmSchCass", 12},
    {"MnuTelDesBaker", "FrmBaker", 10},
    {"MnuTelDesMonocentric", "FrmMonocentric", 13},
};

// The log of the window's sketch after a paint at its present size.
const DrawnTextLog* SketchLog(QWidget* window) {
    // The log is known by the type of its picture; logs of other drawings are passed over.
    // repaint() paints at once, where update() would only queue the paint, and the caller reads
    // the log straight afterwards.
    for (DrawnTextLog* log : window->findChildren<DrawnTextLog*>()) {
        if (!dynamic_cast<TwoMirrorSketch*>(log->picture())) continue;
        log->picture()->repaint();
        return log;
    }
    return nullptr;
}

TEST(TwoMirrorSketchCaptions, StayWholeAndApartAsTheWindowGrowsAndShrinks) {
    test::Program p;
    p.main.resize(1440, 810);
    QApplication::processEvents();
    for (const SketchWindow& c : kSketchWindows) {
        TheSheet().markSaved();
        p.main.command(QString::fromLatin1(c.command))->trigger();
        QApplication::processEvents();
        QWidget* w = p.main.childWindow(QString::fromLatin1(c.window));
        ASSERT_NE(w, nullptr) << c.window;
        QMdiSubWindow* frame = test::Frame(w);
        // From the top left corner it grows to the whole work area.
        frame->move(0, 0);
        const QSize designed = frame->size();
        const QSize full = p.main.mdiArea()->viewport()->size();
        std::vector<DrawnText> first, last;
        QSize lastSize;
        // Quarters of the way from the designed size to the full one: 0 is the designed size, 2
        // halfway, 4 the whole area. The last two steps shrink again, so sizes 2 and 0 are met a
        // second time.
        for (int k : {0, 1, 2, 3, 4, 2, 0}) {
            frame->resize(designed + (full - designed) * k / 4);
            QApplication::processEvents();
            const DrawnTextLog* log = SketchLog(w);
            ASSERT_NE(log, nullptr) << c.window;
            const std::string at = std::string(c.window) + " at " +
                                   std::to_string(log->picture()->width()) + "x" +
                                   std::to_string(log->picture()->height());
            const std::vector<DrawnText>& texts = log->texts();
            EXPECT_EQ(texts.size(), c.captions) << at;
            const QRectF inside(log->picture()->rect());
            for (std::size_t i = 0; i < texts.size(); ++i) {
                const std::string what = at + ": \"" + texts[i].text.toStdString() + "\"";
                EXPECT_TRUE(inside.contains(texts[i].box)) << what << " leaves the sketch";
                // Each pair is looked at once, the later caption against those before it.
                for (std::size_t j = 0; j < i; ++j)
                    EXPECT_FALSE(texts[i].box.intersects(texts[j].box))
                        << what << " overlaps \"" << texts[j].text.toStdString() << "\"";
            }
            // The captions follow the sketch to its new size.
            if (!last.empty() && log->picture()->size() != lastSize) {
                // One moved caption is enough, as others may rightly stay. Nothing is asked when
                // the layout left the sketch at the size of the step before.
                bool moved = false;
                for (std::size_t i = 0; i < texts.size() && i < last.size(); ++i)
                    moved = moved || texts[i].box != last[i].box;
                EXPECT_TRUE(moved) << at << ": every caption stayed where it was";
            }
            last = texts;
            lastSize = log->picture()->size();
            if (k != 0) continue;
            // Back at the designed size, the places are those it first had.
            if (first.empty()) {
                first = texts;
                continue;
            }
            // Captions are compared by index, so they must also be drawn in the same order as at
            // first.
            ASSERT_EQ(texts.size(), first.size()) << at;
            for (std::size_t i = 0; i < texts.size(); ++i) {
                EXPECT_EQ(texts[i].text, first[i].text) << at;
                EXPECT_EQ(texts[i].box, first[i].box) << at << " " << texts[i].text.toStdString();
            }
        }
        p.main.CloseChildWindows();
        QApplication::processEvents();
    }
}

} // namespace
} // namespace voran
