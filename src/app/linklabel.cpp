/*
 * A clickable link label that opens m_url with the desktop's default handler when released under
 * the left button. Entering and leaving the label switch setHovered(), which rewrites two palette
 * roles: the text stays light grey and the background goes blue while hovered, otherwise it takes
 * the palette's Button colour.
 */
#include "linklabel.h"

#include <QDesktopServices>
#include <QMouseEvent>

namespace belvira {

LinkLabel::LinkLabel(const QString &text, const QUrl &url, QWidget *parent)
    : QLabel(text, parent)
    , m_url(url)
{
    QFont bold = font();
    bold.setBold(true);
    setFont(bold);
    setCursor(Qt::PointingHandCursor);
    // Inside a tool bar a widget would otherwise paint with the bar's button roles.
    setForegroundRole(QPalette::WindowText);
    setBackgroundRole(QPalette::Window);
    // Without an auto-filled background the Window role is never painted, and the blue hover
    // colour would not show.
    setAutoFillBackground(true);
    // Applies the idle colours from the start, before any mouse event.
    setHovered(false);
}

void LinkLabel::enterEvent(QEnterEvent *event)
{
    setHovered(true);
    QLabel::enterEvent(event);
}

void LinkLabel::leaveEvent(QEvent *event)
{
    setHovered(false);
    QLabel::leaveEvent(event);
}

void LinkLabel::mouseReleaseEvent(QMouseEvent *event)
{
    // A press dragged off the label and released outside its rectangle opens nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        QDesktopServices::openUrl(m_url);
    QLabel::mouseReleaseEvent(event);
}

void LinkLabel::setHovered(bool hovered)
{
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, QColor(Qt::lightGray)); // silver, #c0c0c0
    colours.setColor(
        QPalette::Window, hovered ? QColor(Qt::blue) : colours.color(QPalette::Button));
    setPalette(colours);
}

} // namespace belvira
