// The SQLite dialect's fast forward reader: it steps the statement on the driver's own
// handle and builds each value once, in the type the program wants, instead of going through
// QSqlQuery's row cache. A list of 100,000 books opens in a fraction of the time.
#include "error.h"
#include "sqlitedialect.h"

#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <cstring>
#include <limits>
#include <sqlite3.h>
#include <utility>
#include <vector>

namespace belvira {

namespace {

class Statement
{
public:
    Statement(sqlite3 *db, const QString &sql)
        : m_db(db)
    {
        const QByteArray utf8 = sql.toUtf8();
        if (sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()), &m_stmt, nullptr)
            != SQLITE_OK) {
            throw SqliteDialect().storeError(
                QString::number(sqlite3_errcode(db)), QString::fromUtf8(sqlite3_errmsg(db)), false);
        }
    }
    ~Statement() { sqlite3_finalize(m_stmt); }
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    sqlite3_stmt *get() const { return m_stmt; }
    [[noreturn]] void fail() const
    {
        throw SqliteDialect().storeError(QString::number(sqlite3_errcode(m_db)),
            QString::fromUtf8(sqlite3_errmsg(m_db)), !sqlite3_stmt_readonly(m_stmt));
    }

private:
    sqlite3 *m_db;
    sqlite3_stmt *m_stmt = nullptr;
};

void bind(const Statement &stmt, int index, const QVariant &value)
{
    sqlite3_stmt *s = stmt.get();
    int rc = SQLITE_OK;
    if (value.isNull()) {
        rc = sqlite3_bind_null(s, index);
    } else {
        switch (value.userType()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::Bool:
            rc = sqlite3_bind_int64(s, index, value.toLongLong());
            break;
        case QMetaType::Double:
            rc = sqlite3_bind_double(s, index, value.toDouble());
            break;
        case QMetaType::QDate:
            rc = sqlite3_bind_text16(
                s, index, value.toDate().toString(Qt::ISODate).utf16(), -1, SQLITE_TRANSIENT);
            break;
        default: {
            const QString text = value.toString();
            rc = sqlite3_bind_text16(
                s, index, text.utf16(), int(text.size() * sizeof(char16_t)), SQLITE_TRANSIENT);
            break;
        }
        }
    }
    if (rc != SQLITE_OK)
        stmt.fail();
}

std::optional<FieldType> declaredType(const char *decl)
{
    if (!decl)
        return std::nullopt;
    const QByteArray d = QByteArray(decl).toUpper();
    if (d.contains("INT"))
        return FieldType::Integer;
    if (d.contains("DATE") || d.contains("TIME"))
        return FieldType::Date;
    if (d.contains("DOUB") || d.contains("REAL") || d.contains("FLOA"))
        return FieldType::Float;
    if (d.contains("CHAR"))
        return FieldType::Text;
    return FieldType::Memo;
}

QDate isoDate(const unsigned char *text, int bytes)
{
    // "YYYY-MM-DD", possibly followed by a time.
    if (bytes < 10 || text[4] != '-' || text[7] != '-')
        return QDate::fromString(
            QString::fromUtf8(reinterpret_cast<const char *>(text), bytes), Qt::ISODate);
    auto digits = [&](int from, int count) {
        int n = 0;
        for (int i = from; i < from + count; ++i) {
            if (text[i] < '0' || text[i] > '9')
                return -1;
            n = n * 10 + (text[i] - '0');
        }
        return n;
    };
    return QDate(digits(0, 4), digits(5, 2), digits(8, 2));
}

QVariant naturalValue(sqlite3_stmt *s, int c)
{
    switch (sqlite3_column_type(s, c)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(s, c)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(s, c));
    case SQLITE_NULL:
        return {};
    default: {
        // The file keeps UTF-8: converting here is cheaper than letting the store convert.
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(s, c));
        return QString::fromUtf8(text, sqlite3_column_bytes(s, c));
    }
    }
}

/**
 * An integer column's value as it is stored: a 32-bit number as int, anything else (a larger
 * number, a fraction, text another tool wrote) unchanged, so that nothing is shown or moved
 * as a different value than the file holds.
 */
QVariant integerValue(sqlite3_stmt *s, int c, int storage)
{
    if (storage == SQLITE_INTEGER) {
        const sqlite3_int64 n = sqlite3_column_int64(s, c);
        if (n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max())
            return int(n);
        return qlonglong(n);
    }
    if (storage == SQLITE_TEXT) {
        const QString text = naturalValue(s, c).toString();
        bool ok = false;
        const int n = text.toInt(&ok);
        if (ok && QString::number(n) == text)
            return n;
        return text;
    }
    return naturalValue(s, c);
}

/**
 * One string per distinct text of a column, shared by every row that holds it.
 *
 * Many columns of a catalogue repeat a handful of values (author, kind, size, translator):
 * taking the string already made saves an allocation and a conversion for each of them, and
 * the memory of the copies. A column whose values turn out to be mostly different stops
 * pooling after a few hundred rows, so that titles and numbers pay next to nothing for it.
 */
