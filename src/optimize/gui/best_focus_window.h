#pragma once

#include <QDialog>

#include "optimize/best_focus_search.h"

class QLabel;
class QPushButton;
class QRadioButton;

namespace voran {

class LensDataSheet;

// "Best Focus Position": finds the back focal distance of the smallest RMS
// spot for the chosen field and wavelengths and only shows it; the design
// is not changed.
class FrmBestFocus : public QDialog {
    Q_OBJECT
public:
    explicit FrmBestFocus(LensDataSheet& sheet, QWidget* parent = nullptr);

    void Option_Click(); // any of the four: the shown result goes
    void Command1_Click();
    // The search for the chosen option, its result or message shown.
    void RunBestFocus();
    BestFocusMode mode() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    LensDataSheet& sheet_;
    QRadioButton* Option_[4]{};
    QPushButton* Command1_ = nullptr;
    QLabel* Label1_ = nullptr;
};

// The message for a failed search: the ray failure's kind, else "ERROR !!".
QString BestFocusFailureText(const std::exception& e);

} // namespace voran
