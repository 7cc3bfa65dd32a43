// The tilt and decenter editor: a child window of the main window that shows
// a TiltSheet, refilled from the design whenever it becomes active.
#pragma once

#include <QWidget>
#include <memory>

class QLineEdit;
class QMdiSubWindow;
class QMenu;

namespace voran {

class Grid;
class LensDataSheet;
class TiltSheet;

class FrmTilt : public QWidget {
    Q_OBJECT
public:
    explicit FrmTilt(LensDataSheet& lens, QWidget* parent = nullptr);
    ~FrmTilt() override;

    TiltSheet& sheet() { return *sheet_; }
    Grid* grid() const { return grid_; }

    void Form_Activate();
    void Command1_Click(); // O.K
    void DelTiltDec_Click();
    void Exit_Click();
    void Help_Click();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void follow();
    void fillWindowList(QMenu* menu);

    LensDataSheet& lens_;
    std::unique_ptr<TiltSheet> sheet_;
    Grid* grid_ = nullptr;
    QLineEdit* txtDataEntry_ = nullptr;
    bool placed_ = false;
    bool editorOpen_ = false;
    const void* active_ = nullptr; // the sub-window active last
};

} // namespace voran
