// The design chooser: the eighteen pre-design commands as buttons grouped
// by family, one family pressable at a time.
#pragma once

#include <QDialog>
#include <functional>

namespace voran {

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

private:
    void enableFamily(int family);
    void press(const char* command);

    std::function<bool(const char*)> built_;
    std::function<void(const char*)> run_;
};

} // namespace voran
