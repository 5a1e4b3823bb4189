/*
 * Tests the book editor's ISBN lookup against a local Z39.50 server that is started once for the
 * whole run and holds two MARC records. Each test gets a fresh library folder with one saved book,
 * a BookEditor over that data's first query, scripted message boxes, and lookup settings that the
 * editor reads through a lambda. Because of that lambda, a test can change m_settings before it
 * acts. Tests type into the ISBN box, then press the fetch button or Return, and block on the
 * fetcher's done signal before they check the boxes, the status label, the dialog texts and the
 * database.
 */
#include "bookeditor.h"
#include "connection.h"
#include "dbedit.h"
#include "isbnfetcher.h"
#include "isbnfield.h"
#include "keyinput.h"
#include "librarydata.h"
#include "scripteddialogs.h"
#include "testdata.h"
#include "zebraserver.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace belvira;
using test::typeKeys;

namespace {
// Two records in MARC text form: one has a 264 publication field, the other an older 260 field.
const char *const InceMemed = "00000nam a2200000 a 4500\n"
                              "001 tr0001\n"
                              "020    $a 9789750719387\n"
                              "100 1  $a Kemal, Yaşar.\n"
                              "245 10 $a İnce Memed / $c Yaşar Kemal.\n"
                              "264  1 $a İstanbul : $b Yapı Kredi Yayınları, $c 2009.\n"
                              "300    $a 436 s. ; $c 20 cm.\n";
// Leader position 9 is blank here rather than 'a', which in MARC 21 marks MARC-8 coding, so this
// record exercises decoding of Turkish letters from MARC-8.
const char *const Calikusu = "00000nam  2200000 a 4500\n"
                             "001 tr0002\n"
                             "020    $a 9789750803192\n"
                             "100 1  $a Güntekin, Reşat Nuri.\n"
                             "245 10 $a Çalıkuşu / $c Reşat Nuri Güntekin.\n"
                             "260    $a İstanbul : $b İnkılâp, $c 2012.\n"
                             "300    $a 542 s.\n";
} // namespace

class TestIsbnFetch : public QObject
{
    Q_OBJECT

private:
    // Started once in initTestCase and shared by every test, so its records must not be changed by
    // any test.
    test::ZebraServer m_zebra;
    QTemporaryDir m_dir;
    std::unique_ptr<LibraryData> m_data;
    std::unique_ptr<BookEditor> m_editor;
    std::unique_ptr<test::ScriptedDialogs> m_dialogs;
    // The editor reads these through a lambda that returns the current value, so a change made
    // inside a test before the lookup starts takes effect.
    IsbnLookupSettings m_settings;

    QLineEdit *isbnBox() const { return m_editor->findChild<QLineEdit *>("EditISBN"); }
    QPushButton *fetchButton() const { return m_editor->findChild<QPushButton *>("BtnISBN"); }
    QString box(const char *column) const { return m_editor->fieldEdit(column)->text(); }
    QString status() const { return m_editor->findChild<QLabel *>("isbnStatus")->text(); }
    // The spy only sees signals emitted after it is built, so call this right after starting a
    // fetch; it returns false if done does not arrive within 10 seconds.
    bool waitForAnswer()
    {
        QSignalSpy spy(m_editor->isbnFetcher(), &IsbnFetcher::done);
        return spy.wait(10000);
    }
    // Acts like a barcode scanner: selectAll makes the new digits replace any ISBN already in the
    // box, and Return ends the scan.
    void scan(const QString &digits)
    {
        isbnBox()->setFocus();
        isbnBox()->selectAll();
        typeKeys(isbnBox(), digits);
        QTest::keyClick(isbnBox(), Qt::Key_Return);
    }
    // Points at the loopback address on the port that m_zebra chose, with database "Default" and
    // USMARC record syntax.
    CatalogueServer zebra() const
    {
        return { "Yerel Zebra", CatalogueServer::Protocol::Z3950, "127.0.0.1", m_zebra.port(),
            "Default", "USMARC" };
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(m_zebra.start({ { QString::fromUtf8(InceMemed), false },
                     { QString::fromUtf8(Calikusu), true } }),
            qPrintable(m_zebra.error()));
    }
    void init()
    {
        // The counter gives each test its own subfolder, so one test's database never carries over
        // into the next.
        static int serial = 0;
        const QString folder = m_dir.filePath(QString::number(++serial));
        QDir().mkpath(folder);
        m_dialogs = std::make_unique<test::ScriptedDialogs>();
        m_data = std::make_unique<LibraryData>(folder);
        // The book is inserted before openShared, so the editor opens on a saved book that has an
        // ISBN; scanningAPile depends on this.
        QVariantMap book = test::fullBook(1);
        test::insertBook(m_data->connection(), "Liste", book);
        m_data->openShared();
        m_editor = std::make_unique<BookEditor>(m_data->query1());
        m_settings = IsbnLookupSettings { { zebra() }, false };
        m_editor->setIsbnLookupSettings([this] { return m_settings; });
        m_editor->show();
        m_editor->activateWindow();
        // Focus checks and key clicks only act as a user's would once the editor is the active
        // window.
        QVERIFY(QTest::qWaitFor([this] { return QApplication::activeWindow() == m_editor.get(); }));
    }
    void cleanup()
    {
        // The editor is destroyed before the data, because it works on m_data's query1.
        m_editor.reset();
        m_data.reset();
        m_dialogs.reset();
    }

