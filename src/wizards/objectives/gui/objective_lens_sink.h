// What the objective designers' lens dialogs write into their designer
// window: a lens's button caption (the glass name, or "Direct") and its three
// index boxes (slots 1, 2, 3). A lens is told by its front surface (1, 3, 5).
#pragma once

#include <QString>
#include <array>
#include <map>

class QAbstractButton;
class QLineEdit;

namespace voran {

class ObjectiveLensSink {
public:
    virtual ~ObjectiveLensSink() = default;
    virtual void setLensCaption(int surface, const QString& caption) = 0;
    virtual void setLensIndices(int surface, const std::array<QString, 3>& texts) = 0;
};

// The sink over a designer's own controls. The controls outlive the sink's use.
class LensControlsSink : public ObjectiveLensSink {
public:
    // The button and index boxes of the lens whose front surface is `surface`.
    void addLens(int surface, QAbstractButton* button, const std::array<QLineEdit*, 3>& boxes);

    void setLensCaption(int surface, const QString& caption) override;
    void setLensIndices(int surface, const std::array<QString, 3>& texts) override;

private:
    struct Lens {
        QAbstractButton* button;
        std::array<QLineEdit*, 3> boxes;
    };
    std::map<int, Lens> lenses_;
};

} // namespace voran
