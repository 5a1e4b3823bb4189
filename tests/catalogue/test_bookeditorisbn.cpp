/*
 * Tests the book editor's ISBN box, a QLineEdit named EditISBN kept beside the field edits. Keys
 * are typed over its selected text and saved with button 4. A valid ISBN-10 or ISBN-13, with or
 * without hyphens or spaces, is stored as 13 digits. A wrong check digit or too few digits brings
 * one message naming ISBN, keeps the focus and the text, and leaves the stored ISBN unchanged.
 */
#include "editorfixture.h"

using namespace belvira;
using test::Columns;
using test::EditorFixture;
using test::pressKey;
using test::typeKeys;

/** The book editor's ISBN box: checked by its check digit, kept as ISBN-13, with the row. */
class TestBookEditorIsbn : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void isbnIsCheckedAndKeptAsIsbn13_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("stored"); // empty: refused, the row keeps its ISBN
        QTest::newRow("ISBN-13 scanned") << "9789750803192"
                                         << "9789750803192";
        QTest::newRow("ISBN-13 with hyphens") << "978-0-306-40615-7"
                                              << "9780306406157";
        // An ISBN-10 is rewritten as ISBN-13 with a freshly computed check digit, so 0306406152 is
        // stored as 9780306406157.
        QTest::newRow("ISBN-10 with spaces") << "0 306 40615 2"
                                             << "9780306406157";
        // The X check digit of an ISBN-10 is replaced by the ISBN-13 check digit, so no X is
        // stored.
        QTest::newRow("ISBN-10 ending in X") << "0-8044-2957-X"
                                             << "9780804429573";
        // The same number as the first row with its check digit raised by one.
        QTest::newRow("wrong check digit") << "9789750803193"
                                           << "";
        QTest::newRow("too short") << "97897508"
                                   << "";
    }
    void isbnIsCheckedAndKeptAsIsbn13()
    {
        QFETCH(QString, keys);
        QFETCH(QString, stored);
        EditorFixture f;
        QVERIFY(f.show());
        const QString before = f.query1().asString("ISBN");
        auto *isbn = f.editor->findChild<QLineEdit *>("EditISBN");
        QVERIFY(isbn);
        QCOMPARE(isbn->text(), before);
        isbn->setFocus();
        isbn->selectAll();
        typeKeys(isbn, keys);
        f.click(4); // Kaydet
        // Refused case: the rejected text stays in the box for correcting, and a valid number
        // saved afterwards is written.
        if (stored.isEmpty()) {
            QCOMPARE(f.dialogs.texts().size(), 1);
            QVERIFY2(
                f.dialogs.texts().first().contains("ISBN"), qPrintable(f.dialogs.texts().first()));
            QVERIFY(isbn->hasFocus());
            QCOMPARE(isbn->text(), keys); // kept to be corrected
            QCOMPARE(f.stored("ISBN", "DemirbasNo = '0001'").toString(), before);
            // Corrected, it is written.
            isbn->selectAll();
            typeKeys(isbn, "9789750719387");
            f.click(4);
            QCOMPARE(f.stored("ISBN", "DemirbasNo = '0001'").toString(), QString("9789750719387"));
            return;
        }
        QVERIFY2(f.dialogs.texts().isEmpty(), qPrintable(f.dialogs.texts().join('|')));
        QCOMPARE(isbn->text(), stored);
        QCOMPARE(f.stored("ISBN", "DemirbasNo = '0001'").toString(), stored);
    }

    // The box shows each row's ISBN as the current row moves. Emptying it and pressing Return
    // brings no message, and saving stores NULL rather than an empty string.
    void isbnFollowsTheRowAndCanBeEmptied()
    {
        EditorFixture f;
        QVERIFY(f.show());
        auto *isbn = f.editor->findChild<QLineEdit *>("EditISBN");
        QCOMPARE(isbn->text(), f.query1().asString("ISBN"));
        f.click(9); // next row
        QCOMPARE(isbn->text(), test::fullBook(2).value("ISBN").toString());
        isbn->setFocus();
        isbn->selectAll();
        QTest::keyClick(isbn, Qt::Key_Delete);
        QTest::keyClick(isbn, Qt::Key_Return);
        QVERIFY(f.dialogs.texts().isEmpty());
        f.click(4);
        QVERIFY(f.stored("ISBN", "DemirbasNo = '0002'").isNull());
        // Letters other than the X of an ISBN-10 cannot be typed at all.
        typeKeys(isbn, "97a8");
        // The 'a' is refused as a key, leaving "978".
        QCOMPARE(isbn->text(), QString("978"));
    }

};

QTEST_MAIN(TestBookEditorIsbn)
#include "test_bookeditorisbn.moc"
