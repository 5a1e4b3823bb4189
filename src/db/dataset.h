#pragma once

#include "field.h"
#include "recordfilter.h"
#include "rowwindow.h"

#include <QCollatorSortKey>
#include <QDate>
#include <QObject>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <QVector>

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

namespace belvira {

class Connection;

/**
 * An editable, client-side result set: the program's shared queries are Datasets.
 *
 * The SQL text is kept as lines. open() reads every row into memory; the current record,
 * its number (from 1), navigation, editing, locate, a client sort expression
 * ("Field ASC" / "Field DESC"), a record filter ("Field = value") and calculated fields
 * all work on that copy. Edits reach the store when a row is posted or deleted; a result
 * set that is not a plain "SELECT * FROM table" is read-only.
 *
 * Leaving a row that has unsaved changes posts it first; an appended row that was never
 * changed is dropped instead. Failures throw DbError and leave the dataset as it was.
 *
 * A windowed dataset (setWindowed()) over a plain "SELECT * FROM table [WHERE …] [ORDER BY
 * one term]" reads only the rows that are looked at, a block at a time (RowWindow): the store
 * counts the rows and orders them (the client sort by the column's order in the store, the
 * record filter as a condition), so a list of a million books opens as fast as one of a
 * hundred. A row posted, or put back after a failed move, stays where the user saw it until
 * the next open, sort, filter or refresh, as in a dataset read whole.
 *
 * Pages close and open their datasets each time they are shown. When nothing in the store
 * changed since the rows were read (the connection's store stamp), and the SQL text and
 * parameters are the same, open() takes the rows kept from close() instead of reading them
 * again; the result is the same either way. Rows kept and not taken back are released once
 * the event loop has painted, so that a new result reaches the screen first.
 */
class Dataset : public QObject
{
    Q_OBJECT

public:
    enum class State { Inactive, Browse, Edit, Insert };
    Q_ENUM(State)

    /** Computes the calculated fields of one row: values holds every field, in field order. */
    using CalcFieldsHandler = std::function<void(const Dataset &, QVector<QVariant> &values)>;

    explicit Dataset(Connection &connection, const QString &name, QObject *parent = nullptr);
    ~Dataset() override;

    Connection &connection() const { return m_connection; }

    // --- SQL text and parameters
    QStringList sql() const { return m_sql; }
    void setSql(const QStringList &lines);
    void clearSql() { setSql({}); }
    void addSql(const QString &line);
    QString sqlText() const { return m_sql.join(QLatin1Char('\n')); }
    void setParam(const QString &name, const QVariant &value);
    void clearParams() { m_params.clear(); }
    QVariantMap params() const { return m_params; }

    /**
     * Reads the rows a window at a time when the SQL text has that shape, the table is one of
     * the connection's schema and no field is calculated; otherwise (and by default) all rows
     * are read at open. Takes effect at the next open.
     */
    void setWindowed(bool on) { m_windowed = on; }
    /** True while the open rows are read a window at a time. */
    bool isWindowed() const { return m_window != nullptr; }
    /** How many rows are held in memory now (all of them unless windowed). */
    int heldRows() const;

    // --- calculated fields (declared before open)
    void addCalculatedField(const FieldDef &field);
    void setCalcFieldsHandler(CalcFieldsHandler handler) { m_calcFields = std::move(handler); }

    // --- open and close
    void open();
    void close();
    /** Closes and opens again with the current SQL text; the sort expression is dropped. */
    void reopen();
    bool isActive() const { return m_state != State::Inactive; }
    State state() const { return m_state; }
    bool isEditing() const { return m_state == State::Edit || m_state == State::Insert; }
    /** True while the row being edited has changes that are not posted. */
    bool isModified() const { return m_modified; }
    bool isReadOnly() const { return m_table.isEmpty(); }
    /** How many times open() read rows from the store rather than taking back kept ones. */
    int storeReads() const { return m_storeReads; }
    QString tableName() const { return m_table; }

    // --- fields
    int fieldCount() const { return m_fields.size(); }
    const QVector<FieldDef> &fields() const { return m_fields; }
    const FieldDef &field(int index) const { return m_fields.at(index); }
    int fieldIndex(const QString &name) const; ///< -1 when there is no such field
    bool hasField(const QString &name) const { return fieldIndex(name) >= 0; }

