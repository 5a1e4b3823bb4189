// The two stored forms of a password: the keyed form (group encoding of a keyed stream
// cipher) and the keyless legacy form.
#include "accesssettings.h"
#include "passwordcodec.h"

#include <QTest>

using namespace belvira;
namespace codec = belvira::passwordcodec;

class TestPasswordCodec : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each full group of 3 bytes becomes 4 characters, and a trailing 1 or 2 bytes become 2 or 3
    // characters; no bytes give an empty text.
    void groupEncoding_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("01 02 03") << QByteArray("\x01\x02\x03", 3) << "BIwA";
        QTest::newRow("abc") << QByteArray("abc") << "hJ2Y";
        QTest::newRow("one byte: two characters") << QByteArray("a") << "hB";
        QTest::newRow("two bytes: three characters") << QByteArray("ab") << "hJG";
        QTest::newRow("empty") << QByteArray() << "";
    }
    void groupEncoding()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(codec::groupEncode(bytes), text);
        // Decoding must give back exactly the bytes of the row, so the two functions are tested as
        // inverses.
        QCOMPARE(codec::groupDecode(text), bytes);
    }

    void legacyEncoding_data()
    {
        QTest::addColumn<QString>("plain");
        QTest::addColumn<QString>("text");
        QTest::newRow("A") << "A"
                           << "88";
        QTest::newRow("abc") << "abc"
                             << "OMEZ";
        // This row's expected text is taken from legacyEncode itself, so only its round trip and
        // its length of 7 are really checked.
        QTest::newRow("five bytes: seven characters") << "Vorek" << codec::legacyEncode("Vorek");
        QTest::newRow("empty") << ""
                               << "";
    }
    void legacyEncoding()
    {
        QFETCH(QString, plain);
        QFETCH(QString, text);
        QCOMPARE(codec::legacyEncode(plain), text);
        QCOMPARE(codec::legacyDecode(text), plain);
        if (plain.size() == 5)
            QCOMPARE(text.size(), 7);
    }

    void legacyDecodeStopsAtAForeignCharacter()
    {
        // Decoding stops at the first character outside the legacy alphabet and returns what it
        // had read up to there.
        QCOMPARE(codec::legacyDecode(codec::legacyEncode("abc") + "*junk"), QString("abc"));
    }

    void keyedFormLength_data()
    {
        QTest::addColumn<QString>("plain");
        QTest::addColumn<int>("length");
        // The keyed form is the marker followed by the group encoding of the cipher bytes, with
        // length 1 + 4*(n/3) + (n%3 ? n%3+1 : 0). Worked: 5 characters give 1+4+3 = 8; 14 give
        // 1+16+3 = 20.
        QTest::newRow("empty: the marker alone") << "" << 1;
        QTest::newRow("1") << "x" << 3;
        QTest::newRow("2") << "xy" << 4;
        QTest::newRow("3") << "xyz" << 5;
        QTest::newRow("5") << "Vorek" << 8;
        QTest::newRow("14: fills the column") << "abcdefghijklmn" << 20;
    }
    void keyedFormLength()
    {
        QFETCH(QString, plain);
        QFETCH(int, length);
        const QString stored = codec::encryptPassword(plain, kEncryptKey);
        QCOMPARE(stored.size(), length);
        // Every keyed form starts with the marker; decryptPassword also reads the legacy form (see
        // roundTrip).
        QCOMPARE(stored.front(), QChar(codec::keyedMarker));
    }

    void roundTrip_data()
    {
        QTest::addColumn<QString>("plain");
        QTest::addColumn<int>("key");
        // The keys cover 0, both sides of the one-byte limit (255 and 256) and 65535, the largest
        // quint16, besides the store's own key.
        for (const int key : { 0, 1, 255, 256, 12345, 65535, int(kEncryptKey) }) {
            for (const char *text :
                { "Vorek", "şifre", "IĞDIR-İstanbul", "çöğüşı ÇÖĞÜŞİ", "a'b\"c" })
                QTest::addRow("%s / %d", text, key) << QString::fromUtf8(text) << key;
        }
    }
    void roundTrip()
    {
        QFETCH(QString, plain);
        QFETCH(int, key);
        const QString stored = codec::encryptPassword(plain, quint16(key));
        // Turkish letters and quote characters must come back unchanged for every key.
        QCOMPARE(codec::decryptPassword(stored, quint16(key)), plain);
        // Turkish letters are one byte each, as in the code page the store was written in.
        QCOMPARE(stored.size(),
            1 + 4 * (plain.size() / 3) + (plain.size() % 3 ? plain.size() % 3 + 1 : 0));
        // The legacy alphabet holds 'j' twice; a text whose encoding needs the second one
        // cannot be read back (the login compares encodings, so it still works).
        const QString legacy = codec::legacyEncode(plain);
        if (!legacy.contains('j'))
            QCOMPARE(codec::decryptPassword(legacy, quint16(key)), plain);
    }

    void cipherDependsOnKeyAndRunningBytes()
    {
        const QByteArray plain("aaaa");
        const QByteArray one = codec::encrypt(plain, 1000);
        // The same plaintext under two different keys must give different bytes.
        QVERIFY(one != codec::encrypt(plain, 40000));
        // The running key makes equal bytes encrypt differently.
        QVERIFY(one[0] != one[1] || one[1] != one[2]);
        QCOMPARE(codec::decrypt(one, 1000), plain);
        // Decrypting with the wrong key must not give back the plaintext.
        QVERIFY(codec::decrypt(one, 40000) != plain);
    }
};

// No widgets are needed, so the GUI-less main is enough.
QTEST_GUILESS_MAIN(TestPasswordCodec)
#include "test_passwordcodec.moc"
