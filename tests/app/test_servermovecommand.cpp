#include "connection.h"
#include "dataset.h"
#include "librarydata.h"
#include "libraryschema.h"
#include "searches.h"
#include "servermovecommand.h"
#include "teststore.h"

#include <QCryptographicHash>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>

using namespace belvira;
using namespace Qt::StringLiterals;

namespace {

QByteArray fileHash(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

/** What the command wrote into a temporary stream. */
QString readBack(std::FILE *stream)
{
    std::fflush(stream);
    std::rewind(stream);
    QByteArray bytes;
    char buffer[4096];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, stream)) > 0)
        bytes.append(buffer, qsizetype(n));
    return QString::fromLocal8Bit(bytes);
}

} // namespace

class TestServerMoveCommand : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<QTemporaryDir> m_server;

    ServerStores openTestStores(const StoreAddress &)
    {
        ServerStores stores;
        stores.library = std::make_unique<Connection>();
        stores.library->openSqlite(m_server->filePath(u"kitaplik.db"_s), libraryTables());
        stores.users = std::make_unique<Connection>();
        stores.users->openSqlite(m_server->filePath(u"kullanicilar.db"_s), {});
        return stores;
    }

    /** Runs the real program with these options and PGPASSWORD set. */
    static std::pair<int, QString> runProgram(const QStringList &arguments)
    {
        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        env.insert(u"PGPASSWORD"_s, u"x"_s);
        program.setProcessEnvironment(env);
        program.start(QString::fromUtf8(BELVIRA_BINARY), arguments);
        if (!program.waitForFinished(60000))
            return { -1, QString() };
        return { program.exitCode(), QString::fromLocal8Bit(program.readAllStandardError()) };
    }

