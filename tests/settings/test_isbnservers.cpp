/*
 * Tests for the catalogue-server list of the ISBN lookup, both as stored under [ISBN] in
 * Settings.ini and as edited in the settings window. readIsbnLookupSettings falls back to
 * CatalogueServer::defaults() when the section is absent, and it skips entries whose protocol or
 * port it cannot parse. writeIsbnLookupSettings writes numbered keys and removes those of servers
 * no longer in the list. The window test edits a grid row, checks that a bad port blocks closing
 * with a message, and then checks what closing saved.
 */
#include "isbnserverstab.h"
#include "inifile.h"
#include "isbnsettingsfile.h"
#include "scripteddialogs.h"
#include "settingswindow.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace belvira;
using namespace Qt::StringLiterals;

/** The catalogue servers of "Bilgileri getir": Settings.ini's [ISBN] and the "ISBN" tab. */
class TestIsbnServers : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void shippedServersWithoutTheSection()
    {
        QTemporaryDir dir;
        // The file does not exist, so the [ISBN] section is absent.
        const IniFile ini(dir.filePath("Settings.ini"));
        const IsbnLookupSettings settings = readIsbnLookupSettings(ini);
        QCOMPARE(settings.servers, CatalogueServer::defaults());
        QVERIFY(!settings.fetchAfterScan);
        // address() is checked in host:port/database form for the first default server.
        QCOMPARE(settings.servers.first().address(), u"lx2.loc.gov:210/LCDB"_s);
    }

    void roundTripWithTurkishNamesAndFewerServers()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("Settings.ini");
        IsbnLookupSettings settings;
        settings.fetchAfterScan = true;
        // Two custom servers, one Z39.50 and one SRU with Turkish names, plus the first default,
        // so non-ASCII text must survive the code page.
        settings.servers = { { u"Okul Kütüphanesi Kataloğu"_s, CatalogueServer::Protocol::Z3950,
                                 u"katalog.okul.k12.tr"_s, 2100, u"Kitaplık"_s, u"UNIMARC"_s },
            { u"Üniversite"_s, CatalogueServer::Protocol::Sru, u"sru.ornek.edu.tr"_s, 80,
                u"sru/katalog"_s, u"marcxml"_s },
            CatalogueServer::defaults().first() };
        {
            IniFile ini(path);
            // Each IniFile lives in its own block, so the next block reads what was saved, not
            // cached values.
            writeIsbnLookupSettings(ini, settings);
            QVERIFY(ini.save());
        }
        {
            const IniFile ini(path);
            QVERIFY(hasIsbnLookupSettings(ini));
            const IsbnLookupSettings back = readIsbnLookupSettings(ini);
            QCOMPARE(back.servers, settings.servers);
            QVERIFY(back.fetchAfterScan);
        }
        // One server fewer: the third one's keys go.
        settings.servers.removeLast();
        {
            // Rewriting with two servers must remove every key of the third, not just lower the
            // count.
            IniFile ini(path);
            writeIsbnLookupSettings(ini, settings);
            QVERIFY(ini.save());
        }
        const IniFile ini(path);
        QCOMPARE(readIsbnLookupSettings(ini).servers, settings.servers);
        QVERIFY(!ini.contains(u"ISBN"_s, u"Sunucu3Adres"_s));
        QVERIFY(!ini.contains(u"ISBN"_s, u"Sunucu3Adi"_s));
    }

    void unreadableServerEntriesAreLeftOut()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("Settings.ini");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Sayi says 3, but server 1's protocol "HTTP" and server 2's port "on" cannot be read, so
        // only server 3 survives.
        file.write(
            "[ISBN]\r\nSayi=3\r\n"
            "Sunucu1Adi=A\r\nSunucu1Protokol=HTTP\r\nSunucu1Adres=a.tr\r\nSunucu1Kapi=210\r\n"
            "Sunucu1Veritabani=X\r\nSunucu1KayitBicimi=USMARC\r\n"
            "Sunucu2Adi=B\r\nSunucu2Protokol=Z39.50\r\nSunucu2Adres=b.tr\r\nSunucu2Kapi=on\r\n"
            "Sunucu2Veritabani=X\r\nSunucu2KayitBicimi=USMARC\r\n"
            "Sunucu3Adi=C\r\nSunucu3Protokol=SRU\r\nSunucu3Adres=c.tr\r\nSunucu3Kapi=8080\r\n"
            "Sunucu3Veritabani=sru\r\nSunucu3KayitBicimi=marcxml\r\n");
        file.close();
        const IsbnLookupSettings settings = readIsbnLookupSettings(IniFile(path));
        QCOMPARE(settings.servers.size(), 1);
        QCOMPARE(settings.servers.first().host, u"c.tr"_s);
        QCOMPARE(settings.servers.first().protocol, CatalogueServer::Protocol::Sru);
    }

    void settingsWindowKeepsTheListAndRefusesAFaultyRow()
    {
        test::ScriptedDialogs dialogs;
        QTemporaryDir dir;
        SettingsWindow window(dir.path());
        window.show();
        auto *tab = window.findChild<IsbnServersTab *>("TabSheetISBN");
        QVERIFY(tab);
        auto *grid = tab->findChild<QTableWidget *>("catalogueServerGrid");
        // The grid starts with one row per default server. The saved count of three after one add
        // means there are two defaults.
        QCOMPARE(grid->rowCount(), int(CatalogueServer::defaults().size()));
        QTest::mouseClick(tab->findChild<QPushButton *>("catalogueAddButton"), Qt::LeftButton);
        // The added row is the last one. Columns 0, 2, 3 and 4 are filled, and column 1 keeps what
        // the add button put there.
        const int row = grid->rowCount() - 1;
        grid->item(row, 0)->setText(u"Yerel Katalog"_s);
        grid->item(row, 2)->setText(u"katalog.okul.k12.tr"_s);
        grid->item(row, 3)->setText(u"iki yüz on"_s);
        grid->item(row, 4)->setText(u"Kitaplar"_s);
        tab->findChild<QCheckBox *>("CheckISBNAfterScan")->setChecked(true);

        // A port that is not a number keeps the window open on the tab.
        window.close();
        // The non-numeric port refuses the close, the window stays visible, and exactly one
        // message names the faulty row in 1-based form ("3. satır").
        QVERIFY(window.isVisible());
        QCOMPARE(dialogs.texts().size(), 1);
        QVERIFY2(dialogs.texts().first().contains("3. satır"), qPrintable(dialogs.texts().first()));

        // With a numeric port the close goes through and Settings.ini is written into the folder
        // given to the window.
        grid->item(row, 3)->setText(u"2100"_s);
        window.close();
        QVERIFY(!window.isVisible());
        const IsbnLookupSettings saved
            = readIsbnLookupSettings(IniFile(QDir(dir.path()).filePath("Settings.ini")));
        QCOMPARE(saved.servers.size(), 3);
        QCOMPARE(saved.servers.last().name, u"Yerel Katalog"_s);
        QCOMPARE(saved.servers.last().port, 2100);
        QVERIFY(saved.fetchAfterScan);
        // The window's own copy must match what was saved to the file.
        QCOMPARE(window.isbnLookupSettings().servers, saved.servers);
    }
};

// The widgets in this test need the full QApplication that QTEST_MAIN creates.
QTEST_MAIN(TestIsbnServers)
#include "test_isbnservers.moc"