    // ToolButton1 starts a new, empty book. While the lookup runs, the fetch button reads
    // "Vazgeç"; afterwards it reads "Bilgileri getir" again. The hyphens typed into the box are
    // absent from the saved ISBN that the SQL check looks up.
    void fillsTheEmptyBoxesOfANewBook()
    {
        QTest::mouseClick(m_editor->findChild<QToolButton *>("ToolButton1"), Qt::LeftButton);
        QVERIFY(box("KitapAdi").isEmpty());
        typeKeys(m_editor->fieldEdit("DemirbasNo"), "0042");
        isbnBox()->setFocus();
        typeKeys(isbnBox(), "978-975-07-1938-7");
        QTest::mouseClick(fetchButton(), Qt::LeftButton);
        QCOMPARE(fetchButton()->text(), QString("Vazgeç"));
        QVERIFY(waitForAnswer());
        QCOMPARE(fetchButton()->text(), QString("Bilgileri getir"));
        QCOMPARE(box("KitapAdi"), QString("İnce Memed"));
        QCOMPARE(box("Yazari"), QString("Yaşar Kemal"));
        QCOMPARE(box("BasimYili"), QString("2009"));
        QCOMPARE(box("Sayfa"), QString("436"));
        QVERIFY(box("Ceviren").isEmpty());
        // "Türü" is the kind of book, not the place: the place is only shown.
        QVERIFY(box("BasimYeri").isEmpty());
        QVERIFY2(status().contains("İstanbul"), qPrintable(status()));
        QTest::mouseClick(m_editor->findChild<QToolButton *>("ToolButton4"), Qt::LeftButton);
        QCOMPARE(m_data->connection()
                     .scalar("SELECT KitapAdi FROM Liste WHERE ISBN = '9789750719387'")
                     .toString(),
            QString("İnce Memed"));
    }

