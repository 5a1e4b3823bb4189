/*
 * Builds book rows for tests: fullBook fills a column map for a number n, and insertBook turns any
 * such map into a parameterised INSERT on the given table.
 */
#include "testdata.h"

#include "connection.h"

#include <QStringList>

namespace belvira::test {

void insertBook(Connection &connection, const QString &table, const QVariantMap &values)
{
    QStringList columns;
    QStringList params;
    QVariantMap bound;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        columns.append(it.key());
        // Each column gets a placeholder of its own name, e.g. DemirbasNo becomes :DemirbasNo, so
        // values are bound while table and column names go into the SQL text.
        params.append(QLatin1Char(':') + it.key());
        bound.insert(it.key(), it.value());
    }
    connection.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                        .arg(table, columns.join(QLatin1Char(',')), params.join(QLatin1Char(','))),
        bound);
}

QVariantMap fullBook(int n)
{
    return {
        { QStringLiteral("DemirbasNo"), QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0')) },
        { QStringLiteral("KitapAdi"), QStringLiteral("Kitap %1").arg(n) },
        { QStringLiteral("CiltSayisi"), 1 },
        { QStringLiteral("Adet"), 2 },
        { QStringLiteral("Yazari"), QStringLiteral("Yazar %1").arg(n) },
        { QStringLiteral("Ceviren"), QStringLiteral("Çevirmen %1").arg(n) },
        { QStringLiteral("BasimYili"), 1990 + n },
        { QStringLiteral("BasimYeri"), QStringLiteral("Roman") },
        { QStringLiteral("Fiyat"), QStringLiteral("12,50") },
        { QStringLiteral("Ebat"), QStringLiteral("13x19") },
        { QStringLiteral("Sayfa"), 100 + n },
        { QStringLiteral("ISBN"), QStringLiteral("9789750%1").arg(n, 6, 10, QLatin1Char('0')) },
    };
}

} // namespace belvira::test
