#pragma once

#include "holds.h"

#include <QGroupBox>

class QListWidget;
class QPushButton;

namespace belvira {

class Connection;

/**
 * "startHolds": the start page's list of the students' requests (waiting for the teacher),
 * the holds waiting for a book, and the books ready for a member. The teacher accepts or
 * declines a request, or removes a hold. Hidden while there is none.
 */
class HoldsPanel : public QGroupBox
{
    Q_OBJECT

public:
    explicit HoldsPanel(Connection &connection, QWidget *parent = nullptr);

    /** Whether the user's rights allow deciding (command "Ayirtmalar"); shown either way. */
    void setAllowed(bool allowed);

    /**
     * Reads the open requests and holds again; with keepSelection the row chosen stays chosen
     * while it is still open. Throws DbError.
     */
    void refresh(bool keepSelection = false);

    /** The text a row shows, for a hold. */
    static QString rowText(const HoldRow &hold);

Q_SIGNALS:
    /** A request was accepted or declined, or a hold removed (the list is read again). */
    void decided();

private:
    void accept();
    void decline();
    void remove();
    std::optional<HoldRow> selected() const;
    void updateButtons();

    Connection &m_connection;
    QVector<HoldRow> m_rows;
    QListWidget *m_list = nullptr;
    QPushButton *m_accept = nullptr;
    QPushButton *m_decline = nullptr;
    QPushButton *m_remove = nullptr;
    bool m_allowed = true;
};

} // namespace belvira
