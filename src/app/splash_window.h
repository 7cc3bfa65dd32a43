// The splash window shown while the program starts.
#pragma once

#include <QWidget>
#include <functional>

class QTimer;

namespace voran {

class frmSplash : public QWidget {
    Q_OBJECT
public:
    // `handOver` runs when the splash ends (after 3.5 s, or Timer1_Timer).
    explicit frmSplash(std::function<void()> handOver, QWidget* parent = nullptr);
    void Timer1_Timer();
    QTimer* timer() const { return timer_; }

protected:
    void showEvent(QShowEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    std::function<void()> handOver_;
    QTimer* timer_;
    bool centred_ = false;
};

// The picture of the splash window: a reflector bringing starlight to a focus.
QPixmap SplashPicture();

} // namespace voran
