#pragma once

#include <QLabel>
#include <QUrl>

namespace belvira {

/**
 * A label that opens a web address when clicked, drawn like a tool-bar caption: bold,
 * silver text, whose background turns blue while the mouse is over it.
 */
class LinkLabel : public QLabel
{
    Q_OBJECT

public:
    LinkLabel(const QString &text, const QUrl &url, QWidget *parent = nullptr);

    QUrl url() const { return m_url; }

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void setHovered(bool hovered);

    QUrl m_url;
};

} // namespace belvira