private Q_SLOTS:
    void init()
    {
        m_folder = std::make_unique<QTemporaryDir>();
        m_server = std::make_unique<QTemporaryDir>();
        Connection library;
        library.openSqlite(m_folder->filePath(u"Data.mdb"_s), libraryTables());
        Transaction t(library);
        for (int i = 1; i <= 1500; ++i) {
            library.exec(
                u"INSERT INTO Liste (DemirbasNo, KitapAdi) VALUES (:no, 'Kuyucaklı Yusuf')"_s,
                { { u"no"_s, QString::number(i) } });
        }
        t.commit();
    }
    void cleanup()
    {
        m_server.reset();
        m_folder.reset();
    }

    void theMoveReportsProgressAndCounts()
    {
        const QByteArray before = fileHash(m_folder->filePath(u"Data.mdb"_s));
        std::FILE *out = std::tmpfile();
        std::FILE *err = std::tmpfile();
        const int status
            = moveToServerCommand(m_folder->path(), u"postgresql://ogretmen@okul:5433/kitap"_s, out,
                err, [this](const StoreAddress &a) { return openTestStores(a); });
        const QString printed = readBack(out);
        const QString progress = readBack(err);
        std::fclose(out);
        std::fclose(err);
        QCOMPARE(status, 0);
        QVERIFY2(
            printed.startsWith(u"Aktarma tamamlandı: kitap (okul:5433)\n"_s), qPrintable(printed));
        QVERIFY2(printed.contains(u"  Liste: 1500 kayıt; sunucuda önce 0, sonra 1500\n"_s),
            qPrintable(printed));
        QVERIFY2(progress.contains(u"Aktarılıyor: 0 / 1500 kayıt (%0)"_s), qPrintable(progress));
        QVERIFY2(
            progress.contains(u"Aktarılıyor: 1500 / 1500 kayıt (%100)"_s), qPrintable(progress));
        QCOMPARE(fileHash(m_folder->filePath(u"Data.mdb"_s)), before);
        QVERIFY(!QFile::exists(m_folder->filePath(u"User.dat"_s)));
        Connection server;
        server.openSqlite(m_server->filePath(u"kitaplik.db"_s), libraryTables());
        QCOMPARE(server.scalar(u"SELECT COUNT(*) FROM Liste"_s).toInt(), 1500);
    }

    // A class's files on a real server: Turkish letters, the code page's other characters
    // and dates arrive as they were, and the program on the server finds them.
    void aClassMovesToARealServer()
    {
        if (!test::onTestServer())
            QSKIP("needs the test server (BELVIRA_TEST_SERVER)");
        const QString title = u"Çalıkuşu — İĞÜŞÖÇ ığüşöç â €"_s;
        {
            Connection library;
            library.openSqlite(m_folder->filePath(u"Data.mdb"_s), libraryTables());
            library.exec(u"INSERT INTO Liste (DemirbasNo, KitapAdi, Yazari) VALUES "
                         u"('X1', :title, 'Reşat Nuri Güntekin')"_s,
                { { u"title"_s, title } });
            library.exec(u"INSERT INTO Odunc (OgrenciNo, OgrenciAdi, ATarih, VTarih, DemirbasNo, "
                         u"KitapAdi) VALUES (7, 'Ayşe Işık', '2026-03-01', '2026-03-16', 'X2', "
                         u"'Yaprak Dökümü')"_s);
        }
        test::TestStore server; // a fresh database, and the program's store from here on
        std::FILE *out = std::tmpfile();
        std::FILE *err = std::tmpfile();
        const int status
            = moveToServerCommand(m_folder->path(), server.address().toUrl(), out, err);
        const QString printed = readBack(out);
        const QString said = readBack(err);
        std::fclose(out);
        std::fclose(err);
        QVERIFY2(status == 0, qPrintable(said));
        QVERIFY2(printed.contains(u"  Liste: 1501 kayıt; sunucuda önce 0, sonra 1501\n"_s),
            qPrintable(printed));

        LibraryData data(m_folder->path());
        QVERIFY(data.connection().isServer());
        data.openShared();
        QCOMPARE(data.query1().recordCount(), 1501);
        searchBooks(data.query1(), BookCriterion::Title, u"çALI"_s);
        QCOMPARE(data.query1().recordCount(), 1);
        QCOMPARE(data.query1().asString(u"KitapAdi"_s), title);
        QCOMPARE(data.query1().asString(u"Yazari"_s), u"Reşat Nuri Güntekin"_s);
        Dataset &loans = data.qOdunc();
        loans.open();
        QCOMPARE(loans.recordCount(), 1);
        QCOMPARE(loans.asString(u"OgrenciAdi"_s), u"Ayşe Işık"_s);
        QCOMPARE(loans.asDate(u"ATarih"_s), QDate(2026, 3, 1));
        QCOMPARE(loans.asDate(u"VTarih"_s), QDate(2026, 3, 16));

        // Moved once: a second move finds the tables full and writes nothing.
        out = std::tmpfile();
        err = std::tmpfile();
        QCOMPARE(moveToServerCommand(m_folder->path(), server.address().toUrl(), out, err), 1);
        std::fclose(out);
        std::fclose(err);
        QCOMPARE(data.connection().scalar(u"SELECT COUNT(*) FROM Liste"_s).toInt(), 1501);
    }

    void theProgramRefusesWhatItCannotDo_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("said");
        QTest::newRow("password in the URL") << u"postgresql://ogretmen:gizli@127.0.0.1:1/kitap"_s
                                             << 2 << u"Parola adreste verilmez"_s;
        QTest::newRow("not an address") << u"kitap"_s << 2 << u"biçiminde olmalı"_s;
        QTest::newRow("no server there")
            << u"postgresql://ogretmen@127.0.0.1:1/kitap"_s << 1 << u"sunucu çalışmıyor"_s;
    }
    void theProgramRefusesWhatItCannotDo()
    {
        QFETCH(QString, url);
        QFETCH(int, status);
        QFETCH(QString, said);
        const QByteArray before = fileHash(m_folder->filePath(u"Data.mdb"_s));
        const auto [exitCode, stderrText]
            = runProgram({ u"--data-dir"_s, m_folder->path(), u"--move-to-server"_s, url });
        QCOMPARE(exitCode, status);
        QVERIFY2(stderrText.contains(said), qPrintable(stderrText));
        QCOMPARE(fileHash(m_folder->filePath(u"Data.mdb"_s)), before);
        QVERIFY(!QFile::exists(m_folder->filePath(u"User.dat"_s)));
    }
};

QTEST_GUILESS_MAIN(TestServerMoveCommand)
#include "test_servermovecommand.moc"
