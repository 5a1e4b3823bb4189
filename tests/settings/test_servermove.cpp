/*
 * Tests the settings window's move-to-server button, which copies the local library store
 * (Data.mdb) and user store (User.dat) into a server's two stores. Most tests install an opener
 * that opens two SQLite files in a temporary folder in place of a server and counts its calls.
 * They then inspect the dialogs ScriptedDialogs recorded: the confirmation question, then either
 * an information report with per-table counts or a critical message. init seeds three Liste rows,
 * one Odunc row and one UCCadUser row. cleanup drops the dialogs before the folders.
 */
#include "connection.h"
#include "libraryschema.h"
#include "scripteddialogs.h"
#include "settingswindow.h"
#include "userstoreschema.h"

#include <QCheckBox>
#include <QCryptographicHash>
#include <QDate>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace belvira;
using namespace Qt::StringLiterals;

namespace {

// Looks a widget up by object name and ends the whole run with qFatal when it is missing, so
// callers can use the pointer unchecked.
template<typename T>
T *child(QWidget &window, const char *name)
{
    T *w = window.findChild<T *>(QString::fromLatin1(name));
    if (!w)
        qFatal("no widget %s", name);
    return w;
}

// SHA-256 of the whole file, or an empty array when it cannot be opened; used to prove the move
// leaves the local store untouched.
QByteArray fileHash(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

} // namespace

class TestServerMove : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dataFolder;
    std::unique_ptr<QTemporaryDir> m_server; // the server's two stores, as files
    std::unique_ptr<test::ScriptedDialogs> m_dialogs;
    // Counts openTestStores calls, so a test can tell whether the move got as far as opening the
    // server.
    int m_opened = 0;

    // Ignores the address. It creates the library store with the library schema and opens the
    // users store with an empty table list, both as files in m_server.
    ServerStores openTestStores(const StoreAddress &)
    {
        ++m_opened;
        ServerStores stores;
        stores.library = std::make_unique<Connection>();
        stores.library->openSqlite(m_server->filePath(u"kitaplik.db"_s), libraryTables());
        stores.users = std::make_unique<Connection>();
        stores.users->openSqlite(m_server->filePath(u"kullanicilar.db"_s), {});
        return stores;
    }

    // Opens read-only so counting cannot change the store. The table name goes into the SQL text
    // as it is given.
    qint64 serverRows(const QString &store, const QString &table)
    {
        Connection c;
        c.openSqlite(m_server->filePath(store), {}, Connection::OpenMode::ReadOnly);
        return c.scalar(u"SELECT COUNT(*) FROM %1"_s.arg(table)).toLongLong();
    }

    void pressMove(SettingsWindow &window, bool withTestStores = true)
    {
        if (withTestStores) {
            window.setServerStoreOpener(
                [this](const StoreAddress &a) { return openTestStores(a); });
        }
        child<QLineEdit>(window, "SunucuAdres")->setText(u"127.0.0.1"_s);
        child<QLineEdit>(window, "SunucuPort")->setText(u"1"_s);
        child<QLineEdit>(window, "SunucuVeritabani")->setText(u"okul"_s);
        QTest::mouseClick(child<QPushButton>(window, "SunucuyaAktar"), Qt::LeftButton);
    }

private Q_SLOTS:
    void init()
    {
        m_dataFolder = std::make_unique<QTemporaryDir>();
        m_server = std::make_unique<QTemporaryDir>();
        m_dialogs = std::make_unique<test::ScriptedDialogs>();
        m_opened = 0;
        Connection library;
        library.openSqlite(m_dataFolder->filePath(u"Data.mdb"_s), libraryTables());
        // Three numbered books; the single loan row below refers to a DemirbasNo that none of them
        // has, so the move is checked to copy rows without matching them.
        for (int i = 1; i <= 3; ++i) {
            library.exec(u"INSERT INTO Liste (DemirbasNo, KitapAdi) VALUES (:no, :ad)"_s,
                { { u"no"_s, QString::number(i) }, { u"ad"_s, u"Çalıkuşu %1"_s.arg(i) } });
        }
        library.exec(u"INSERT INTO Odunc (OgrenciNo, ATarih, DemirbasNo) VALUES (4, :d, 'Ş1')"_s,
            { { u"d"_s, library.dialect().dateToStore(QDate(2026, 3, 1)) } });
        Connection users;
        users.openSqlite(m_dataFolder->filePath(u"User.dat"_s), {});
        users.exec(users.dialect().createTable(userTableDef(u"UCCadUser"_s)));
        users.exec(
            u"INSERT INTO UCCadUser (IdUser, Nome, Login) VALUES (1, 'Yönetici', 'admin')"_s);
    }
    void cleanup()
    {
        // Dialogs are dropped first, then the server and data folders.
        m_dialogs.reset();
        m_server.reset();
        m_dataFolder.reset();
    }

