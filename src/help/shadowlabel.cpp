/*
 * A widget that draws one bold line of text at a given letter height in pixels, twice. The first
 * copy is offset down and right in the palette's disabled text colour, as a shadow; the second is
 * drawn on top in the active text colour. The size hint covers the text plus the offset. setText
 * relayouts and repaints only when the text really changes.
 */
#include "shadowlabel.h"

#include <QPainter>

namespace belvira {

ShadowLabel::ShadowLabel(const QString &text, int pixelHeight, QWidget *parent)
    : QWidget(parent)
    , m_text(text)
{
    QFont bold = font();
    bold.setBold(true);
    bold.setPixelSize(pixelHeight);
    setFont(bold);
    // A fixed vertical policy keeps the line at its hinted height inside a layout.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void ShadowLabel::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    updateGeometry();
    update();
}

QSize ShadowLabel::sizeHint() const
{
    // An empty line keeps its height, so the lines below stay where they are.
    const QFontMetrics metrics(font());
    // Text 100 pixels wide in a font 19 pixels high gives a hint of 102 by 21.
    return { metrics.horizontalAdvance(m_text) + ShadowOffset, metrics.height() + ShadowOffset };
}

void ShadowLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setFont(font());
    // The text area is shrunk by the offset so the shifted shadow copy still fits inside the
    // widget.
    const QRect area = rect().adjusted(0, 0, -ShadowOffset, -ShadowOffset);
    const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
    painter.setPen(palette().color(QPalette::Disabled, QPalette::WindowText));
    painter.drawText(area.translated(ShadowOffset, ShadowOffset), flags, m_text);
    painter.setPen(palette().color(QPalette::Active, QPalette::WindowText));
    painter.drawText(area, flags, m_text);
}

} // namespace belvira
