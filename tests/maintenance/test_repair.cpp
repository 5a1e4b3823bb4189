// The repair window and the safe swap behind it: a compacted copy in place of Data.mdb,
// never a moment without a whole database, and the sizes in the shell's byte-size text.
#include "bytesizetext.h"
#include "connection.h"
#include "databasefile.h"
#include "databaserepair.h"
#include "error.h"
#include "libraryschema.h"
#include "repairwindow.h"
#include "scripteddialogs.h"
#include "testdata.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace belvira;
using belvira::test::ScriptedDialogs;

// Registers the step enum with Qt's meta-type system so QTest::addColumn can use it as a data
// column in failureAtEachStepLeavesTheDatabaseWhole_data.
Q_DECLARE_METATYPE(belvira::DatabaseRepair::Step)

namespace {
// Label3 must show this text after a failed repair; the server tests expect the same text for an
// unreachable server.
const QString kFailed = QStringLiteral("Hata! Veritabanının adı değiştirilmiş veya kullanımda !");
// The only dialog text expected when compaction would not make the file smaller.
const QString kNoChange
    = QStringLiteral("Veritabanı performansı en iyi durumda. Değişik yapılmadı.");
} // namespace

class TestRepair : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ScriptedDialogs> m_dialogs;

    QString path(const QString &name) const { return m_dir->filePath(name); }
    // Each test function gets a fresh temporary folder, and Data.mdb in it is the database the
    // window and DatabaseRepair work on.
    QString database() const { return path(QStringLiteral("Data.mdb")); }

    /** Data.mdb with books 1..count, of which the given share is deleted again. */
    void makeDatabase(int count, bool deleteHalf)
    {
        Connection c;
        c.openSqlite(database(), libraryTables());
        // One transaction commits every row together before the delete or VACUUM below runs.
        Transaction tx(c);
        for (int n = 1; n <= count; ++n) {
            QVariantMap book = test::fullBook(n);
            // Forty copies of a character that takes two bytes in UTF-8 make every row large, so a
            // few thousand rows span many pages.
            book.insert(QStringLiteral("KitapAdi"), QString(40, u'ğ'));
            test::insertBook(c, QStringLiteral("Liste"), book);
        }
        tx.commit();
        // Deleting rows leaves free space inside the file for compaction to reclaim; the VACUUM
        // branch leaves the file already compact, the case nothingToGainSaysSo needs.
        if (deleteHalf)
            c.exec(QStringLiteral("DELETE FROM Liste WHERE Sayfa % 2 = 0"));
        else
            c.exec(QStringLiteral("VACUUM"));
    }

    // Returns a label's text, or the caption of the push button with that object name when no
    // label has it.
    QString text(QWidget &w, const char *name) const
    {
        if (auto label = w.findChild<QLabel *>(QLatin1String(name)))
            return label->text();
        return w.findChild<QPushButton *>(QLatin1String(name))->text();
    }

