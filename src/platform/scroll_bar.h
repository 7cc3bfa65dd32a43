// The program's horizontal scroll bars, placed in twips. A bar reports a
// value when it settles (an arrow, a page, a released thumb), not while its
// thumb is dragged: the windows redraw at each value, so a drag redraws once.
#pragma once

#include <QScrollBar>

#include "platform/controls.h"

namespace voran {

// A bar's range, its value at opening and its arrow and page steps.
struct BarRange {
    int min = 0, max = 0, value = 0;
    int small = 1, large = 1;
};

inline QScrollBar* MakeScrollBar(QWidget* parent, const QString& name, double left, double top,
                                 double width, double height, const BarRange& range) {
    auto* bar = MakeControl<QScrollBar>(parent, name, left, top, width, height);
    bar->setOrientation(Qt::Horizontal);
    bar->setRange(range.min, range.max);
    bar->setSingleStep(range.small);
    bar->setPageStep(range.large);
    bar->setValue(range.value);
    bar->setTracking(false);
    return bar;
}

// A bar for a view angle in degrees, min..max in steps of 5 (10 a page).
inline QScrollBar* MakeAngleBar(QWidget* parent, const QString& name, double left, double top,
                                double width, double height, int min, int max, int value) {
    return MakeScrollBar(parent, name, left, top, width, height, {min, max, value, 5, 10});
}

} // namespace voran
