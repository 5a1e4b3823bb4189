/*
 * Table-driven checks of IsbnNumber. toIsbn13 must turn typed or scanned input into a bare
 * 13-digit ISBN or refuse it with a Turkish reason, isValid must agree with every refusal, and
 * toIsbn10 must give the ten-digit form back.
 */
#include "isbnnumber.h"

#include <QTest>

using namespace belvira;

class TestIsbnNumber : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readsTypedAndScannedNumbers_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("isbn13"); // empty: refused (or nothing typed)
        QTest::addColumn<QString>("reasonHas"); // empty: no error expected

        QTest::newRow("ISBN-13 as scanned") << "9789750719387"
                                            << "9789750719387"
                                            << "";
        // Hyphens and spaces, around or between groups, are dropped before the digits are counted.
        QTest::newRow("ISBN-13 with hyphens") << "978-0-306-40615-7"
                                              << "9780306406157"
                                              << "";
        QTest::newRow("ISBN-13 with spaces") << " 978 0 306 40615 7 "
                                             << "9780306406157"
                                             << "";
        QTest::newRow("979 prefix") << "979-10-90636-07-1"
                                    << "9791090636071"
                                    << "";
        // An ISBN-10 becomes 978 plus its first nine digits plus a new check digit. 978030640615
        // weighted 1, 3, 1, 3… sums to 93, so the check digit is 10 − 3 = 7.
        QTest::newRow("ISBN-10 to 13") << "0-306-40615-2"
                                       << "9780306406157"
                                       << "";
        QTest::newRow("ISBN-10 Turkish publisher") << "975-08-0319-1"
                                                   << "9789750803192"
                                                   << "";
        // X is accepted, in either case, only as the ten-digit check value standing for 10.
        QTest::newRow("ISBN-10 check X") << "0-8044-2957-X"
                                         << "9780804429573"
                                         << "";
        QTest::newRow("ISBN-10 check lower-case x") << "080442957x"
                                                    << "9780804429573"
                                                    << "";
        // Blank input gives an empty result and no error at all.
        QTest::newRow("nothing typed") << "  "
                                       << ""
                                       << "";

        QTest::newRow("ISBN-13 wrong check digit") << "9789750719388"
                                                   << ""
                                                   << "kontrol hanesi";
        // Swapping the adjacent 1 and 9 changes the weighted sum by (9 − 1) × 2 = 16, which the
        // check digit catches.
        QTest::newRow("ISBN-13 two digits swapped") << "9789750791387"
                                                    << ""
                                                    << "kontrol hanesi";
        QTest::newRow("ISBN-10 wrong check digit") << "0306406153"
                                                   << ""
                                                   << "kontrol hanesi";
        // The check digit for 030640615 is 2 (weighted sum 130, 130 mod 11 = 9, 11 − 9 = 2), so X,
        // standing for 10, fails.
        QTest::newRow("ISBN-10 X where a digit is due") << "030640615X"
                                                        << ""
                                                        << "kontrol hanesi";
        QTest::newRow("X inside ISBN-10") << "03064X6152"
                                          << ""
                                          << "yalnızca rakam";
        QTest::newRow("letter in ISBN-13") << "97803064O6157"
                                           << ""
                                           << "yalnızca rakam";
        QTest::newRow("12 digits") << "978030640615"
                                   << ""
                                   << "12 hane";
        QTest::newRow("11 digits") << "03064061521"
                                   << ""
                                   << "11 hane";
        // A 977 prefix has the right length and shape but is not an ISBN; the reason names the
        // allowed prefixes.
        QTest::newRow("EAN of a magazine") << "9770306406156"
                                           << ""
                                           << "978 ya da 979";
        QTest::newRow("other punctuation") << "0.306.40615.2"
                                           << ""
                                           << "hane";
    }
    void readsTypedAndScannedNumbers()
    {
        QFETCH(QString, typed);
        QFETCH(QString, isbn13);
        QFETCH(QString, reasonHas);
        // The error is preset to non-empty text, so an accepted number proves that toIsbn13 clears
        // it rather than leaving it untouched.
        QString error = QStringLiteral("left over");
        QCOMPARE(IsbnNumber::toIsbn13(typed, &error), isbn13);
        if (reasonHas.isEmpty()) {
            QVERIFY2(error.isEmpty(), qPrintable(error));
        } else {
            QVERIFY2(error.contains(reasonHas), qPrintable(error));
            QVERIFY(!IsbnNumber::isValid(typed));
        }
    }

    void givesTheTenDigitFormForOlderRecords_data()
    {
        QTest::addColumn<QString>("isbn13");
        QTest::addColumn<QString>("isbn10");
        QTest::newRow("978") << "9780306406157"
                             << "0306406152";
        QTest::newRow("check X") << "9780804429573"
                                 << "080442957X";
        // A 979 number has no ten-digit form, so toIsbn10 returns an empty string.
        QTest::newRow("979 has none") << "9791090636071"
                                      << "";
        QTest::newRow("not 13 digits") << "030640615"
                                       << "";
    }
    void givesTheTenDigitFormForOlderRecords()
    {
        QFETCH(QString, isbn13);
        QFETCH(QString, isbn10);
        QCOMPARE(IsbnNumber::toIsbn10(isbn13), isbn10);
        // The round trip is checked only where a ten-digit form exists; for example, 080442957X
        // must go back to 9780804429573.
        if (!isbn10.isEmpty())
            QCOMPARE(IsbnNumber::toIsbn13(isbn10), isbn13);
    }
};

QTEST_GUILESS_MAIN(TestIsbnNumber)
#include "test_isbnnumber.moc"