    void typedBoxesAreKeptUnlessTheTeacherSaysSo_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("author");
        QTest::newRow("No keeps the typed author") << int(QMessageBox::No) << "R. N. Güntekin";
        QTest::newRow("Yes takes the catalogue's")
            << int(QMessageBox::Yes) << "Reşat Nuri Güntekin";
    }
    // The typed author clashes with the catalogue's, so exactly one question is asked, and the
    // scripted answer decides which author stays.
    void typedBoxesAreKeptUnlessTheTeacherSaysSo()
    {
        QFETCH(int, answer);
        QFETCH(QString, author);
        QTest::mouseClick(m_editor->findChild<QToolButton *>("ToolButton1"), Qt::LeftButton);
        m_editor->fieldEdit("Yazari")->setFocus();
        typeKeys(m_editor->fieldEdit("Yazari"), "R. N. Güntekin");
        isbnBox()->setFocus();
        typeKeys(isbnBox(), "9789750803192");
        m_dialogs->answer(QMessageBox::StandardButton(answer));
        QTest::mouseClick(fetchButton(), Qt::LeftButton);
        QVERIFY(waitForAnswer());
        QCOMPARE(m_dialogs->texts().size(), 1);
        QVERIFY2(m_dialogs->texts().first().contains("Reşat Nuri Güntekin"),
            qPrintable(m_dialogs->texts().first()));
        QCOMPARE(box("Yazari"), author);
        // An empty box is filled either way, with its Turkish letters (a MARC-8 record).
        QCOMPARE(box("KitapAdi"), QString("Çalıkuşu"));
    }

    void notFoundAndServerDownAreSaid_data()
    {
        QTest::addColumn<bool>("serverDown");
        QTest::addColumn<QString>("messageHas");
        QTest::newRow("not found") << false << "bulunamadı";
        QTest::newRow("server down") << true << "ulaşılamadı";
    }
    // For the "server down" row, the port is swapped for a free one so the connection fails. In
    // the other row the ISBN is simply absent from both records. Either way the current book's
    // title stays unchanged and the button works again.
    void notFoundAndServerDownAreSaid()
    {
        QFETCH(bool, serverDown);
        QFETCH(QString, messageHas);
        if (serverDown)
            m_settings.servers.first().port = test::ZebraServer::freePort();
        const QString title = box("KitapAdi");
        isbnBox()->setFocus();
        isbnBox()->selectAll();
        typeKeys(isbnBox(), "9791090636071");
        QTest::mouseClick(fetchButton(), Qt::LeftButton);
        QVERIFY(waitForAnswer());
        QCOMPARE(m_dialogs->texts().size(), 1);
        QVERIFY2(m_dialogs->texts().first().contains(messageHas),
            qPrintable(m_dialogs->texts().first()));
        QCOMPARE(box("KitapAdi"), title);
        QVERIFY(fetchButton()->isEnabled());
    }

    // The second click on the same button cancels the lookup. The 500 ms wait gives any late
    // answer time to arrive, proving that nothing is filled and no dialog appears.
    void cancelLeavesTheBoxesAlone()
    {
        QTest::mouseClick(m_editor->findChild<QToolButton *>("ToolButton1"), Qt::LeftButton);
        isbnBox()->setFocus();
        typeKeys(isbnBox(), "9789750719387");
        QTest::mouseClick(fetchButton(), Qt::LeftButton);
        QTest::mouseClick(fetchButton(), Qt::LeftButton); // "Vazgeç"
        QCOMPARE(fetchButton()->text(), QString("Bilgileri getir"));
        QVERIFY(status().contains("bırakıldı"));
        QTest::qWait(500);
        QVERIFY(box("KitapAdi").isEmpty());
        QVERIFY(m_dialogs->texts().isEmpty());
    }

    // With fetchAfterScan set, a scan over a saved book inserts a new record and fetches it
    // without a button click.
    void scanningAPile()
    {
        m_settings.fetchAfterScan = true;
        // The book on screen is saved and has its ISBN: a scan starts the next book.
        QVERIFY(!m_data->query1().asString("ISBN").isEmpty());
        scan("9789750719387");
        QVERIFY(waitForAnswer());
        QCOMPARE(m_data->query1().state(), Dataset::State::Insert);
        QCOMPARE(box("KitapAdi"), QString("İnce Memed"));
        QCOMPARE(m_data->query1().asString("ISBN"), QString("9789750719387"));
        // It waits, on the inventory number, for the teacher to check and save.
        QVERIFY(m_editor->fieldEdit("DemirbasNo")->hasFocus());
        typeKeys(m_editor->fieldEdit("DemirbasNo"), "0002");
        QTest::mouseClick(m_editor->findChild<QToolButton *>("ToolButton4"), Qt::LeftButton);
        QCOMPARE(m_data->connection().scalar("SELECT COUNT(*) FROM Liste").toInt(), 2);
        QCOMPARE(m_data->connection()
                     .scalar("SELECT KitapAdi FROM Liste WHERE DemirbasNo = '0002'")
                     .toString(),
            QString("İnce Memed"));

        // The ISBN-10 is stored as ISBN-13: the prefix 978 plus 975080319, with a new check digit
        // of 2 (see below).
        scan("975-08-0319-1"); // the next book, its ISBN-10
        QVERIFY(waitForAnswer());
        QCOMPARE(box("KitapAdi"), QString("Çalıkuşu"));
        QCOMPARE(m_data->query1().asString("ISBN"), QString("9789750803192"));
        // The book saved before is untouched.
        QCOMPARE(m_data->connection()
                     .scalar("SELECT ISBN FROM Liste WHERE DemirbasNo = '0002'")
                     .toString(),
            QString("9789750719387"));

        // A wrong scan is refused and the new book keeps its ISBN.
        m_dialogs->answer(QMessageBox::Ok);
        // Only the last digit differs from 9789750803192. Weighting the first twelve digits
        // 1,3,1,3… gives 148; 148 mod 10 is 8, and 10 − 8 = 2, so 3 fails the check. The scan is
        // refused before any lookup starts, which is why there is no waitForAnswer here.
        scan("9789750803193");
        QCOMPARE(m_dialogs->texts().size(), 1);
        QVERIFY(m_dialogs->texts().first().contains("kontrol hanesi"));
        QCOMPARE(m_data->query1().asString("ISBN"), QString("9789750803192"));
    }
};

// QTEST_MAIN builds the QApplication that the widgets and the active-window checks need.
QTEST_MAIN(TestIsbnFetch)
#include "test_isbnfetch.moc"
