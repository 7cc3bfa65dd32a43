// What an analysis window shows, to compare one moment with another: its
// caption and out-of-date mark, the texts of its labels and boxes, the texts
// each of its pictures drew and the pictures' pixels. And the windows whose
// resize computes their content again with their own command.
#pragma once

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include <string>
#include <vector>

#include "analysis/gui/analysis_window.h"
#include "platform/drawing_surface.h"

namespace voran::test {

struct Shown {
    QString caption;
    bool marked = false;
    std::vector<std::string> controls, pictures;
    std::vector<QImage> images; // each visible picture's pixels
};

inline Shown ShownIn(QWidget* w) {
    Shown s;
    s.caption = qobject_cast<QMdiSubWindow*>(w->parentWidget())->windowTitle();
    if (auto* a = qobject_cast<AnalysisWindow*>(w)) s.marked = a->outOfDate();
    for (QLabel* l : w->findChildren<QLabel*>())
        if (l->isVisibleTo(w) && !l->objectName().isEmpty())
            s.controls.push_back(
                (l->objectName() + QStringLiteral(": ") + l->text()).toStdString());
    for (QLineEdit* e : w->findChildren<QLineEdit*>())
        if (e->isVisibleTo(w) && !e->objectName().isEmpty())
            s.controls.push_back(
                (e->objectName() + QStringLiteral(": ") + e->text()).toStdString());
    // A rule drawn across a picture is as long as the picture is wide.
    static const QRegularExpression rule(QStringLiteral("^[-. ]*$"));
    for (DrawnTextLog* log : w->findChildren<DrawnTextLog*>()) {
        if (!log->picture()->isVisibleTo(w)) continue;
        log->picture()->repaint(); // a picture that paints itself logs as it paints
        for (const DrawnText& t : log->texts())
            if (!rule.match(t.text).hasMatch())
                s.pictures.push_back(
                    (log->picture()->objectName() + QStringLiteral(": ") + t.text).toStdString());
    }
    for (DrawingSurface* p : w->findChildren<DrawingSurface*>())
        if (p->isVisibleTo(w)) s.images.push_back(p->image());
    return s;
}

// The windows whose resize computes again, with the current design and
// boxes, what their own command computes; every other window's resize draws
// its kept result at the new size.
inline constexpr const char* kComputingAtResize[] = {
    "Frmabsferica", "Frmcodding",   "FrmDist",      "FrmLatCol",    "FrmCFS",
    "FrmRayFan",    "FrmTotalFieldSpot", "FrmVolume", "FrmFootPrint", "FrmMultiAnl",
    "Frmlayout",    "Frmlayout3D",  "FrmGhost",     "FrmVign"};

inline bool ComputesAtResize(const char* window) {
    for (const char* w : kComputingAtResize)
        if (QLatin1String(w) == QLatin1String(window)) return true;
    return false;
}

// Waits until a window that computes once its size has settled has done so.
inline void AwaitSettledSize(QWidget* w) {
    QApplication::processEvents();
    if (auto* settle = w->findChild<QTimer*>(QStringLiteral("ResizeSettle")))
        while (settle->isActive())
            QTest::qWait(10);
    QApplication::processEvents();
}

} // namespace voran::test
