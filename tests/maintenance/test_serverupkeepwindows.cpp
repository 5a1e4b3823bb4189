// The backup and repair windows when the program works on a PostgreSQL server: a pg_dump
// archive instead of file copies, the server's VACUUM (ANALYZE) instead of a compaction.
#include "backupwindow.h"
#include "repairwindow.h"
#include "scripteddialogs.h"
#include "testserver.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace belvira;
using namespace Qt::StringLiterals;

namespace {

/** PATH narrowed to a folder without pg_dump for the object's lifetime. */
class PathWithoutPgDump
{
public:
    // Points PATH at an empty temporary folder, so a program looked up by name through PATH, such
    // as pg_dump, cannot be found.
    PathWithoutPgDump()
        : m_old(qgetenv("PATH"))
    {
        qputenv("PATH", QFile::encodeName(m_empty.path()));
    }
    ~PathWithoutPgDump() { qputenv("PATH", m_old); }

private:
    QTemporaryDir m_empty;
    // PATH as it was at construction; the destructor restores it even when a failed check returns
    // early from the test.
    QByteArray m_old;
};

// Returns a file's first bytes, or an empty array when the file cannot be opened; used to check an
// archive's signature.
QByteArray head(const QString &path, int bytes)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.read(bytes) : QByteArray();
}

StoreAddress unreachableServer()
{
    StoreAddress a;
    a.kind = StoreAddress::Kind::Server;
    a.host = u"127.0.0.1"_s;
    a.port = 1;
    a.database = u"okul"_s;
    return a;
}

// Returns the label's text, or the caption of the push button with that object name when no label
// has it.
QString labelText(QWidget &w, const char *name)
{
    if (auto *label = w.findChild<QLabel *>(QLatin1String(name)))
        return label->text();
    return w.findChild<QPushButton *>(QLatin1String(name))->text();
}

} // namespace

class TestServerUpkeepWindows : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<test::ScriptedDialogs> m_dialogs;

    QString data() const { return m_dir->filePath(u"data"_s); }
    QString target() const { return m_dir->filePath(u"usb"_s); }

    /** Backs up into target()/Yedek with the database and the settings files ticked. */
    void backUp(BackupWindow &window, bool *afterBackup)
    {
        // The callback stores whether the database was part of a finished backup; if it is never
        // called, the caller's flag stays false.
        window.setAfterBackup([afterBackup](bool database) { *afterBackup = database; });
        window.setLocation(target());
        window.findChild<QLineEdit *>(u"Edit1"_s)->setText(u"Yedek"_s);
        // With all three boxes ticked the run covers the database and both settings files; BitBtn1
        // then starts the backup into target()/Yedek.
        window.findChild<QCheckBox *>(u"CheckBox1"_s)->setChecked(true);
        window.findChild<QCheckBox *>(u"CheckBox2"_s)->setChecked(true);
        window.findChild<QCheckBox *>(u"CheckBox3"_s)->setChecked(true);
        QTest::mouseClick(window.findChild<QPushButton *>(u"BitBtn1"_s), Qt::LeftButton);
    }

