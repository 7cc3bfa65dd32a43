// The scroll bar with which a 3-D view is turned about one axis.
#pragma once

#include <QScrollBar>

#include "platform/controls.h"

namespace voran {

// A horizontal scroll bar for a view angle in degrees, min..max in steps of
// 5 (10 a page), placed in twips. It reports a value when it settles (an
// arrow, a page, a released thumb), not while the thumb is dragged.
inline QScrollBar* MakeAngleBar(QWidget* parent, const QString& name, double left, double top,
                                double width, double height, int min, int max, int value) {
    auto* bar = MakeControl<QScrollBar>(parent, name, left, top, width, height);
    bar->setOrientation(Qt::Horizontal);
    bar->setRange(min, max);
    bar->setSingleStep(5);
    bar->setPageStep(10);
    bar->setValue(value);
    bar->setTracking(false);
    return bar;
}

} // namespace voran
