// A page of text larger than its window, seen through a viewport: the frame
// `picOuter` (a light yellow border around the view) scrolls the fixed-size
// canvas `picInner` with the bars `hbarMarble` and `vbarMarble`, each shown
// only when the page does not fit that way; a bar that takes room from the
// other direction can bring the other bar in. The page's lower edge is always
// reachable, whatever the window's size, and ranges are not limited to 16 bits.
#pragma once

#include <QScrollArea>

#include "platform/text_printer.h"

namespace voran {

class DrawingSurface;

class ScrollPage : public QScrollArea {
    Q_OBJECT
public:
    // A page of `width` x `height` twips.
    ScrollPage(double width, double height, QWidget* parent = nullptr);

    DrawingSurface* canvas() const { return canvas_; }
    TextPrinter& printer() { return printer_; }
    // Makes the page `pixels` high (a text that grows with its lines); what
    // is drawn stays, and the bars follow the new range.
    void setPageHeight(int pixels);
    // The same across: a line wider than the page.
    void setPageWidth(int pixels);

protected:
    // A click on a bar's arrow moves a fifth of the view, one in its track a whole view.
    void resizeEvent(QResizeEvent* e) override;

private:
    DrawingSurface* canvas_;
    TextPrinter printer_;
};

} // namespace voran
