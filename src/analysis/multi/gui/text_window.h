// The plain text window other windows fill: a white client area with
// persistent drawing in Verdana 8.25 and no scroll bars (text beyond the
// client area is not seen), menus "&Exit", "&Print" and "&Windows". It exists
// once: every caller gets the open window with its text. Results written
// into it are marked out of date, as their window is, once the design changes.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/child_window.h"
#include "platform/text_printer.h"

namespace voran {

class DrawingSurface;
class OutOfDateCaption;

class FrmUniv : public ChildWindow {
    Q_OBJECT
public:
    explicit FrmUniv(QWidget* parent = nullptr);

    // What a caller does: clears, sizes, places, captions and prints. A
    // cleared window shows no design until the caller says whose results
    // it wrote (showsCommit).
    void clear();
    // The text written belongs to the design of commit `commit` (that of the
    // caller's results, AnalysisWindow::shownCommit): from the next commit
    // on the caption carries the out-of-date mark.
    void showsCommit(std::optional<std::uint64_t> commit);
    // The window's size and its place in the frame, in twips.
    void setSizeTwips(double width, double height);
    void setHeightTwips(double height);
    void moveTwips(double left, double top);
    TextPrinter& printer() { return printer_; }
    DrawingSurface* canvas() const { return canvas_; }

private:
    DrawingSurface* canvas_;
    TextPrinter printer_;
    OutOfDateCaption* mark_;
};

// The text window: the open one, or a new one shown inside the frame that
// holds `caller` (a window of the main window, or the main window's MDI
// area), at its load size of 10500 x 7200 twips.
FrmUniv* ShowTextWindow(QWidget* caller);

} // namespace voran