class TextPool
{
public:
    QString take(const char *utf8, int size)
    {
        if (!m_pooling)
            return QString::fromUtf8(utf8, size);
        if (++m_lookups == TrialLookups && m_hits * 2 < m_lookups) {
            m_pooling = false;
            m_slots = {};
            return QString::fromUtf8(utf8, size);
        }
        const size_t hash = qHashBits(utf8, size_t(size));
        if (!m_slots.empty()) {
            for (size_t i = hash & mask();; i = (i + 1) & mask()) {
                const Slot &slot = m_slots[i];
                if (!slot.used)
                    break;
                if (slot.hash == hash && slot.utf8.size() == size
                    && std::memcmp(slot.utf8.constData(), utf8, size_t(size)) == 0) {
                    ++m_hits;
                    return slot.text;
                }
            }
        }
        QString text = QString::fromUtf8(utf8, size);
        if (m_count < MaxEntries) {
            if (size_t(m_count + 1) * 2 > m_slots.size())
                grow();
            place({ QByteArray(utf8, size), text, hash, true });
            ++m_count;
        }
        return text;
    }

private:
    static constexpr size_t FirstSlotCount = 64; // powers of two, kept at most half full
    static constexpr int MaxEntries = 2048;
    static constexpr int TrialLookups = 512;

    struct Slot
    {
        QByteArray utf8;
        QString text;
        size_t hash = 0;
        bool used = false;
    };

    size_t mask() const { return m_slots.size() - 1; }
    void place(Slot &&slot)
    {
        size_t i = slot.hash & mask();
        while (m_slots[i].used)
            i = (i + 1) & mask();
        m_slots[i] = std::move(slot);
    }
    void grow()
    {
        std::vector<Slot> old = std::exchange(
            m_slots, std::vector<Slot>(m_slots.empty() ? FirstSlotCount : m_slots.size() * 2));
        for (Slot &slot : old) {
            if (slot.used)
                place(std::move(slot));
        }
    }

    std::vector<Slot> m_slots;
    int m_count = 0;
    int m_lookups = 0;
    int m_hits = 0;
    bool m_pooling = true;
};

sqlite3 *sqliteHandle(const QSqlDatabase &db)
{
    return static_cast<sqlite3 *>(SqliteDialect::handle(db));
}

} // namespace

QStringList SqliteDialect::smallMemoryStatements() const
{
    // A mapped file counts its pages read as the process's own; the page cache is bounded
    // (4 MB a connection), and the system's file cache still keeps the file at hand.
    return { QStringLiteral("PRAGMA mmap_size = 0"), QStringLiteral("PRAGMA cache_size = -4000") };
}

QByteArray SqliteDialect::storeStamp(const QSqlDatabase &db) const
{
    sqlite3 *raw = sqliteHandle(db);
    if (!raw || !sqlite3_get_autocommit(raw))
        return {};
    // data_version moves with every commit of another connection, schema_version with every
    // change of a table; this connection's own statements are counted by total_changes.
    sqlite3_int64 dataVersion = 0;
    sqlite3_int64 schemaVersion = 0;
    try {
        Statement versions(
            raw, QStringLiteral("SELECT * FROM pragma_data_version, pragma_schema_version"));
        if (sqlite3_step(versions.get()) != SQLITE_ROW)
            return {};
        dataVersion = sqlite3_column_int64(versions.get(), 0);
        schemaVersion = sqlite3_column_int64(versions.get(), 1);
    } catch (const DbError &) {
        return {}; // not telling is safe: the rows are read again
    }
    QByteArray stamp;
    stamp.append(reinterpret_cast<const char *>(&raw), sizeof raw);
    stamp.append(reinterpret_cast<const char *>(&dataVersion), sizeof dataVersion);
    stamp.append(reinterpret_cast<const char *>(&schemaVersion), sizeof schemaVersion);
    const sqlite3_int64 changes = sqlite3_total_changes64(raw);
    stamp.append(reinterpret_cast<const char *>(&changes), sizeof changes);
    return stamp;
}

void SqliteDialect::readRows(
    const QSqlDatabase &db, const QString &sql, const QVariantMap &params, ResultSink &sink) const
{
    sqlite3 *raw = sqliteHandle(db);
    if (!raw) {
        Dialect::readRows(db, sql, params, sink);
        return;
    }

    Statement stmt(raw, sql);
    sqlite3_stmt *s = stmt.get();
    for (auto it = params.cbegin(); it != params.cend(); ++it) {
        const int index
            = sqlite3_bind_parameter_index(s, (QLatin1Char(':') + it.key()).toUtf8().constData());
        if (index > 0)
            bind(stmt, index, it.value());
    }

    const int columnCount = sqlite3_column_count(s);
    QStringList names;
    QVector<std::optional<FieldType>> declared;
    for (int c = 0; c < columnCount; ++c) {
        names.append(QString::fromUtf8(sqlite3_column_name(s, c)));
        declared.append(declaredType(sqlite3_column_decltype(s, c)));
    }
    const QVector<FieldType> types = sink.columns(names, declared);
    std::vector<TextPool> pools(static_cast<std::size_t>(columnCount));

    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        QVector<QVariant> values(columnCount);
        for (int c = 0; c < columnCount; ++c) {
            const int storage = sqlite3_column_type(s, c);
            if (storage == SQLITE_NULL)
                continue;
            switch (types[c]) {
            case FieldType::Integer:
                values[c] = integerValue(s, c, storage);
                break;
            case FieldType::Float:
                values[c] = sqlite3_column_double(s, c);
                break;
            case FieldType::Date:
                values[c] = isoDate(sqlite3_column_text(s, c), sqlite3_column_bytes(s, c));
                break;
            case FieldType::Text:
            case FieldType::Memo:
                if (storage == SQLITE_TEXT) {
                    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(s, c));
                    values[c] = pools[c].take(text, sqlite3_column_bytes(s, c));
                } else {
                    values[c] = naturalValue(s, c);
                }
                break;
            }
        }
        sink.row(std::move(values));
    }
    if (rc != SQLITE_DONE)
        stmt.fail();
}

} // namespace belvira
