#pragma once

#include "storeaddress.h"

#include <QWidget>
#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace belvira {

/**
 * The settings window's "Sunucu" tab: whether this computer works on a PostgreSQL server,
 * its address and login, a button that tries the connection with what the tab shows, and
 * the command that copies this computer's files to the server. The choice takes effect at
 * the next start; the window saves it (Sunucu.ini).
 */
class ServerSettingsTab : public QWidget
{
    Q_OBJECT

public:
    explicit ServerSettingsTab(QWidget *parent = nullptr);

    /** What the fields hold; a server only when the box is ticked. An empty port is 5432. */
    StoreAddress address() const;
    void setAddress(const StoreAddress &address);

    /**
     * Empty when the fields can be saved; otherwise what is missing, in Turkish (a server
     * chosen without a database name, a port out of range).
     */
    QString problem() const;

    /** Carried out by "Sunucuya aktar" with the server the fields name. */
    void setMoveCommand(std::function<void(const StoreAddress &)> move)
    {
        m_move = std::move(move);
    }

private:
    StoreAddress typedServer() const;
    /** What keeps the server's fields from naming a server, whether it is chosen or not. */
    QString serverProblem() const;
    /** Says what serverProblem() finds and puts the cursor there; true when nothing. */
    bool serverFieldsUsable();
    void tryConnection(); // SunucuDene
    void moveToServer(); // SunucuyaAktar

    QCheckBox *m_enabled = nullptr;
    QLineEdit *m_host = nullptr;
    QLineEdit *m_port = nullptr;
    QLineEdit *m_database = nullptr;
    QLineEdit *m_user = nullptr;
    QLineEdit *m_password = nullptr;
    QPushButton *m_tryButton = nullptr;
    QPushButton *m_moveButton = nullptr;
    std::function<void(const StoreAddress &)> m_move;
};

} // namespace belvira
