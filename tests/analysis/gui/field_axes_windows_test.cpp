// Every window that names figures tangential and sagittal and takes the X
// half-field names them by the field's own direction: the Newtonian example,
// round about its axis, opened with File > Open and its field typed into the
// lens data (in Y, in X with X Direction ticked, and at 45 degrees), shows
// the same named figures in each case, in its plots and in its text view;
// the captions that name the field and the pupil directions name those
// plotted.
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "analysis/aberrations/gui/ray_fan_window.h"
#include "analysis/diffraction/gui/geometric_mtf_window.h"
#include "analysis/diffraction/gui/mtf_field_window.h"
#include "analysis/diffraction/gui/mtf_tfocus_window.h"
#include "analysis/flat_plot_support.h"
#include "analysis/wavefront/gui/opd_fan_window.h"
#include "gui_test_support.h"
#include "platform/drawing_surface.h"
#include "platform/scroll_page.h"
#include "platform/text_printer.h"
#include "program_fixture.h"

namespace voran {
namespace {

// The field as typed: Y and X half-field angles, degrees; an X of "0" leaves
// X Direction unticked.
struct Field {
    const char* name;
    const char* y;
    const char* x;
    // The pupil directions the off-axis fans run along, as their axes name
    // them: tangential, sagittal.
    const char* tangential;
    const char* sagittal;
};
// 0.5 degree in Y, in X, and along the diagonal: tan X = tan Y = tan(0.5°)/√2,
// where the fans run along neither axis.
const Field kFields[] = {{"in Y", "0.5", "0", "Y", "X"},
                         {"in X", "0", "0.5", "X", "Y"},
                         {"at 45 degrees", "0.353557878066", "0.353557878066", "T", "S"}};

using Figures = std::vector<double>;

// What a window shows under each name.
struct Named {
    Figures tangential, sagittal;
};

// The curves of each of `results`' points.
template <class Results> Named MtfFigures(const Results& results) {
    Named f;
    for (const auto& r : results) {
        f.tangential.insert(f.tangential.end(), r.tangential.begin(), r.tangential.end());
        f.sagittal.insert(f.sagittal.end(), r.sagittal.begin(), r.sagittal.end());
    }
    return f;
}

struct Subject {
    const char* command;  // menu command
    const char* window;   // its objectName
    const char* text;     // the button that opens its text view, or nullptr
    double tolerance;     // of a figure, in its unit
    double textTolerance; // of a figure of the text view: a unit of its last decimal
    std::function<Named(QWidget*)> figures; // after its plot button
};

// A zone the screen blocks, in place of a figure.
constexpr double kGap = -99;

// The full-field fans as the plot and the tables show them, waves.
Named OpdFanFigures(QWidget* w) {
    const OpdFanData* data = qobject_cast<FrmOPDfan*>(w)->fullField();
    Named f;
    if (!data) return f;
    for (int slot = 1; slot <= kMaxWavelengths; ++slot)
        for (int z = 0; z < data->zonesPerFan; ++z) {
            f.tangential.push_back(OpdFanTableValue(*data, false, slot, z).value_or(kGap));
            f.sagittal.push_back(OpdFanTableValue(*data, true, slot, z).value_or(kGap));
        }
    return f;
}

// The three columns' fans, mm.
Named RayFanFigures(QWidget* w) {
    const auto& r = qobject_cast<FrmRayFan*>(w)->result();
    Named f;
    if (!r) return f;
    for (const RayFanResult& column : *r)
        for (std::size_t slot = 0; slot < kMaxWavelengths; ++slot) {
            const auto& t = column.tangential[slot].value;
            const auto& s = column.sagittal[slot].value;
            f.tangential.insert(f.tangential.end(), t.begin(), t.end());
            f.sagittal.insert(f.sagittal.end(), s.begin(), s.end());
        }
    return f;
}

template <class W> std::function<Named(QWidget*)> ResultFigures() {
    return [](QWidget* w) {
        const auto* r = qobject_cast<W*>(w)->result();
        return r ? MtfFigures(*r) : Named{};
    };
}

// The tolerances hold what is not the windows' doing. The example's fold
// flat, a sphere of 1e11 mm tilted 45 degrees, treats x and y alike only to
// the rounding of its sag (1e-7 of an MTF, 1e-6 waves, 2e-8 mm), and a
// geometric MTF counts a landing that moves by that much across a bin's edge
// in the next bin (1e-3). The 0.7 field takes 0.7 of each angle, so along
// the diagonal its field angle is 0.35 degree only to 2e-5 of itself (3e-6
// of an MTF, 2e-7 mm).
const Subject kSubjects[] = {
    {"MnuAnlDiffMTFfield", "FrmMTFfield", "Command2", 1e-5, 1.1e-3, ResultFigures<FrmMTFfield>()},
    {"MnuAnlDiffMTFtfocus", "FrmMTFtfocus", nullptr, 1e-6, 0, ResultFigures<FrmMTFtfocus>()},
    {"MnuAnlGeoMTFfield", "FrmMTFGeoField", "Command2", 3e-3, 3.1e-3,
     ResultFigures<FrmMTFGeoField>()},
    {"MnuAnlGeoMTFtfocus", "FrmMTFGeotfocus", "Command2", 3e-3, 3.1e-3,
     ResultFigures<FrmMTFGeotfocus>()},
    {"MnuAnlRayFan", "FrmRayFan", nullptr, 1e-6, 0, RayFanFigures},
    {"MnuAnlOPDcurves", "FrmOPDfan", "Command2", 5e-6, 5e-6, OpdFanFigures},
};

void PrintTo(const Subject& s, std::ostream* out) { *out << s.window; }

class FieldTyping : public test::Program {
protected:
    // The field typed into the lens data with the keyboard, X Direction
    // ticked for an X angle, and UPDATE PARAMETERS pressed.
    void typeField(const Field& f) {
        Frmdati* lens = LensDataWindow();
        Program::retype(lens->findChild<QLineEdit*>("Txtangolo"), QString::fromLatin1(f.y));
        auto* xDirection = lens->findChild<QCheckBox*>("Check2");
        const bool x = std::string(f.x) != "0";
        if (xDirection->isChecked() != x) QTest::mouseClick(xDirection, Qt::LeftButton);
        if (x) Program::retype(lens->findChild<QLineEdit*>("TxtangoloX"), QString::fromLatin1(f.x));
        QTest::mouseClick(lens->findChild<QPushButton*>("cmdupdate"), Qt::LeftButton);
        QApplication::processEvents();
    }
    // The window of menu command `command`, opened or brought to the front,
    // and its plot button pressed.
    QWidget* plotted(const char* command, const char* window) {
        main.command(QString::fromLatin1(command))->trigger();
        QApplication::processEvents();
        QWidget* w = main.childWindow(QString::fromLatin1(window));
        if (w) test::Click(w, QStringLiteral("Command1"));
        return w;
    }
};

class FieldAxesWindows : public ::testing::TestWithParam<Subject>, public FieldTyping {
protected:
    // The lines of the text view that `button` of `w` opens, closed again.
    static std::vector<QString> textLines(QWidget* w, const char* button) {
        std::vector<QString> lines;
        QTimer::singleShot(0, [&] {
            auto* view = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(view, nullptr);
            lines = view->findChild<ScrollPage*>()->printer().lineTexts();
            view->close();
        });
        test::Click(w, QString::fromLatin1(button));
        return lines;
    }
};

// The numbers of a text view's lines agree within `tolerance`; the rest of
// each line reads the same.
void ExpectSameText(const std::vector<QString>& a, const std::vector<QString>& b,
                    double tolerance) {
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        const QStringList ca = a[i].split(QLatin1Char('|')), cb = b[i].split(QLatin1Char('|'));
        ASSERT_EQ(ca.size(), cb.size()) << a[i].toStdString();
        for (qsizetype k = 0; k < ca.size(); ++k) {
            bool numberA = false, numberB = false;
            const double va = ca[k].trimmed().toDouble(&numberA);
            const double vb = cb[k].trimmed().toDouble(&numberB);
            if (numberA && numberB) {
                EXPECT_NEAR(va, vb, tolerance) << a[i].toStdString() << " / " << b[i].toStdString();
            } else {
                EXPECT_EQ(ca[k], cb[k]) << i;
            }
        }
    }
}

TEST_P(FieldAxesWindows, NamedFiguresFollowTheField) {
    const Subject& s = GetParam();
    test::OpenExample(main, "newtonian_150_f8.vrn");
    ASSERT_EQ(TheDesign().DesignFileName, "newtonian_150_f8.vrn");
    std::vector<Named> shown;
    std::vector<std::vector<QString>> texts;
    for (const Field& f : kFields) {
        SCOPED_TRACE(f.name);
        typeField(f);
        ASSERT_EQ(TheSheet().TxtangoloX.text(), f.x);
        QWidget* w = plotted(s.command, s.window);
        ASSERT_NE(w, nullptr);
        shown.push_back(s.figures(w));
        ASSERT_FALSE(shown.back().tangential.empty()) << "nothing computed";
        if (s.text) texts.push_back(textLines(w, s.text));
    }
    // Off axis the two names part.
    const Named& y = shown[0];
    ASSERT_EQ(y.tangential.size(), y.sagittal.size());
    double parted = 0;
    for (std::size_t i = 0; i < y.tangential.size(); ++i)
        if (y.tangential[i] != kGap && y.sagittal[i] != kGap)
            parted = std::max(parted, std::fabs(y.tangential[i] - y.sagittal[i]));
    EXPECT_GT(parted, 10 * s.tolerance) << "the case shows no fault";
    for (std::size_t c = 1; c < shown.size(); ++c) {
        SCOPED_TRACE(kFields[c].name);
        for (const bool sagittal : {false, true}) {
            const Figures& want = sagittal ? y.sagittal : y.tangential;
            const Figures& got = sagittal ? shown[c].sagittal : shown[c].tangential;
            ASSERT_EQ(got.size(), want.size());
            for (std::size_t i = 0; i < want.size(); ++i)
                EXPECT_NEAR(got[i], want[i], s.tolerance)
                    << (sagittal ? "sagittal " : "tangential ") << i;
        }
        if (s.text) ExpectSameText(texts[c], texts[0], s.textTolerance);
    }
}

// Whether `picture` drew `text`.
bool Drew(QWidget* picture, const std::string& text) {
    for (const DrawnText& t : DrawnTextLog::Of(picture).texts())
        if (t.text.toStdString() == text) return true;
    return false;
}

class FieldCaptions : public ::testing::Test, public FieldTyping {};

// The through-focus MTF's field box gives the angle it plots, 0.5 degree
// from the axis; the fans' axes name the pupil direction each runs along:
// y and x on axis, the field's own off it.
TEST_F(FieldCaptions, FollowTheFieldPlotted) {
    test::OpenExample(main, "newtonian_150_f8.vrn");
    ASSERT_EQ(TheDesign().DesignFileName, "newtonian_150_f8.vrn");
    for (const Field& f : kFields) {
        SCOPED_TRACE(f.name);
        typeField(f);
        const std::string along = f.tangential, across = f.sagittal;

        QWidget* mtf = plotted("MnuAnlDiffMTFtfocus", "FrmMTFtfocus");
        ASSERT_NE(mtf, nullptr);
        EXPECT_EQ(mtf->findChild<QLabel*>("Label8")->text().toStdString(), "0.5");

        auto* fan = qobject_cast<FrmRayFan*>(plotted("MnuAnlRayFan", "FrmRayFan"));
        ASSERT_NE(fan, nullptr);
        ASSERT_TRUE(fan->result());
        for (int column = 0; column < 3; ++column) {
            SCOPED_TRACE(column);
            const std::string t = column == 0 ? "Y" : along;
            const std::string s = column == 0 ? "X" : across;
            EXPECT_TRUE(Drew(fan->plot(column, true), "%" + t)) << "%" << t;
            EXPECT_TRUE(Drew(fan->plot(column, false), "%" + s)) << "%" << s;
        }

        auto* opd = qobject_cast<FrmOPDfan*>(plotted("MnuAnlOPDcurves", "FrmOPDfan"));
        ASSERT_NE(opd, nullptr);
        ASSERT_NE(opd->fullField(), nullptr);
        const auto caption = [opd](int picture, const char* name) {
            return opd->picture(picture)
                ->findChild<QLabel*>(QString::fromLatin1(name))
                ->text()
                .toStdString();
        };
        EXPECT_EQ(caption(1, "Label6"), "PY");
        EXPECT_EQ(caption(2, "Label7"), "PX");
        EXPECT_EQ(caption(3, "Label17"), "P" + along);
        EXPECT_EQ(caption(4, "Label18"), "P" + across);
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, FieldAxesWindows, ::testing::ValuesIn(kSubjects),
                         [](const ::testing::TestParamInfo<Subject>& info) {
                             return std::string(info.param.window);
                         });

} // namespace
} // namespace voran
