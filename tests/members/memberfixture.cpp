/*
 * Builds a throwaway member database for tests and reads it back. The constructor creates
 * LibraryData in the temporary folder, inserts each member with a derived address and note, and
 * then opens QUye. storedNumbers, stored and storedCount query the store through the connection.
 * shownNumbers reads the rows QUye currently holds, so a test can compare the store with what the
 * dataset shows. pressKey and typeText send synthetic key events straight to one widget.
 */
#include "memberfixture.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QSqlQuery>
#include <QTest>
#include <QWidget>

namespace belvira::test {

MemberFixture::MemberFixture(const QList<Member> &members)
{
    // m_dir is declared before m_data, so the folder exists before LibraryData opens it and is
    // removed only after m_data is destroyed.
    m_data = std::make_unique<LibraryData>(m_dir.path());
    for (const auto &[number, name] : members) {
        m_data->connection().exec(
            "INSERT INTO Uyeler (UyeNo, UyeAdi, UyeAdres, UyeAciklama) VALUES (:n, :a, :d, :c)",
            { { "n", number }, { "a", name }, { "d", QString("Adres %1").arg(number) },
                { "c", QString("Not %1").arg(number) } });
    }
    // Opened after the inserts, so every member is already in the store when QUye first reads it.
    m_data->qUye().open();
}

MemberFixture::~MemberFixture() = default;

QList<MemberFixture::Member> MemberFixture::standardMembers()
{
    // Inserted out of numeric order; sorted by UyeNo the numbers run 3, 12, 21, 120, 512, 1234.
    return { { 12, "Ayşe" }, { 120, "ışıl" }, { 1234, "Işın" }, { 3, "İsmail" }, { 512, "ismet" },
        { 21, "\"Deniz\" Ak" } };
}

QList<int> MemberFixture::storedNumbers()
{
    QList<int> numbers;
    QSqlQuery query = m_data->connection().query("SELECT UyeNo FROM Uyeler ORDER BY UyeNo");
    while (query.next())
        numbers.append(query.value(0).toInt());
    return numbers;
}

QVariant MemberFixture::stored(int number, const QString &column)
{
    // Only the number is bound; column is pasted into the SQL text, so it must be a real column
    // name.
    return m_data->connection().scalar(
        QString("SELECT %1 FROM Uyeler WHERE UyeNo = :n").arg(column), { { "n", number } });
}

int MemberFixture::storedCount()
{
    return m_data->connection().scalar("SELECT COUNT(*) FROM Uyeler").toInt();
}

QList<int> MemberFixture::shownNumbers()
{
    QList<int> numbers;
    const Dataset &d = members();
    for (int row = 0; row < d.recordCount(); ++row)
        numbers.append(d.valueAt(row, d.fieldIndex("UyeNo")).toInt());
    return numbers;
}

void pressKey(QWidget *widget, int key, const QString &text, Qt::KeyboardModifiers modifiers)
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QCoreApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QCoreApplication::sendEvent(widget, &release);
}

void typeText(QWidget *widget, const QString &text)
{
    for (const QChar c : text) {
        const QChar upper = c.toUpper();
        // For ASCII characters the key code is the uppercase code point, so 'a' becomes 0x41,
        // which is Qt::Key_A. Any other character, such as 'ş', gets Key_unknown, and the
        // character travels only in the event text.
        const int key = upper.unicode() < 0x80 ? upper.unicode() : int(Qt::Key_unknown);
        pressKey(widget, key, QString(c));
    }
}

} // namespace belvira::test
