#include "readingcounts.h"

#include "dataset.h"
#include "librarydata.h"

namespace belvira {

void applyReadingCountLimit(Dataset &counts, ReadingCount kind, std::optional<int> minimum)
{
    counts.close();
    counts.clearParams();
    QStringList lines = LibraryData::baseSql(
        kind == ReadingCount::PerMember ? QStringLiteral("QSayi1") : QStringLiteral("QSayi3"));
    if (minimum) {
        lines.append(QStringLiteral("HAVING COUNT(*)>=:enaz"));
        counts.setParam(QStringLiteral("enaz"), *minimum);
    }
    counts.setSql(lines);
    counts.open();
}

} // namespace belvira
