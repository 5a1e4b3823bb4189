#include "csvformat.h"

#include "cp1254.h"

#include <QStringDecoder>

namespace belvira::csv {

namespace {
const QByteArray kUtf8Mark("\xEF\xBB\xBF", 3);
constexpr QChar kQuote = u'"';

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

QChar detectSeparator(const QString &text)
{
    int semicolons = 0;
    int commas = 0;
    int tabs = 0;
    bool quoted = false;
    for (const QChar c : text) {
        if (c == kQuote) {
            quoted = !quoted;
        } else if (!quoted) {
            if (c == u'\n' || c == u'\r')
                break;
            if (c == u';')
                ++semicolons;
            else if (c == u',')
                ++commas;
            else if (c == u'\t')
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

QVector<Record> parse(const QString &text, QChar separator)
{
    QVector<Record> records;
    Record record;
    QString field;
    bool quoted = false; // inside a quoted field
    bool fieldStarted = false; // the record has content (a field, a separator or quotes)
    int line = 1;
    record.line = 1;
    const auto endRecord = [&] {
        if (fieldStarted) {
            record.fields.append(field);
            records.append(record);
        }
        record = Record();
        field.clear();
        fieldStarted = false;
    };
    const int n = text.size();
    for (int i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == kQuote) {
                if (i + 1 < n && text.at(i + 1) == kQuote) {
                    field.append(kQuote);
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                if (c == u'\n' || (c == u'\r' && (i + 1 >= n || text.at(i + 1) != u'\n')))
                    ++line;
                field.append(c);
            }
            continue;
        }
        if (c == kQuote) {
            quoted = true;
            fieldStarted = true;
        } else if (c == separator) {
            record.fields.append(field);
            field.clear();
            fieldStarted = true;
        } else if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && i + 1 < n && text.at(i + 1) == u'\n')
                ++i;
            endRecord();
            ++line;
            record.line = line;
        } else {
            if (!fieldStarted)
                record.line = line;
            field.append(c);
            fieldStarted = true;
        }
    }
    endRecord();
    return records;
}

QByteArray write(const QVector<QStringList> &rows)
{
    QString text;
    for (const QStringList &row : rows) {
        for (int i = 0; i < row.size(); ++i) {
            if (i > 0)
                text.append(u';');
            const QString &field = row.at(i);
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
