#pragma once

#include <QStringList>
#include <optional>

namespace belvira {

class Dataset;
class Dialect;

/** Which reading count a query shows: readings per member name or per book title. */
enum class ReadingCount { PerMember, PerBook };

/**
 * The SQL lines of QSayi1 (PerMember) or QSayi3 (PerBook): the readings counted per name
 * (per title), names that differ only in letter case counted as one, the highest counts
 * first and equal counts in Turkish alphabetical order. With limit, a HAVING line keeps the
 * groups of at least the integer bound to :enaz.
 */
QStringList readingCountSql(const Dialect &dialect, ReadingCount kind, bool limit = false);

/**
 * Reopens QSayi1 (PerMember) or QSayi3 (PerBook) on its grouping, keeping only the groups
 * with at least minimum readings when one is given. The limit is bound as an integer.
 */
void applyReadingCountLimit(Dataset &counts, ReadingCount kind, std::optional<int> minimum);

} // namespace belvira
