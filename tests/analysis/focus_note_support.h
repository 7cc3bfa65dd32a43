// The focus note of an analysis window, as the tests of its actual back
// focus read it: shown at the right of the menu bar while the window traces
// at a focus the user typed instead of the reference.
#pragma once

#include <QAction>
#include <QLabel>
#include <QMenuBar>
#include <QString>
#include <QWidget>
#include <gtest/gtest.h>

#include "app/program.h"
#include "common/number_text.h"
#include "model/design.h"

namespace voran::test {

inline QLabel* FocusNote(QWidget* w) {
    return w->findChild<QLabel*>(QStringLiteral("LblFocusNote"));
}

inline bool FocusNoteShown(QWidget* w) {
    QLabel* note = FocusNote(w);
    return note && note->isVisibleTo(w);
}

// The note is shown whole at the right of the menu bar, clear of every
// menu, which all stay on the bar.
inline void ExpectFocusNoteFits(QWidget* w) {
    QLabel* note = FocusNote(w);
    ASSERT_NE(note, nullptr);
    ASSERT_TRUE(note->isVisibleTo(w));
    auto* bar = qobject_cast<QMenuBar*>(note->parentWidget());
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->rect().contains(note->geometry()));
    const QRect text = note->fontMetrics().boundingRect(QRect(0, 0, 10000, 10000),
                                                        Qt::TextShowMnemonic, note->text());
    EXPECT_LE(text.width(), note->contentsRect().width()) << "cut";
    EXPECT_LE(note->fontMetrics().height(), note->contentsRect().height()) << "cut";
    for (QAction* a : bar->actions()) {
        const QRect menu = bar->actionGeometry(a);
        EXPECT_TRUE(bar->rect().contains(menu)) << a->text().toStdString() << " is off the bar";
        EXPECT_TRUE((menu & note->geometry()).isEmpty()) << "over " << a->text().toStdString();
    }
}

// The note says that the results are traced at `typed`, and at which
// reference back focus (as the window writes it, to its decimals).
inline void ExpectFocusNoted(QWidget* w, const QString& typed) {
    QLabel* note = FocusNote(w);
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(note->isVisibleTo(w));
    const QString head = QStringLiteral("Traced at B.F.L. %1 (reference ").arg(typed);
    ASSERT_TRUE(note->text().startsWith(head)) << note->text().toStdString();
    EXPECT_NEAR(Val(note->text().mid(head.size()).toStdString()), TheDesign().ReferenceBfl, 5e-4);
    ExpectFocusNoteFits(w);
}

} // namespace voran::test
