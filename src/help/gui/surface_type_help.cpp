/*
 * Builds a fixed help dialog in its constructor: a rich-text label inside a scroll area, with an
 * OK button below it. The text is compiled in, so showing the page reads no file and needs no
 * topic key. The widgets belong to the dialog through Qt's parent links and are deleted with it,
 * which is why nothing is stored in members.
 */
#include "help/gui/surface_type_help.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "platform/twips.h"

namespace voran {

Frmguidatiposup::Frmguidatiposup(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Frmguidatiposup"));
    setWindowTitle(QStringLiteral(" Surface type  Help"));
    auto* layout = new QVBoxLayout(this);
    // The page scrolls where the dialog is too small for it.
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("PageScroll"));
    // Lets the label follow the width of the viewport, so that its wrapped text reflows on a
    // resize and only the height needs scrolling.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* page = new QLabel(scroll);
    page->setObjectName(QStringLiteral("Picture1"));
    page->setTextFormat(Qt::RichText);
    page->setWordWrap(true);
    // The list must agree with the formula above it: with K = -1 the root becomes 1 and z = c h² /
    // 2, a paraboloid.
    page->setText(QStringLiteral(
        "<p>SURFACE TYPE means that the surface is :<br>"
        "SPHERICAL ,CONIC ,HIGH-ORDER or Obscuration Screen.</p>"
        "<p>The sag of a surface at the height h above the axis is</p>"
        "<p align=center>z = c h&sup2; / (1 + &radic;(1 &minus; (K + 1) c&sup2; h&sup2;))"
        " + A4 h<sup>4</sup> + A6 h<sup>6</sup> + A8 h<sup>8</sup></p>"
        "<p>with c = 1 / radius of curvature.</p>"
        "<ul><li><b>SPHERE</b>: K = 0, no A terms.</li>"
        "<li><b>CONIC</b>: the conic constant K only: K = 0 sphere, &minus;1 &lt; K &lt; 0 "
        "prolate ellipsoid, K = &minus;1 paraboloid, K &lt; &minus;1 hyperboloid, K &gt; 0 "
        "oblate ellipsoid.</li>"
        "<li><b>HIGH-ORDER</b>: K and the coefficients A4, A6, A8 (mm<sup>&minus;3</sup>, "
        "mm<sup>&minus;5</sup>, mm<sup>&minus;7</sup>).</li>"
        "<li><b>OBS.SCREEN</b>: an obscuration: rays passing inside its half-diameter are "
        "stopped, as by a secondary mirror or its holder.</li></ul>"));
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("Command1"));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    page->setMargin(4);
    // The scroll area takes ownership of the label here.
    scroll->setWidget(page);
    layout->addWidget(scroll);
    layout->addWidget(ok, 0, Qt::AlignRight);
    resize(TwipsSize(6900, 5400));
}

} // namespace voran
