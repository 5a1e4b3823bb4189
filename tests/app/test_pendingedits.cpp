// Nothing typed is dropped: what is pending in the shared queries is written when the page
// changes, when an editor closes, before a backup and before the exit question, or the user
// hears why not.
#include "appfixture.h"
#include "backupwindow.h"
#include "connection.h"
#include "databasefile.h"
#include "dataset.h"
#include "librarydata.h"
#include "libraryschema.h"
#include "page.h"
#include "teststore.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <tuple>

using namespace belvira;
using namespace Qt::StringLiterals;
using belvira::test::AppFixture;

// Qt Test case class: each test builds its own AppFixture, types into the shared datasets or
// editors, and then checks the store or the dialogs shown after a page change, an editor close, a
// backup or the exit.
class TestPendingEdits : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void bookTypedIntoTheEditorSurvivesExit()
    {
        AppFixture f;
        f.start();
        f.window().BtnMenu1Click();
        f.window().command(u"KayitEkle"_s)->trigger();
        QWidget *editor = QApplication::activeModalWidget();
        QVERIFY(editor);
        // Typing "12" is stored below as 0012, so the number is padded to four digits on its way
        // into Liste.
        QTest::keyClicks(editor->findChild<QWidget *>(u"inventoryNumberEdit"_s), u"12"_s);
        QTest::keyClicks(editor->findChild<QWidget *>(u"titleEdit"_s), u"Sefiller"_s);
        QTest::keyClicks(editor->findChild<QWidget *>(u"authorEdit"_s), u"Hugo"_s);
        f.click(editor->findChild<QWidget *>(u"closeButton"_s));
        QVERIFY(!editor->isVisible());
        // Two page changes come after the editor has closed; the row must still be whole when the
        // program ends.
        f.window().BtnMenu2Click();
        f.window().BtnMenu5Click();
        // Queued for the exit question, so that close() goes on and returns true.
        f.dialogs().answer(QMessageBox::Yes);
        QVERIFY(f.window().close());
        QCOMPARE(f.window()
                     .data()
                     .connection()
                     .scalar(u"SELECT DemirbasNo || '|' || KitapAdi || '|' || Yazari FROM Liste"_s)
                     .toString(),
            u"0012|Sefiller|Hugo"_s);
    }

    void pendingEditsAreWrittenWhenThePageChangesOrTheProgramEnds_data()
    {
        QTest::addColumn<QString>("dataset");
        QTest::addColumn<QString>("insert");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("value");
        // A row checks either the exit path or the page-change path.
        QTest::addColumn<bool>("atExit"); // else at a page change
        const QList<std::tuple<const char *, QString, QString, QVariant>> edits = {
            { "books", u"INSERT INTO Liste (DemirbasNo, KitapAdi) VALUES ('0001', 'Eski')"_s,
                u"KitapAdi"_s, u"Yeni"_s },
            { "members", u"INSERT INTO Uyeler (UyeNo, UyeAdi) VALUES (1, 'Eski')"_s, u"UyeAdi"_s,
                u"Yeni"_s },
            { "readings' page count",
                u"INSERT INTO OkumaSayisi (OgrenciNo, KitapAdi, Sayfa) VALUES (1, 'Eski', 10)"_s,
                u"Sayfa"_s, 250 },
            { "archive", u"INSERT INTO Zayi (DemirbasNo, KitapAdi) VALUES ('0001', 'Eski')"_s,
                u"KitapAdi"_s, u"Yeni"_s },
            { "loans", u"INSERT INTO Odunc (DemirbasNo, KitapAdi) VALUES ('0001', 'Eski')"_s,
                u"KitapAdi"_s, u"Yeni"_s },
        };
        // Kept in the same order as edits, so that index i pairs each insert with the dataset that
        // shows its table.
        const QStringList datasets
            = { u"Query1"_s, u"QUye"_s, u"QOkuma"_s, u"QZayi"_s, u"QOdunc"_s };
        for (int i = 0; i < edits.size(); ++i) {
            const auto &[name, insert, field, value] = edits.at(i);
            // Each of the five edits is tried both at exit and at a page change, which makes ten
            // rows.
            for (const bool atExit : { true, false }) {
                QTest::addRow("%s, %s", name, atExit ? "exit" : "page change")
                    << datasets.at(i) << insert << field << value << atExit;
            }
        }
    }
    void pendingEditsAreWrittenWhenThePageChangesOrTheProgramEnds()
    {
        QFETCH(QString, dataset);
        QFETCH(QString, insert);
        QFETCH(QString, field);
        QFETCH(QVariant, value);
        QFETCH(bool, atExit);
        AppFixture f;
        Connection &db = f.window().data().connection();
        // The row is inserted before start, and the dataset is reopened after start so that this
        // row is current when the field is set.
        db.exec(insert);
        f.start();
        Dataset *rows = f.window().data().dataset(dataset);
        LibraryData::reopen(*rows);
        // setValue leaves the dataset modified but not posted, which the check below proves.
        rows->setValue(field, value);
        QVERIFY(rows->isModified());
        const QString table = rows->tableName();
        if (atExit) {
            f.dialogs().answer(QMessageBox::Yes);
            QVERIFY(f.window().close());
            QCOMPARE(f.dialogs().shown().size(), 1); // only the exit question
        } else {
            // Both page changes happen before the check, so the write may come from either one.
            f.window().BtnMenu5Click();
            f.window().BtnMenu2Click();
        }
        // The value stored in the column must equal the one set, whatever type it has.
        QCOMPARE(db.scalar(u"SELECT %1 FROM %2"_s.arg(field, table)), value);
    }

    void refusedWriteIsToldAndKeepsThePage()
    {
        AppFixture f;
        Connection &db = f.window().data().connection();
        db.exec(u"INSERT INTO Uyeler (UyeNo, UyeAdi) VALUES (1, 'Eski')"_s);
        // From here on an UPDATE of Uyeler is refused with the message "salt okunur", so posting
        // the member's edit fails.
        test::refuseWrites(db, u"refuse"_s, u"UPDATE"_s, u"Uyeler"_s, u"salt okunur"_s);
        f.start();
        f.window().BtnMenu5Click();
        Dataset &members = f.window().data().qUye();
        LibraryData::reopen(members);
        members.setValue(u"UyeAdi"_s, u"Yeni"_s);

        // The page change is held back: one dialog carries both the failure and the store's
        // message, the members panel stays visible and the edit is still pending.
        f.window().BtnMenu2Click();
        QCOMPARE(f.dialogs().shown().size(), 1);
        QVERIFY(f.dialogs().lastText().contains(u"kaydedilemedi"_s));
        QVERIFY(f.dialogs().lastText().contains(u"salt okunur"_s));
        QVERIFY(f.window().page(u"Panel13"_s)->isVisible());
        QVERIFY(members.isModified());
        // The menu's way to the loans page is held back as well, and nothing behind it runs.
        const int loanReads = f.window().data().qOdunc().storeReads();
        f.window().UyelerdekiKitaplar2Click();
        QCOMPARE(f.dialogs().shown().size(), 2);
        QVERIFY(f.window().page(u"Panel13"_s)->isVisible());
        QCOMPARE(f.window().data().qOdunc().storeReads(), loanReads);
        // Clearing the dialog record makes the exit checks count from zero.
        f.dialogs().clear();

        // At exit the user hears of it before the question, and may still leave.
        f.dialogs().answer(QMessageBox::Ok);
        f.dialogs().answer(QMessageBox::Yes);
        QVERIFY(f.window().close());
        QCOMPARE(f.dialogs().shown().size(), 2);
        QVERIFY(f.dialogs().shown().at(0).text.contains(u"kaybolacak"_s));
        QCOMPARE(f.dialogs().lastText(), u"Programdan çıkmak istiyor musunuz?"_s);
    }

    void backupHoldsWhatTheScreenShows_data()
    {
        QTest::addColumn<bool>("refused");
        QTest::newRow("pending page count written first") << false;
        QTest::newRow("refused write keeps the backup from starting") << true;
    }
    void backupHoldsWhatTheScreenShows()
    {
        QFETCH(bool, refused);
        AppFixture f;
        Connection &db = f.window().data().connection();
        // The skip message says why: the check relies on file copies of the data folder.
        if (db.isServer())
            QSKIP("the backup window copies the data folder's files; a server keeps its own");
        db.exec(u"INSERT INTO OkumaSayisi (OgrenciNo, KitapAdi, Sayfa) VALUES (1, 'Eski', 10)"_s);
        if (refused) {
            // The refused case blocks the UPDATE of OkumaSayisi, so the pending page count cannot
            // be posted before the backup.
            test::refuseWrites(db, u"refuse"_s, u"UPDATE"_s, u"OkumaSayisi"_s, u"salt okunur"_s);
        }
        f.start();
        f.window().BtnMenu4Click();
        Dataset &readings = f.window().data().qOkuma();
        LibraryData::reopen(readings);
        readings.setValue(u"Sayfa"_s, 250); // typed, shown, not saved yet

        BackupWindow *backup = f.window().runWindows().backup;
        QVERIFY(backup);
        // The backup goes to a subfolder named by Edit1 under the fixture's folder, and BitBtn1
        // starts it.
        backup->setLocation(f.folder());
        backup->findChild<QLineEdit *>(u"Edit1"_s)->setText(u"Yedek"_s);
        f.click(backup->findChild<QPushButton *>(u"BitBtn1"_s));
        const QString copy = QDir(f.folder()).filePath(u"Yedek/Data.mdb"_s);
        // Exactly one dialog comes up in both cases: either the refusal or the success message.
        QCOMPARE(f.dialogs().shown().size(), 1);
        if (refused) {
            QVERIFY(f.dialogs().lastText().contains(u"Yedekleme başlatılmadı."_s));
            QVERIFY(f.dialogs().lastText().contains(u"salt okunur"_s));
            // When the write is refused, no copy exists and the edit stays pending, so nothing is
            // lost and nothing stale is saved.
            QVERIFY(!QFileInfo::exists(copy));
            QVERIFY(readings.isModified());
            return;
        }
        QCOMPARE(f.dialogs().lastText(), u"Yedekleme işlemi başarıyla tamamlandı."_s);
        // The copy is opened read-only as its own database; finding 250 there shows the pending
        // edit was written before the files were copied.
        QCOMPARE(databasefile::rowCounts(copy).value(u"OkumaSayisi"_s), qint64(1));
        Connection saved;
        saved.openSqlite(copy, libraryTables(), Connection::OpenMode::ReadOnly);
        QCOMPARE(saved.scalar(u"SELECT Sayfa FROM OkumaSayisi"_s).toInt(), 250);
    }

    void firstSessionBackupHoldsEveryFile()
    {
        // A new folder before its first close: Belvira.ini has never been written.
        AppFixture f;
        if (f.window().data().connection().isServer())
            QSKIP("the backup window copies the data folder's files; a server keeps its own");
        f.start();
        // Belvira.ini does not exist yet, yet the copy must contain it, so the backup has to
        // produce it before copying.
        QVERIFY(!QFileInfo::exists(QDir(f.folder()).filePath(u"Belvira.ini"_s)));
        BackupWindow *backup = f.window().runWindows().backup;
        QVERIFY(backup);
        backup->setLocation(f.folder());
        backup->findChild<QLineEdit *>(u"Edit1"_s)->setText(u"Yedek"_s);
        backup->findChild<QCheckBox *>(u"CheckBox2"_s)->setChecked(true); // "Ayar Dosyaları"
        QPushButton *button = backup->findChild<QPushButton *>(u"BitBtn1"_s);
        f.click(button);
        // The success message is the only dialog shown.
        QCOMPARE(f.dialogs().texts(), QStringList { u"Yedekleme işlemi başarıyla tamamlandı."_s });
        const QDir copy(QDir(f.folder()).filePath(u"Yedek"_s));
        for (const QString &name :
            { u"Data.mdb"_s, u"User.dat"_s, u"Settings.ini"_s, u"Belvira.ini"_s })
            QVERIFY2(copy.exists(name), qPrintable(name));
        // The button is enabled again and no busy cursor is left behind once the backup ends.
        QVERIFY(button->isEnabled());
        QVERIFY(!QApplication::overrideCursor());
    }
};

BELVIRA_APP_TEST_MAIN(TestPendingEdits)
#include "test_pendingedits.moc"
