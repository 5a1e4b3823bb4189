/*
 * Fixes today's date before creating LibraryData in a temporary folder, and removes LibraryData
 * before restoring the clock. Books, members and loans go straight in by SQL, and count(),
 * numbers() and stored() read the tables back for checks.
 */
#include "lendingfixture.h"

#include "clock.h"
#include "connection.h"
#include "testdata.h"

#include <QSqlQuery>

namespace belvira::test {

LendingFixture::LendingFixture()
{
    setTodayProvider([] { return fixedToday(); });
    m_data = std::make_unique<LibraryData>(m_dir.path());
}

LendingFixture::~LendingFixture()
{
    // LibraryData goes first, while the fixed date is still in place, which reverses the
    // constructor's order.
    m_data.reset();
    setTodayProvider({});
}

void LendingFixture::addBook(const QString &table, int n, const QVariantMap &changes)
{
    QVariantMap book = fullBook(n);
    // Keys in changes replace fullBook's values, and keys it lacks are added.
    for (auto it = changes.cbegin(); it != changes.cend(); ++it)
        book.insert(it.key(), it.value());
    insertBook(m_data->connection(), table, book);
}

void LendingFixture::addMember(int number, const QString &name, const QString &note)
{
    // An empty note is stored as NULL, not as an empty string.
    m_data->connection().exec("INSERT INTO Uyeler (UyeNo, UyeAdi, UyeAciklama) VALUES (:n, :a, :c)",
        { { "n", number }, { "a", name }, { "c", note.isEmpty() ? QVariant() : QVariant(note) } });
}

void LendingFixture::addLoan(int n, int member, const QString &name, const QDate &lent,
    const QDate &due, const QVariantMap &changes)
{
    // The member and date columns are written over changes, so changes cannot override them. Dates
    // are ISO text, for example 2026-03-01.
    QVariantMap loan = changes;
    loan.insert("OgrenciNo", member);
    loan.insert("OgrenciAdi", name);
    loan.insert("ATarih", lent.toString(Qt::ISODate));
    loan.insert("VTarih", due.toString(Qt::ISODate));
    addBook("Odunc", n, loan);
}

int LendingFixture::count(const QString &table)
{
    // The table name is joined into the SQL, not bound, so it must be a plain table name.
    return m_data->connection().scalar("SELECT COUNT(*) FROM " + table).toInt();
}

QStringList LendingFixture::numbers(const QString &table)
{
    QStringList result;
    QSqlQuery query
        = m_data->connection().query("SELECT DemirbasNo FROM " + table + " ORDER BY DemirbasNo");
    while (query.next())
        result.append(query.value(0).toString());
    return result;
}

QVariant LendingFixture::stored(const QString &table, const QString &number, const QString &column)
{
    QSqlQuery query = m_data->connection().query(
        QString("SELECT %1 FROM %2 WHERE DemirbasNo = :n").arg(column, table), { { "n", number } });
    // If no row matches, the result is an invalid QVariant.
    return query.next() ? query.value(0) : QVariant();
}

} // namespace belvira::test
