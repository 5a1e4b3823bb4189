#pragma once

#include "csvformat.h"
#include "importtarget.h"

#include <QVariant>
#include <QVector>
#include <functional>

namespace belvira {

class Connection;

/**
 * A CSV file on its way into the books or the members: how it is read (encoding, separator,
 * header), which file column fills which store column, which rows are good and why the others
 * are not, and the import of the good rows. Shows no UI: the import window drives it.
 */
class CsvImport
{
public:
    /** A row that cannot be imported, with the line where it starts in the file. */
    struct RowError
    {
        int line = 0;
        QString reason;
    };

    CsvImport(Connection &connection, ImportTarget target);

    const ImportTarget &target() const { return m_target; }

    /**
     * Reads the bytes of a file: detects the encoding, the separator and a header row. Returns
     * false, with refusal() saying why, for a file that offers nothing to import: not text, not
     * a list, empty or a header alone, or a header that does not name the key column.
     */
    bool load(const QByteArray &bytes);
    /** Why the file last loaded cannot be imported at all; empty when it can. */
    const QString &refusal() const { return m_refusal; }
    csv::Encoding encoding() const { return m_encoding; }
    void setEncoding(csv::Encoding encoding);
    QChar separator() const { return m_separator; }
    void setSeparator(QChar separator);
    bool hasHeader() const { return m_hasHeader; }
    void setHasHeader(bool header);

    /** The file's column titles: its header, or "1. sütun", "2. sütun", … */
    QStringList fileColumns() const;
    /** The number of fields of the header, or of the first record without one. */
    int fileColumnCount() const;
    /** The records after the header. */
    const QVector<csv::Record> &dataRecords() const { return m_data; }

    /** The file column (from 0) that fills each target column; -1: none. */
    const QVector<int> &mapping() const { return m_mapping; }
    void setMapping(int targetColumn, int fileColumn);

    /**
     * Checks every record against the store: as many fields as the header, a required key, numbers
     * that are whole and fit in 32 bits, texts that fit their column and code page 1254, keys not
     * repeated in the file or already in the store. Reads the store's keys; throws DbError.
     */
    void validate();
    /** The rows that cannot be imported, in the order of the file. */
    const QVector<RowError> &errors() const { return m_errors; }
    int goodRowCount() const { return m_good.size(); }

    /**
     * Writes the good rows in one transaction with one prepared statement. progress gets the
     * rows written so far now and then; when it returns false nothing is written and run()
     * returns -1. Returns the number of rows written; throws DbError (nothing written).
     */
    int run(const std::function<bool(int done, int total)> &progress = {});

private:
    void parse();
    void detectHeader();
    void mapByHeaders();
    /** Why the file as read offers nothing to import, or empty. */
    QString fileProblem() const;
    bool hasDataRows() const;
    QStringList storeKeys() const;
    /** The values of a record for each target column, or the reason it cannot be imported. */
    QString convert(const csv::Record &record, QVector<QVariant> &values) const;

    Connection &m_connection;
    ImportTarget m_target;
    QByteArray m_bytes;
    csv::Encoding m_encoding = csv::Encoding::Utf8;
    QChar m_separator = u';';
    bool m_hasHeader = false;
    QString m_refusal;
    QVector<csv::Record> m_records; ///< every record, header included
    QVector<csv::BadLine> m_badLines; ///< lines where no record could be read
    QVector<csv::Record> m_data;
    QVector<int> m_mapping;
    QVector<QVector<QVariant>> m_good;
    QVector<RowError> m_errors;
};

} // namespace belvira
