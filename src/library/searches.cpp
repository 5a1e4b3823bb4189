/*
 * Rewrites the SQL of the book and member queries for a search and reopens them, or restores their
 * base SQL when the search text is empty. Prefix searches get their bounds and condition from the
 * Dialect. The typed text reaches the query only as the bound values :lo, :hi or :no.
 */
#include "searches.h"

#include "connection.h"
#include "dataset.h"
#include "isbnnumber.h"

namespace belvira {

namespace {
void runPrefixSearch(
    Dataset &dataset, const QString &table, const QString &column, const QString &text)
{
    const Dialect &dialect = dataset.connection().dialect();
    // The dialect turns the text into a lower and an upper bound. The condition built below
    // compares the folded column against these two bound values.
    const auto [lo, hi] = dialect.foldedPrefixBounds(text);
    dataset.close();
    // The parameters of an earlier search are dropped before the new SQL is set, so no stale bound
    // value is left behind.
    dataset.clearParams();
    // Found rows come in the searched column's Turkish order, which the search's index gives.
    dataset.setSql({ QStringLiteral("SELECT * FROM %1 WHERE %2 ORDER BY %3")
                         .arg(table,
                             dialect.foldedPrefixCondition(
                                 column, QStringLiteral("lo"), QStringLiteral("hi")),
                             dialect.turkishOrder(column)) });
    dataset.setParam(QStringLiteral("lo"), lo);
    dataset.setParam(QStringLiteral("hi"), hi);
    dataset.open();
}

void restore(Dataset &dataset, const QString &sql)
{
    dataset.close();
    dataset.clearParams();
    dataset.setSql({ sql });
    dataset.open();
}
} // namespace

void searchBooks(Dataset &query1, BookCriterion criterion, const QString &text)
{
    if (text.isEmpty()) {
        restore(query1, QStringLiteral("SELECT * FROM Liste Order By DemirbasNo"));
        return;
    }
    if (criterion == BookCriterion::Isbn) {
        QString digits = text;
        // Hyphens and spaces are stripped, so "978-605 12" becomes "97860512". When toIsbn13
        // yields nothing, these stripped digits themselves are the prefix.
        digits.remove(QLatin1Char('-')).remove(QLatin1Char(' '));
        const QString isbn13 = IsbnNumber::toIsbn13(digits);
        runPrefixSearch(query1, QStringLiteral("Liste"), QStringLiteral("ISBN"),
            isbn13.isEmpty() ? digits : isbn13);
        return;
    }
    // The table is indexed by the enum's value, which is why InventoryNumber, Title and Author are
    // 0, 1 and 2. Isbn (3) has already returned above, so three entries are enough.
    static const char *const columns[] = { "DemirbasNo", "KitapAdi", "Yazari" };
    runPrefixSearch(query1, QStringLiteral("Liste"),
        QString::fromLatin1(columns[static_cast<int>(criterion)]), text);
}

void searchMembers(Dataset &qUye, MemberCriterion criterion, const QString &text)
{
    if (text.isEmpty()) {
        restore(qUye, QStringLiteral("SELECT * FROM Uyeler Order By UyeNo"));
        return;
    }
    if (criterion == MemberCriterion::Name) {
        runPrefixSearch(qUye, QStringLiteral("Uyeler"), QStringLiteral("UyeAdi"), text);
        return;
    }
    // The number search uses the dialect's integer-as-text prefix condition. For example, typing 5
    // matches 5 and 57 but not 15, and the results stay in UyeNo order rather than Turkish text
    // order.
    const Dialect &dialect = qUye.connection().dialect();
    qUye.close();
    qUye.clearParams();
    qUye.setSql({ QStringLiteral("SELECT * FROM Uyeler WHERE %1 ORDER BY UyeNo")
                      .arg(dialect.integerTextPrefixCondition(
                          QStringLiteral("UyeNo"), QStringLiteral("no"))) });
    qUye.setParam(QStringLiteral("no"), dialect.integerTextPrefixValue(text));
    qUye.open();
}

} // namespace belvira
