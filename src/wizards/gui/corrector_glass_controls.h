// The corrector glass group of every wizard with a glass corrector: the
// design line list "ComboWL", the catalog and glass lists "ComboCatalog" and
// "ComboGlass" and the index box "TextInd", showing a CorrectorGlass and
// passing the user's choices to it.
#pragma once

#include <QObject>

class QComboBox;
class QLineEdit;
class QWidget;

namespace voran {

class CorrectorGlass;

struct CorrectorGlassPlace {
    double left, top;         // of the group's heading, twips
    const char* heading;      // "GLASS    Selection"
    const char* indexCaption; // "Refr.Index"
};

class CorrectorGlassControls : public QObject {
    Q_OBJECT
public:
    // `model` outlives the controls.
    CorrectorGlassControls(QWidget* parent, CorrectorGlass& model, const CorrectorGlassPlace& at);

    // The window's load: the e line, SCHOTT and N-BK7.
    void load();

    void ComboWL_Click();
    void ComboCatalog_Click();
    void ComboGlass_Click();

    QLineEdit* TextInd() const { return TextInd_; }

private:
    // Shows the model: the choices, the glass list, the index and its mode.
    void sync();

    CorrectorGlass& model_;
    QComboBox *ComboWL_, *ComboCatalog_, *ComboGlass_;
    QLineEdit* TextInd_;
    const void* listed_ = nullptr; // the glass list shown: its catalog
};

} // namespace voran
