/*
 * Notes whether the current row is an untouched new row before checkBrowseMode() drops it, then
 * reports whether a stored row remains current.
 */
#include "currentrow.h"

#include "dataset.h"

namespace belvira {

bool settleCurrentRow(Dataset &dataset)
{
    if (!dataset.isActive())
        return false;
    const bool untouchedNewRow = dataset.state() == Dataset::State::Insert && !dataset.isModified();
    dataset.checkBrowseMode();
    return !untouchedNewRow && !dataset.isEmpty() && dataset.recNo() > 0;
}

} // namespace belvira