    // --- position
    int recordCount() const;
    /**
     * The record count when it is known without asking the store: always for a dataset read
     * whole; for a windowed one once it was counted (recordCountKnown()).
     */
    std::optional<int> knownRecordCount() const;
    /** What a view shows before the count is known: the rows read so far, at least. */
    int shownRecordCount() const;
    int recNo() const { return m_current + 1; } ///< 1-based; 0 when empty or closed
    bool isEmpty() const;
    bool bof() const { return m_bof; }
    bool eof() const { return m_eof; }
    void first();
    void last();
    void next();
    void prior();
    /** Moves by delta rows (clamped); returns how many rows it actually moved. */
    int moveBy(int delta);
    /** Makes record recNo (1-based) current. */
    void setRecNo(int recNo);

    /**
     * Makes current the first row (in the current order) whose field equals value, or with
     * partial == true whose text begins with value, letter case ignored the Turkish way.
     */
    bool locate(const QString &fieldName, const QVariant &value, bool partial = false);

    // --- values of the current row (the edit buffer while editing)
    QVariant value(int fieldIndex) const;
    QVariant value(const QString &fieldName) const;
    QString asString(const QString &fieldName) const;
    int asInteger(const QString &fieldName) const; ///< 0 when empty; throws when not a number
    double asFloat(const QString &fieldName) const;
    QDate asDate(const QString &fieldName) const;
    bool isNull(const QString &fieldName) const;
    /** Values of row (0-based, in the current order), for views and printing. */
    QVariant valueAt(int row, int fieldIndex) const;

    /**
     * Sets a field of the current row, entering edit state when browsing. Text is checked
     * against the column's length and integers against 32 bits: a value the store would
     * refuse throws DbError and leaves the buffer unchanged.
     */
    void setValue(int fieldIndex, const QVariant &value);
    void setValue(const QString &fieldName, const QVariant &value);

    // --- editing
    void edit();
    void append(); ///< new empty row after the last one, in insert state
    void insert(); ///< new empty row at the current position, in insert state
    void post();
    void cancel();
    void remove(); ///< deletes the current row from the store
    /** Posts pending changes, or drops an untouched appended row (done before every move). */
    void checkBrowseMode();

    /**
     * Reads the rows again (a change made by another copy of the program), keeping the
     * order and, where it is still there, the current row. Unposted edits are dropped.
     */
    void refresh();
    /**
     * What the user is told when a row to change or delete is no longer the one read: the
     * row is gone, or its values differ. The texts end by saying the list was read again.
     */
    void setStaleRowTexts(const QString &rowGone, const QString &rowChanged);
    /**
     * A field no row may be written without: post() refuses a row whose value there is null
     * or blank with refusal (DbError::Kind::Refused), and the row stays as typed.
     */
    void setRequiredField(const QString &fieldName, const QString &refusal);

    // --- client-side order and filter
    QString sort() const { return m_sortExpression; }
    /** "Field ASC" or "Field DESC" (empty: the order the store returned). Throws on a bad field. */
    void setSort(const QString &expression);
    QString filter() const { return m_filter.text(); }
    /** "Field = value"; applied while filtered() is true. */
    void setFilter(const QString &expression);
    bool filtered() const { return m_filtered; }
    void setFiltered(bool on);

    // --- moves between tables (used inside a transaction by the book moves)
    /** The store's identity of the current row (0 for an unposted one). */
    qint64 currentRowId() const;
    /** Captures the current row so that it can be put back after a failed move. */
    struct RowSnapshot
    {
        qint64 rowId = 0;
        QVector<QVariant> values;
        int position = -1;
    };
    RowSnapshot snapshot() const;
    /** Puts a row back into the result set (not into the store) after a rolled-back delete. */
    void restore(const RowSnapshot &row);
    /** Takes a posted row out of the result set (not out of the store) after a rollback. */
    void forget(qint64 rowId);

Q_SIGNALS:
    /** The whole result changed: opened, closed, sorted, filtered. */
    void aboutToReset();
    void reset();
    void rowInserted(int row);
    void rowRemoved(int row);
    void rowChanged(int row);
    /**
     * A windowed dataset shows its first rows before the store has counted them all; this
     * comes (from the event loop) once it has.
     */
    void recordCountKnown();
    /** The current record moved (also after open and reset). */
    void currentChanged(int recNo);
    void stateChanged(belvira::Dataset::State state);
    /** A value of the current row changed (by setValue, cancel or post). */
    void fieldChanged(int fieldIndex);

private:
    using Row = DatasetRow;
    /** A row of a windowed dataset shown at a place of its own (new, posted or put back). */
    struct PlacedRow
    {
        int at = 0;
        Row row;
    };

