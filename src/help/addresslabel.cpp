/*
 * A QLabel that shows an address as plain text and behaves as a link. Enter and leave events
 * switch its text colour through the palette, the tooltip shows the URL that url() builds, and a
 * left-button release inside the label hands that URL to QDesktopServices.
 */
#include "addresslabel.h"

#include <QDesktopServices>
#include <QMouseEvent>

namespace belvira {

AddressLabel::AddressLabel(const QString &address, Kind kind, QWidget *parent)
    : QLabel(address, parent)
    , m_kind(kind)
{
    // Plain text, so an address containing < or & is shown as written rather than read as markup.
    setTextFormat(Qt::PlainText);
    setCursor(Qt::PointingHandCursor);
    setToolTip(url().toString());
    setHovered(false);
}

QUrl AddressLabel::url() const
{
    if (m_kind == Kind::Mail)
        return QUrl(QStringLiteral("mailto:") + text());
    // fromUserInput adds a scheme when the text has none, so a bare host name opens in the
    // browser.
    return QUrl::fromUserInput(text());
}

void AddressLabel::enterEvent(QEnterEvent *event)
{
    setHovered(true);
    QLabel::enterEvent(event);
}

void AddressLabel::leaveEvent(QEvent *event)
{
    setHovered(false);
    QLabel::leaveEvent(event);
}

void AddressLabel::mouseReleaseEvent(QMouseEvent *event)
{
    // A press that is dragged off the label before release opens nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        QDesktopServices::openUrl(url());
    QLabel::mouseReleaseEvent(event);
}

void AddressLabel::setHovered(bool hovered)
{
    m_hovered = hovered;
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, hovered ? hoverColour() : normalColour());
    setPalette(colours);
}

} // namespace belvira
