/*
 * Runs the catalogue web service over real HTTP against a library built afresh for each test. init
 * fixes today's date, fills shelf books, a loan, members and reading counts, and starts the
 * service. cleanup stops it and clears the date provider. Tests send searches, showcase requests
 * and hold posts, then compare the JSON answers with rows read through the fixture's own
 * connection, which also plays the desktop program writing alongside the service. The cases cover
 * Turkish-aware matching and ordering, pages of 50, keeping member data out of answers, input and
 * size limits, the hold rate limit, and how kept answers follow writes to the store.
 */
#include "clock.h"
#include "holds.h"
#include "servicefixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QTcpSocket>

using namespace belvira;

namespace {
QJsonObject json(const httplib::Result &r)
{
    // A body that is not a JSON object gives an empty object, so later value() lookups come back
    // undefined. The caller must already know r holds a response, since r-> dereferences it.
    return QJsonDocument::fromJson(QByteArray::fromStdString(r->body)).object();
}

QStringList numbers(const QJsonObject &page)
{
    QStringList list;
    for (const QJsonValue &b : page.value("kitaplar").toArray())
        list.append(b.toObject().value("demirbasNo").toString());
    return list;
}

std::string query(const QString &text, const QString &page = QString())
{
    // Percent-encoding sends spaces, quotes and Turkish letters as UTF-8 escapes. A null page
    // leaves sayfa out, so the service's default page is used, which turkishOrderAndPages shows is
    // page 1.
    QString path = "/api/kitaplar?ara=" + QString::fromLatin1(QUrl::toPercentEncoding(text));
    if (!page.isNull())
        path += "&sayfa=" + page;
    return path.toStdString();
}

/** Sends raw bytes and returns the status line's code (0 when none came). */
int rawStatus(int port, const QByteArray &request)
{
    QTcpSocket socket;
    socket.connectToHost("127.0.0.1", quint16(port));
    if (!socket.waitForConnected(5000))
        return 0;
    socket.write(request);
    socket.waitForBytesWritten(5000);
    QByteArray answer;
    // Reads until the first CRLF or a five-second silence. Splitting on spaces puts the code
    // second: "HTTP/1.1 414 …" gives 414. No connection, or no line at all, gives 0.
    while (!answer.contains("\r\n") && socket.waitForReadyRead(5000))
        answer += socket.readAll();
    const QList<QByteArray> parts = answer.split(' ');
    return parts.size() > 1 ? parts.at(1).toInt() : 0;
}

// Used as a member's name in a loan, a member row and reading rows. noMemberDataAnywhere checks
// that no answer body ever contains its words.
const char *const kSecret = "Gizli Öğrenci";
} // namespace

class TestCatalogueService : public QObject
{
    Q_OBJECT

private:
    // Replaced in every init and dropped in cleanup, so each test gets a new temporary library and
    // a service on a new port.
    std::unique_ptr<test::ServiceFixture> f;

    // Writing to "Liste" puts a book on the shelf ("rafta"), and writing to "Odunc" puts it on
    // loan ("ödünçte"), as the answers below show.
    void book(const QString &table, const QVariantMap &values) { test::insertBook(f->library, table, values); }

