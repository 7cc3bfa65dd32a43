// The MTF text windows "Diffrection MTF data" and "Geometric MTF data": an
// MTF table on a scrolling page, opened modally by an MTF window's text
// command, and printed as text lines on the printer's pages. One class for
// both; they differ in their caption and the table they are given.
#pragma once

#include <QDialog>
#include <functional>
#include <vector>

#include "analysis/diffraction/mtf.h"

class QAction;

namespace voran {

class ScrollPage;
class TextPrinter;

// Writes the lines with the text printer, each item at the next print zone
// (the first in zone 2), or from the margin where the line says so. On a
// printer's pages a line that does not fit starts a new page.
void WriteMtfTable(TextPrinter& p, const std::vector<MtfTableLine>& lines);

enum class MtfTextKind { Diffraction, Geometric };

class FrmMTFText : public QDialog {
    Q_OBJECT
public:
    // `screen` builds the lines the page shows, `paper` those a print sends
    // (the screen's when empty); both are built from the caller's result,
    // each time they are needed.
    using TableBuilder = std::function<std::vector<MtfTableLine>()>;
    FrmMTFText(MtfTextKind kind, TableBuilder screen, TableBuilder paper = {},
               QWidget* parent = nullptr);

    ScrollPage* page() const { return picOuter_; }
    QAction* exitAction() const { return Exit_; }
    QAction* printAction() const { return Print_; }

    void Exit_Click() { close(); }
    // Asks "Do you want to print this window?", lets the user choose the
    // printer and prints the table afresh; "Print Error!" when that fails.
    // True when printed.
    bool Print_Click();

private:
    TableBuilder screen_, paper_;
    ScrollPage* picOuter_;
    QAction *Exit_, *Print_;
};

} // namespace voran
