/*
 * Builds the About dialog in its constructor: a bold title, one line of description and an OK
 * button that is the default for Enter and ends the dialog through accept.
 */
#include "app/about_box.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace voran {

Frmabout::Frmabout(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Frmabout"));
    setWindowTitle(QStringLiteral("About VORAN"));
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral("VORAN"), this);
    title->setObjectName(QStringLiteral("lblTitle"));
    QFont f = title->font();
    f.setPointSizeF(20);
    f.setBold(true);
    title->setFont(f);
    auto* text = new QLabel(
        QStringLiteral("Optical design and analysis of telescopes and lens systems."), this);
    text->setObjectName(QStringLiteral("lblDescription"));
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("Command1"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(title);
    layout->addWidget(text);
    layout->addWidget(ok, 0, Qt::AlignRight);
    // The size is fixed last because sizeHint is worked out from the layout, which must already
    // hold all three widgets.
    setFixedSize(sizeHint());
}

} // namespace voran