    // All posts go to the one hold endpoint. The content type is JSON unless a test overrides it,
    // as the 415 case does with text/plain.
    httplib::Result post(const std::string &body, const char *type = "application/json")
    {
        return f->client().Post("/api/ayirt", body, type);
    }

private Q_SLOTS:
    void init()
    {
        // A fixed today keeps date-dependent answers, such as return dates and the 90-day reading
        // window, the same on any run day.
        setTodayProvider([] { return QDate(2026, 12, 10); });
        f = std::make_unique<test::ServiceFixture>();
        book("Liste", { { "DemirbasNo", "0001" }, { "KitapAdi", "Çalıkuşu" },
                          { "Yazari", "Reşat Nuri Güntekin" }, { "BasimYili", 1922 }, { "Sayfa", 432 } });
        book("Liste", { { "DemirbasNo", "0002" }, { "KitapAdi", "Küçük Prens" },
                          { "Yazari", "Antoine de Saint-Exupéry" }, { "Ceviren", "Şükrü Işıkgöz" } });
        book("Liste", { { "DemirbasNo", "0004" }, { "KitapAdi", "<script>alert(1)</script>" },
                          { "Yazari", "O'Brien \"Kaçış\"" } });
        book("Liste", { { "DemirbasNo", "0005" }, { "KitapAdi", "İnce Memed" }, { "Yazari", "Yaşar Kemal" } });
        book("Liste", { { "DemirbasNo", "0006" }, { "KitapAdi", "Dede Korkut" } });
        book("Odunc", { { "DemirbasNo", "0003" }, { "KitapAdi", "Işık Ağacı" }, { "Yazari", "Gülten Dayıoğlu" },
                          { "OgrenciNo", 5 }, { "OgrenciAdi", kSecret },
                          { "ATarih", f->library.dialect().dateToStore(QDate(2026, 12, 1)) },
                          { "VTarih", f->library.dialect().dateToStore(QDate(2027, 1, 12)) } });
        // Member 5 carries the secret name plus an address and note with "Gizli". Member 7 is the
        // ordinary member whose number and name the hold tests use.
        f->library.exec("INSERT INTO Uyeler (UyeNo, UyeAdi, UyeAdres, UyeAciklama) VALUES (5, :a, "
                        "'Gizli Sokak', 'Gizli not')",
            { { "a", kSecret } });
        f->library.exec("INSERT INTO Uyeler (UyeNo, UyeAdi) VALUES (7, 'Ayşe Işık')");
        // Three readings of one title fall inside the showcase window, and a fourth, older reading
        // falls outside it. So the showcase lists one title read 3 times.
        for (int i = 0; i < 3; ++i) {
            f->library.exec("INSERT INTO OkumaSayisi (OgrenciNo, OgrenciAdi, KitapAdi, Tarih) VALUES "
                            "(5, :a, 'Çalıkuşu', :t)",
                { { "a", kSecret }, { "t", f->library.dialect().dateToStore(QDate(2026, 11, 1)) } });
        }
        f->library.exec("INSERT INTO OkumaSayisi (OgrenciNo, OgrenciAdi, KitapAdi, Tarih) VALUES "
                        "(5, :a, 'Eski Kitap', :t)",
            { { "a", kSecret }, { "t", f->library.dialect().dateToStore(QDate(2026, 1, 1)) } });
        // Started after all rows are written, with the fixture's default limit of 1000 holds a
        // minute.
        f->start();
    }

    void cleanup()
    {
        // The fixture's destructor stops the service and joins its thread before the date provider
        // is cleared.
        f.reset();
        setTodayProvider({});
    }

