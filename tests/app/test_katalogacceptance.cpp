// From the students' catalogue to the teacher's desk: a student asks for a book in a real
// browser at the real belvira-katalog, the main window's start page lists the request and the
// teacher decides, and the catalogue then tells the next student what the decision left.
#include "appfixture.h"
#include "connection.h"
#include "dialect.h"
#include "librarydata.h"
#include "startpage.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QListWidget>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QTcpServer>
#include <QTimer>
#include <QUrlQuery>

using namespace belvira;
using namespace belvira::test;
using namespace Qt::StringLiterals;

namespace {

/** What the browser script printed, or why there is nothing. */
struct BrowserRun
{
    bool skipped = false; ///< no chromium or chromedriver on this machine
    QString failure; ///< the script's own complaint, or empty
    QJsonObject shown;
};

/** Runs tests/opac/browser_ayirt.py with arguments; the browser is closed when it returns. */
BrowserRun runBrowser(const QStringList &arguments)
{
    QProcess browser;
    browser.start(
        u"/usr/bin/python3"_s, QStringList { QString::fromUtf8(BROWSER_AYIRT) } + arguments);
    BrowserRun run;
    if (!browser.waitForFinished(120000)) {
        browser.kill();
        browser.waitForFinished();
        run.failure = u"the browser did not finish within two minutes"_s;
        return run;
    }
    if (browser.exitStatus() == QProcess::NormalExit && browser.exitCode() == 77) {
        run.skipped = true;
        return run;
    }
    const QByteArray out = browser.readAllStandardOutput();
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(out, &error);
    if (browser.exitCode() != 0 || error.error != QJsonParseError::NoError || !doc.isObject()) {
        run.failure = QString::fromUtf8(browser.readAllStandardError() + out);
        return run;
    }
    run.shown = doc.object();
    return run;
}

/** The card of bookNo among what the browser showed, as its text; empty when not shown. */
QString cardText(const QJsonObject &shown, const QString &bookNo)
{
    for (const QJsonValue &card : shown.value(u"kartlar"_s).toArray()) {
        if (card[u"demirbasNo"_s].toString() == bookNo)
            return card[u"metin"_s].toString();
    }
    return {};
}

/** The book bookNo in the catalogue's own answer to a search for text. */
QJsonObject bookInCatalogue(quint16 port, const QString &text, const QString &bookNo)
{
    QUrl url(u"http://127.0.0.1/api/kitaplar"_s);
    url.setPort(port);
    url.setQuery(QUrlQuery { { u"ara"_s, text } });
    QNetworkAccessManager network;
    std::unique_ptr<QNetworkReply> reply(network.get(QNetworkRequest(url)));
    if (!QTest::qWaitFor([&reply] { return reply->isFinished(); }, 10000)
        || reply->error() != QNetworkReply::NoError)
        return {};
    const QJsonArray books
        = QJsonDocument::fromJson(reply->readAll()).object().value(u"kitaplar"_s).toArray();
    for (const QJsonValue &book : books) {
        if (book[u"demirbasNo"_s].toString() == bookNo)
            return book.toObject();
    }
    return {};
}

/** The row of the start page's list whose text holds part, or -1. */
int rowWith(const QListWidget *list, const QString &part)
{
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->text().contains(part))
            return i;
    }
    return -1;
}

} // namespace

