// The corrector glass group of every wizard with a glass corrector: the
// design line list "ComboWL", the catalog and glass lists "ComboCatalog" and
// "ComboGlass" and the index box "TextInd" (with three lines also "ComboWL2",
// "ComboWL3", "TextInd2" and "TextInd3"), showing a CorrectorGlass and
// passing the user's choices to it.
#pragma once

#include <QObject>
#include <array>

class QComboBox;
class QLineEdit;
class QWidget;

namespace voran {

class CorrectorGlass;

struct CorrectorGlassPlace {
    double left, top;         // of the group's heading, twips
    const char* heading;      // "GLASS    Selection"
    const char* indexCaption; // "Refr.Index"
    // With three lines: the captions of the line lists and of the index boxes.
    std::array<const char*, 3> lineCaptions{};
    std::array<const char*, 3> indexCaptions{};
    // DIRECT disables the glass list, which keeps the last catalog's names
    // in sight, instead of hiding it.
    bool disableGlassForDirect = false;
};

class CorrectorGlassControls : public QObject {
    Q_OBJECT
public:
    // `model` outlives the controls.
    CorrectorGlassControls(QWidget* parent, CorrectorGlass& model, const CorrectorGlassPlace& at);

    // The window's load: the e line, SCHOTT and N-BK7.
    void load();

    void ComboWL_Click() { chooseLine(1); }
    void ComboWL2_Click() { chooseLine(2); }
    void ComboWL3_Click() { chooseLine(3); }
    void ComboCatalog_Click();
    void ComboGlass_Click();

    QLineEdit* TextInd() const { return TextInd_; }
    // The index box of slot 1..3 (slot 1 with one line only).
    QLineEdit* textInd(int slot) const { return boxes_[static_cast<std::size_t>(slot - 1)]; }

private:
    void chooseLine(int slot);
    // Shows the model: the choices, the glass list, the indices and their mode.
    void sync();

    CorrectorGlass& model_;
    std::array<QComboBox*, 3> lists_{};
    std::array<QLineEdit*, 3> boxes_{};
    QComboBox *ComboWL_, *ComboCatalog_, *ComboGlass_;
    QLineEdit* TextInd_;
    bool disableGlassForDirect_;
    const void* listed_ = nullptr; // the glass list shown: its catalog
};

} // namespace voran
