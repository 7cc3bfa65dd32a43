/*
 * Draws the style's button frame with no text, then the caption word-wrapped and centred in the
 * contents rectangle that the style reports.
 */
#include "platform/wrap_button.h"

#include <QStyleOptionButton>
#include <QStylePainter>

namespace voran {

void WrapButton::paintEvent(QPaintEvent*) {
    QStylePainter p(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const QString caption = option.text;
    // Otherwise the style would draw the caption as well.
    option.text.clear();
    p.drawControl(QStyle::CE_PushButton, option);
    const QRect area = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    p.drawItemText(area, Qt::AlignCenter | Qt::TextWordWrap, option.palette, isEnabled(), caption,
                   QPalette::ButtonText);
}

} // namespace voran
