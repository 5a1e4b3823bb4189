#pragma once

#include "field.h"

#include <QString>
#include <QVariant>
#include <QVector>

namespace belvira {

class Connection;

/**
 * Writes single rows of one table to the store for a dataset. A change or a deletion touches
 * the row only while it still holds the values it was read with (its identity and every
 * stored value): another copy of the program may have changed or deleted it meanwhile, and a
 * new row may since carry its identity. Values of calculated fields, and of fields the table
 * does not have, are never written.
 */
class RowWriter
{
public:
    RowWriter(Connection &connection, const QString &table, const QVector<FieldDef> &fields);

    /** Inserts the values that are not null; returns the new row's identity. */
    qint64 insert(const QVector<QVariant> &values) const;
    /**
     * Writes the values marked changed into the row read as read. False, with nothing
     * written, when the row no longer holds those values; true when nothing was changed.
     */
    bool update(qint64 rowId, const QVector<QVariant> &read, const QVector<QVariant> &values,
        const QVector<bool> &changed) const;
    /** Deletes the row read as read; false, with nothing deleted, when it no longer holds it. */
    bool remove(qint64 rowId, const QVector<QVariant> &read) const;
    /** Whether a row of that identity is still in the table. */
    bool exists(qint64 rowId) const;

    /** A value as the store keeps it (dates in the store's form). */
    QVariant storeValue(const FieldDef &field, const QVariant &value) const;

private:
    bool isStored(const FieldDef &field) const;
    /** A WHERE condition matching the row only while it holds read; fills params. */
    QString sameRowCondition(
        qint64 rowId, const QVector<QVariant> &read, QVariantMap &params) const;

    Connection &m_connection;
    QString m_table;
    const QVector<FieldDef> &m_fields;
};

} // namespace belvira
