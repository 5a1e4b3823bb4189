/*
 * Builds the grouped SQL of the two reading-count queries and reopens a query on it. The Dialect
 * supplies the grouping, case-folding and Turkish ordering expressions.
 */
#include "readingcounts.h"

#include "connection.h"
#include "dataset.h"
#include "dialect.h"

namespace belvira {

QStringList readingCountSql(const Dialect &dialect, ReadingCount kind, bool limit)
{
    const QString name = kind == ReadingCount::PerMember ? QStringLiteral("OgrenciAdi")
                                                         : QStringLiteral("KitapAdi");
    QStringList lines
        = { QStringLiteral("SELECT %1 AS %2,COUNT(*)").arg(dialect.groupedValue(name), name),
              QStringLiteral("FROM OkumaSayisi"),
              QStringLiteral("GROUP BY ") + dialect.foldedValue(name) };
    // The HAVING line is added only when a limit is wanted, so :enaz appears in the SQL exactly
    // when applyReadingCountLimit binds it.
    if (limit)
        lines.append(QStringLiteral("HAVING COUNT(*)>=:enaz"));
    lines.append(QStringLiteral("ORDER BY COUNT(*) DESC,")
        + dialect.turkishOrder(dialect.groupedValue(name)));
    return lines;
}

void applyReadingCountLimit(Dataset &counts, ReadingCount kind, std::optional<int> minimum)
{
    // Closing and clearing the parameters first means a bound :enaz from an earlier limit does not
    // carry over into the reopened query.
    counts.close();
    counts.clearParams();
    counts.setSql(readingCountSql(counts.connection().dialect(), kind, minimum.has_value()));
    if (minimum)
        counts.setParam(QStringLiteral("enaz"), *minimum);
    counts.open();
}

} // namespace belvira
