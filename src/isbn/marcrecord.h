#pragma once

#include "bookdetails.h"

#include <QByteArray>
#include <QString>
#include <QVector>
#include <optional>

namespace belvira {

/**
 * One bibliographic record in MARCXML (as YAZ hands any MARC record over, in UTF-8), read with
 * Qt's XML reader, and what it says about a book. MARC 21 and UNIMARC place the same facts in
 * different fields; the reader is told which one it has.
 */
class MarcRecord
{
public:
    enum class Format { Marc21, Unimarc };

    struct Subfield
    {
        QChar code;
        QString value;
    };
    struct DataField
    {
        QString tag;
        QVector<Subfield> subfields;
        QString first(QChar code) const;
    };

    /**
     * Reads the first record of xml. Returns nothing, with *error set, when xml is not
     * well-formed MARCXML or holds no record.
     */
    static std::optional<MarcRecord> fromXml(const QByteArray &xml, QString *error);

    /** The title, author, translator, place, year and pages the record gives. */
    BookDetails details(Format format) const;

    const QVector<DataField> &fields() const { return m_fields; }
    QString controlField(const QString &tag) const;

private:
    const DataField *field(const QString &tag) const;
    BookDetails marc21Details() const;
    BookDetails unimarcDetails() const;

    QString m_leader;
    QVector<std::pair<QString, QString>> m_controlFields;
    QVector<DataField> m_fields;
};

} // namespace belvira
