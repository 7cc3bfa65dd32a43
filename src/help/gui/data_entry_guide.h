// The data-entry guide: a fixed page on how a design is typed in, with a
// detail page for each of the radius, thickness, medium and surface-type
// columns, and the page on the geometric encircled-energy plot. Each is a
// small modal window of fixed size that reads and changes nothing.
#pragma once

#include <QDialog>
#include <QStringList>

namespace voran {

class DrawingSurface;

// One guide window: a fixed client area in twips at a given screen position
// (or where new windows go), no minimise or maximise box, and the client
// surface every label, box and diagram sits on. Lines printed onto that
// surface stay there (covering and uncovering keeps them).
class GuidePage : public QDialog {
    Q_OBJECT
public:
    // Where the client area's top-left corner lies on the screen, in twips;
    // a negative position leaves the placing to the window system.
    GuidePage(const QString& objectName, const QString& caption, double widthTwips,
              double heightTwips, double leftTwips, double topTwips, const QColor& background,
              QWidget* parent);

    DrawingSurface* client() const { return client_; }
    // The lines this window printed onto itself since it opened, in order.
    const QStringList& printedLines() const { return printed_; }

protected:
    // Prints `lines` one below the other from the client's top-left corner
    // (an empty string is an empty line), in the window's font, made smaller
    // where a line would not fit the width or the lines would pass `bottom`
    // (twips). Returns where the next line would start, in twips.
    double PrintLines(const QStringList& lines, double bottomTwips);

private:
    DrawingSurface* client_;
    QStringList printed_;
};

// " Parameters input-Help": how a new design is typed in, with the four
// "Details" buttons; opened from the main window's "&?" menu.
class Frmguidadati : public GuidePage {
    Q_OBJECT
public:
    explicit Frmguidadati(QWidget* parent = nullptr);

    void Cmddettagliraggi_Click();
    void Cmddettaglispessori_Click();
    void Cmddettagliindici_Click();
    void Cmddettaglitiposup_Click();
};

// "Curvature Radius Help": the sign of a radius.
class Frmguidaraggi : public GuidePage {
    Q_OBJECT
public:
    explicit Frmguidaraggi(QWidget* parent = nullptr);
};

// "Axial Thickness Help": what a thickness is and its sign.
class Frmguidaspessori : public GuidePage {
    Q_OBJECT
public:
    explicit Frmguidaspessori(QWidget* parent = nullptr);
};

// "Refraction Index input Help": wavelengths, media and the index's sign.
class Frmguidaindici : public GuidePage {
    Q_OBJECT
public:
    explicit Frmguidaindici(QWidget* parent = nullptr);
};

// " Surface type  Help": the four surface types, the conic ranges and the
// sag equation; opened from the guide and from the aspheric-coefficients dialog.
class Frmguidatiposup : public GuidePage {
    Q_OBJECT
public:
    explicit Frmguidatiposup(QWidget* parent = nullptr);
};

// "Geometrical EEP (encircled energy plot) ": what the geometric
// encircled-energy plot shows; opened by that window's Help.
class Frmguidaeep : public GuidePage {
    Q_OBJECT
public:
    explicit Frmguidaeep(QWidget* parent = nullptr);
};

} // namespace voran
