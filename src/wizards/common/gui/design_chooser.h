// The design chooser: the eighteen pre-design commands as buttons grouped
// by family, one family pressable at a time, lines running from each family's
// option down to its frames.
#pragma once

#include <QDialog>
#include <array>
#include <functional>
#include <vector>

namespace voran {

class LineShape;

class FrmTelDes : public QDialog {
    Q_OBJECT
public:
    // `built` says whether a command has a wizard; `run` runs a command.
    FrmTelDes(std::function<bool(const char* command)> built,
              std::function<void(const char* command)> run, QWidget* parent = nullptr);

    // The family options.
    void Option1_Click() { enableFamily(0); }
    void Option2_Click() { enableFamily(1); }
    void Option3_Click() { enableFamily(2); }

protected:
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void enableFamily(int family);
    void press(const char* command);
    // How many button frames family `family` has.
    static int FramesOf(int family);
    // The lines of each family placed on the options and frames as the
    // layout has put them.
    void placeLines();

    std::function<bool(const char*)> built_;
    std::function<void(const char*)> run_;
    // Per family: down from the option, across, down to each frame.
    std::array<std::vector<LineShape*>, 3> lines_;
};

} // namespace voran
