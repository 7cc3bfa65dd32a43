// A disabled control shows its caption in the program's grey, also where the
// program gave the caption a colour of its own: the lens data's "Object
// Dist." for an object at infinity and "Y Direction" for a finite one, and
// every caption of every window the command table opens.
#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "analysis/flat_plot_support.h"
#include "app/command_table.h"
#include "every_window.h"
#include "program_fixture.h"

namespace voran {
namespace {

const QColor kGrey(128, 128, 128);

// The darkest pixel of the caption `label` draws.
int DarkestLevel(QLabel* label) {
    const QImage image = label->grab().toImage();
    int darkest = 255;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            darkest = std::min(darkest, std::min({c.red(), c.green(), c.blue()}));
        }
    return darkest;
}

TEST(DisabledCaptions, TheLensDataGreysTheCaptionOfTheBoxItDisables) {
    test::Program p;
    test::OpenExample(p.main, "cooke_triplet_50_f5.vrn");
    Frmdati* lens = p.lens();
    auto* distance = lens->findChild<QLabel*>(QStringLiteral("Label10"));
    auto* direction = lens->findChild<QLabel*>(QStringLiteral("Label6"));
    ASSERT_TRUE(distance && direction);
    ASSERT_FALSE(distance->isEnabled()) << "an object at infinity";
    EXPECT_GT(DarkestLevel(distance), 90) << "drawn grey, not black";
    EXPECT_LT(DarkestLevel(direction), 40) << "an enabled caption is black";

    TheSheet().chooseFinite();
    QApplication::processEvents();
    ASSERT_TRUE(distance->isEnabled());
    ASSERT_FALSE(direction->isEnabled());
    EXPECT_LT(DarkestLevel(distance), 40);
    EXPECT_GT(DarkestLevel(direction), 90);
}

TEST(DisabledCaptions, AreGreyInEveryWindow) {
    test::Program p;
    test::OpenExample(p.main, "cooke_triplet_50_f5.vrn");
    int seen = 0;
    auto check = [&](QWidget* window, const char* name) {
        for (QWidget* c : window->findChildren<QWidget*>()) {
            if (c->isEnabled() || !c->isVisibleTo(window)) continue;
            if (!qobject_cast<QLabel*>(c) && !qobject_cast<QAbstractButton*>(c) &&
                !qobject_cast<QGroupBox*>(c))
                continue;
            EXPECT_EQ(
                c->palette().color(QPalette::Disabled, QPalette::WindowText).name().toStdString(),
                kGrey.name().toStdString())
                << name << " " << c->objectName().toStdString();
            ++seen;
        }
    };
    check(p.lens(), "Frmdati");
    for (const CommandEntry& e : CommandTable())
        if (test::OpensWindow(e))
            test::VisitCommandWindow(p, e, [&](QWidget* w) { check(w, e.window); });
    EXPECT_GT(seen, 20);
}

} // namespace
} // namespace voran
