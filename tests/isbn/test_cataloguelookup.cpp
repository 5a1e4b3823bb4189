/*
 * Runs ISBN lookups against a local Zebra server that is started once with two MARC records: one
 * in UTF-8 and one the comment calls MARC-8. CatalogueLookup::run gets an ISBN and an ordered
 * server list and returns a LookupResult; the slots check its status, server name, details and
 * message. IsbnLookupTask wraps the same lookup behind its finished signal and cancel.
 * MarcRecord::fromXml is also tested on its own, both for refused input and for UNIMARC field
 * positions.
 */
#include "cataloguelookup.h"
#include "isbnlookuptask.h"
#include "marcrecord.h"
#include "zebraserver.h"

#include <QSignalSpy>
#include <QTest>

using namespace belvira;

namespace {
// A Turkish book in UTF-8 (MARC 21 leader 9 'a').
const char *const InceMemed = "00000nam a2200000 a 4500\n"
                              "001 tr0001\n"
                              "008 991231s2009    tu            000 1 tur d\n"
                              "020    $a 9789750719387\n"
                              "100 1  $a Kemal, Yaşar.\n"
                              "245 10 $a İnce Memed / $c Yaşar Kemal.\n"
                              "264  1 $a İstanbul : $b Yapı Kredi Yayınları, $c 2009.\n"
                              "300    $a 436 s. ; $c 20 cm.\n";
// A translated book in MARC-8, older, with only its ten-digit ISBN.
const char *const SekerPortakali = "00000nam  2200000 a 4500\n"
                                   "001 tr0002\n"
                                   "008 991231s1994    tu            000 1 tur d\n"
                                   "020    $a 9750803191 (ciltsiz)\n"
                                   "100 1  $a Vasconcelos, José Mauro de.\n"
                                   "245 10 $a Şeker portakalı : $b roman / $c çeviren Aydın Emeç.\n"
                                   "260    $a Ankara : $b Öğretmen Yayınevi, $c [1994]\n"
                                   "300    $a xii, 182 s. ; $c 20 cm.\n"
                                   "700 1  $a Emeç, Aydın, $e çev.\n";
} // namespace

class TestCatalogueLookup : public QObject
{
    Q_OBJECT

private:
    test::ZebraServer m_zebra;

    // A Z39.50 entry for the running test server, with database "Default" and syntax "USMARC". Its
    // name is what result.server is compared with, and the bad-database rows change only the
    // database.
    CatalogueServer zebra(const QString &name = QStringLiteral("Yerel Zebra")) const
    {
        return { name, CatalogueServer::Protocol::Z3950, QStringLiteral("127.0.0.1"),
            m_zebra.port(), QStringLiteral("Default"), QStringLiteral("USMARC") };
    }
    // Points at test::ZebraServer::freePort(), and the rows that use it expect the status
    // Unreachable.
    static CatalogueServer down()
    {
        return { QStringLiteral("Kapalı"), CatalogueServer::Protocol::Z3950,
            QStringLiteral("127.0.0.1"), test::ZebraServer::freePort(), QStringLiteral("Default"),
            QStringLiteral("USMARC") };
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The flag is true only for the record marked MARC-8 above; if the start fails, the
        // server's error text becomes the failure message.
        QVERIFY2(m_zebra.start({ { QString::fromUtf8(InceMemed), false },
                     { QString::fromUtf8(SekerPortakali), true } }),
            qPrintable(m_zebra.error()));
    }