    void theMoveCopiesEverythingAndShowsTheCounts()
    {
        // Hashing before the move lets the last checks prove the move only read Data.mdb.
        const QByteArray before = fileHash(m_dataFolder->filePath(u"Data.mdb"_s));
        SettingsWindow window(m_dataFolder->path());
        window.show();
        pressMove(window);
        QCOMPARE(m_opened, 1);
        QCOMPARE(m_dialogs->shown().size(), 2);
        QVERIFY(m_dialogs->shown().first().text.contains(u"okul (127.0.0.1:1)"_s));
        const QString report = m_dialogs->lastText();
        QCOMPARE(m_dialogs->shown().last().icon, Dialogs::Icon::Information);
        QVERIFY2(
            report.startsWith(u"Aktarma tamamlandı: okul (127.0.0.1:1)"_s), qPrintable(report));
        // Each report line gives the local row count, then the server's count before and after;
        // for example Liste has 3 local rows, 0 on the server before and 3 after.
        QVERIFY2(
            report.contains(u"  Liste: 3 kayıt; sunucuda önce 0, sonra 3"_s), qPrintable(report));
        QVERIFY2(
            report.contains(u"  Odunc: 1 kayıt; sunucuda önce 0, sonra 1"_s), qPrintable(report));
        QVERIFY2(report.contains(u"  UCCadUser: 1 kayıt; sunucuda önce 0, sonra 1"_s),
            qPrintable(report));
        QCOMPARE(serverRows(u"kitaplik.db"_s, u"Liste"_s), 3);
        QCOMPARE(serverRows(u"kullanicilar.db"_s, u"UCCadUser"_s), 1);
        QCOMPARE(fileHash(m_dataFolder->filePath(u"Data.mdb"_s)), before);
        // The move does not choose the server by itself.
        QVERIFY(!child<QCheckBox>(window, "SunucuEtkin")->isChecked());
    }

    void declinedNothingIsOpened()
    {
        SettingsWindow window(m_dataFolder->path());
        window.show();
        // Answering No to the confirmation must stop before any store is opened or created.
        m_dialogs->answer(QMessageBox::No);
        pressMove(window);
        QCOMPARE(m_opened, 0);
        QCOMPARE(m_dialogs->shown().size(), 1);
        QVERIFY(!QFile::exists(m_server->filePath(u"kitaplik.db"_s)));
    }

    void aPendingRowThatCannotBeWrittenStopsTheMove()
    {
        SettingsWindow window(m_dataFolder->path());
        window.show();
        int asked = 0;
        // The hook runs after the question and before the server is opened: asked is 1, the
        // question is the only dialog and the opener is never called. Returning false stops the
        // move without any further message.
        window.setBeforeServerMove([&] {
            ++asked;
            return false; // the program said why itself
        });
        pressMove(window);
        QCOMPARE(asked, 1);
        QCOMPARE(m_opened, 0);
        QCOMPARE(m_dialogs->shown().size(), 1); // the question only
        QVERIFY(!QFile::exists(m_server->filePath(u"kitaplik.db"_s)));
    }

    void aServerHoldingRowsIsRefused()
    {
        {
            // Scoped so these connections close before the window opens the same files. The one
            // Uyeler row makes the server non-empty.
            ServerStores stores = openTestStores({});
            stores.library->exec(u"INSERT INTO Uyeler (UyeNo, UyeAdi) VALUES (1, 'Başka')"_s);
        }
        SettingsWindow window(m_dataFolder->path());
        window.show();
        pressMove(window);
        QCOMPARE(m_dialogs->shown().last().icon, Dialogs::Icon::Critical);
        const QString message = m_dialogs->lastText();
        QVERIFY2(message.startsWith(u"Sunucuya aktarılamadı: okul (127.0.0.1:1)"_s),
            qPrintable(message));
        QVERIFY2(message.contains(u"Uyeler (1 kayıt)"_s), qPrintable(message));
        // A refused move copies nothing, so Liste on the server stays empty.
        QCOMPARE(serverRows(u"kitaplik.db"_s, u"Liste"_s), 0);
    }

    void anUnreachableServerIsNamedWithTheReason()
    {
        SettingsWindow window(m_dataFolder->path());
        window.show();
        pressMove(window, false); // the program's own way to the server: nothing on port 1
        QCOMPARE(m_dialogs->shown().last().icon, Dialogs::Icon::Critical);
        const QString message = m_dialogs->lastText();
        QVERIFY2(message.contains(u"okul (127.0.0.1:1)"_s), qPrintable(message));
        QVERIFY2(message.contains(u"sunucu çalışmıyor"_s), qPrintable(message));
    }
};

QTEST_MAIN(TestServerMove)
#include "test_servermove.moc"
