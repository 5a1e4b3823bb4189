/*
 * Default store behaviour for Dialect: SQL text for tables, checks, indexes, ordering and folded
 * comparisons, the mapping of driver errors onto DbError, and the reading of a result set.
 * readRows prepares the statement, binds only the parameters its text names, executes it, asks the
 * sink once for the column types and then hands it each row converted to those types. A
 * program-wide callback, set through setStoreWaitIndicator, is told through indicateStoreWait when
 * a wait on the store begins or ends. The store stamps are empty by default.
 */
#include "dialect.h"

#include "error.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

namespace belvira {

namespace {
// The database's own message when it gives one, else the driver's text.
QString errorTextOf(const QSqlError &error)
{
    const QString db = error.databaseText();
    return db.isEmpty() ? error.text() : db;
}

// A lost connection is reported under the dialect's connection-lost code rather than the
// statement's native code; both count as read failures, not writes.
DbError failure(const Dialect &dialect, const QSqlDatabase &db, const QSqlError &error)
{
    const QString text = errorTextOf(error);
    if (dialect.connectionLost(db))
        return dialect.storeError(dialect.connectionLostCode(), text, false);
    return dialect.storeError(error.nativeErrorCode(), text, false);
}

std::function<void(bool)> &waitIndicator()
{
    static std::function<void(bool)> indicator;
    return indicator;
}
} // namespace

void setStoreWaitIndicator(std::function<void(bool waiting)> indicator)
{
    waitIndicator() = std::move(indicator);
}

// Does nothing while no indicator is set.
void indicateStoreWait(bool waiting)
{
    if (waitIndicator())
        waitIndicator()(waiting);
}

// The native code is not looked at here; write chooses between WriteFailed and Internal.
DbError Dialect::storeError(const QString &, const QString &text, bool write) const
{
    return DbError(text, write ? DbError::Kind::WriteFailed : DbError::Kind::Internal);
}

DbError Dialect::tableCreationError(const QString &nativeCode, const QString &text) const
{
    return storeError(nativeCode, text, true);
}

// Text keeps its first ten characters and is read as an ISO date, so a stored date followed by a
// time still parses; other unreadable text gives an invalid QDate.
QDate Dialect::dateFromStore(const QVariant &value) const
{
    if (value.isNull())
        return {};
    if (value.userType() == QMetaType::QDate)
        return value.toDate();
    if (value.userType() == QMetaType::QDateTime)
        return value.toDateTime().date();
    return QDate::fromString(value.toString().left(10), Qt::ISODate);
}

void Dialect::requireCreateRight(Connection &) const { }

bool Dialect::readsForwardOnly() const
{
    return true;
}

bool Dialect::connectionLost(const QSqlDatabase &) const
{
    return false;
}

QString Dialect::connectionLostCode() const
{
    return {};
}

void Dialect::installBusyWait(const QSqlDatabase &, BusyWait *) const { }

// IS NOT DISTINCT FROM treats two NULLs as the same value, where = would give no match.
QString Dialect::sameValueCondition(const QString &column, const QString &param, FieldType) const
{
    return QStringLiteral("%1 IS NOT DISTINCT FROM :%2").arg(column, param);
}

// The parameter is to hold text folded by foldedEqualValue, to match the folded column.
QString Dialect::foldedEqualCondition(const QString &column, const QString &param) const
{
    return foldedValue(column) + QStringLiteral(" = :") + param;
}

QString Dialect::foldedEqualValue(const QString &text) const
{
    return turkishFold(text);
}

// Allowed values become an IN list, each quoted with inner quotes doubled: it's becomes 'it''s'. A
// strict field adds its kind check behind IS NULL OR, so an empty value still passes.
QStringList Dialect::columnChecks(const FieldDef &field) const
{
    QStringList checks;
    if (!field.allowedValues.isEmpty()) {
        QStringList quoted;
        for (QString value : field.allowedValues)
            quoted.append(QLatin1Char('\'') + value.replace(QLatin1Char('\''), QStringLiteral("''"))
                + QLatin1Char('\''));
        checks.append(field.name + QStringLiteral(" IN (") + quoted.join(QStringLiteral(", "))
            + QLatin1Char(')'));
    }
    if (field.strict) {
        const QString kind = kindCheck(field);
        if (!kind.isEmpty())
            checks.append(field.name + QStringLiteral(" IS NULL OR ") + kind);
    }
    return checks;
}

// Calculated fields get no column; a primary key implies NOT NULL, and the hidden columns come
// last. IF NOT EXISTS leaves an existing table as it is, with no columns added.
QString Dialect::createTable(const TableDef &table) const
{
    QStringList columns;
    for (const FieldDef &f : table.fields) {
        if (f.calculated)
            continue;
        QString column = f.name + QLatin1Char(' ') + columnType(f)
            + (f.primaryKey     ? QStringLiteral(" NOT NULL PRIMARY KEY")
                    : f.notNull ? QStringLiteral(" NOT NULL")
                                : QString());
        for (const QString &check : columnChecks(f))
            column += QStringLiteral(" CHECK (") + check + QLatin1Char(')');
        columns.append(column);
    }
    columns += hiddenColumns();
    return QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (%2)")
        .arg(table.name, columns.join(QStringLiteral(", ")));
}

QString Dialect::integerTextPrefixValue(const QString &prefix) const
{
    return prefix;
}

// Rewrites only "select * from name" with no comma straight after the name and no join anywhere,
// else returns an empty string. The first star, the one the pattern matched, is replaced: "select
// * from stok where x = 1" becomes "select <rowIdName> AS <rowIdColumn>, * from stok where x = 1".
QString Dialect::selectWithRowId(const QString &sql, QString *table) const
{
    static const QRegularExpression plainSelect(
        QStringLiteral(R"(^\s*select\s+\*\s+from\s+([A-Za-z_][A-Za-z0-9_]*)\s*(,?))"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression joins(
        QStringLiteral(R"(\bjoin\b)"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = plainSelect.match(sql);
    // Only a plain one-table result set is editable.
    if (!m.hasMatch() || !m.captured(2).isEmpty() || joins.match(sql).hasMatch())
        return {};
    if (table)
        *table = m.captured(1);
    const int star = sql.indexOf(QLatin1Char('*'));
    QString rewritten = sql;
    rewritten.replace(star, 1, QStringLiteral("%1 AS %2, *").arg(rowIdName(), rowIdColumn()));
    return rewritten;
}

QString Dialect::orderExpression(const QString &column, FieldType type) const
{
    return type == FieldType::Text || type == FieldType::Memo ? turkishOrder(column) : column;
}

// Empty values sort as the smallest in both directions: first going up, last going down.
QString Dialect::orderTerm(const QString &expression, bool descending) const
{
    return expression
        + (descending ? QStringLiteral(" DESC NULLS LAST") : QStringLiteral(" ASC NULLS FIRST"));
}

// For a text column ad of table stok this gives a drop of ix_stok_ad_order, a create of
// ix_stok_ad_tr on the ordered expression, then any extra text indexes.
QStringList Dialect::createOrderIndexes(
    const QString &table, const QVector<FieldDef> &columns) const
{
    QStringList statements;
    for (const FieldDef &f : columns) {
        if (f.type == FieldType::Memo || f.calculated)
            continue; // long notes are sorted rarely and would make a large index
        const bool text = f.type == FieldType::Text;
        if (text) {
            // The Turkish order of earlier versions (â, î and û after z; a capital Î taken
            // for a dotless ı): its index goes, and the current order's has a name of its own.
            statements.append(
                QStringLiteral("DROP INDEX IF EXISTS ix_%1_%2_order").arg(table, f.name));
        }
        statements.append(QStringLiteral("CREATE INDEX IF NOT EXISTS ix_%1_%2%3 ON %1 (%4)")
                              .arg(table, f.name, text ? QStringLiteral("_tr") : QString(),
                                  orderIndexTerms(f.name, f.type)));
        if (text)
            statements += textOrderIndexes(table, f.name);
    }
    return statements;
}

QString Dialect::orderIndexTerms(const QString &column, FieldType type) const
{
    return orderExpression(column, type);
}

QStringList Dialect::textOrderIndexes(const QString &, const QString &) const
{
    return {};
}

QString Dialect::createKeyIndex(const QString &table, const QString &column) const
{
    // Every SQLite index ends in the rowid and sorts empty values first.
    return QStringLiteral("CREATE INDEX IF NOT EXISTS ix_%1_%2 ON %1 (%2)").arg(table, column);
}

QString Dialect::beginStatement(bool) const
{
    return QStringLiteral("BEGIN");
}

QString Dialect::returningRowId() const
{
    return {};
}

QString Dialect::groupedValue(const QString &column) const
{
    return QStringLiteral("MIN(%1)").arg(column);
}

StoreCheck Dialect::checkStore(const QSqlDatabase &) const
{
    return {};
}

// An empty stamp is one Dataset never keeps rows over a close with.
QByteArray Dialect::storeStamp(const QSqlDatabase &) const
{
    return {};
}

QByteArray Dialect::changeStamp(const QSqlDatabase &db) const
{
    return storeStamp(db);
}

// A failure in preparing, executing or stepping throws the DbError built by failure.
void Dialect::readRows(
    const QSqlDatabase &db, const QString &sql, const QVariantMap &params, ResultSink &sink) const
{
    QSqlQuery q(db);
    q.setForwardOnly(readsForwardOnly());
    if (!q.prepare(sql))
        throw failure(*this, db, q.lastError());
    for (auto it = params.cbegin(); it != params.cend(); ++it) {
        // The trailing \b makes :id miss inside :idx, so with parameters id and idx and only :idx
        // in the text, only idx is bound.
        const QRegularExpression named(
            QLatin1Char(':') + QRegularExpression::escape(it.key()) + QStringLiteral("\\b"));
        if (sql.contains(named))
            q.bindValue(QLatin1Char(':') + it.key(), it.value());
    }
    if (!q.exec())
        throw failure(*this, db, q.lastError());
    const QSqlRecord record = q.record();
    QStringList names;
    QVector<std::optional<FieldType>> declared;
    for (int c = 0; c < record.count(); ++c) {
        names.append(record.fieldName(c));
        declared.append(std::nullopt);
    }
    // Asked once, before the first row and even when there is none; the declared types are all
    // unset here.
    const QVector<FieldType> types = sink.columns(names, declared);
    while (q.next()) {
        QVector<QVariant> values(record.count());
        for (int c = 0; c < values.size(); ++c) {
            const QVariant v = q.value(c);
            // Nulls stay invalid QVariants whatever the column type.
            if (v.isNull())
                continue;
            switch (types[c]) {
            case FieldType::Integer:
                values[c] = v.toInt();
                break;
            case FieldType::Float:
                values[c] = v.toDouble();
                break;
            case FieldType::Date:
                values[c] = dateFromStore(v);
                break;
            case FieldType::Text:
            case FieldType::Memo:
                values[c] = v;
                break;
            }
        }
        sink.row(std::move(values));
    }
    // A forward read can fail half way (the server went away).
    if (q.lastError().isValid())
        throw failure(*this, db, q.lastError());
}

} // namespace belvira
