#pragma once

#include <QByteArray>
#include <QChar>
#include <QString>
#include <QStringList>
#include <QVector>

namespace belvira {

/**
 * Reading and writing CSV as spreadsheets and school systems give and take it: UTF-8 with or
 * without a byte-order mark, or the Windows Turkish code page 1254; comma, semicolon or tab
 * between fields; fields in double quotes may hold separators, line breaks and doubled quotes.
 */
namespace csv {

enum class Encoding { Utf8, Cp1254 };

/** UTF-8 when the bytes start with its mark or are valid UTF-8 throughout; else code page 1254. */
Encoding detectEncoding(const QByteArray &bytes);
/** The text of bytes in that encoding, without a byte-order mark. */
QString decode(const QByteArray &bytes, Encoding encoding);

/**
 * The separator of the first record: the one of ';', ',' and tab found most often outside
 * quotes (';' on a tie, as Turkish spreadsheets write it; ',' when none is found).
 */
QChar detectSeparator(const QString &text);

/** One record of a file and the line (from 1) where it starts. */
struct Record
{
    int line = 0;
    QStringList fields;
};

/** The records of text; CRLF, LF and CR all end a line. Blank lines give no record. */
QVector<Record> parse(const QString &text, QChar separator);

/**
 * The bytes of a file that spreadsheets open with Turkish letters intact: UTF-8 with a
 * byte-order mark, ';' between fields, CRLF after each record, a field in quotes (inner quotes
 * doubled) whenever it holds a separator, a quote, a line break or blanks at its ends.
 */
QByteArray write(const QVector<QStringList> &rows);

} // namespace csv

} // namespace belvira