class TestKatalogAcceptance : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void requestFromTheBrowserDecidedOnTheStartPage()
    {
        // The library as the program makes it (on the server when the tests run there); the
        // window is shown once a student has asked, as when the teacher comes in.
        AppFixture f(false);
        Connection &db = f.window().data().connection();
        const Dialect &d = db.dialect();
        db.exec("INSERT INTO Liste (DemirbasNo, KitapAdi, Yazari) "
                "VALUES ('0001', 'Çalıkuşu', 'Reşat Nuri Güntekin')");
        db.exec("INSERT INTO Odunc (OgrenciNo, OgrenciAdi, DemirbasNo, KitapAdi, Yazari, ATarih, "
                "VTarih) VALUES (5, 'Can Öz', '0003', 'Işık Ağacı', 'Gülten Dayıoğlu', :a, :v)",
            { { "a", d.dateToStore(QDate(2026, 12, 1)) },
                { "v", d.dateToStore(QDate(2027, 1, 12)) } });
        db.exec("INSERT INTO Uyeler (UyeNo, UyeAdi) VALUES (7, 'Ayşe Işık'), (8, 'Ömer Çağlar')");

        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
        const quint16 port = probe.serverPort();
        probe.close();
        const StoreAddress &store = chosenStore();
        QProcess service;
        service.setProcessChannelMode(QProcess::MergedChannels);
        service.start(QString::fromUtf8(BELVIRA_KATALOG),
            { store.isServer() ? u"--database"_s : u"--data-dir"_s,
                store.isServer() ? store.toUrl() : f.folder(), u"--listen"_s,
                u"127.0.0.1:%1"_s.arg(port) });
        const auto stopService = qScopeGuard([&service] {
            service.terminate();
            if (!service.waitForFinished(20000))
                service.kill();
        });
        QVERIFY(QTest::qWaitFor(
            [&service] { return service.canReadLine() || service.state() == QProcess::NotRunning; },
            20000));
        const QString started = QString::fromUtf8(service.readLine());
        QVERIFY2(started.contains(u"hizmette"_s), qPrintable(started));
        const QString page = u"http://127.0.0.1:%1/"_s.arg(port);

        // Turkish capitals find the book, and the member's name is typed in small letters.
        BrowserRun asked
            = runBrowser({ u"ayirt"_s, page, u"ÇALI"_s, u"0001"_s, u"7"_s, u"ayşe ışık"_s });
        if (asked.skipped)
            QSKIP("chromium or chromedriver is not installed");
        QVERIFY2(asked.failure.isEmpty(), qPrintable(asked.failure));
        QVERIFY2(cardText(asked.shown, u"0001"_s).contains(u"Rafta"_s),
            qPrintable(cardText(asked.shown, u"0001"_s)));
        QVERIFY2(asked.shown[u"sonuc"_s].toString().contains(u"iletildi"_s),
            qPrintable(asked.shown[u"sonuc"_s].toString()));
        QCOMPARE(asked.shown[u"konsol"_s].toArray(), QJsonArray());

        // The teacher's start page lists the request.
        f.window().resize(1024, 768);
        f.window().show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.window()));
        QVERIFY(f.window().startPage()->isVisible());
        auto panel = f.find<QWidget>(u"startHolds"_s);
        QVERIFY(panel && panel->isVisible());
        auto list = panel->findChild<QListWidget *>(u"holdList"_s);
        QCOMPARE(list->count(), 1);
        QCOMPARE(f.find<QLabel>(u"StartHoldsCount"_s)->text(), u"1"_s);

        // A second student asks for the book on loan while the page is open; it is read
        // again (every half minute, here sooner) and shows the new request.
        asked
            = runBrowser({ u"ayirt"_s, page, u"ışık ağa"_s, u"0003"_s, u"8"_s, u"ÖMER ÇAĞLAR"_s });
        QVERIFY2(asked.failure.isEmpty(), qPrintable(asked.failure));
        QVERIFY2(cardText(asked.shown, u"0003"_s).contains(u"Ödünçte — iade: 12.01.2027"_s),
            qPrintable(cardText(asked.shown, u"0003"_s)));
        QVERIFY2(asked.shown[u"sonuc"_s].toString().contains(u"iletildi"_s),
            qPrintable(asked.shown[u"sonuc"_s].toString()));
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM Ayirtma WHERE Durum = 'istendi'").toInt(), 2);
        f.find<QTimer>(u"startHoldsPoll"_s)->setInterval(50);
        QTRY_COMPARE(list->count(), 2);
        QCOMPARE(f.find<QLabel>(u"StartHoldsCount"_s)->text(), u"2"_s);
        const int first = rowWith(list, u"Çalıkuşu (0001) — Ayşe Işık (7)"_s);
        QVERIFY2(first >= 0, qPrintable(list->item(0)->text()));
        QVERIFY(
            list->item(first)->text().startsWith(QDate::currentDate().toString(u"dd.MM.yyyy"_s)));

        // Accepted: the book on the shelf is kept for Ayşe at once.
        list->setCurrentRow(first);
        AppFixture::click(panel->findChild<QPushButton *>(u"holdAccept"_s));
        QCOMPARE(db.scalar("SELECT Durum FROM Ayirtma WHERE DemirbasNo = '0001' AND UyeNo = 7")
                     .toString(),
            u"hazir"_s);
        // Declined, after the question.
        const int second = rowWith(list, u"Işık Ağacı (0003) — Ömer Çağlar (8)"_s);
        QVERIFY(second >= 0);
        list->setCurrentRow(second);
        f.dialogs().answer(QMessageBox::Yes);
        AppFixture::click(panel->findChild<QPushButton *>(u"holdDecline"_s));
        QCOMPARE(f.dialogs().texts().value(0),
            u"'Ömer Çağlar' adlı üyenin 'Işık Ağacı' isteği reddedilsin mi?"_s);
        QCOMPARE(db.scalar("SELECT Durum FROM Ayirtma WHERE DemirbasNo = '0003' AND UyeNo = 8")
                     .toString(),
            u"bitti"_s);
        QCOMPARE(list->count(), 1);
        QVERIFY2(list->item(0)->text().contains(u"Hazır, üyeye verilecek: Çalıkuşu (0001)"_s),
            qPrintable(list->item(0)->text()));
        QCOMPARE(f.find<QLabel>(u"StartHoldsCount"_s)->text(), u"1"_s);

        // The catalogue counts the hold kept for Ayşe and no longer the declined request.
        const QJsonObject kept = bookInCatalogue(port, u"çalıkuşu"_s, u"0001"_s);
        QCOMPARE(kept[u"ayirtmaSayisi"_s].toInt(-1), 1);
        QCOMPARE(kept[u"durum"_s].toString(), u"rafta"_s);
        QCOMPARE(
            bookInCatalogue(port, u"IŞIK AĞACI"_s, u"0003"_s)[u"ayirtmaSayisi"_s].toInt(-1), 0);
        const BrowserRun after = runBrowser({ u"goster"_s, page, u"çalıkuşu"_s });
        QVERIFY2(after.failure.isEmpty(), qPrintable(after.failure));
        QVERIFY2(cardText(after.shown, u"0001"_s).contains(u"Bekleyen istek: 1"_s),
            qPrintable(cardText(after.shown, u"0001"_s)));
        const BrowserRun declined = runBrowser({ u"goster"_s, page, u"ışık"_s });
        QVERIFY2(declined.failure.isEmpty(), qPrintable(declined.failure));
        const QString loanCard = cardText(declined.shown, u"0003"_s);
        QVERIFY2(
            !loanCard.isEmpty() && !loanCard.contains(u"Bekleyen istek"_s), qPrintable(loanCard));

        service.terminate();
        QVERIFY(service.waitForFinished(20000));
        QCOMPARE(service.exitStatus(), QProcess::NormalExit);
        QCOMPARE(service.exitCode(), 0);
    }
};

BELVIRA_APP_TEST_MAIN(TestKatalogAcceptance)
#include "test_katalogacceptance.moc"
