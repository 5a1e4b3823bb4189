// Editing: the edit and insert states, post and cancel, deletion, and what a row must hold.
#include "dataset.h"

#include "connection.h"
#include "error.h"
#include "rowwriter.h"

#include <QPointer>
#include <algorithm>

namespace belvira {

void Dataset::edit()
{
    requireEditable();
    if (isEditing())
        return;
    // Editing an empty result starts an appended row instead, so the buffer always has a row to
    // copy from.
    if (viewSize() == 0) {
        append();
        return;
    }
    m_buffer = currentRow().values;
    m_changed = QVector<bool>(m_fields.size(), false);
    m_modified = false;
    setState(State::Edit);
}

void Dataset::startInsert(int viewIndex)
{
    requireEditable();
    // Pending changes on the current row are posted, or an untouched new row dropped, before the
    // new row is made; a failed post throws here and nothing is added.
    checkBrowseMode();
    Row row;
    row.values.resize(m_fields.size());
    applyCalcFields(row.values);
    // The place is clamped to 0..viewSize(), the top meaning after the last row; with 5 rows, 9
    // becomes 5.
    viewIndex = std::clamp(viewIndex, 0, viewSize());
    m_buffer = row.values;
    if (m_window) {
        placeRow(viewIndex, std::move(row), true);
    } else {
        // In a dataset read whole, the new row goes at the end of m_rows and only its index is put
        // into the view at the chosen place.
        m_rows.push_back(row);
        m_asRead = false;
        m_view.insert(viewIndex, int(m_rows.size()) - 1);
    }
    m_current = viewIndex;
    m_changed = QVector<bool>(m_fields.size(), false);
    m_modified = false;
    m_bof = m_eof = false;
    Q_EMIT rowInserted(viewIndex);
    setState(State::Insert);
    Q_EMIT currentChanged(recNo());
}

void Dataset::append()
{
    requireEditable();
    checkBrowseMode();
    startInsert(viewSize());
}

void Dataset::insert()
{
    requireEditable();
    checkBrowseMode();
    startInsert(m_current < 0 ? 0 : m_current);
}

void Dataset::post()
{
    requireActive();
    if (!isEditing())
        return;
    // A store opened read-only refuses every write first, with its own reason.
    for (const auto &[name, refusal] : m_required) {
        const int i = fieldIndex(name);
        // Text that is blank after trimming counts as missing, so "  " is refused; a name with no
        // such field is skipped.
        if (!m_connection.isReadOnly() && i >= 0 && m_buffer[i].toString().trimmed().isEmpty())
            throw DbError(refusal, DbError::Kind::Refused);
    }
    const RowWriter writer(m_connection, m_table, m_fields);
    Row row = currentRow();
    // An insert takes its store identity from the writer. A false return from update goes to
    // throwStaleRow, which throws, leaving the buffer and the edit state as typed.
    if (m_state == State::Insert)
        row.rowId = writer.insert(m_buffer);
    else if (!writer.update(row.rowId, row.values, m_buffer, m_changed))
        throwStaleRow(row.rowId);
    // The posted row keeps the buffer values with recomputed calculated fields; a windowed dataset
    // shows it where the user saw it rather than in the store's order.
    row.values = m_buffer;
    applyCalcFields(row.values);
    if (m_window) {
        placeRow(m_current, std::move(row), false);
    } else {
        m_rows[m_view[m_current]] = std::move(row);
        m_asRead = false;
    }
    m_sortKeys.clear();
    m_buffer.clear();
    m_modified = false;
    setState(State::Browse);
    Q_EMIT rowChanged(m_current);
    Q_EMIT fieldChanged(-1);
}

void Dataset::removeFromView(int viewIndex)
{
    if (m_window) {
        // A placed row leaves its place; a row of the window is gone from the store, and the
        // window's rows after it move up. Either way the rows after it move up by one.
        bool placed = false;
        // Placed rows shown before viewIndex are counted out to give the row's index in the
        // window; viewIndex 5 with placed rows at 1 and 3 gives window index 3.
        int windowIndex = viewIndex;
        for (const PlacedRow &p : m_placed) {
            if (p.at < viewIndex)
                --windowIndex;
        }
        for (int i = 0; i < m_placed.size(); ++i) {
            if (m_placed[i].at == viewIndex) {
                m_placed.remove(i);
                placed = true;
                break;
            }
        }
        for (PlacedRow &p : m_placed) {
            if (p.at > viewIndex)
                --p.at;
        }
        if (placed)
            excludePlacedRows();
        else
            m_window->rowGone(windowIndex);
    } else {
        // In a dataset read whole, the row is only flagged deleted and dropped from the view, so
        // the other indexes into m_rows stay valid.
        m_rows[m_view[viewIndex]].deleted = true;
        m_asRead = false;
        m_view.remove(viewIndex);
    }
    // When an earlier row went, the current record stays on the same row. When the current one
    // went, it moves to the row that took its place, or else to the new last row.
    const int size = viewSize();
    if (size == 0)
        m_current = -1;
    else if (viewIndex < m_current)
        --m_current;
    else if (viewIndex == m_current)
        m_current = std::min(viewIndex, size - 1);
    Q_EMIT rowRemoved(viewIndex);
}

void Dataset::cancel()
{
    requireActive();
    if (!isEditing())
        return;
    const bool inserting = m_state == State::Insert;
    m_buffer.clear();
    m_modified = false;
    if (inserting) {
        const int at = m_current;
        m_state = State::Browse; // the view below must read stored values again
        // An inserted row goes back to the row it was inserted before (the one now after it),
        // an appended row to the row before it.
        removeFromView(at);
        Q_EMIT stateChanged(m_state);
        Q_EMIT currentChanged(recNo());
    } else {
        setState(State::Browse);
        Q_EMIT rowChanged(m_current);
    }
    Q_EMIT fieldChanged(-1);
}

void Dataset::remove()
{
    requireEditable();
    if (m_state == State::Insert) {
        cancel();
        return;
    }
    if (m_state == State::Edit)
        cancel();
    if (viewSize() == 0)
        throw DbError(QStringLiteral("%1: silinecek kayıt yok").arg(objectName()));
    const Row row = currentRow();
    // The writer gets the values as read; a false result throws a stale-row error before the view
    // is changed.
    if (!RowWriter(m_connection, m_table, m_fields).remove(row.rowId, row.values))
        throwStaleRow(row.rowId);
    removeFromView(m_current);
    m_bof = m_current <= 0;
    m_eof = viewSize() == 0;
    Q_EMIT currentChanged(recNo());
}

void Dataset::throwStaleRow(qint64 rowId) const
{
    const bool gone = !RowWriter(m_connection, m_table, m_fields).exists(rowId);
    StaleRowError error(gone ? m_staleGoneText : m_staleChangedText, gone);
    error.setDatasetName(objectName());
    // The reread action holds a QPointer, so it does nothing if the dataset is destroyed before
    // the error is handled.
    error.addReread([dataset = QPointer<const Dataset>(this)] {
        if (dataset)
            const_cast<Dataset *>(dataset.data())->refresh();
    });
    throw error;
}

void Dataset::setStaleRowTexts(const QString &rowGone, const QString &rowChanged)
{
    m_staleGoneText = rowGone;
    m_staleChangedText = rowChanged;
}

void Dataset::setRequiredField(const QString &fieldName, const QString &refusal)
{
    m_required.append({ fieldName, refusal });
}

void Dataset::refresh()
{
    if (!isActive())
        return;
    if (isEditing())
        cancel();
    // Identity, position and sort are taken before close, because reopening drops the sort. m_kept
    // is reset so that open reads from the store rather than taking back the rows close kept.
    const qint64 rowId = currentRowId();
    const int position = m_current;
    const QString order = m_sortExpression;
    close();
    m_kept.reset();
    open();
    if (!order.isEmpty())
        setSort(order);
    // When the row has no identity or is gone, the old position is kept, clamped to the new count:
    // index 9 (record 10) with 6 rows left gives record 6.
    if (rowId == 0 || !locateRowId(rowId))
        setRecNo(std::min(position + 1, recordCount()));
}

void Dataset::checkBrowseMode()
{
    if (!isEditing())
        return;
    if (isUntouchedInsert())
        cancel();
    else
        post();
}

} // namespace belvira
