// The current record and the moves between records.
#include "dataset.h"

#include <algorithm>

namespace belvira {

void Dataset::moveTo(int index)
{
    if (m_view.isEmpty() || index < 0 || index >= m_view.size() || index == m_current)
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
    m_eof = m_view.isEmpty();
}

void Dataset::last()
{
    requireActive();
    checkBrowseMode();
    moveTo(m_view.size() - 1);
    m_eof = true;
    m_bof = m_view.isEmpty();
}

void Dataset::next()
{
    requireActive();
    const bool dropped = isUntouchedInsert();
    const int from = m_current;
    checkBrowseMode();
    const int target = dropped ? from : from + 1;
    if (target < m_view.size()) {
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
    if (from - 1 >= 0 && !m_view.isEmpty()) {
        moveTo(std::min(from - 1, int(m_view.size()) - 1));
        m_bof = false;
        m_eof = false;
    } else {
        m_bof = true;
    }
}

int Dataset::moveBy(int delta)
{
    requireActive();
    if (m_view.isEmpty() || delta == 0)
        return 0;
    const int before = m_current;
    const bool dropped = isUntouchedInsert();
    checkBrowseMode();
    int base = m_current;
    if (dropped && delta > 0)
        base = before - 1; // the row that followed now stands where the dropped one was
    const int target = std::clamp(base + delta, 0, int(m_view.size()) - 1);
    moveTo(target);
    m_bof = m_current == 0 && delta < 0;
    m_eof = m_current == m_view.size() - 1 && delta > 0;
    return dropped ? target - base : m_current - before;
}

void Dataset::setRecNo(int recNo)
{
    requireActive();
    if (recNo < 1 || recNo > m_view.size() || recNo - 1 == m_current)
        return;
    const int currentRow = m_view.at(recNo - 1);
    checkBrowseMode();
    // The row may have shifted when an untouched appended row was dropped.
    const int index = m_view.indexOf(currentRow);
    moveTo(index);
    m_bof = m_eof = false;
}

bool Dataset::locateRowId(qint64 rowId)
{
    for (int i = 0; i < m_view.size(); ++i) {
        if (m_rows[m_view[i]].rowId == rowId) {
            setRecNo(i + 1);
            return true;
        }
    }
    return false;
}

} // namespace belvira