    void findsABookWithItsTurkishLetters_data()
    {
        QTest::addColumn<QString>("isbn");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("author");
        QTest::addColumn<QString>("translator");
        QTest::addColumn<QString>("place");
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("pages");
        // The 100 field "Kemal, Yaşar." must come back as "Yaşar Kemal" without the full stop, and
        // "436 s." must come back as 436; with no 700 field the translator is empty.
        QTest::newRow("UTF-8 record") << "9789750719387"
                                      << "İnce Memed"
                                      << "Yaşar Kemal"
                                      << ""
                                      << "İstanbul" << 2009 << 436;
        // This row is looked up by ISBN-13 even though the record's 020 holds only 9750803191, so
        // run must also try the ten-digit form. "Şeker portakalı : $b roman /" must become "Şeker
        // portakalı: roman", "[1994]" must become 1994 and "xii, 182 s." must become 182, and the
        // 700 field gives the translator.
        QTest::newRow("MARC-8 record found by its ISBN-10") << "9789750803192"
                                                            << "Şeker portakalı: roman"
                                                            << "José Mauro de Vasconcelos"
                                                            << "Aydın Emeç"
                                                            << "Ankara" << 1994 << 182;
    }
    void findsABookWithItsTurkishLetters()
    {
        QFETCH(QString, isbn);
        const LookupResult result = CatalogueLookup::run(isbn, { zebra() });
        QCOMPARE(result.status, LookupResult::Status::Found);
        QCOMPARE(result.server, QStringLiteral("Yerel Zebra"));
        QTEST(result.details.title, "title");
        QTEST(result.details.author, "author");
        QTEST(result.details.translator, "translator");
        QTEST(result.details.place, "place");
        QTEST(result.details.year, "year");
        QTEST(result.details.pages, "pages");
    }

    void sruGivesTheSameBook()
    {
        // SRU over HTTP on the same server, which sends the UTF-8 record as MARCXML.
        CatalogueServer sru { QStringLiteral("Yerel Zebra SRU"), CatalogueServer::Protocol::Sru,
            QStringLiteral("127.0.0.1"), m_zebra.port(), QStringLiteral("Default"),
            QStringLiteral("marcxml") };
        // Same host, port and database as zebra() but asking for "marcxml", so the XML path must
        // give the same details as the USMARC one.
        LookupResult result = CatalogueLookup::run(QStringLiteral("9789750719387"), { sru });
        QCOMPARE(result.status, LookupResult::Status::Found);
        QCOMPARE(result.details.title, QStringLiteral("İnce Memed"));
        QCOMPARE(result.details.author, QStringLiteral("Yaşar Kemal"));
        QCOMPARE(result.details.place, QStringLiteral("İstanbul"));
        QCOMPARE(result.details.pages, 436);
        // A 979 ISBN that neither record holds must give NotFound, not an error.
        result = CatalogueLookup::run(QStringLiteral("9791090636071"), { sru });
        QCOMPARE(result.status, LookupResult::Status::NotFound);
    }

    void notFoundDownAndRefused_data()
    {
        QTest::addColumn<QString>("servers"); // z: zebra, d: down, b: zebra with a bad database
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("messageHas");
        // Every row looks up the same absent ISBN; messageHas is a fragment that the Turkish text
        // from LookupResult::message must contain.
        QTest::newRow("not found") << "z" << int(LookupResult::Status::NotFound) << "bulunamadı";
        QTest::newRow("server down")
            << "d" << int(LookupResult::Status::Unreachable) << "ulaşılamadı";
        // Servers are tried in order: the first is down and the second has no match, so the status
        // is NotFound, yet the message still names "Kapalı".
        QTest::newRow("down, then not found")
            << "dz" << int(LookupResult::Status::NotFound) << "Kapalı";
        QTest::newRow("unknown database")
            << "b" << int(LookupResult::Status::Refused) << "geri çevirdi";
        // An empty server list gives Refused, not NotFound.
        QTest::newRow("no servers") << "" << int(LookupResult::Status::Refused) << "hiç katalog";
    }
    void notFoundDownAndRefused()
    {
        QFETCH(QString, servers);
        QFETCH(int, status);
        QFETCH(QString, messageHas);
        QVector<CatalogueServer> list;
        for (const QChar c : servers) {
            if (c == u'z')
                list.append(zebra());
            if (c == u'd')
                list.append(down());
            if (c == u'b') {
                CatalogueServer bad = zebra();
                // A database the server does not hold, which the lookup must report as Refused.
                bad.database = QStringLiteral("YokBoyleBiri");
                list.append(bad);
            }
        }
        const LookupResult result
            = CatalogueLookup::run(QStringLiteral("9791090636071"), list, nullptr, 5);
        QCOMPARE(int(result.status), status);
        const QString message = result.message(QStringLiteral("9791090636071"));
        QVERIFY2(message.contains(messageHas), qPrintable(message));
    }

