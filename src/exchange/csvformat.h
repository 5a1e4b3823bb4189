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
 * Reading is libcsv's, in its strict mode: a quote out of place is reported, never guessed.
 */
namespace csv {

enum class Encoding { Utf8, Cp1254 };

/** UTF-8 when the bytes start with its mark or are valid UTF-8 throughout; else code page 1254. */
Encoding detectEncoding(const QByteArray &bytes);
/** The text of bytes in that encoding, without a byte-order mark. */
QString decode(const QByteArray &bytes, Encoding encoding);

/**
 * Whether bytes are text in that encoding: no NUL nor any other control character than tab,
 * line feed and carriage return, and (in code page 1254) none of its undefined bytes.
 */
bool isText(const QByteArray &bytes, Encoding encoding);

/**
 * The separator of the first record: the one of ';', ',' and tab found most often outside
 * quotes (';' on a tie, as Turkish spreadsheets write it; ',' when none is found).
 */
QChar detectSeparator(const QByteArray &bytes);

/** One record of a file and the line (from 1) where it starts. */
struct Record
{
    int line = 0;
    QStringList fields;
};

/** A line where no record could be read, and why. */
struct BadLine
{
    int line = 0;
    QString reason;
};

/** What a file holds: its records, and the lines that hold none. */
struct Table
{
    QVector<Record> records;
    QVector<BadLine> badLines;
};

/**
 * The records of bytes; CRLF, LF and CR all end a line, blank lines give no record, and the
 * blanks of a field are kept. A record whose quotes are out of place, or whose quote never
 * closes, is a bad line named by the line where the record starts; reading goes on with the
 * line after it, so no later line is joined to it. Time and memory are linear in the size.
 */
Table parse(const QByteArray &bytes, Encoding encoding, QChar separator);

/**
 * A text cell as a spreadsheet may show it without running it as a formula: a cell that
 * begins with '=', '+', '-', '@', a tab or a carriage return, perhaps after apostrophes, gets
 * one more apostrophe in front (a cell that begins with an apostrophe is text to a spreadsheet).
 */
QString neutralised(const QString &cell);
/** The cell that neutralised() was given: one leading apostrophe off where it put one. */
QString unneutralised(const QString &cell);

/**
 * The bytes of a file that spreadsheets open with Turkish letters intact: UTF-8 with a
 * byte-order mark, ';' between fields, CRLF after each record, a field in quotes (inner quotes
 * doubled) whenever it holds a separator, a quote, a line break or blanks at its ends. Text
 * cells are neutralised(); a cell of a numeric column (numericColumns[i] true) that is a plain
 * number, such as "-5", is written as it is.
 */
QByteArray write(const QVector<QStringList> &rows, const QVector<bool> &numericColumns = {});

} // namespace csv

} // namespace belvira
