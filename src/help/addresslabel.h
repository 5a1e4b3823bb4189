#pragma once

#include <QLabel>
#include <QUrl>

namespace belvira {

/**
 * An address shown as a link: blue, red while the mouse is over it; a click opens it with
 * the desktop's own handler (the browser, or the mail program for a mail address).
 */
class AddressLabel : public QLabel
{
    Q_OBJECT

public:
    enum class Kind { Web, Mail };
    Q_ENUM(Kind)

    AddressLabel(const QString &address, Kind kind, QWidget *parent = nullptr);

    /** What a click opens: the address itself, or "mailto:" and the mail address. */
    QUrl url() const;
    bool isHovered() const { return m_hovered; }

    static QColor normalColour() { return Qt::blue; }
    static QColor hoverColour() { return Qt::red; }

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void setHovered(bool hovered);

    Kind m_kind;
    bool m_hovered = false;
};

} // namespace belvira