    void secondServerAnswersWhenTheFirstIsDown()
    {
        // The down server comes first, so Found shows that run goes on past an unreachable server.
        const LookupResult result = CatalogueLookup::run(
            QStringLiteral("9789750719387"), { down(), zebra() }, nullptr, 5);
        QCOMPARE(result.status, LookupResult::Status::Found);
        QCOMPARE(result.details.title, QStringLiteral("İnce Memed"));
    }

    void taskReportsOffTheCallingThreadAndCancels()
    {
        IsbnLookupTask task;
        QSignalSpy spy(&task, &IsbnLookupTask::finished);
        // start returns true and the task is running before any answer arrives, so the lookup does
        // not block the caller; a second start while running returns false.
        QVERIFY(task.start(QStringLiteral("9789750719387"), { zebra() }));
        QVERIFY(task.isRunning());
        QVERIFY(!task.start(QStringLiteral("9789750719387"), { zebra() }));
        QVERIFY(spy.wait(10000));
        // The LookupResult is the signal's second argument.
        auto result = spy.first().at(1).value<LookupResult>();
        QCOMPARE(result.status, LookupResult::Status::Found);
        QCOMPARE(result.details.author, QStringLiteral("Yaşar Kemal"));
        QVERIFY(!task.isRunning());

        // Cancelled: answered at once, and the late answer is never heard.
        spy.clear();
        QVERIFY(task.start(QStringLiteral("9789750719387"), { zebra() }));
        // cancel emits finished itself with Cancelled, so the spy holds one entry before any event
        // loop runs.
        task.cancel();
        QCOMPARE(spy.size(), 1);
        QCOMPARE(spy.first().at(1).value<LookupResult>().status, LookupResult::Status::Cancelled);
        QVERIFY(!task.isRunning());
        // Half a second of event loop gives the abandoned lookup time to answer; the count staying
        // at one shows that its answer is dropped.
        QTest::qWait(500);
        QCOMPARE(spy.size(), 1);
    }

    void unreadableRecordsAreRefused_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::newRow("not XML") << QByteArray("00341nam  2200121 a 4500\x1e");
        QTest::newRow("cut short") << QByteArray("<record><datafield tag=\"245\"><subfield");
        QTest::newRow("no record") << QByteArray("<collection/>");
    }
    void unreadableRecordsAreRefused()
    {
        QFETCH(QByteArray, xml);
        QString error;
        // Each input must give an empty result and a filled error, so a caller always has a reason
        // to show.
        QVERIFY(!MarcRecord::fromXml(xml, &error));
        QVERIFY(!error.isEmpty());
    }

    void unimarcPlacesTheSameFactsElsewhere()
    {
        // UNIMARC keeps the title in 200, place and year in 210 $a and $d, pages in 215, and the
        // author in 700 with the surname in $a and forenames in $b. The format comes from the
        // details() argument, not from the record's namespace.
        const QByteArray xml
            = "<record xmlns='http://www.loc.gov/MARC21/slim'>"
              "<datafield tag='200'><subfield code='a'>Çalıkuşu</subfield></datafield>"
              "<datafield tag='210'><subfield code='a'>İstanbul</subfield>"
              "<subfield code='d'>1922</subfield></datafield>"
              "<datafield tag='215'><subfield code='a'>420 s.</subfield></datafield>"
              "<datafield tag='700'><subfield code='a'>Güntekin</subfield>"
              "<subfield code='b'>Reşat Nuri</subfield></datafield></record>";
        QString error;
        const auto record = MarcRecord::fromXml(xml, &error);
        QVERIFY2(record, qPrintable(error));
        const BookDetails book = record->details(MarcRecord::Format::Unimarc);
        QCOMPARE(book.title, QStringLiteral("Çalıkuşu"));
        QCOMPARE(book.author, QStringLiteral("Reşat Nuri Güntekin"));
        QCOMPARE(book.place, QStringLiteral("İstanbul"));
        QCOMPARE(book.year, 1922);
        QCOMPARE(book.pages, 420);
    }
};

QTEST_GUILESS_MAIN(TestCatalogueLookup)
#include "test_cataloguelookup.moc"