    void search_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("found");
        // Matching folds Turkish letters and case ("cali", "ÇALIKUŞU"), pairs I/ı and İ/i, and
        // covers author and translator. Every word must match at a word start: "alıkuşu" finds
        // nothing, while "brien" after an apostrophe does.
        QTest::newRow("turkish") << "çalı" << QStringList { "0001" };
        QTest::newRow("plain letters") << "cali" << QStringList { "0001" };
        QTest::newRow("capitals") << "ÇALIKUŞU" << QStringList { "0001" };
        QTest::newRow("ascii capital I") << "ISIK" << QStringList { "0002", "0003" };
        QTest::newRow("small ı") << "ışık" << QStringList { "0002", "0003" };
        QTest::newRow("dotted İ") << "İNCE" << QStringList { "0005" };
        QTest::newRow("plain i for İ") << "ince" << QStringList { "0005" };
        QTest::newRow("author, later word") << "guntekin" << QStringList { "0001" };
        QTest::newRow("translator") << "sukru" << QStringList { "0002" };
        QTest::newRow("two words") << "nuri cal" << QStringList { "0001" };
        QTest::newRow("inside a word") << "alıkuşu" << QStringList {};
        QTest::newRow("after apostrophe") << "brien" << QStringList { "0004" };
        QTest::newRow("html is text") << "script" << QStringList { "0004" };
        // SQL and full-text query syntax are plain text that finds nothing. "%_" returns all six
        // books, the same set an empty search lists.
        QTest::newRow("sql") << "' OR 1=1 --" << QStringList {};
        QTest::newRow("fts syntax") << "\"* NEAR( AND OR ^" << QStringList {};
        QTest::newRow("wildcards") << "%_" << QStringList { "0001", "0002", "0003", "0004", "0005", "0006" };
    }

    void search()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, found);
        const httplib::Result r = f->client().Get(query(text));
        QVERIFY(r);
        QCOMPARE(r->status, 200);
        const QJsonObject page = json(r);
        QStringList got = numbers(page);
        got.sort();
        QCOMPARE(got, found);
        QCOMPARE(page.value("toplam").toInt(), found.size());
        // Liste still has its five rows, so no search text wrote to the store.
        QCOMPARE(f->library.scalar("SELECT COUNT(*) FROM Liste").toInt(), 5);
    }

    void bookJson()
    {
        // A hold made directly through Holds, with a lower-case name, gives book 0003 a count of 1
        // in the answer.
        Holds(f->library).request(7, "ayşe ışık", "0003");
        const httplib::Result r = f->client().Get(query("ışık ağa"));
        QVERIFY(r);
        QCOMPARE(r->get_header_value("Content-Type"), "application/json; charset=utf-8");
        const QJsonObject b = json(r).value("kitaplar").toArray().at(0).toObject();
        QCOMPARE(b.value("demirbasNo").toString(), "0003");
        QCOMPARE(b.value("kitapAdi").toString(), "Işık Ağacı");
        QCOMPARE(b.value("yazari").toString(), "Gülten Dayıoğlu");
        QCOMPARE(b.value("durum").toString(), "ödünçte");
        QCOMPARE(b.value("iadeTarihi").toString(), "2027-01-12");
        QCOMPARE(b.value("ayirtmaSayisi").toInt(), 1);
        // An unset year comes back as null. The loaned book's return date is the ISO form of its
        // VTarih, while the shelf book has a null return date.
        QVERIFY(b.value("basimYili").isNull());
        const QJsonObject shelf = json(f->client().Get(query("cali"))).value("kitaplar").toArray().at(0).toObject();
        QCOMPARE(shelf.value("durum").toString(), "rafta");
        QVERIFY(shelf.value("iadeTarihi").isNull());
        QCOMPARE(shelf.value("basimYili").toInt(), 1922);
        QCOMPARE(shelf.value("sayfaSayisi").toInt(), 432);
        QCOMPARE(shelf.value("ayirtmaSayisi").toInt(), 0);
    }

    void turkishOrderAndPages()
    {
        // Adds 120 titles to the six from init, 126 in all. Pages of 50 leave 126 − 100 = 26 on
        // page 3, and page 4 is empty.
        for (int i = 0; i < 120; ++i) {
            book("Liste", { { "DemirbasNo", QString("1%1").arg(i, 3, 10, QChar('0')) },
                              { "KitapAdi", QString("Cilt %1").arg(i, 3, 10, QChar('0')) } });
        }
        const QJsonObject first = json(f->client().Get(query("")));
        QCOMPARE(first.value("toplam").toInt(), 126);
        QCOMPARE(first.value("sayfa").toInt(), 1);
        QCOMPARE(first.value("kitaplar").toArray().size(), 50);
        const QJsonObject last = json(f->client().Get(query("", "3")));
        QCOMPARE(last.value("sayfa").toInt(), 3);
        QStringList titles;
        for (const QJsonValue &b : last.value("kitaplar").toArray())
            titles.append(b.toObject().value("kitapAdi").toString());
        QCOMPARE(titles.size(), 26);
        // The Turkish alphabet: C… before Ç…, Ç… before D…, and I (ı) before İ.
        const QStringList tail = titles.mid(titles.indexOf("Cilt 119"));
        QCOMPARE(tail, (QStringList { "Cilt 119", "Çalıkuşu", "Dede Korkut", "Işık Ağacı", "İnce Memed",
                            "Küçük Prens" }));
        QCOMPARE(json(f->client().Get(query("", "4"))).value("kitaplar").toArray().size(), 0);
    }

    void manyMatchesReadAlongTheOrder()
    {
        // More matches than are worth sorting: the store reads along its title order.
        f->library.begin();
        for (int i = 2099; i >= 0; --i) {
            book("Liste", { { "DemirbasNo", QString("A%1").arg(i, 4, 10, QChar('0')) },
                              { "KitapAdi", QString("Cam %1").arg(i, 4, 10, QChar('0')) } });
        }
        book("Odunc", { { "DemirbasNo", "B0001" }, { "KitapAdi", "Cam 0000 Ödünç" } });
        f->library.commit();
        const QJsonObject first = json(f->client().Get(query("CAM")));
        QCOMPARE(first.value("toplam").toInt(), 2101);
        const QJsonArray books = first.value("kitaplar").toArray();
        QCOMPARE(books.size(), 50);
        QCOMPARE(books.at(0).toObject().value("kitapAdi").toString(), "Cam 0000");
        // The loaned "Cam 0000 Ödünç" sorts right after "Cam 0000". That pushes "Cam 0048" to
        // index 49 on the first page.
        QCOMPARE(books.at(1).toObject().value("kitapAdi").toString(), "Cam 0000 Ödünç");
        QCOMPARE(books.at(1).toObject().value("durum").toString(), "ödünçte");
        QCOMPARE(books.at(49).toObject().value("kitapAdi").toString(), "Cam 0048");
        // Page 43 begins at 42 × 50 = 2100, so it holds the single last match, "Cam 2099".
        const QJsonArray last = json(f->client().Get(query("cam", "43"))).value("kitaplar").toArray();
        QCOMPARE(last.size(), 1);
        QCOMPARE(last.at(0).toObject().value("kitapAdi").toString(), "Cam 2099");
        // "Çalıkuşu" is no "cam…" word, but "cal" finds both with the Turkish order kept.
        const QJsonArray cal = json(f->client().Get(query("ca"))).value("kitaplar").toArray();
        // Under Turkish order C comes before Ç, so a "Cam" title heads the "ca" results before
        // Çalıkuşu.
        QCOMPARE(cal.at(0).toObject().value("kitapAdi").toString(), "Cam 0000");
    }

    void showcase()
    {
        const httplib::Result r = f->client().Get("/api/vitrin");
        QVERIFY(r);
        QCOMPARE(r->status, 200);
        const QJsonObject o = json(r);
        const QJsonArray read = o.value("enCokOkunanlar").toArray();
        // The reading of January is older than 90 days.
        QCOMPARE(read.size(), 1);
        QCOMPARE(read.at(0).toObject().value("kitapAdi").toString(), "Çalıkuşu");
        QCOMPARE(read.at(0).toObject().value("okunma").toInt(), 3);
        // The newest list starts with 0006, the last book written to Liste in init.
        QCOMPARE(o.value("yeniKitaplar").toArray().at(0).toObject().value("demirbasNo").toString(), "0006");
    }

    void noMemberDataAnywhere()
    {
        // A hold by member 5 is made first so that its data exists somewhere. Every GET path,
        // including an unknown one, must then answer without the secret name's words and with the
        // policy headers.
        QVERIFY(post(R"({"uyeNo":5,"uyeAdi":"gizli öğrenci","demirbasNo":"0001"})")->status == 201);
        const std::vector<std::string> paths
            = { "/", "/katalog.js", "/api/vitrin", query(""), query("gizli"), query("ışık"), "/yok" };
        for (const std::string &path : paths) {
            const httplib::Result r = f->client().Get(path);
            QVERIFY(r);
            const QString body = QString::fromStdString(r->body);
            QVERIFY2(!body.contains("Gizli", Qt::CaseInsensitive), path.c_str());
            QVERIFY2(!body.contains("Öğrenci"), path.c_str());
            // Every answer carries the policy headers, errors too.
            QVERIFY(r->get_header_value("Content-Security-Policy").find("default-src 'self'") == 0);
            QCOMPARE(r->get_header_value("X-Content-Type-Options"), "nosniff");
        }
        QVERIFY(json(f->client().Get(query("gizli"))).value("kitaplar").toArray().isEmpty());
    }

    void page()
    {
        const httplib::Result r = f->client().Get("/");
        QVERIFY(r);
        QCOMPARE(r->status, 200);
        QCOMPARE(r->get_header_value("Content-Type"), "text/html; charset=utf-8");
        const QString html = QString::fromStdString(r->body);
        QVERIFY(html.contains("id=\"ara\""));
        QVERIFY(html.contains("id=\"sonuclar\""));
        // Nothing inline: the policy allows only the service's own files.
        QVERIFY(!html.contains("<script>"));
        QVERIFY(!html.contains("style="));
        QCOMPARE(f->client().Get("/katalog.js")->get_header_value("Content-Type"),
            "text/javascript; charset=utf-8");
        QCOMPARE(f->client().Get("/katalog.css")->get_header_value("Content-Type"), "text/css; charset=utf-8");
    }

    void hold_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<int>("status");
        // The name is compared ignoring case by Turkish rules, and a member number sent as text is
        // accepted. A wrong name and a wrong number both get 403. An unknown book gets 404, and
        // any malformed, out-of-range or missing field gets 400.
        QTest::newRow("right pair") << R"({"uyeNo":7,"uyeAdi":"AYŞE IŞIK","demirbasNo":"0003"})" << 201;
        QTest::newRow("number as text") << R"({"uyeNo":"7","uyeAdi":"ayşe ışık","demirbasNo":"0001"})" << 201;
        QTest::newRow("wrong name") << R"({"uyeNo":7,"uyeAdi":"Ayşe Kaya","demirbasNo":"0003"})" << 403;
        QTest::newRow("wrong number") << R"({"uyeNo":8,"uyeAdi":"Ayşe Işık","demirbasNo":"0003"})" << 403;
        QTest::newRow("unknown book") << R"({"uyeNo":7,"uyeAdi":"Ayşe Işık","demirbasNo":"9999"})" << 404;
        QTest::newRow("sql in name") << R"({"uyeNo":7,"uyeAdi":"x' OR '1'='1","demirbasNo":"0003"})" << 403;
        QTest::newRow("broken json") << R"({"uyeNo":7,"uyeAdi":)" << 400;
        QTest::newRow("not an object") << R"([7,"Ayşe Işık","0003"])" << 400;
        QTest::newRow("empty") << "" << 400;
        QTest::newRow("negative number") << R"({"uyeNo":-7,"uyeAdi":"Ayşe Işık","demirbasNo":"0003"})" << 400;
        QTest::newRow("fraction") << R"({"uyeNo":7.5,"uyeAdi":"Ayşe Işık","demirbasNo":"0003"})" << 400;
        QTest::newRow("huge number") << R"({"uyeNo":1e30,"uyeAdi":"Ayşe Işık","demirbasNo":"0003"})" << 400;
        QTest::newRow("name not text") << R"({"uyeNo":7,"uyeAdi":["a"],"demirbasNo":"0003"})" << 400;
        QTest::newRow("long book number") << R"({"uyeNo":7,"uyeAdi":"Ayşe Işık","demirbasNo":"00030000"})" << 400;
        QTest::newRow("missing book") << R"({"uyeNo":7,"uyeAdi":"Ayşe Işık"})" << 400;
    }

    void hold()
    {
        QFETCH(QString, body);
        QFETCH(int, status);
        const httplib::Result r = post(body.toStdString());
        QVERIFY(r);
        QCOMPARE(r->status, status);
        const QJsonObject answer = json(r);
        // On success exactly one 'istendi' hold for member 7 is written. On any failure no hold
        // row exists and hata carries a message.
        if (status == 201) {
            QCOMPARE(answer.value("durum").toString(), "istendi");
            QCOMPARE(f->library.scalar("SELECT COUNT(*) FROM Ayirtma WHERE UyeNo = 7 AND Durum = 'istendi'").toInt(), 1);
        } else {
            QVERIFY2(!answer.value("hata").toString().isEmpty(), r->body.c_str());
            QCOMPARE(f->library.scalar("SELECT COUNT(*) FROM Ayirtma").toInt(), 0);
        }
        // A refused pair never says which part was wrong.
        if (status == 403) {
            // Member 99 does not exist at all. Matching its message shows a wrong name and a wrong
            // number get the same text.
            QCOMPARE(answer.value("hata").toString(),
                json(post(R"({"uyeNo":99,"uyeAdi":"Ayşe Işık","demirbasNo":"0003"})")).value("hata").toString());
        }
    }

    void fourthRequestRefused()
    {
        // Three holds for member 7 are accepted. The fourth is refused with 409 and not written,
        // so three rows remain.
        for (const char *no : { "0001", "0002", "0003" })
            QCOMPARE(post(QString(R"({"uyeNo":7,"uyeAdi":"Ayşe Işık","demirbasNo":"%1"})").arg(no).toStdString())->status, 201);
        const httplib::Result r = post(R"({"uyeNo":7,"uyeAdi":"Ayşe Işık","demirbasNo":"0005"})");
        QCOMPARE(r->status, 409);
        QCOMPARE(f->library.scalar("SELECT COUNT(*) FROM Ayirtma").toInt(), 3);
    }

    void hostileRequests()
    {
        // Search text of 100 characters is accepted and 101 is refused. The page must be a
        // positive whole number in range, so text, 0, negative and overlong values give 400.
        QCOMPARE(f->client().Get(query(QString(101, 'a')))->status, 400);
        QCOMPARE(f->client().Get(query(QString(100, 'a')))->status, 200);
        QCOMPARE(f->client().Get(query("a", "abc"))->status, 400);
        QCOMPARE(f->client().Get(query("a", "0"))->status, 400);
        QCOMPARE(f->client().Get(query("a", "-1"))->status, 400);
        QCOMPARE(f->client().Get(query("a", "99999999999999999999"))->status, 400);
        // Bytes that are not UTF-8.
        const httplib::Result bad = f->client().Get("/api/kitaplar?ara=%FF%FEcal");
        QCOMPARE(bad->status, 400);
        QVERIFY(!json(bad).value("hata").toString().isEmpty());
        // An address longer than the server takes, and a request that is not HTTP.
        QCOMPARE(rawStatus(f->service->port(), "GET /api/kitaplar?ara=" + QByteArray(20000, 'a') + " HTTP/1.1\r\nHost: x\r\n\r\n"), 414);
        QCOMPARE(rawStatus(f->service->port(), "\x01\x02 garbage\r\n\r\n"), 400);
        // Bodies over 4 KB, with or without a length given.
        const std::string big(5000, 'x');
        const httplib::Result tooBig = post(R"({"uyeNo":7,"uyeAdi":")" + big + R"(","demirbasNo":"0001"})");
        QCOMPARE(tooBig->status, 413);
        QVERIFY(!json(tooBig).value("hata").toString().isEmpty());
        // The chunk size 1388 is hexadecimal for 5000, so the chunked body is as large as the one
        // with a length and is refused the same way with 413.
        QCOMPARE(rawStatus(f->service->port(),
                     "POST /api/ayirt HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\n"
                     "Transfer-Encoding: chunked\r\n\r\n1388\r\n"
                     + QByteArray(5000, 'x') + "\r\n0\r\n\r\n"),
            413);
        // Another site's plain form cannot send a request.
        QCOMPARE(post(R"({"uyeNo":7,"uyeAdi":"Ayşe Işık","demirbasNo":"0001"})", "text/plain")->status, 415);
        // Only the one write.
        QCOMPARE(f->client().Delete("/api/ayirt")->status, 404);
        QCOMPARE(f->client().Put("/api/kitaplar", "{}", "application/json")->status, 404);
        // The service still answers, and nothing was written.
        QCOMPARE(f->client().Get(query("cali"))->status, 200);
        QCOMPARE(f->library.scalar("SELECT COUNT(*) FROM Ayirtma").toInt(), 0);
        QCOMPARE(f->library.scalar("SELECT COUNT(*) FROM Liste").toInt(), 5);
    }

    void tenRequestsAMinute()
    {
        f->stop();
        f->start(10);
        int refused = 0;
        // With a limit of 10 a minute, twelve posts by an unknown member give ten 403s and two
        // 429s. Refused attempts still count toward the limit, and each 429 carries Retry-After:
        // 60.
        for (int i = 0; i < 12; ++i) {
            const httplib::Result r = post(R"({"uyeNo":8,"uyeAdi":"Yok","demirbasNo":"0001"})");
            if (r->status == 429) {
                ++refused;
                QCOMPARE(r->get_header_value("Retry-After"), "60");
            } else {
                QCOMPARE(r->status, 403);
            }
        }
        QCOMPARE(refused, 2);
        // Searching is not limited.
        for (int i = 0; i < 20; ++i)
            QCOMPARE(f->client().Get(query("cali"))->status, 200);
    }

    void desktopWritesKeepTheIndex()
    {
        // The program lends, returns and edits on its own connection: the search follows.
        f->library.exec("UPDATE Liste SET KitapAdi = 'Sefiller' WHERE DemirbasNo = '0006'");
        f->library.exec("DELETE FROM Liste WHERE DemirbasNo = '0005'");
        book("Liste", { { "DemirbasNo", "0010" }, { "KitapAdi", "Ömer Seyfettin Hikâyeleri" } });
        QCOMPARE(numbers(json(f->client().Get(query("sefil")))), QStringList { "0006" });
        QCOMPARE(numbers(json(f->client().Get(query("dede")))), QStringList {});
        QCOMPARE(numbers(json(f->client().Get(query("ince")))), QStringList {});
        QCOMPARE(numbers(json(f->client().Get(query("omer hikaye")))), QStringList { "0010" });
    }

    void answersFollowTheDesktop()
    {
        // The same search asked again is answered from what was kept, until the desk
        // changes the store: a lend and an edit then show without a restart.
        auto first = [this](const char *text) {
            return json(f->client().Get(query(text))).value("kitaplar").toArray().at(0).toObject();
        };
        QCOMPARE(first("cali").value("durum").toString(), "rafta");
        QCOMPARE(first("cali").value("durum").toString(), "rafta");
        // The lend moves 0001 from Liste to Odunc inside one transaction. The service then sees
        // the book only as loaned.
        f->library.begin();
        f->library.exec("INSERT INTO Odunc (OgrenciNo, OgrenciAdi, ATarih, VTarih, DemirbasNo, KitapAdi) "
                        "SELECT 7, 'Ayşe Işık', :a, :v, DemirbasNo, KitapAdi FROM Liste WHERE DemirbasNo = '0001'",
            { { "a", f->library.dialect().dateToStore(QDate(2026, 12, 10)) },
                { "v", f->library.dialect().dateToStore(QDate(2026, 12, 25)) } });
        f->library.exec("DELETE FROM Liste WHERE DemirbasNo = '0001'");
        f->library.commit();
        // A quarter of a second on a quiet machine; a loaded test machine gets longer.
        QTRY_COMPARE_WITH_TIMEOUT(first("cali").value("durum").toString(), QStringLiteral("ödünçte"), 20000);
        QCOMPARE(first("cali").value("iadeTarihi").toString(), "2026-12-25");
        f->library.exec("UPDATE Liste SET Sayfa = 97 WHERE DemirbasNo = '0006'");
        QTRY_COMPARE_WITH_TIMEOUT(first("dede").value("sayfaSayisi").toInt(), 97, 20000);
    }

    void keptAnswersFollowTheText()
    {
        // Asked one after another on one service: texts that search alike give one answer,
        // and no kept answer stands in for another search.
        auto found = [this](const char *text) {
            QStringList got = numbers(json(f->client().Get(query(text))));
            got.sort();
            return got;
        };
        // "ışık" and "ISIK," search alike and give one answer. "in" and "ince" stay separate
        // answers, even where their results agree.
        QCOMPARE(found("ışık"), (QStringList { "0002", "0003" }));
        QCOMPARE(found("ISIK,"), (QStringList { "0002", "0003" }));
        QCOMPARE(found("ışık ağa"), QStringList { "0003" });
        QCOMPARE(found("ince"), QStringList { "0005" });
        QCOMPARE(found("in"), QStringList { "0005" });
        // "i" covers both i/İ and ı/I words, so it finds 0002, 0003 and 0005, and "c" finds
        // Çalıkuşu as "ç" does.
        QCOMPARE(found("i"), (QStringList { "0002", "0003", "0005" }));
        QCOMPARE(found("ç"), QStringList { "0001" });
        QCOMPARE(found("c"), QStringList { "0001" });
        // Page 2 of "ışık" is empty, so the page is part of what tells kept answers apart.
        QCOMPARE(json(f->client().Get(query("ışık", "2"))).value("kitaplar").toArray().size(), 0);
    }

    void ownRequestShowsAtOnce()
    {
        auto count = [this] {
            return json(f->client().Get(query("dede"))).value("kitaplar").toArray().at(0).toObject()
                .value("ayirtmaSayisi").toInt();
        };
        QCOMPARE(count(), 0);
        // A hold accepted by the service shows in its own next answer, with no wait for the
        // store's change to be noticed.
        QCOMPARE(post(R"({"uyeNo":7,"uyeAdi":"Ayşe Işık","demirbasNo":"0006"})")->status, 201);
        // No wait for the store's next look: the student sees the request in the next answer.
        QCOMPARE(count(), 1);
    }

    void desktopHoldingTheStore()
    {
        // The program is in the middle of a lend: searches go on, and a request waits for
        // it to end instead of failing.
        f->library.begin();
        f->library.exec("UPDATE Liste SET Adet = 2 WHERE DemirbasNo = '0001'");
        QCOMPARE(f->client().Get(query("cali"))->status, 200);
        int status = 0;
        std::thread student([this, &status] {
            status = post(R"({"uyeNo":7,"uyeAdi":"Ayşe Işık","demirbasNo":"0001"})")->status;
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(800));
        // Committing after 800 ms releases the waiting post, which then succeeds with 201. Both
        // the desktop's Adet update and the one hold are kept.
        f->library.commit();
        student.join();
        QCOMPARE(status, 201);
        QCOMPARE(f->library.scalar("SELECT Adet FROM Liste WHERE DemirbasNo = '0001'").toInt(), 2);
        QCOMPARE(f->library.scalar("SELECT COUNT(*) FROM Ayirtma").toInt(), 1);
    }
};

QTEST_GUILESS_MAIN(TestCatalogueService)
#include "test_catalogueservice.moc"
