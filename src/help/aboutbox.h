#pragma once

#include "addresslabel.h"

#include <QDialog>
#include <QList>

namespace belvira {

class ShadowLabel;

/**
 * " Hakkında" ("TForm7"): the school, the class and the program's name with a drop shadow,
 * the program's icon, and the program's addresses as links. Made per use and discarded.
 */
class AboutBox : public QDialog
{
    Q_OBJECT

public:
    /** One link of the box: the grey caption before it and the address. */
    struct Link
    {
        QString caption; ///< "Web :", "Msn :"
        QString address;
        AddressLabel::Kind kind = AddressLabel::Kind::Web;
    };

    AboutBox(const QString &school, const QString &className, const QList<Link> &links,
        QWidget *parent = nullptr);

    QString schoolText() const;
    QString classText() const;
    QString programText() const;
    /** The link labels, in order. */
    QList<AddressLabel *> linkLabels() const { return m_links; }

    /**
     * The program's own addresses, given when it is built (BELVIRA_WEB_PAGE_1,
     * BELVIRA_WEB_PAGE_2, BELVIRA_MAIL_ADDRESS); those left empty are not shown.
     */
    static QList<Link> programLinks();

    /** Makes the box with the program's links, shows it modally and discards it. */
    static void showFor(QWidget *parent, const QString &school, const QString &className);

private:
    ShadowLabel *m_school = nullptr;
    ShadowLabel *m_class = nullptr;
    ShadowLabel *m_program = nullptr;
    QList<AddressLabel *> m_links;
};

} // namespace belvira
