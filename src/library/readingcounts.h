#pragma once

#include <optional>

namespace belvira {

class Dataset;

/** Which reading count a query shows: readings per member name or per book title. */
enum class ReadingCount { PerMember, PerBook };

/**
 * Reopens QSayi1 (PerMember) or QSayi3 (PerBook) on its grouping, keeping only the groups
 * with at least minimum readings when one is given. The limit is bound as an integer.
 */
void applyReadingCountLimit(Dataset &counts, ReadingCount kind, std::optional<int> minimum);

} // namespace belvira
