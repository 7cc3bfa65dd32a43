// The objective sketches drawn offscreen at two sizes and fonts: one
// patch of glass per lens, left to right inside the row the drawing gives,
// each lens thicker at the centre than at the rim when it is positive and
// the other way round when negative, and the title and marks drawn inside
// the widget.
#include <gtest/gtest.h>

#include <QImage>
#include <string>
#include <utility>
#include <vector>

#include "gui_test_support.h"
#include "wizards/objectives/gui/objective_sketch.h"

namespace voran {
namespace {

QImage Draw(const ObjectiveSketchSpec& spec, QSize size, int points,
            const QString& shot = QString()) {
    ObjectiveSketch sketch(nullptr, spec);
    sketch.resize(size);
    QFont font = sketch.font();
    font.setPointSize(points);
    sketch.setFont(font);
    if (!shot.isEmpty()) test::SaveScreenshot(&sketch, shot);
    return sketch.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The runs of glass along the row at height y (lens half-heights, -1 the
// top rim): where each begins and ends.
std::vector<std::pair<int, int>> GlassRuns(const QImage& image, const ObjectiveSketchSpec& spec,
                                           double y) {
    const int row = static_cast<int>((spec.axis + y * spec.half) * image.height());
    std::vector<std::pair<int, int>> runs;
    for (int x = 0; x < image.width(); ++x) {
        if (image.pixel(x, row) != ObjectiveSketch::kGlass) continue;
        if (!runs.empty() && runs.back().second == x - 1) {
            runs.back().second = x;
        } else {
            runs.push_back({x, x});
        }
    }
    return runs;
}

int DarkPixels(const QImage& image) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += qGray(image.pixel(x, y)) < 80;
    return n;
}

bool EdgeIsWhite(const QImage& image) {
    const QRgb white = qRgb(255, 255, 255);
    const int w = image.width(), h = image.height();
    for (int x = 0; x < w; ++x)
        if (image.pixel(x, 0) != white || image.pixel(x, h - 1) != white) return false;
    for (int y = 0; y < h; ++y)
        if (image.pixel(0, y) != white || image.pixel(w - 1, y) != white) return false;
    return true;
}

struct Drawing {
    const char* name;
    ObjectiveSketchSpec spec;
    const char* form; // each lens's power sign, front to back
};

std::vector<Drawing> Drawings() {
    return {
        {"fraunhofer", DoubletSketch(DoubletForm::Fraunhofer), "+-"}, // crown in front
        {"steinheil", DoubletSketch(DoubletForm::Steinheil), "-+"},   // flint in front
        {"triplet_pnp", TripletFormSketch(TripletForm::PositiveNegativePositive), "+-+"},
        {"triplet_npn", TripletFormSketch(TripletForm::NegativePositiveNegative), "-+-"},
        {"triplet", TripletSketch(), "+-+"},
    };
}

TEST(ObjectiveSketch, LensesInOrderOfTheirFormAndMarksInside) {
    // The small drawing with a large font: the text must shrink to stay inside.
    const struct {
        QSize size;
        int points;
    } draws[] = {{{180, 130}, 14}, {{360, 260}, 8}};
    for (const Drawing& c : Drawings()) {
        for (const auto& [size, points] : draws) {
            const std::string label = std::string(c.name) + " " + std::to_string(size.width());
            const QImage image = Draw(c.spec, size, points,
                                      QStringLiteral("objective_sketch_%1_%2")
                                          .arg(QString::fromLatin1(c.name))
                                          .arg(size.width()));
            ASSERT_EQ(image.size(), size) << label;
            EXPECT_GT(test::CountPixels(image, ObjectiveSketch::kGlass),
                      size.width() * size.height() / 40)
                << label;
            EXPECT_GT(DarkPixels(image), 20) << label << ": title or marks";
            EXPECT_TRUE(EdgeIsWhite(image)) << label << ": drawn up to the edge";

            // The lenses alone (the leaders would cut the glass): near the
            // axis and near the rim, one run of glass per lens inside the row.
            ObjectiveSketchSpec bare = c.spec;
            bare.marks.clear();
            const QImage lenses = Draw(bare, size, points);
            const std::size_t count = std::string(c.form).size();
            const auto centre = GlassRuns(lenses, bare, -0.25),
                       rim = GlassRuns(lenses, bare, -0.85);
            ASSERT_EQ(centre.size(), count) << label;
            ASSERT_EQ(rim.size(), count) << label;
            EXPECT_GE(centre.front().first, c.spec.left * size.width() - 1) << label;
            EXPECT_LE(centre.back().second, c.spec.right * size.width() + 1) << label;
            for (std::size_t i = 0; i < count; ++i) {
                const int thick = centre[i].second - centre[i].first;
                const int thin = rim[i].second - rim[i].first;
                if (c.form[i] == '+') {
                    EXPECT_GT(thick, thin) << label << " lens " << i;
                } else {
                    EXPECT_LT(thick, thin) << label << " lens " << i;
                }
            }
        }
    }
}

// Squeezed to a narrow strip or a flat band, a large font shrinks until the
// title and every mark fit inside; captions set on the corners move in.
TEST(ObjectiveSketch, TextStaysInsideASqueezedDrawing) {
    std::vector<Drawing> drawings = Drawings();
    ObjectiveSketchSpec corners{.title = "CORNERS", .lenses = {{.front = 0.3, .back = -0.3}}};
    corners.captions = {{"top left", 0, 0}, {"top right", 1, 0}, {"bottom", 0.5, 1}};
    drawings.push_back({"corners", corners, "+"});
    for (const Drawing& c : drawings) {
        for (const QSize size : {QSize(60, 130), QSize(360, 50), QSize(360, 260)}) {
            const QImage image = Draw(c.spec, size, 14);
            EXPECT_TRUE(EdgeIsWhite(image)) << c.name << " " << size.width();
            EXPECT_GT(DarkPixels(image), 0) << c.name << " " << size.width();
        }
    }
}

} // namespace
} // namespace voran
