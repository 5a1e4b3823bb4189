/*
 * Checks how PostgresDialect::storeError turns a server's error code, its text and whether the
 * statement wrote into a DbError. Each data row fixes the expected kind and a reason the message
 * must contain. Every message must begin with the server name followed by ": " and end with the
 * server's own text in brackets on a line of its own. The same code can give different kinds
 * depending on the write flag, and a code the dialect has no row for keeps only the server's text.
 */
#include "error.h"
#include "postgresdialect.h"

#include <QTest>

using namespace belvira;

// Lets DbError::Kind be a QTest column and be fetched with QFETCH.
Q_DECLARE_METATYPE(DbError::Kind)

/** What a server's error codes tell the user, and how the program treats each kind. */
class TestPostgresErrors : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void storeError_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("write");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<DbError::Kind>("kind");
        using K = DbError::Kind;
        // This message is shared by the three rows expected as Disconnected with a reason.
        const QString lost = u"Veritabanı sunucusuyla bağlantı koptu (sunucu kapandı ya da ağ "
                             u"kesildi). Yarım kalan işlem sunucuya yazılmadı."_qs;
        const QString busy = u"Kayıt şu anda başka bir Belvira penceresinde kullanılıyor "
                             u"(sunucuda kilitli tutuluyor). Birkaç saniye sonra yeniden "
                             u"deneyin."_qs;
        QTest::newRow("connection class")
            << u"08006"_qs << u"x"_qs << false << lost << K::Disconnected;
        QTest::newRow("admin shutdown")
            << u"57P01"_qs << u"x"_qs << true << lost << K::Disconnected;
        // With an empty code, the row still expects Disconnected and the lost message, so the text
        // alone has to decide.
        QTest::newRow("no code, closed")
            << QString() << u"server closed the connection"_qs << false << lost << K::Disconnected;
        // An empty reason skips the contains check, leaving only the kind, the prefix and the
        // suffix tested.
        QTest::newRow("login refused") << u"28P01"_qs << u"password authentication failed"_qs
                                       << false << QString() << K::Disconnected;
        QTest::newRow("deadlock") << u"40P01"_qs << u"x"_qs << true << busy << K::Busy;
        QTest::newRow("lock not free") << u"55P03"_qs << u"x"_qs << false << busy << K::Busy;
        QTest::newRow("damaged") << u"XX001"_qs << u"x"_qs << true
                                 << u"Sunucudaki veritabanı bozuk."_qs << K::Damaged;
        QTest::newRow("duplicate, write")
            << u"23505"_qs << u"x"_qs << true
            << u"Aynı değer başka bir kayıtta var; kayıt yazılmadı."_qs << K::WriteFailed;
        // Same code and reason as the write row above; only the write flag differs, and the kind
        // becomes Internal instead of WriteFailed.
        QTest::newRow("duplicate, read")
            << u"23505"_qs << u"x"_qs << false
            << u"Aynı değer başka bir kayıtta var; kayıt yazılmadı."_qs << K::Internal;
        QTest::newRow("too long") << u"22001"_qs << u"x"_qs << false
                                  << u"Yazılan değer alana sığmıyor; kayıt yazılmadı."_qs
                                  << K::Refused;
        QTest::newRow("disk full") << u"53100"_qs << u"x"_qs << true
                                   << u"Sunucunun diskinde yer kalmadı."_qs << K::WriteFailed;
        QTest::newRow("out of connections")
            << u"53300"_qs << u"x"_qs << false
            << u"Sunucunun kaynakları yetmedi (bellek ya da bağlantı sınırı)."_qs << K::Busy;
    }
    void storeError()
    {
        QFETCH(QString, code);
        QFETCH(QString, text);
        QFETCH(bool, write);
        QFETCH(QString, reason);
        QFETCH(DbError::Kind, kind);
        // The name includes a port in brackets, so the prefix check also shows that the name is
        // used exactly as given.
        const PostgresDialect dialect(u"okul (sunucu:5432)"_qs);
        const DbError error = dialect.storeError(code, text, write);
        QCOMPARE(error.kind(), kind);
        // The server is named first, the store's own text last, in brackets.
        QVERIFY2(
            error.message().startsWith(u"okul (sunucu:5432): "_qs), qPrintable(error.message()));
        // For text "x" the message must end with a newline followed by "(x)".
        QVERIFY2(error.message().endsWith(u"\n("_qs + text + u')'), qPrintable(error.message()));
        if (!reason.isEmpty())
            QVERIFY2(error.message().contains(reason), qPrintable(error.message()));
    }

    void anUnknownCodeKeepsTheServersText()
    {
        const PostgresDialect dialect(u"okul"_qs);
        const DbError read = dialect.storeError(u"42P01"_qs, u"relation does not exist"_qs, false);
        QCOMPARE(read.kind(), DbError::Kind::Internal);
        // The whole message is the name, a colon, a newline and the bracketed text, with no reason
        // in between.
        QCOMPARE(read.message(), u"okul:\n(relation does not exist)"_qs);
        const DbError write = dialect.storeError(u"42P01"_qs, u"relation does not exist"_qs, true);
        // The same unknown code with the write flag set becomes WriteFailed instead of Internal.
        QCOMPARE(write.kind(), DbError::Kind::WriteFailed);
    }
};

QTEST_GUILESS_MAIN(TestPostgresErrors)
#include "test_postgreserrors.moc"
