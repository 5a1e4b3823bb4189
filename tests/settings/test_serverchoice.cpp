/*
 * Tests loading and saving the server choice file, Sunucu.ini, in a given folder. A missing file
 * loads as a default StoreAddress and is not created by reading. A saved server reads back equal,
 * in CRLF lines, code page 1254 and mode 0600. Switching off keeps the server fields, and
 * hand-edited files with bad values fall back to defaults. A write that fails throws DbError and
 * leaves the old file as it was. init gives each test a fresh QTemporaryDir, so no file carries
 * over between tests.
 */
#include "error.h"
#include "fullfilesystem.h"
#include "serverchoice.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

using namespace belvira;
using namespace Qt::StringLiterals;

namespace {

// Returns an empty array when the file cannot be opened, so a missing file fails the later byte
// checks instead of aborting.
QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A failing check here records the failure and returns from this helper only; the calling test
// goes on.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Keeps only the permission bits (mask 0777), so the result compares directly with 0600; returns
// -1 when stat fails.
int fileMode(const QString &path)
{
    struct stat info
    {
    };
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 0777) : -1;
}

// Every text field holds Turkish letters, and the password holds '=', ';' and blanks at both ends,
// so a round trip exercises encoding and quoting. Port 5433 differs from the 5432 fallback seen in
// the data rows below.
StoreAddress schoolServer()
{
    StoreAddress a;
    a.kind = StoreAddress::Kind::Server;
    a.host = u"kütüphane.okul.k12.tr"_s;
    a.port = 5433;
    a.database = u"kitaplık"_s;
    a.user = u"öğretmen"_s;
    a.password = u" Gizli=Şifre;ı "_s; // the blanks around it are part of it
    return a;
}

} // namespace

class TestServerChoice : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString path() const { return QDir(m_dir->path()).filePath(u"Sunucu.ini"_s); }

private Q_SLOTS:
    void init() { m_dir = std::make_unique<QTemporaryDir>(); }

    void noFileMeansTheDataFolderFiles()
    {
        const StoreAddress choice = loadServerChoice(m_dir->path());
        QVERIFY(!choice.isServer());
        // Equal to a default-constructed address, and loading does not create the file.
        QCOMPARE(choice, StoreAddress());
        QVERIFY(!QFile::exists(path()));
    }

    void aSavedServerReadsBackWholeInCodePage1254AndOwnerOnly()
    {
        saveServerChoice(m_dir->path(), schoolServer());
        QCOMPARE(loadServerChoice(m_dir->path()), schoolServer());
        // Owner read and write only, since the file holds the password.
        QCOMPARE(fileMode(path()), 0600);
        const QByteArray bytes = readBytes(path());
        QVERIFY2(bytes.contains("[Sunucu]\r\nEtkin=1\r\n"), bytes.constData());
        QVERIFY(bytes.contains("Kullanici=\xF6\xF0retmen\r\n")); // öğretmen in code page 1254
        // The password is written inside double quotes, so its leading and trailing blanks survive
        // the read back.
        QVERIFY(bytes.contains("Parola=\" Gizli=\xDE"
                               "ifre;\xFD \"\r\n"));
        QVERIFY(bytes.contains("Port=5433\r\n"));
    }

    void switchedOffKeepsTheServerFieldsForTheNextTime()
    {
        StoreAddress off = schoolServer();
        off.kind = StoreAddress::Kind::Files;
        saveServerChoice(m_dir->path(), off);
        // Switched off is written as Etkin=0, while the host and database are still written and
        // read back.
        QVERIFY(readBytes(path()).contains("Etkin=0\r\n"));
        const StoreAddress read = loadServerChoice(m_dir->path());
        QVERIFY(!read.isServer());
        QCOMPARE(read.host, off.host);
        QCOMPARE(read.database, off.database);
    }

    void handWrittenFilesAreReadSafely_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("server");
        QTest::addColumn<int>("port");
        // A file with no database name loads as not a server. A port above 65535 or one that is
        // not a number keeps the server on with 5432. A file with LF-only lines in UTF-8 is still
        // read, and its port 6543 is taken.
        QTest::newRow("no database name")
            << QByteArray("[Sunucu]\r\nEtkin=1\r\nSunucu=okul\r\n") << false << 5432;
        QTest::newRow("port out of range")
            << QByteArray("[Sunucu]\r\nEtkin=1\r\nVeritabani=kitap\r\nPort=70000\r\n") << true
            << 5432;
        QTest::newRow("port not a number")
            << QByteArray("[Sunucu]\r\nEtkin=1\r\nVeritabani=kitap\r\nPort=beş\r\n") << true
            << 5432;
        QTest::newRow("UTF-8 edited on Linux")
            << QByteArray("[Sunucu]\nEtkin=1\nVeritabani=kitaplık\nPort=6543\n") << true << 6543;
    }
    void handWrittenFilesAreReadSafely()
    {
        QFETCH(QByteArray, file);
        QFETCH(bool, server);
        QFETCH(int, port);
        writeBytes(path(), file);
        const StoreAddress read = loadServerChoice(m_dir->path());
        QCOMPARE(read.isServer(), server);
        QCOMPARE(read.port, port);
        // Only the UTF-8 row holds this name, so the check proves it was decoded as UTF-8 rather
        // than byte by byte as code page 1254.
        if (file.contains("kitaplık"))
            QCOMPARE(read.database, u"kitaplık"_s);
    }

    void aFailedWriteThrowsAndKeepsTheOldFile()
    {
        const QByteArray old = "[Sunucu]\r\nEtkin=0\r\n";
        // The callback writes the old file into the folder that FullFileSystem provides;
        // full.how() describes that setup for the failure message.
        test::FullFileSystem full([&](const QString &folder) {
            QFile file(folder + "/Sunucu.ini");
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(old);
        });
        try {
            saveServerChoice(full.folder(), schoolServer());
            // Reaching this line means the save returned normally although its write could not
            // complete.
            QFAIL(qPrintable("a write on a full disk was taken for saved: " + full.how()));
        } catch (const DbError &e) {
            QCOMPARE(e.kind(), DbError::Kind::WriteFailed);
            QVERIFY2(e.message().startsWith(u"Sunucu seçimi kaydedilemedi:\n"_s),
                qPrintable(e.message()));
            // The message names the folder, so the user can tell which file was not saved.
            QVERIFY(e.message().contains(full.folder()));
        }
        // The old bytes must survive, so a save may not truncate the file before its new contents
        // are written.
        QCOMPARE(readBytes(full.folder() + "/Sunucu.ini"), old);
    }
};

QTEST_GUILESS_MAIN(TestServerChoice)
#include "test_serverchoice.moc"
