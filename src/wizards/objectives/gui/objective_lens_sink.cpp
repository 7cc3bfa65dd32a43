/*
 * Maps each lens's front surface to its button and index boxes, and writes captions and index
 * texts through that map, ignoring surfaces not registered.
 */
#include "wizards/objectives/gui/objective_lens_sink.h"

#include <QAbstractButton>
#include <QLineEdit>

namespace voran {

void LensControlsSink::addLens(int surface, QAbstractButton* button,
                               const std::array<QLineEdit*, 3>& boxes) {
    // Adding a surface again replaces its earlier controls.
    lenses_[surface] = {button, boxes};
}

void LensControlsSink::setLensCaption(int surface, const QString& caption) {
    if (auto it = lenses_.find(surface); it != lenses_.end() && it->second.button)
        it->second.button->setText(caption);
}

void LensControlsSink::setLensIndices(int surface, const std::array<QString, 3>& texts) {
    auto it = lenses_.find(surface);
    if (it == lenses_.end()) return;
    // A null box is skipped and the others are still filled.
    for (std::size_t k = 0; k < texts.size(); ++k)
        if (QLineEdit* box = it->second.boxes[k]) box->setText(texts[k]);
}

} // namespace voran
