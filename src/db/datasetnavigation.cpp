// The current record and the moves between records.
#include "dataset.h"

#include <algorithm>

namespace belvira {

void Dataset::moveTo(int index)
{
    // Targets out of range, and the current row itself, are ignored without a currentChanged;
    // callers set bof and eof themselves.
    if (index < 0 || index >= viewSize() || index == m_current)
        return;
    m_current = index;
    Q_EMIT currentChanged(recNo());
}

void Dataset::first()
{
    requireActive();
    checkBrowseMode();
    moveTo(0);
    m_bof = true;
    m_eof = viewSize() == 0;
}

void Dataset::last()
{
    requireActive();
    checkBrowseMode();
    moveTo(viewSize() - 1);
    m_eof = true;
    m_bof = viewSize() == 0;
}

void Dataset::next()
{
    requireActive();
    // This is read before checkBrowseMode drops an untouched new row, because the row after it
    // then slides into the same index, which becomes the target.
    const bool dropped = isUntouchedInsert();
    const int from = m_current;
    checkBrowseMode();
    const int target = dropped ? from : from + 1;
    if (target < viewSize()) {
        moveTo(target);
        m_bof = false;
        m_eof = false;
    } else {
        m_eof = true;
    }
}

void Dataset::prior()
{
    requireActive();
    const int from = m_current;
    checkBrowseMode();
    // The target is clamped to the last row because dropping an appended row can shrink the view
    // below from.
    if (from - 1 >= 0 && viewSize() > 0) {
        moveTo(std::min(from - 1, viewSize() - 1));
        m_bof = false;
        m_eof = false;
    } else {
        m_bof = true;
    }
}

int Dataset::moveBy(int delta)
{
    requireActive();
    if (viewSize() == 0 || delta == 0)
        return 0;
    const int before = m_current;
    const bool dropped = isUntouchedInsert();
    checkBrowseMode();
    int base = m_current;
    if (dropped && delta > 0)
        base = before - 1; // the row that followed now stands where the dropped one was
    const int target = std::clamp(base + delta, 0, viewSize() - 1);
    moveTo(target);
    m_bof = m_current == 0 && delta < 0;
    m_eof = m_current == viewSize() - 1 && delta > 0;
    // After a drop, the count is taken from the slid-up base: dropped row 4 with delta 2 gives
    // base 3 and target 5, reported as 2.
    return dropped ? target - base : m_current - before;
}

void Dataset::setRecNo(int recNo)
{
    requireActive();
    if (recNo < 1 || recNo > viewSize() || recNo - 1 == m_current)
        return;
    int target = recNo - 1;
    const bool dropping = isUntouchedInsert();
    const int inserted = m_current;
    checkBrowseMode();
    // The rows after an untouched new row move up by one when it is dropped.
    if (dropping && inserted < target)
        --target;
    moveTo(target);
    m_bof = m_eof = false;
}

bool Dataset::locateRowId(qint64 rowId)
{
    // A windowed dataset asks the store for the row's position; a dataset read whole scans its
    // view in order.
    if (m_window) {
        const std::optional<int> at = windowedPosition(rowId);
        if (at)
            setRecNo(*at + 1);
        return at.has_value();
    }
    for (int i = 0; i < m_view.size(); ++i) {
        if (m_rows[m_view[i]].rowId == rowId) {
            setRecNo(i + 1);
            return true;
        }
    }
    return false;
}

} // namespace belvira