    void requireActive() const;
    void requireEditable() const;
    void setState(State state);
    void moveTo(int index);
    void applyCalcFields(QVector<QVariant> &values) const;
    void rebuildView();
    /**
     * Shows the rows anew after change (a new order or filter), the current record kept where
     * it is still shown, else the first; toFirstEnds also sets the ends as after first().
     */
    void reshape(const std::function<void()> &change, bool toFirstEnds);
    const std::vector<QCollatorSortKey> &textSortKeys(int field) const;
    void startInsert(int viewIndex);
    void removeFromView(int viewIndex);
    bool isUntouchedInsert() const { return m_state == State::Insert && !m_modified; }
    QVariant checkedValue(const FieldDef &field, const QVariant &value) const;
    int viewSize() const;
    const Row &rowAt(int viewIndex) const;
    const Row &currentRow() const { return rowAt(m_current); }
    // --- windowed reading (datasetwindow.cpp)
    bool openWindowed();
    /** Has the store count a windowed list from the event loop when it was not counted. */
    void countLater();
    /** Shows row at viewIndex in place of what stood there, until the order is made anew. */
    void placeRow(int viewIndex, Row row, bool inserted);
    void dropPlacedRows();
    void excludePlacedRows(int countChange = 0);
    int viewIndexOfWindowRow(int windowIndex) const;
    int windowedLocate(int field, const QVariant &value, bool partial);
    std::optional<int> windowedPosition(qint64 rowId);
    [[noreturn]] void throwStaleRow(qint64 rowId) const;
    bool locateRowId(qint64 rowId);
    /** Takes back the rows kept by close() when they are what reading again would give. */
    bool reuseKeptRows();
    void releaseKeptRowsLater();

    /** A result as read: its rows and where they came from. */
    struct RowSet
    {
        std::vector<Row> rows;
        QVector<FieldDef> fields;
        QString table;
        QString sql;
        QVariantMap params;
        QByteArray stamp;
        std::unordered_map<int, std::vector<QCollatorSortKey>> sortKeys;
    };
    /** Makes set the dataset's rows, in browse state on the first row. */
    void show(RowSet &&set);

    Connection &m_connection;
    QStringList m_sql;
    QVariantMap m_params;
    QString m_table;
    QVector<FieldDef> m_fields;
    QVector<FieldDef> m_calculated;
    CalcFieldsHandler m_calcFields;

    bool m_windowed = false;
    std::unique_ptr<RowWindow> m_window; ///< the rows of a windowed dataset
    int m_windowSerial = 0; ///< which window a late count belongs to
    QVector<PlacedRow> m_placed; ///< by place: rows shown where the user left them
    QVector<qint64> m_forgotten; ///< rows taken out before their insert is rolled back
    std::vector<Row> m_rows; ///< rows in the order the store returned them (appends at the end)
    bool m_asRead = false; ///< m_rows are exactly what the store returned for m_read*
    QString m_readSql;
    QVariantMap m_readParams;
    QByteArray m_readStamp;
    std::unique_ptr<RowSet> m_kept; ///< rows of a closed dataset, for an unchanged store
    bool m_releasePending = false;
    int m_storeReads = 0;
    QVector<int> m_view; ///< sorted and filtered order: indexes into m_rows
    int m_current = -1; ///< index into m_view
    bool m_bof = true;
    bool m_eof = true;

    State m_state = State::Inactive;
    QVector<QVariant> m_buffer; ///< edit buffer of the current row
    QVector<bool> m_changed; ///< which buffer values differ from the row
    bool m_modified = false;
    QVector<std::pair<QString, QString>> m_required; ///< field name, refusal text

    QString m_sortExpression;
    mutable std::unordered_map<int, std::vector<QCollatorSortKey>> m_sortKeys; ///< per text field
    RecordFilter m_filter;
    bool m_filtered = false;

    QString m_staleGoneText
        = QStringLiteral("Bu kayıt başka bir Belvira penceresinde silinmiş; liste yenilendi.");
    QString m_staleChangedText
        = QStringLiteral("Bu kayıt başka bir Belvira penceresinde değiştirilmiş; liste yenilendi.");
};

} // namespace belvira
