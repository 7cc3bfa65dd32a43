// The Maksutov pre-design windows: the camera "FrmMak" and the
// Maksutov-Cassegrain "FrmMakCass". Each works on its own copy of the design:
// its calculations, bars and glass group write that copy, the zonal check
// traces it, and "O.K. ANALYZE" copies the result into the lens data. The
// bars are offsets from the last calculation, which puts them back to their
// start, running the handler of each bar that moves.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "wizards/common/gui/corrector_window.h"
#include "wizards/maksutov/maksutov_cassegrain.h"
#include "wizards/objectives/zonal_check.h"

class QScrollBar;

namespace voran {

class ZonalCheckView;

struct MaksutovBarSpec {
    const char* name;
    const char* caption;
    int min, max, page;
    const char* valueLabel; // none: the bar's value is shown among the results
};

class MaksutovWindow : public CorrectorWindow {
    Q_OBJECT
public:
    ~MaksutovWindow() override;

    // The check of the design as it stands, as last shown.
    const PredesignCheckResult& check() const { return check_; }
    ZonalCheckView& checkView() { return *view_; }
    // HScroll1 .. HScrollN.
    QScrollBar* bar(int k) const { return bars_.at(static_cast<std::size_t>(k - 1)); }

protected:
    MaksutovWindow(const PredesignWindowSpec& spec, CommandRegistry& app, LensDataSheet& sheet,
                   const CorrectorGlassPlace& at, QWidget* parent);

    // A result row: caption, then the value label `name`.
    void resultAt(const char* name, const char* caption, double left, double top,
                  double captionWidth, double valueWidth);
    void show(const char* name, const std::string& text);
    // The OSC table (with its column headings above) and the LSA plot, side
    // by side; the table at least `tableWidth` and as wide as its columns
    // need. Returns the plot's right edge, twips.
    double makeCheck(double left, double top, double tableWidth, double plotWidth, double height);
    // The window's designed size, made wider where the controls reach
    // `right` (twips) with the margin of the window's left edge, and taller
    // by what the check grew.
    void widenTo(const PredesignWindowSpec& spec, double right);
    // Bar `k` with its caption at (left, top) and the bar below it, disabled
    // until a calculation; `moved` runs whenever its position changes.
    void makeBar(const MaksutovBarSpec& spec, double left, double top, double width,
                 std::function<void(int)> moved);
    // Every bar at `positions`, in bar order, then enabled. A bar that moves
    // runs its handler, as a user's move does.
    void resetBars(const std::vector<int>& positions);
    // Puts bar `k` back at `position` without running its handler.
    void restoreBar(int k, int position);
    void enableBars(bool on);

    // The index the calculation reads ("TextInd"); with DIRECT the typed
    // indices of the three lines go into the design first. Throws MathError
    // for a number out of range or a dispersion that cannot be fitted.
    double meniscusIndex();
    // Traces the working design with zones over `semiAperture` and shows it;
    // the aperture ratio, back focus and focal length labels follow it.
    void runCheck(double semiAperture, double apertureDiameter,
                  const std::array<const char*, 3>& labels);
    // The meniscus's medium for a commit (catalog and its slot-1 index now,
    // or DIRECT with the typed indices stored and fitted); none, and said,
    // for a typed index below 1.
    std::optional<PlateMedium> meniscusMedium();
    // Writes `c` into the lens data from the working design.
    void commitWorking(PredesignCommit c);

    std::map<std::string, QLabel*> labels_;
    std::vector<QScrollBar*> bars_;
    // Twips the check grew in height over its designed place (makeCheck).
    double checkGrowth_ = 0;

private:
    std::unique_ptr<ZonalCheckView> view_;
    PredesignCheckResult check_;
};

// --- the camera

class FrmMak : public MaksutovWindow {
    Q_OBJECT
public:
    FrmMak(CommandRegistry& app, LensDataSheet& sheet, QWidget* parent = nullptr);

    void Command1Mak_Click();
    void CommandOK_Click();

    const std::optional<MaksutovCamera>& camera() const { return camera_; }
    const MaksutovCameraBars& positions() const { return positions_; }
    const MaksutovCameraSurfaces& surfaces() const { return surfaces_; }

private:
    // Bar `k` moved to `value`: the design from the solve and every bar.
    void moveBar(int k, int value);
    // The design of the bars as they stand into the working design, checked.
    void place();

    QLineEdit *Text1_, *Text2_, *Text3_, *Text7_;
    std::optional<MaksutovCamera> camera_;
    MaksutovCameraBars positions_;
    MaksutovCameraSurfaces surfaces_;
};

// --- the Maksutov-Cassegrain

class FrmMakCass : public MaksutovWindow {
    Q_OBJECT
public:
    FrmMakCass(CommandRegistry& app, LensDataSheet& sheet, QWidget* parent = nullptr);

    void Command1Cass_Click();
    void Command1Meniscus_Click();
    void CommandOK_Click();

    const std::optional<MakCassPair>& pair() const { return pair_; }
    const std::optional<MakCassMeniscus>& meniscus() const { return meniscus_; }
    const MakCassBars& positions() const { return positions_; }
    const MakCassSurfaces& surfaces() const { return surfaces_; }

private:
    void moveBar(int k, int value);
    void place();

    QLineEdit *Text1_, *Text2_, *Text3_, *Text4_, *Text5_, *Text9_;
    QPushButton* Command1Meniscus_ = nullptr;
    std::optional<MakCassPair> pair_;
    std::optional<MakCassMeniscus> meniscus_;
    MakCassBars positions_;
    MakCassSurfaces surfaces_;
};

} // namespace voran
