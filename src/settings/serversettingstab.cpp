/*
 * Builds the server tab: a box for using the server, a group with the host, port, database, user
 * and password fields, a note and two buttons. typedServer turns the fields into a server address
 * whatever the box says, address turns that into the files' kind when the box is clear, and
 * setAddress fills the fields back. Both buttons first run serverFieldsUsable. The try button then
 * probes the server and reports its version. The move button hands the typed server to the command
 * given by setMoveCommand.
 */
#include "serversettingstab.h"

#include "busycursor.h"
#include "cp1254validator.h"
#include "dialogs.h"
#include "error.h"
#include "errorguard.h"
#include "portedit.h"
#include "serverprobe.h"

#include <QApplication>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace belvira {

using namespace Qt::StringLiterals;

ServerSettingsTab::ServerSettingsTab(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"TabSheetSunucu"_s);

    m_enabled = new QCheckBox(u"PostgreSQL sunucusu kullanılsın"_s, this);
    m_enabled->setObjectName(u"SunucuEtkin"_s);
    m_enabled->setToolTip(u"İşaretli değilse kitaplık bu bilgisayarın veri klasöründeki "
                          u"dosyalarda tutulur."_s);

    auto *box = new QGroupBox(u" Sunucu "_s, this);
    m_host = createCp1254Edit(u"SunucuAdres"_s, this);
    m_host->setPlaceholderText(u"boş: bu bilgisayar (yerel soket)"_s);
    m_port = createPortEdit(u"SunucuPort"_s, 5432, this);
    m_database = createCp1254Edit(u"SunucuVeritabani"_s, this);
    m_user = createCp1254Edit(u"SunucuKullanici"_s, this);
    m_password = createCp1254Edit(u"SunucuParola"_s, this);
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setToolTip(u"Boş bırakılırsa PGPASSWORD ya da ~/.pgpass kullanılır."_s);

    auto *form = new QFormLayout(box);
    form->addRow(u"Sunucu adı ya da adresi :"_s, m_host);
    form->addRow(u"Port :"_s, m_port);
    form->addRow(u"Veritabanı :"_s, m_database);
    form->addRow(u"Kullanıcı adı :"_s, m_user);
    form->addRow(u"Parola :"_s, m_password);

    auto *note = new QLabel(this);
    note->setObjectName(u"SunucuNot"_s);
    note->setWordWrap(true);
    note->setText(u"Değişiklik programın bir sonraki açılışında geçerli olur. Parola bu "
                  u"bilgisayarda, yalnızca sizin okuyabileceğiniz ayar dosyasında saklanır."_s);

    m_tryButton = new QPushButton(u"Bağlantıyı dene"_s, this);
    m_tryButton->setObjectName(u"SunucuDene"_s);
    m_tryButton->setAutoDefault(false);
    connect(m_tryButton, &QPushButton::clicked, this, guarded([this](bool) { tryConnection(); }));
    m_moveButton = new QPushButton(u"Sunucuya aktar"_s, this);
    m_moveButton->setObjectName(u"SunucuyaAktar"_s);
    m_moveButton->setAutoDefault(false);
    m_moveButton->setToolTip(u"Bu bilgisayardaki kitaplığı ve kullanıcıları boş bir sunucu "
                             u"veritabanına kopyalar; buradaki dosyalar olduğu gibi kalır."_s);
    connect(m_moveButton, &QPushButton::clicked, this, guarded([this](bool) { moveToServer(); }));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_moveButton);
    buttons->addStretch();
    buttons->addWidget(m_tryButton);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_enabled);
    layout->addWidget(box);
    layout->addWidget(note);
    layout->addLayout(buttons);
    layout->addStretch();
}

StoreAddress ServerSettingsTab::typedServer() const
{
    StoreAddress a;
    a.kind = StoreAddress::Kind::Server;
    a.host = m_host->text().trimmed();
    bool ok = false;
    const int port = m_port->text().trimmed().toInt(&ok);
    // Anything but a number from 1 to 65535 becomes 5432: "", "abc" and "70000" all do, while
    // "6543" stays.
    a.port = ok && port > 0 && port <= 65535 ? port : 5432;
    a.database = m_database->text().trimmed();
    a.user = m_user->text().trimmed();
    // Not trimmed, so leading or trailing spaces stay part of the password.
    a.password = m_password->text();
    return a;
}

StoreAddress ServerSettingsTab::address() const
{
    StoreAddress a = typedServer();
    // The server fields stay filled under the files' kind, so the last typed server travels with
    // the choice.
    if (!m_enabled->isChecked())
        a.kind = StoreAddress::Kind::Files;
    return a;
}

void ServerSettingsTab::setAddress(const StoreAddress &address)
{
    m_enabled->setChecked(address.isServer());
    m_host->setText(address.host);
    // A loaded address always puts a number into the port field, never an empty text.
    m_port->setText(QString::number(address.port));
    m_database->setText(address.database);
    m_user->setText(address.user);
    m_password->setText(address.password);
}

QString ServerSettingsTab::serverProblem() const
{
    // The database is checked first, so when both are wrong the message names the database.
    if (m_database->text().trimmed().isEmpty())
        return u"Sunucudaki veritabanının adı yazılmalıdır."_s;
    const QString port = m_port->text().trimmed();
    // An empty port passes and later becomes 5432; text that is not a number converts to 0 and is
    // reported, as are 0 and 65536.
    if (!port.isEmpty() && (port.toInt() <= 0 || port.toInt() > 65535))
        return u"Port 1 ile 65535 arasında bir sayı olmalıdır."_s;
    return {};
}

QString ServerSettingsTab::problem() const
{
    // With the box clear, empty or wrong server fields never block saving.
    return m_enabled->isChecked() ? serverProblem() : QString();
}

bool ServerSettingsTab::serverFieldsUsable()
{
    const QString problem = serverProblem();
    if (problem.isEmpty())
        return true;
    dialogs().warning(window(), problem);
    (m_database->text().trimmed().isEmpty() ? m_database : m_port)->setFocus();
    return false;
}

void ServerSettingsTab::tryConnection()
{
    if (!serverFieldsUsable())
        return;
    const StoreAddress server = typedServer();
    QString version;
    try {
        // The busy cursor lives inside the try block, so it is gone before either message box
        // opens.
        const BusyCursor busy;
        version = probeServer(server);
    } catch (const DbError &e) {
        dialogs().error(window(), e.message());
        return;
    }
    dialogs().information(window(),
        u"%1 sunucusuna bağlanıldı.\nSunucunun sürümü: PostgreSQL %2"_s.arg(
            server.displayName(), version));
}

void ServerSettingsTab::moveToServer()
{
    if (!serverFieldsUsable())
        return;
    // With no move command set, the button does nothing after the check.
    if (m_move)
        m_move(typedServer());
}

} // namespace belvira
