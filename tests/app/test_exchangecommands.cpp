// The CSV commands as the user reaches them: the "Aktar" buttons of the list pages and the
// book grid's context menu, each following its command's rights; the export of a list as
// it is shown, and an import that the list shows at once.
#include "appfixture.h"
#include "connection.h"
#include "dataset.h"
#include "librarydata.h"
#include "modalwindow.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

using namespace belvira;

namespace {
// Inserts a member straight into Uyeler through the window's own connection, using named
// parameters.
void addMember(test::AppFixture &f, int number, const QString &name, const QString &address)
{
    f.window().data().connection().exec(
        "INSERT INTO Uyeler (UyeNo, UyeAdi, UyeAdres) VALUES (:n, :a, :d)",
        { { "n", number }, { "a", name }, { "d", address } });
}

// Returns the file's bytes, or an empty array when the file cannot be opened.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

class TestExchangeCommands : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each row names the tool button, the menu entries behind it and, in the same order, the
    // command each entry follows.
    void entriesFollowTheirCommands_data()
    {
        QTest::addColumn<QString>("button"); // empty: the book grid's context menu
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QStringList>("commands");
        QTest::newRow("books") << "" << QStringList { "bookImportEntry", "bookExportEntry" }
                               << QStringList { "KitapIceAktar", "KitapDisaAktar" };
        QTest::newRow("members") << "memberExchangeButton"
                                 << QStringList { "memberImportEntry", "memberExportEntry" }
                                 << QStringList { "UyeIceAktar", "UyeDisaAktar" };
        QTest::newRow("loans") << "loanExchangeButton" << QStringList { "loanExportEntry" }
                               << QStringList { "OduncDisaAktar" };
        QTest::newRow("archive") << "archiveExchangeButton" << QStringList { "archiveExportEntry" }
                                 << QStringList { "ArsivDisaAktar" };
    }
    void entriesFollowTheirCommands()
    {
        QFETCH(QString, button);
        QFETCH(QStringList, entries);
        QFETCH(QStringList, commands);
        test::AppFixture f;
        QToolButton *tool = button.isEmpty() ? nullptr : f.find<QToolButton>(button);
        if (tool) {
            QCOMPARE(tool->text(), QString("Aktar"));
            QVERIFY(tool->isEnabled());
        }
        // Disabling a command must disable its entry at once, one entry at a time.
        for (int i = 0; i < entries.size(); ++i) {
            QAction *entry = f.find<QAction>(entries[i]);
            QVERIFY(entry && entry->isEnabled());
            f.window().command(commands[i])->setEnabled(false);
            QVERIFY(!entry->isEnabled());
        }
        // Without any of its commands the button cannot be used at all.
        if (tool)
            QVERIFY(!tool->isEnabled());
    }

    void exportWritesTheListAsShown()
    {
        test::AppFixture f;
        addMember(f, 12, "Ayşe Işık", "Çarşı; No 3");
        addMember(f, 3, "Ömer Ünal", "Köy \"Yolu\"");
        addMember(f, 120, "Zeynep Çağ", "");
        addMember(f, 45, "Can Gül", "Okul");
        f.start();
        f.click(f.find<QWidget>("BtnMenu5")); // the members page
        Dataset &members = f.window().data().qUye();
        // Sorting by name in descending order makes the file's order differ from both the
        // insertion order and the member-number order. Member 45 is made current to check that the
        // export leaves the current record alone.
        members.setSort("UyeAdi DESC");
        QVERIFY(members.locate("UyeNo", 45));
        const int current = members.recNo();
        const QString path = f.folder() + "/uyeler.csv";
        f.dialogs().answerSaveFile(path);
        f.find<QAction>("memberExportEntry")->trigger();

        // Expected: a UTF-8 byte order mark, a header of column captions, semicolons and CRLF line
        // ends. A field holding a semicolon or a quote is quoted with its inner quotes doubled, so
        // Köy "Yolu" becomes "Köy ""Yolu""", and an empty address leaves a trailing semicolon.
        QCOMPARE(readFile(path),
            QByteArray("\xEF\xBB\xBF")
                + QString("Üye No;Adı Soyadı;Adresi\r\n"
                          "120;Zeynep Çağ;\r\n"
                          "3;Ömer Ünal;\"Köy \"\"Yolu\"\"\"\r\n"
                          "45;Can Gül;Okul\r\n"
                          "12;Ayşe Işık;\"Çarşı; No 3\"\r\n")
                      .toUtf8());
        // The export must leave member 45 current.
        QCOMPARE(members.recNo(), current);
        QCOMPARE(members.asInteger("UyeNo"), 45);
        // The count of 4 is the data rows, with the header excluded.
        QCOMPARE(f.dialogs().lastText(), QString("4 satır \"%1\" dosyasına kaydedildi.").arg(path));
    }

    void aFailedExportIsNeverShownAsSuccess()
    {
        test::AppFixture f;
        f.start();
        // The yok subfolder does not exist, so the file cannot be created.
        const QString path = f.folder() + "/yok/arsiv.csv";
        f.dialogs().answerSaveFile(path);
        f.find<QAction>("archiveExportEntry")->trigger();
        QCOMPARE(f.dialogs().shown().last().icon, Dialogs::Icon::Critical);
        QVERIFY2(f.dialogs().lastText().startsWith("Liste kaydedilemedi."),
            qPrintable(f.dialogs().lastText()));
        QVERIFY(!QFile::exists(path));
    }

    void importedBooksShowInTheListAtOnce()
    {
        test::AppFixture f;
        f.start();
        f.click(f.find<QWidget>("BtnMenu1")); // the book list
        Dataset &books = f.window().data().query1();
        QCOMPARE(books.recordCount(), 0);
        const QString path = f.folder() + "/kitaplar.csv";
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The file has a header and two rows with LF line endings, as a hand-made file might have.
        file.write(QString("D.baş No;Kitabın Adı;Yazarı\n1;Çalıkuşu;Reşat Nuri\n"
                           "2;İnce Memed;Yaşar Kemal\n")
                       .toUtf8());
        file.close();
        f.dialogs().answerOpenFile(path);
        bool shown = false;
        // The import window is answered by pressing importButton, and the flag proves the window
        // was shown.
        test::whenModal("CsvImportWindow", [&shown](QWidget *w) {
            shown = true;
            test::child<QPushButton>(w, "importButton")->click();
        });
        f.find<QAction>("bookImportEntry")->trigger();
        QVERIFY(shown);
        QCOMPARE(f.dialogs().lastText(), QString("2 kayıt aktarıldı."));
        // The open book list holds both rows without being reopened, and book 2 is found as 0002.
        QCOMPARE(books.recordCount(), 2);
        QVERIFY(books.locate("DemirbasNo", "0002"));
        QCOMPARE(books.asString("KitapAdi"), QString("İnce Memed"));
    }
};

BELVIRA_APP_TEST_MAIN(TestExchangeCommands)
#include "test_exchangecommands.moc"
