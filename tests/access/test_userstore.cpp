// User.dat: preparing an empty, partial, older or differently spelt store; the store's
// rows, rights, ids and log; the configuration checks of the loading sequence.
#include "accessfixture.h"
#include "passwordcodec.h"
#include "useradministration.h"

#include <QFile>
#include <QSqlQuery>
#include <QTest>

using namespace belvira;
using namespace belvira::test;

namespace {
// The first administrator's rights on a new store, in the order rights(1) returns them; the later
// tests build their expected lists by appending to this one.
const QStringList kAdminRights
    = { "Cadastrodeusuarios1", "Segurana1", "Userprofiler1", "rocarsenha1" };

// Reads the first column of every row, writing NULL as "null" so that a missing value cannot be
// mistaken for an empty string.
QStringList column(Connection &c, const QString &sql)
{
    QSqlQuery q = c.query(sql);
    QStringList values;
    while (q.next())
        values.append(q.value(0).isNull() ? QStringLiteral("null") : q.value(0).toString());
    return values;
}
} // namespace

class TestUserStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // setup is run as SQL before prepareStore; kinds and profiles hold Tipo and Perfil for every
    // users row ordered by IdUser, read after the store is prepared.
    void prepare_data()
    {
        QTest::addColumn<QStringList>("setup");
        QTest::addColumn<QStringList>("tables");
        QTest::addColumn<bool>("firstStart");
        QTest::addColumn<QStringList>("kinds"); // Tipo of every row, by id
        QTest::addColumn<QStringList>("profiles"); // Perfil of every row, by id

        // Left without its closing parenthesis so each row can add Tipo and Perfil, or leave them
        // out, before closing it.
        const QString users = "CREATE TABLE UCCadUser (IdUser INTEGER NOT NULL PRIMARY KEY, "
                              "Nome VARCHAR(30), Login VARCHAR(15), Senha VARCHAR(20), "
                              "Email VARCHAR(100), Privilegiado INTEGER";
        // An empty file gets both tables and a first administrator with Tipo 'U' and no profile;
        // that counts as a first start.
        QTest::newRow("empty file") << QStringList() << QStringList { "UCCadPerm", "UCCadUser" }
                                    << true << QStringList { "U" } << QStringList { "null" };
        // An existing users table with rows is kept as it is: no first start, and only the rights
        // table is created.
        QTest::newRow("users only") << QStringList { users + ", Tipo VARCHAR(1), Perfil INTEGER)",
            "INSERT INTO UCCadUser VALUES (7, 'Ayşe', 'ayse', 'x', '', 0, 'U', 3)" }
                                    << QStringList { "UCCadPerm", "UCCadUser" } << false
                                    << QStringList { "U" } << QStringList { "3" };
        // A rights table alone still counts as a first start, because the users table has to be
        // created and the administrator added.
        QTest::newRow("permissions only")
            << QStringList { "CREATE TABLE UCCadPerm (IdUser INTEGER, Modulo VARCHAR(50), "
                             "ObjName VARCHAR(50))" }
            << QStringList { "UCCadPerm", "UCCadUser" } << true << QStringList { "U" }
            << QStringList { "null" };
        // Tables already there under lower-case names are found and not created again; the users
        // table is empty, so kinds and profiles are empty too.
        QTest::newRow("lower-case names")
            << QStringList { "CREATE TABLE uccadperm (IdUser INTEGER, Modulo TEXT, ObjName TEXT)",
                   "CREATE TABLE uccaduser (IdUser INTEGER, Nome TEXT, Login TEXT, Senha TEXT, "
                   "Email TEXT, Privilegiado INTEGER, Tipo TEXT, Perfil INTEGER)" }
            << QStringList { "uccadperm", "uccaduser" } << false << QStringList() << QStringList();
        // Adding the missing columns gives every existing row Tipo 'U' and a NULL profile.
        QTest::newRow("older users table without Tipo and Perfil")
            << QStringList { users + ")",
                   "INSERT INTO UCCadUser VALUES (1, 'Ornak', 'Admin', 'x', '', -1)",
                   "INSERT INTO UCCadUser VALUES (4, 'Ali', 'ali', 'y', '', 0)" }
            << QStringList { "UCCadPerm", "UCCadUser" } << false << QStringList { "U", "U" }
            << QStringList { "null", "null" };
        // Only Perfil is added; the existing profile row keeps its 'P'.
        QTest::newRow("older users table without Perfil")
            << QStringList { users + ", Tipo VARCHAR(1))",
                   "INSERT INTO UCCadUser VALUES (2, 'Öğrenciler', NULL, NULL, NULL, NULL, 'P')" }
            << QStringList { "UCCadPerm", "UCCadUser" } << false << QStringList { "P" }
            << QStringList { "null" };
    }
    void prepare()
    {
        QFETCH(QStringList, setup);
        QFETCH(QStringList, tables);
        QFETCH(bool, firstStart);
        QFETCH(QStringList, kinds);
        QFETCH(QStringList, profiles);
        AccessFixture f;
        for (const QString &sql : setup)
            f.exec(sql);

        // prepareStore returns true when the store is usable, with no parent widget given for its
        // boxes.
        QVERIFY(f.control().prepareStore(nullptr));
        // A server keeps names without their letter case.
        const auto tablesNow = [&] {
            // A server reports the names in its own case, so both sides are compared in lower case
            // there.
            return f.connection().isServer() ? f.tables().join(' ').toLower()
                                             : f.tables().join(' ');
        };
        const QString expectedTables
            = f.connection().isServer() ? tables.join(' ').toLower() : tables.join(' ');
        QCOMPARE(tablesNow(), expectedTables); // no log table while the log is off
        QCOMPARE(column(f.connection(), "SELECT Tipo FROM UCCadUser ORDER BY IdUser"), kinds);
        QCOMPARE(column(f.connection(), "SELECT Perfil FROM UCCadUser ORDER BY IdUser"), profiles);
        if (firstStart) {
            QCOMPARE(f.dialogs().texts(),
                QStringList { "Yeni Giriş:\n\nKullanıcı Adı : Admin\nŞifre : Vorek\n\n"
                              "Kullanıcı yetkilerini ayarlayın" });
            // The first-start box is an information box showing the administrator's login and
            // password.
            QCOMPARE(f.dialogs().shown().first().icon, Dialogs::Icon::Information);
            QCOMPARE(f.store().rights(1), kAdminRights);
        } else {
            // An existing store shows no box and grants the administrator nothing.
            QVERIFY(f.dialogs().shown().isEmpty());
            QVERIFY(f.store().rights(1).isEmpty());
        }

        // A second start changes nothing.
        f.dialogs().clear();
        // A snapshot of the whole rights table, so the second prepareStore can be shown to change
        // no row and add no table.
        const QStringList before = column(f.connection(), "SELECT * FROM UCCadPerm");
        QVERIFY(f.control().prepareStore(nullptr));
        QVERIFY(f.dialogs().shown().isEmpty());
        QCOMPARE(column(f.connection(), "SELECT * FROM UCCadPerm"), before);
        QCOMPARE(tablesNow(), expectedTables);
    }

    void addedCommandsAreGivenToTheAdministratorOnce_data()
    {
        QTest::addColumn<QStringList>("setup");
        QTest::addColumn<QStringList>("before"); // the administrator's rights before them
        // Both rows expect the commands appended after the administrator's existing rights; in the
        // older store that is only "Men1".
        QTest::newRow("new store") << QStringList() << kAdminRights;
        QTest::newRow("store made before the commands")
            << QStringList { "CREATE TABLE UCCadUser (IdUser INTEGER NOT NULL PRIMARY KEY, "
                             "Nome VARCHAR(30), Login VARCHAR(15), Senha VARCHAR(20), "
                             "Email VARCHAR(100), Privilegiado INTEGER, Tipo VARCHAR(1), "
                             "Perfil INTEGER)",
                   "INSERT INTO UCCadUser VALUES (1, 'Ornak', 'Admin', 'x', '', -1, 'U', NULL)",
                   "INSERT INTO UCCadUser VALUES (4, 'Ali', 'ali', 'y', '', 0, 'U', NULL)",
                   "CREATE TABLE UCCadPerm (IdUser INTEGER, Modulo VARCHAR(50), "
                   "ObjName VARCHAR(50))",
                   "INSERT INTO UCCadPerm VALUES (1, 'NewProject', 'Men1')" }
            << QStringList { "Men1" };
    }
    void addedCommandsAreGivenToTheAdministratorOnce()
    {
        QFETCH(QStringList, setup);
        QFETCH(QStringList, before);
        AccessFixture f;
        for (const QString &sql : setup)
            f.exec(sql);
        AccessSettings &settings = f.control().settings();
        settings.administratorCommands = QStringList { "KitapIceAktar", "UyeDisaAktar" };
        QVERIFY(f.control().prepareStore(nullptr));
        QCOMPARE(f.store().rights(1), before + QStringList({ "KitapIceAktar", "UyeDisaAktar" }));
        // Only the administrator gets the commands; user 4 stays without rights.
        QVERIFY(f.store().rights(4).isEmpty());

        // Taken away, a command stays away at the next starts.
        QStringList kept = f.store().rights(1);
        kept.removeAll("KitapIceAktar");
        // Removing a command through replaceRights, as the rights window would.
        f.store().replaceRights(1, kept);
        QVERIFY(f.control().prepareStore(nullptr));
        // The store remembers which commands it has already given, so the next start does not
        // grant the removed one again.
        QCOMPARE(f.store().rights(1), kept);

        // A command added in a later version is given at its first start.
        settings.administratorCommands.append("ArsivDisaAktar");
        QVERIFY(f.control().prepareStore(nullptr));
        // A command new to the list is granted once and appended; the removed one stays away.
        QCOMPARE(f.store().rights(1), kept + QStringList("ArsivDisaAktar"));
        QVERIFY(f.store().rights(4).isEmpty());
    }

    void firstAdministrator()
    {
        AccessFixture f;
        f.prepare();
        // A fresh store's columns, in the order prepareStore creates them.
        QCOMPARE(f.connection().columnNames("UCCadUser"),
            QStringList(
                { "IdUser", "Nome", "Login", "Senha", "Email", "Privilegiado", "Tipo", "Perfil" }));
        QCOMPARE(f.connection().columnNames("UCCadPerm"),
            QStringList({ "IdUser", "Modulo", "ObjName" }));
        QSqlQuery q = f.connection().query("SELECT * FROM UCCadUser");
        QVERIFY(q.next());
        QCOMPARE(q.value("IdUser").toInt(), 1);
        QCOMPARE(q.value("Nome").toString(), QString("Ornak"));
        QCOMPARE(q.value("Login").toString(), QString("Admin"));
        const QString stored = q.value("Senha").toString();
        // The first administrator's password is stored in the keyed form under the store's key.
        QCOMPARE(stored, passwordcodec::encryptPassword("Vorek", kEncryptKey));
        QCOMPARE(stored.front(), QChar(1));
        // Only checked to look like an address.
        QVERIFY(q.value("Email").toString().contains('@'));
        QCOMPARE(q.value("Privilegiado").toInt(), -1);
        QCOMPARE(q.value("Tipo").toString(), QString("U"));
        QVERIFY(q.value("Perfil").isNull());
        QVERIFY(!q.next());
        QCOMPARE(column(f.connection(), "SELECT DISTINCT Modulo FROM UCCadPerm"),
            QStringList { "NewProject" });
        // The four rows are exactly the rights in kAdminRights, all under the one application id.
        QCOMPARE(column(f.connection(), "SELECT COUNT(*) FROM UCCadPerm"), QStringList { "4" });
        // The store file must not be readable by group or others.
        QCOMPARE(QFile::permissions(f.path()) & (QFile::ReadOther | QFile::ReadGroup),
            QFile::Permissions());
    }

    void failedUpgradeEndsWithItsBox_data()
    {
        QTest::addColumn<QString>("columns");
        QTest::addColumn<QString>("missing");
        // The view lacks both Tipo and Perfil, yet the box names Tipo: Tipo is added first, and
        // the first failure ends the upgrade before Perfil is tried.
        QTest::newRow("Tipo") << "IdUser, Nome"
                              << "Tipo char(1)";
        // Here the view already has Tipo, so the upgrade skips it and fails at Perfil.
        QTest::newRow("Perfil") << "IdUser, Nome, Tipo"
                                << "Perfil int";
    }
    void failedUpgradeEndsWithItsBox()
    {
        QFETCH(QString, columns);
        QFETCH(QString, missing);
        AccessFixture f;
        // A view cannot be altered: the store refuses the new column.
        f.exec("CREATE TABLE eski (IdUser INTEGER, Nome TEXT, Tipo TEXT)");
        f.exec("CREATE VIEW UCCadUser AS SELECT " + columns + " FROM eski");
        // prepareStore returns false after exactly one critical box, whose text names the column
        // that could not be added.
        QVERIFY(!f.control().prepareStore(nullptr));
        QCOMPARE(f.dialogs().shown().size(), 1);
        QCOMPARE(f.dialogs().shown().first().icon, Dialogs::Icon::Critical);
        QCOMPARE(f.dialogs().lastText(),
            "Não foi possível criar campo " + missing
                + " na tabela de \nusuários. Comunique ao administrador de banco de dados ou "
                  "\nao responsável pelo sistema. O programa será fechado.");
    }

    void logTableOnlyWhileTheLogIsOn()
    {
        AccessFixture f;
        f.control().settings().logActive = true;
        // A fixed clock makes the log stamp predictable.
        f.control().setClock([] { return QDateTime(QDate(2006, 12, 8), QTime(0, 5)); });
        f.prepare();
        // With the log on, prepare creates UCLog and gives the administrator the log viewer right
        // as well.
        QCOMPARE(f.tables(), QStringList({ "UCCadPerm", "UCCadUser", "UCLog" }));
        QCOMPARE(
            f.connection().columnNames("UCLog"), QStringList({ "IdUser", "MSG", "Data", "Nivel" }));
        QCOMPARE(f.store().rights(1), kAdminRights + QStringList { "LogViewer1" });

        // A 300-character message is stored cut to its first 250 characters.
        f.control().writeLog(QString(300, 'x'), 2);
        QSqlQuery q = f.connection().query("SELECT IdUser, MSG, Data, Nivel FROM UCLog");
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 0); // nobody logged in yet
        QCOMPARE(q.value(1).toString(), QString(250, 'x'));
        // The stamp is the clock's time written as yyyyMMddhhmmss.
        QCOMPARE(q.value(2).toString(), QString("20061208000500"));
        QCOMPARE(q.value(3).toInt(), 2);

        f.control().settings().logActive = false;
        // With the log off, writeLog writes nothing, so the count stays at 1.
        f.control().writeLog("yok", 0);
        QCOMPARE(column(f.connection(), "SELECT COUNT(*) FROM UCLog"), QStringList { "1" });
    }

    /**
     * Commands of a later version: the first administrator gets them; an older store gives
     * them to the administrator once, and a right taken away afterwards stays away.
     */
    void administratorCommandsGrantedOnce()
    {
        const QStringList added = { "KitapEtiketleri", "UyeKartlari", "GecikmeMektuplari" };
        {
            AccessFixture f;
            f.control().settings().administratorCommands = added;
            f.prepare();
            // A new store gives the first administrator the configured commands along with the
            // standard rights.
            QCOMPARE(f.store().rights(1), kAdminRights + added);
        }

        AccessFixture f;
        f.prepare(); // a store made by a version without these commands
        QCOMPARE(f.store().rights(1), kAdminRights);
        f.control().settings().administratorCommands = added;
        // Preparing again with the commands configured grants them to the administrator only; user
        // 2 gets none.
        f.prepare();
        QCOMPARE(f.store().rights(1), kAdminRights + added);
        QVERIFY(f.store().rights(2).isEmpty());

        // The administrator takes one away from himself: the next start does not give it back.
        f.store().replaceRights(1, kAdminRights + QStringList { "UyeKartlari" });
        // Reopening proves that the record of commands already given is kept in the file, not in
        // memory.
        f.reopen();
        f.prepare();
        QCOMPARE(f.store().rights(1), kAdminRights + QStringList { "UyeKartlari" });

        // A command of a still later version is given, and only that one.
        f.control().settings().administratorCommands = added + QStringList { "YeniKomut" };
        f.prepare();
        const QStringList expected = kAdminRights + QStringList { "UyeKartlari", "YeniKomut" };
        QCOMPARE(f.store().rights(1), expected);
        // UCGranted holds one row per command ever given: the three of the first list plus
        // YeniKomut, including the ones the administrator later took away.
        QCOMPARE(column(f.connection(), "SELECT COUNT(*) FROM UCGranted"), QStringList { "4" });
    }

    void latestLogStampMatchesThePrefixLiterally()
    {
        AccessFixture f;
        f.store().createLogTable();
        const auto add = [&](int id, const QString &msg, const QString &stamp) {
            f.store().appendLog(id, msg, stamp, 0);
        };
        // Stamps are passed as text in the same 14-digit form writeLog produces.
        add(3, "Giriş \"a_b%\" 1", "20240101100000");
        add(3, "Giriş \"a_b%\" 2", "20240301100000");
        add(3, "Giriş \"axb%\" 3", "20250101100000"); // _ is no wildcard
        add(4, "Giriş \"a_b%\" 4", "20260101100000"); // another user
        // The prefix is matched literally, '_' and '%' included, and only user 3's lines count; of
        // the two matching lines, the later stamp wins.
        QCOMPARE(f.store().latestLogStamp(3, "Giriş \"a_b%\""), QString("20240301100000"));
        // No matching line gives an empty string.
        QCOMPARE(f.store().latestLogStamp(3, "Çıkış"), QString());
        // latestLogTime parses the same stamp into a QDateTime and returns an empty optional when
        // there is none.
        const auto time = f.control().latestLogTime(3, "Giriş \"a_b%\"");
        QVERIFY(time);
        QCOMPARE(*time, QDateTime(QDate(2024, 3, 1), QTime(10, 0)));
    }

    void idsStayAboveEveryIdEverGiven()
    {
        // A store of an older version: it kept no record of the ids it gave.
        AccessFixture f;
        f.store().createUsersTable();
        f.store().createRightsTable();
        f.store().createLogTable();
        UserRow user;
        user.id = 1;
        user.login = "Admin";
        f.store().insertUser(user);
        f.store().appendLog(7, "Giriş yapan Kullanıcı: \"silinen\"", "20240301100000", 0);
        f.store().grantOnce(5, "KitapListesi1");
        // With no id record, the next id is one above the highest id found in the users (1), the
        // log (7) and the rights (5): 7 + 1 = 8.
        QCOMPARE(f.store().nextId(), 8); // above the deleted user's log lines and rights

        UserAdministration admin(f.store());
        user.id = f.store().nextId();
        user.login = "yeni";
        f.store().insertUser(user);
        // Deleting the user and the profile must not let their ids be handed out again.
        admin.deleteUser(8);
        f.store().insertProfile(9, "Öğretmenler");
        admin.deleteProfile(9);
        f.reopen();
        // Ids 8 and 9 were given and deleted; after reopening, the next id is still 10, so the
        // record of given ids lives in the file.
        QCOMPARE(f.store().nextId(), 10);
        QCOMPARE(f.store().users().size(), 1);
    }

    void idsRowsAndRights()
    {
        AccessFixture f;
        f.store().createUsersTable();
        f.store().createRightsTable();
        // Empty tables start the ids at 1.
        QCOMPARE(f.store().nextId(), 1);
        // prepare finds both tables and adds no administrator, so the next id is still 1.
        f.prepare(); // tables there: no administrator is added
        QCOMPARE(f.store().nextId(), 1);

        UserRow user;
        user.id = f.store().nextId();
        user.name = "Zeynep";
        // A quote in the login is stored and read back as a plain value.
        user.login = "O'Neil";
        user.storedPassword = f.control().encryptPassword("pw");
        user.profile = 5;
        f.store().insertUser(user);
        f.store().insertProfile(f.store().nextId(), "Öğretmenler");
        f.store().insertProfile(f.store().nextId(), "Çalışanlar");
        // One user and two profiles take ids 1 to 3, so the next id is 4.
        QCOMPARE(f.store().nextId(), 4);
        QCOMPARE(f.store().row(1).login, QString("O'Neil"));
        QCOMPARE(f.store().row(1).profile, 5);
        QVERIFY(f.store().row(2).isProfile());
        // A missing row comes back with id 0 instead of failing.
        QCOMPARE(f.store().row(9).id, 0);
        QCOMPARE(f.store().users().size(), 1);
        QCOMPARE(f.store().profiles().size(), 2);

        f.store().grantOnce(2, "KayitEkle");
        // Granting the same right twice leaves one row.
        f.store().grantOnce(2, "KayitEkle");
        f.exec("INSERT INTO UCCadPerm VALUES (2, 'OtherProject', 'KayitSil')");
        // A row under another application id is not part of rights(2).
        QCOMPARE(f.store().rights(2), QStringList { "KayitEkle" });
        // replaceRights swaps only this application's rights for the given list.
        f.store().replaceRights(2, { "Ayarlar", "VTOnar" });
        QCOMPARE(f.store().rights(2), QStringList({ "Ayarlar", "VTOnar" }));
        // Rights of another application stay untouched.
        QCOMPARE(
            column(f.connection(), "SELECT ObjName FROM UCCadPerm WHERE Modulo = 'OtherProject'"),
            QStringList { "KayitSil" });
    }

    void configurationChecks_data()
    {
        // Each row removes one required setting; message is the exact text of the exception load()
        // throws.
        QTest::addColumn<int>("missing");
        QTest::addColumn<QString>("message");
        QTest::newRow("user manager") << 0
                                      << "Inform in the MenuCadastroUsuario property the menu item "
                                         "to open User Manager Form";
        QTest::newRow("profiles") << 1
                                  << "Inform in the MenuPerfilUsuario property the menu Item to "
                                     "open the Profile Manager Form";
        QTest::newRow("password") << 2
                                  << "Inform in the MenuTrocaSenha property the menu Item to open "
                                     "Change Password Form";
        QTest::newRow("log entry while the log is on") << 3 << "Informe o menu do Log";
        QTest::newRow("application id") << 4
                                        << "ApplicationID property required to identify rights "
                                           "table records";
        QTest::newRow("no connection") << 5
                                       << "Inform the Connection property of component "
                                          "ADOUserControl1!";
    }
    void configurationChecks()
    {
        QFETCH(int, missing);
        QFETCH(QString, message);
        AccessFixture f;
        AccessSettings &s = f.control().settings();
        switch (missing) {
        case 0:
            s.userManagerEntry = nullptr;
            break;
        case 1:
            s.profileManagerEntry = nullptr;
            break;
        case 2:
            s.passwordChangeEntry = nullptr;
            break;
        case 3:
            s.logActive = true;
            s.logViewerEntry = nullptr;
            break;
        case 4:
            s.names.applicationId.clear();
            break;
        case 5:
            // With no store set, the check that fails is the connection one.
            f.control().setStore(nullptr);
            break;
        }
        bool started = false;
        // Records whether the host was told the start had begun before the error came.
        connect(&f.control(), &UserControl::startApplication, [&] { started = true; });
        try {
            f.control().load(nullptr, [](UserControl &) { return LoginOutcome::LoggedIn; });
            // Reached only if load() returns instead of throwing.
            QFAIL("no error");
        } catch (const std::exception &e) {
            QCOMPARE(QString::fromUtf8(e.what()), message);
        }
        // The configuration is checked before the host is told that the start begins.
        QCOMPARE(started, missing == 5);
        // No users table is created when a setting is missing; the case without a store is left
        // out of that check.
        QVERIFY(!f.store().hasUsersTable() || missing == 5);
    }
};

QTEST_MAIN(TestUserStore)
#include "test_userstore.moc"
