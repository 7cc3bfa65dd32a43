// The tilt and decenter editor: a child window of the main window that shows
// a TiltSheet, refilled from the design whenever it becomes active.
#pragma once

#include <cstdint>

#include "platform/child_window.h"

class QLineEdit;

namespace voran {

class Grid;
class LensDataSheet;
class TiltSheet;

class FrmTilt : public ChildWindow {
    Q_OBJECT
public:
    explicit FrmTilt(LensDataSheet& lens, QWidget* parent = nullptr);
    ~FrmTilt() override;

    TiltSheet& sheet() { return sheet_; }
    Grid* grid() const { return grid_; }

    void Form_Activate() override;
    bool editsOutdated() const override;
    void Command1_Click(); // O.K
    void DelTiltDec_Click();

protected:
    QString helpTopic() const override { return QStringLiteral("TiltDecenter"); }

private:
    void follow();

    LensDataSheet& lens_;
    TiltSheet& sheet_;
    Grid* grid_ = nullptr;
    QLineEdit* txtDataEntry_ = nullptr;
    bool editorOpen_ = false;
    std::uint64_t filledRevision_ = 0; // the design's revision at the last fill
};

} // namespace voran
