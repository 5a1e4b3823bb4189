#pragma once

#include <QFrame>
#include <QList>

class QDate;
class QLabel;
class QPushButton;

namespace belvira {

/**
 * The left-hand menu "Panel3": today's date and the six page buttons. Hidden until the
 * program is started. The buttons take no keyboard focus, so the focused grid keeps it
 * while pages are switched.
 */
class LeftMenuPanel : public QFrame
{
    Q_OBJECT

public:
    explicit LeftMenuPanel(QWidget *parent = nullptr);

    /** The page button of that name ("BtnMenu1" … "BtnMenu6"), or null. */
    QPushButton *button(const QString &name) const;
    /** The buttons top to bottom. */
    QList<QPushButton *> buttons() const { return m_buttons; }
    QLabel *dateLabel() const { return m_date; }

    /** Shows date as "d MMMM yyyy - dddd" with Turkish month and day names. */
    void setDate(const QDate &date);

private:
    QLabel *m_date = nullptr;
    QList<QPushButton *> m_buttons;
};

} // namespace belvira
