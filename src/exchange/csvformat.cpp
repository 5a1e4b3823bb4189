#include "csvformat.h"

#include "cp1254.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <array>
#include <csv.h>

namespace belvira::csv {

using namespace Qt::StringLiterals;

namespace {
const QByteArray kUtf8Mark("\xEF\xBB\xBF", 3);
constexpr QChar kQuote = u'"';
constexpr QChar kApostrophe = u'\'';

bool isValidUtf8(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder(bytes);
    return !decoder.hasError();
}

bool needsQuotes(const QString &field)
{
    if (field.isEmpty())
        return false;
    if (field.front().isSpace() || field.back().isSpace())
        return true;
    for (const QChar c : field) {
        if (c == u';' || c == kQuote || c == u'\n' || c == u'\r')
            return true;
    }
    return false;
}

/** What a spreadsheet takes for the start of a formula (tab and CR: they hide one). */
bool startsFormula(QChar c)
{
    return c == u'=' || c == u'+' || c == u'-' || c == u'@' || c == u'\t' || c == u'\r';
}

/** How many apostrophes cell begins with when a formula character follows them; else -1. */
qsizetype apostrophesBeforeFormula(const QString &cell)
{
    qsizetype i = 0;
    while (i < cell.size() && cell.at(i) == kApostrophe)
        ++i;
    return i < cell.size() && startsFormula(cell.at(i)) ? i : -1;
}

/** The bytes of code page 1254 that it leaves undefined (decoded as C1 control characters). */
const std::array<bool, 256> &undefinedCp1254Bytes()
{
    static const std::array<bool, 256> undefined = [] {
        std::array<bool, 256> table {};
        for (int b = 0x80; b < 0xA0; ++b) {
            const QString c = decodeCp1254(QByteArray(1, char(b)));
            table[b] = c.size() == 1 && c.at(0).unicode() >= 0x80 && c.at(0).unicode() < 0xA0;
        }
        return table;
    }();
    return undefined;
}

/** The record being read by libcsv, and where the finished ones go. */
struct ReadState
{
    Encoding encoding = Encoding::Utf8;
    QVector<Record> *records = nullptr;
    QStringList fields;
    int recordLine = 0;
    bool inRecord = false;
};

void takeField(void *chars, size_t length, void *state)
{
    auto *s = static_cast<ReadState *>(state);
    const auto *text = static_cast<const char *>(chars);
    if (s->encoding == Encoding::Cp1254)
        s->fields.append(decodeCp1254(QByteArray::fromRawData(text, qsizetype(length))));
    else
        s->fields.append(QString::fromUtf8(text, qsizetype(length)));
}

void takeRecord(int, void *state)
{
    auto *s = static_cast<ReadState *>(state);
    s->records->append({ s->recordLine, s->fields });
    s->fields.clear();
    s->inRecord = false;
}

// The blanks of a field are the file's: libcsv trims nothing.
int noBlank(unsigned char)
{
    return 0;
}

int isLineEnd(unsigned char c)
{
    return c == CSV_CR || c == CSV_LF;
}

/** The offset after the line that starts at from, its line end included. */
qsizetype lineEnd(const char *data, qsizetype size, qsizetype from)
{
    qsizetype end = from;
    while (end < size && data[end] != '\r' && data[end] != '\n')
        ++end;
    if (end < size)
        end += data[end] == '\r' && end + 1 < size && data[end + 1] == '\n' ? 2 : 1;
    return end;
}

/**
 * The line of the quote still open at the end of a file whose record starts at from, on line
 * line: the record may hold closed quoted fields on its first lines.
 */
int openQuoteLine(const char *data, qsizetype size, qsizetype from, int line)
{
    bool quoted = false;
    int opened = line;
    for (qsizetype i = from; i < size; ++i) {
        if (data[i] == '"') {
            quoted = !quoted;
            if (quoted)
                opened = line;
        } else if (data[i] == '\n' || (data[i] == '\r' && (i + 1 >= size || data[i + 1] != '\n'))) {
            ++line;
        }
    }
    return opened;
}

/**
 * Why the record starting at recordLine failed at failLine, or (failLine 0) why it was still
 * open at the end of the file, where its quote opened on openLine.
 */
QString quoteProblem(int recordLine, int failLine, int openLine)
{
    if (failLine == 0 && openLine == recordLine)
        return u"bu satırda açılan tırnak (\") dosyanın sonuna kadar kapanmıyor"_s;
    if (failLine == 0)
        return u"%1. satırda açılan tırnak (\") dosyanın sonuna kadar kapanmıyor"_s.arg(openLine);
    if (failLine == recordLine) {
        return u"tırnak (\") yanlış yerde: tırnakla başlayan bir alan tırnak ve ardından "
               u"ayırıcıyla bitmeli, alanın içindeki tırnaklar çift (\"\") yazılmalı"_s;
    }
    return u"bu satırda açılan tırnak (\") %1. satırda yanlış yerde kapanıyor"_s.arg(failLine);
}
} // namespace

Encoding detectEncoding(const QByteArray &bytes)
{
    if (bytes.startsWith(kUtf8Mark) || isValidUtf8(bytes))
        return Encoding::Utf8;
    return Encoding::Cp1254;
}

QString decode(const QByteArray &bytes, Encoding encoding)
{
    if (encoding == Encoding::Cp1254)
        return decodeCp1254(bytes);
    const QByteArray body = bytes.startsWith(kUtf8Mark) ? bytes.mid(kUtf8Mark.size()) : bytes;
    return QString::fromUtf8(body);
}

bool isText(const QByteArray &bytes, Encoding encoding)
{
    const std::array<bool, 256> &undefined = undefinedCp1254Bytes();
    const bool cp1254 = encoding == Encoding::Cp1254;
    for (const char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        if ((c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0x7F
            || (cp1254 && undefined[c]))
            return false;
    }
    return true;
}

QChar detectSeparator(const QByteArray &bytes)
{
    int semicolons = 0;
    int commas = 0;
    int tabs = 0;
    bool quoted = false;
    for (const char c : bytes) {
        if (c == '"') {
            quoted = !quoted;
        } else if (!quoted) {
            if (c == '\n' || c == '\r')
                break;
            if (c == ';')
                ++semicolons;
            else if (c == ',')
                ++commas;
            else if (c == '\t')
                ++tabs;
        }
    }
    if (tabs > semicolons && tabs > commas)
        return u'\t';
    if (commas > semicolons)
        return u',';
    if (semicolons > 0)
        return u';';
    return u',';
}

Table parse(const QByteArray &bytes, Encoding encoding, QChar separator)
{
    Table table;
    const char *data = bytes.constData();
    const qsizetype size = bytes.size();
    // Where each line starts (lineStarts[i]: line i + 1), so that reading can go on from the
    // line after a bad record's first one.
    QVector<qsizetype> lineStarts;
    qsizetype from = encoding == Encoding::Utf8 && bytes.startsWith(kUtf8Mark) ? 3 : 0;
    int firstLine = 1;
    // Once more after each bad record, from the line after its first one, to the file's end.
    while (from < size) {
        csv_parser parser;
        csv_init(&parser, CSV_STRICT | CSV_STRICT_FINI);
        csv_set_delim(&parser, static_cast<unsigned char>(separator.toLatin1()));
        csv_set_space_func(&parser, noBlank);
        csv_set_term_func(&parser, isLineEnd);
        ReadState state;
        state.encoding = encoding;
        state.records = &table.records;
        int line = firstLine;
        int failLine = -1;
        for (qsizetype at = from; at < size; ++line) {
            if (lineStarts.size() < line)
                lineStarts.append(at);
            const qsizetype end = lineEnd(data, size, at);
            if (!state.inRecord && data[at] != '\r' && data[at] != '\n') {
                state.recordLine = line;
                state.inRecord = true;
            }
            const auto length = size_t(end - at);
            if (csv_parse(&parser, data + at, length, takeField, takeRecord, &state) != length) {
                failLine = line;
                break;
            }
            at = end;
        }
        if (failLine < 0 && csv_fini(&parser, takeField, takeRecord, &state) != 0)
            failLine = 0;
        csv_free(&parser);
        if (failLine < 0)
            break;
        const qsizetype recordStart = lineStarts.at(state.recordLine - 1);
        const int openLine
            = failLine == 0 ? openQuoteLine(data, size, recordStart, state.recordLine) : 0;
        table.badLines.append(
            { state.recordLine, quoteProblem(state.recordLine, failLine, openLine) });
        firstLine = state.recordLine + 1;
        from = lineEnd(data, size, recordStart);
    }
    return table;
}

QString neutralised(const QString &cell)
{
    return apostrophesBeforeFormula(cell) >= 0 ? kApostrophe + cell : cell;
}

QString unneutralised(const QString &cell)
{
    return apostrophesBeforeFormula(cell) > 0 ? cell.mid(1) : cell;
}

QByteArray write(const QVector<QStringList> &rows, const QVector<bool> &numericColumns)
{
    static const QRegularExpression plainNumber(u"^[+-]?[0-9]+([.,][0-9]+)?$"_s);
    QString text;
    for (const QStringList &row : rows) {
        // A row of one empty field is not a blank line: written as "" it is read back.
        if (row.size() == 1 && row.first().isEmpty())
            text.append(u"\"\""_s);
        for (int i = 0; i < row.size(); ++i) {
            if (i > 0)
                text.append(u';');
            const bool number
                = numericColumns.value(i, false) && plainNumber.match(row.at(i)).hasMatch();
            const QString field = number ? row.at(i) : neutralised(row.at(i));
            if (needsQuotes(field)) {
                QString inner = field;
                inner.replace(kQuote, QStringLiteral("\"\""));
                text.append(kQuote);
                text.append(inner);
                text.append(kQuote);
            } else {
                text.append(field);
            }
        }
        text.append(QStringLiteral("\r\n"));
    }
    return kUtf8Mark + text.toUtf8();
}

} // namespace belvira::csv