private Q_SLOTS:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        // Each test gets its own data and target folders and a fresh dialog script.
        QVERIFY(QDir().mkpath(data()));
        QVERIFY(QDir().mkpath(target()));
        m_dialogs = std::make_unique<test::ScriptedDialogs>();
        // Both settings files are written as raw bytes into data(); the tests only check that they
        // reach the backup folder.
        QFile settings(QDir(data()).filePath(u"Settings.ini"_s));
        QVERIFY(settings.open(QIODevice::WriteOnly));
        settings.write("[Kisitlama]\r\nS\xFCre=15\r\n");
        QFile local(QDir(data()).filePath(u"Belvira.ini"_s));
        QVERIFY(local.open(QIODevice::WriteOnly));
        local.write("[Okul]\r\nAd=Atat\xFCrk\r\n");
    }
    void cleanup()
    {
        m_dialogs.reset();
        m_dir.reset();
    }

    void withoutPgDumpTheBackupSaysWhatToUseAndCopiesTheSettings()
    {
        // This lives until the test function returns, so the whole backup runs with no pg_dump on
        // PATH.
        const PathWithoutPgDump noPgDump;
        BackupWindow window(data());
        window.setServerStore(unreachableServer());
        window.show();
        bool recorded = false;
        backUp(window, &recorded);
        // A missing pg_dump gives one critical dialog naming the server store. The settings files
        // are still copied, no dump or Data.mdb appears, the database is not recorded as backed
        // up, and the button is usable again.
        QCOMPARE(m_dialogs->shown().size(), 1);
        QCOMPARE(m_dialogs->shown().first().icon, Dialogs::Icon::Critical);
        const QString message = m_dialogs->lastText();
        QVERIFY2(message.startsWith(u"Yedekleme tamamlanamadı.\n\npg_dump bulunamadı; okul "
                                    u"(127.0.0.1:1)"_s),
            qPrintable(message));
        QVERIFY(!recorded);
        const QDir folder(QDir(target()).filePath(u"Yedek"_s));
        QVERIFY(folder.exists(u"Settings.ini"_s));
        QVERIFY(folder.exists(u"Belvira.ini"_s));
        QVERIFY(!folder.exists(u"okul.dump"_s));
        QVERIFY(!folder.exists(u"Data.mdb"_s));
        QVERIFY(window.findChild<QPushButton *>(u"BitBtn1"_s)->isEnabled());
    }

    void aServerStoreIsBackedUpWithPgDump()
    {
        BELVIRA_REQUIRE_TEST_SERVER(server);
        BackupWindow window(data());
        window.setServerStore(*server);
        window.show();
        bool recorded = false;
        backUp(window, &recorded);
        QCOMPARE(m_dialogs->shown().size(), 1);
        QCOMPARE(m_dialogs->shown().first().icon, Dialogs::Icon::Information);
        QVERIFY2(m_dialogs->lastText().startsWith(u"Yedekleme işlemi başarıyla tamamlandı."_s),
            qPrintable(m_dialogs->lastText()));
        QVERIFY(recorded);
        const QDir folder(QDir(target()).filePath(u"Yedek"_s));
        // pg_dump custom-format archives begin with PGDMP, so these five bytes show that a real
        // dump named after the server's database was written.
        QCOMPARE(head(folder.filePath(server->database + u".dump"_s), 5), QByteArray("PGDMP"));
        QVERIFY(folder.exists(u"Settings.ini"_s));
    }

    void aRestoreOnAServerStoreIsLeftToTheServer()
    {
        BackupWindow window(data());
        window.setServerStore(unreachableServer());
        window.show();
        // On a server store, restore only shows a dialog pointing to pg_restore and writes no
        // Data.mdb into the data folder.
        QTest::mouseClick(window.findChild<QPushButton *>(u"restoreButton"_s), Qt::LeftButton);
        QCOMPARE(m_dialogs->shown().size(), 1);
        QVERIFY2(
            m_dialogs->lastText().contains(u"pg_restore"_s), qPrintable(m_dialogs->lastText()));
        QVERIFY(!QFile::exists(QDir(data()).filePath(u"Data.mdb"_s)));
    }

    void theRepairOfAnUnreachableServerSaysWhatToDo()
    {
        RepairWindow window(data());
        window.setPauseMs(0);
        window.setServerStore(unreachableServer());
        window.setCloseProgram([] { return true; });
        window.show();
        // For a server, Label5 names the store instead of showing a file size.
        QCOMPARE(labelText(window, "Label5"), u"Sunucu: okul (127.0.0.1:1)"_s);
        QTest::mouseClick(window.findChild<QPushButton *>(u"Button1"_s), Qt::LeftButton);
        // The failure text is the same as for a file repair; the detail names the server and the
        // statement that was attempted.
        QCOMPARE(labelText(window, "Label3"),
            u"Hata! Veritabanının adı değiştirilmiş veya kullanımda !"_s);
        const QString detail = labelText(window, "errorDetail");
        QVERIFY2(detail.contains(u"okul (127.0.0.1:1)"_s), qPrintable(detail));
        QVERIFY2(detail.contains(u"\"VACUUM (ANALYZE);\""_s), qPrintable(detail));
        QCOMPARE(labelText(window, "Button1"), u"İşlem Başarısız"_s);
        QVERIFY(!QFile::exists(QDir(data()).filePath(u"Data.mdb"_s)));
    }

    void theRepairOfARunningServerVacuumsIt()
    {
        BELVIRA_REQUIRE_TEST_SERVER(server);
        RepairWindow window(data());
        window.setPauseMs(0);
        window.setServerStore(*server);
        window.setCloseProgram([] { return true; });
        window.show();
        QTest::mouseClick(window.findChild<QPushButton *>(u"Button1"_s), Qt::LeftButton);
        QCOMPARE(labelText(window, "Label3"), u"İşlem başarıyla tamamlandı"_s);
        // A successful VACUUM reports its result in Label6 and opens no dialog.
        QCOMPARE(labelText(window, "Label6"), u"VACUUM (ANALYZE) tamamlandı"_s);
        QCOMPARE(labelText(window, "Button1"), u"Kapat"_s);
        QVERIFY(m_dialogs->shown().isEmpty());
    }
};

QTEST_MAIN(TestServerUpkeepWindows)
#include "test_serverupkeepwindows.moc"
