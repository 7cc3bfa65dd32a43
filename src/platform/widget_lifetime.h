// Lifetime rule for windows that own headless objects (sheets, tables,
// results) their child widgets point into: the children go first.
//
// A QWidget deletes its children in its own destructor, which runs after the
// derived window's members are gone; a child whose destructor still reaches
// into such a member (a grid unhooking itself from its table) would touch
// freed memory. Such a window calls DeleteChildren(this) first thing in its
// destructor.
#pragma once

#include <QObject>

namespace voran {

// Deletes every child of `owner` now, one at a time (a child's destructor may
// delete a sibling).
inline void DeleteChildren(QObject* owner) {
    while (!owner->children().isEmpty())
        delete owner->children().constFirst();
}

} // namespace voran