private Q_SLOTS:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_dialogs = std::make_unique<ScriptedDialogs>();
    }
    void cleanup()
    {
        // The dialog script is dropped before the folder it may refer to is deleted.
        m_dialogs.reset();
        m_dir.reset();
    }

    void byteSizeText_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("text");
        // The rows show the rules: under 1024 plain bytes, otherwise three significant digits with
        // a decimal comma, cut rather than rounded. For example 1310720 + 10485 bytes is 1.2599...
        // MB and stays 1,25 MB, while 13107200 bytes is exactly 12.5 MB and shows as 12,5 MB.
        QTest::newRow("bytes") << qint64(532) << "532 bayt";
        QTest::newRow("just under a KB") << qint64(1023) << "1023 bayt";
        QTest::newRow("one KB") << qint64(1024) << "1,00 KB";
        QTest::newRow("example") << qint64(1310720) << "1,25 MB";
        QTest::newRow("cut, not rounded") << qint64(1310720 + 10485) << "1,25 MB";
        QTest::newRow("one decimal") << qint64(13107200) << "12,5 MB";
        QTest::newRow("no decimal") << qint64(131072000) << "125 MB";
        QTest::newRow("gigabytes") << qint64(3) * 1024 * 1024 * 1024 << "3,00 GB";
    }
    void byteSizeText()
    {
        QFETCH(qint64, bytes);
        QFETCH(QString, text);
        QCOMPARE(belvira::byteSizeText(bytes), text);
    }

    void repairCompactsAndKeepsTheRows()
    {
        makeDatabase(3000, true);
        const auto rowsBefore = databasefile::rowCounts(database());
        const qint64 sizeBefore = QFileInfo(database()).size();
        bool closed = false;
        RepairWindow window(m_dir->path());
        // With no pause the repair has finished by the time the click returns, so the checks right
        // after it see the result.
        window.setPauseMs(0);
        // Returning true lets the window close after Kapat;
        // cancelAsksTheMainWindowAndStaysWhenRefused shows that false keeps it open.
        window.setCloseProgram([&] { return closed = true; });
        window.show();
        QCOMPARE(text(window, "Label5"), belvira::byteSizeText(sizeBefore));
        // Until a repair has run, Label6 holds a placeholder instead of a size.
        QCOMPARE(text(window, "Label6"), "...");

        QTest::mouseClick(
            window.findChild<QPushButton *>(QStringLiteral("Button1")), Qt::LeftButton);
        const qint64 sizeAfter = QFileInfo(database()).size();
        QVERIFY2(sizeAfter < sizeBefore, qPrintable(QString::number(sizeAfter)));
        // Equal row counts and an empty check result mean the compacted file kept every row; the
        // folder listing below shows no temporary or kept copy remains.
        QCOMPARE(databasefile::rowCounts(database()), rowsBefore);
        QCOMPARE(databasefile::check(database()), QString());
        QCOMPARE(text(window, "Label3"), "İşlem başarıyla tamamlandı");
        QCOMPARE(text(window, "Label6"), belvira::byteSizeText(sizeAfter));
        QCOMPARE(text(window, "Button1"), "Kapat");
        QCOMPARE(window.findChild<QProgressBar *>(QStringLiteral("progressBar"))->value(), 100);
        QVERIFY(m_dialogs->texts().isEmpty());
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList { "Data.mdb" });

        // "Kapat" ends the program.
        QVERIFY(!closed);
        QTest::mouseClick(
            window.findChild<QPushButton *>(QStringLiteral("Button1")), Qt::LeftButton);
        QVERIFY(closed);
        QVERIFY(!window.isVisible());
    }

    void nothingToGainSaysSo()
    {
        makeDatabase(50, false);
        RepairWindow window(m_dir->path());
        window.setPauseMs(0);
        window.show();
        QTest::mouseClick(
            window.findChild<QPushButton *>(QStringLiteral("Button1")), Qt::LeftButton);
        // Nothing was gained, so the before and after sizes match and the no-change text is the
        // only dialog.
        QCOMPARE(text(window, "Label5"), text(window, "Label6"));
        QCOMPARE(m_dialogs->texts(), QStringList { kNoChange });
    }

    void leftoverCopyFailsAndIsLeftAlone()
    {
        makeDatabase(200, true);
        // A Yedek.mdb already in the folder, as an interrupted run might leave, must stop the
        // repair before either file is touched.
        QFile leftover(path(QStringLiteral("Yedek.mdb")));
        QVERIFY(leftover.open(QIODevice::WriteOnly));
        leftover.write("an interrupted run");
        leftover.close();
        // Byte image of Data.mdb before the run, compared afterwards to show it was not rewritten.
        const QByteArray before = [&] {
            QFile f(database());
            f.open(QIODevice::ReadOnly);
            return f.readAll();
        }();
        RepairWindow window(m_dir->path());
        window.setPauseMs(0);
        bool closed = false;
        window.setCloseProgram([&] { return closed = true; });
        window.show();
        QTest::mouseClick(
            window.findChild<QPushButton *>(QStringLiteral("Button1")), Qt::LeftButton);
        QCOMPARE(text(window, "Label3"), kFailed);
        // The error detail names the blocking file, and the button's failure caption still closes
        // the program when clicked.
        QVERIFY(text(window, "errorDetail").contains(QStringLiteral("Yedek.mdb")));
        QCOMPARE(text(window, "Button1"), "İşlem Başarısız");
        QVERIFY(leftover.open(QIODevice::ReadOnly));
        QCOMPARE(leftover.readAll(), QByteArray("an interrupted run"));
        QFile data(database());
        QVERIFY(data.open(QIODevice::ReadOnly));
        QCOMPARE(data.readAll(), before);
        QTest::mouseClick(
            window.findChild<QPushButton *>(QStringLiteral("Button1")), Qt::LeftButton);
        QVERIFY(closed);
    }

    void cancelAsksTheMainWindowAndStaysWhenRefused()
    {
        makeDatabase(10, false);
        RepairWindow window(m_dir->path());
        int asked = 0;
        window.setCloseProgram([&] {
            ++asked;
            return false; // the user answered No to the exit question
        });
        window.show();
        QTest::mouseClick(
            window.findChild<QPushButton *>(QStringLiteral("Button6")), Qt::LeftButton);
        window.close();
        // Button6 and closing the window each go through the close callback, so it is asked twice;
        // it refuses both times, so the window stays visible.
        QCOMPARE(asked, 2);
        QVERIFY(window.isVisible());
    }

    void failureAtEachStepLeavesTheDatabaseWhole_data()
    {
        QTest::addColumn<DatabaseRepair::Step>("step");
        QTest::newRow("compact") << DatabaseRepair::Step::Compact;
        QTest::newRow("verify") << DatabaseRepair::Step::Verify;
        QTest::newRow("keep old") << DatabaseRepair::Step::KeepOld;
        QTest::newRow("put in place") << DatabaseRepair::Step::PutInPlace;
        QTest::newRow("check in place") << DatabaseRepair::Step::CheckInPlace;
        QTest::newRow("cleanup") << DatabaseRepair::Step::Cleanup;
    }
    void failureAtEachStepLeavesTheDatabaseWhole()
    {
        QFETCH(DatabaseRepair::Step, step);
        makeDatabase(500, true);
        const auto rows = databasefile::rowCounts(database());
        DatabaseRepair repair(m_dir->path());
        // The hook runs before each step and throws only at the step under test, so each data row
        // breaks the repair at exactly one point.
        repair.setBeforeStep([step](DatabaseRepair::Step now) {
            if (now == step)
                throw DbError(QStringLiteral("injected"));
        });
        bool failed = false;
        try {
            // compact() then replace() is the order a full repair takes; the injected error
            // reaches the catch for every step but Cleanup.
            repair.compact();
            repair.replace();
        } catch (const DbError &e) {
            QCOMPARE(e.message(), "injected");
            failed = true;
        }
        // A failed cleanup leaves only the spare old copy behind; the repair itself stands.
        QCOMPARE(failed, step != DatabaseRepair::Step::Cleanup);
        // Whichever step failed, Data.mdb passes the check with all its rows and no compacted copy
        // is left over.
        QCOMPARE(databasefile::check(database()), QString());
        QCOMPARE(databasefile::rowCounts(database()), rows);
        QVERIFY(!QFileInfo::exists(repair.compactedPath()));
        QCOMPARE(QFileInfo::exists(repair.keptPath()), step == DatabaseRepair::Step::Cleanup);
        // Once the cause is gone, the repair runs.
        QFile::remove(repair.keptPath());
        repair.setBeforeStep({});
        repair.compact();
        repair.replace();
        QCOMPARE(databasefile::rowCounts(database()), rows);
    }
};

QTEST_MAIN(TestRepair)
#include "test_repair.moc"
