/*
 * Imports the rows of a CSV file into the one table an ImportTarget describes. load() reads the
 * bytes, guesses their encoding and separator, parses them, guesses whether the first record is a
 * header, and maps each target column to a file column by header name or by position. A refused
 * file is emptied, so nothing of it is offered. setEncoding() and setSeparator() re-parse, which
 * also drops the results of any earlier validate(). validate() converts each data row and checks
 * its key against stored keys and earlier rows, splitting rows into m_good and m_errors. run()
 * inserts only m_good, so validate() has to follow the last change.
 */
#include "csvimport.h"

#include "bulkinserter.h"
#include "connection.h"
#include "cp1254.h"

#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>
#include <algorithm>
#include <limits>

namespace belvira {

using namespace Qt::StringLiterals;

namespace {
// Width a key is zero-filled to when the target asks for it: "7" becomes "0007".
constexpr int kInventoryChars = 4;
// run() calls progress once every this many rows, and once more at the end.
constexpr int kProgressStep = 250;
/** A note is unbounded in the store; an import takes what the note's editor takes. */
constexpr int kNoteChars = 65535;
/** Texts from the file quoted in a message are cut to this many characters. */
constexpr int kQuotedChars = 40;

/** text as a message quotes it: a long one cut short. */
QString quoted(const QString &text)
{
    // A 50-character text becomes its first 40 characters followed by an ellipsis.
    return text.size() <= kQuotedChars ? text : text.left(kQuotedChars) + u'…';
}

bool hasDigit(const QString &text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.isDigit(); });
}

/** A header as compared: Turkish lower case, without blanks, dots and colons. */
QString headerKey(const QString &header)
{
    // Built once; the header is lower-cased by the Turkish locale's rules, so headers differing
    // only in case give one key.
    static const QLocale turkish(QLocale::Turkish, QLocale::Turkey);
    QString key = turkish.toLower(header);
    // "Demirbaş No:" gives "demirbaşno", which matches a header written "demirbaş no".
    key.remove(QRegularExpression(u"[\\s.:]"_s));
    return key;
}

QString zeroFilled(const QString &number)
{
    // Empty texts stay empty, and texts of four or more characters are neither padded nor cut.
    if (number.isEmpty() || number.size() >= kInventoryChars)
        return number;
    return QString(kInventoryChars - number.size(), u'0') + number;
}

/** Why a text cannot be stored in field, or empty. */
QString textProblem(const ImportColumn &column, const QString &text)
{
    const FieldDef &f = column.field;
    // Checked first: a field of megabytes is refused without reading it through.
    const int size = f.size > 0 ? f.size : f.type == FieldType::Memo ? kNoteChars : 0;
    if (size > 0 && text.size() > size) {
        return u"'%1' en çok %2 karakter olabilir (%3 karakter)"_s.arg(column.label)
            .arg(size)
            .arg(text.size());
    }
    // Line breaks and tabs are at home in a note, not in a one-line column.
    QString checked = text;
    // Only a note drops CR, LF and tab before the control check, so those three pass in notes
    // alone. The stored text is still the unchanged one, because checked is a copy.
    if (f.type == FieldType::Memo)
        checked.remove(QRegularExpression(u"[\\r\\n\\t]"_s));
    static const QRegularExpression control(u"[\\x00-\\x1f\\x7f]"_s);
    if (checked.contains(control))
        return u"'%1' satır sonu ya da başka bir denetim karakteri içeriyor"_s.arg(column.label);
    // A non-empty result is the character the message quotes.
    const QString bad = firstCharacterNotInCp1254(checked);
    if (!bad.isEmpty())
        return u"'%1' Türkçe kod sayfasında (1254) olmayan bir karakter içeriyor: %2"_s.arg(
            column.label, bad);
    return {};
}

/** The whole number of text, or why it is not one that an integer column takes. */
QString integerProblem(const ImportColumn &column, const QString &text, QVariant &value)
{
    // Only a sign and ASCII digits pass. "3.0", "1 000" and an empty text fail here; the caller
    // has already trimmed the blanks around the number.
    static const QRegularExpression whole(u"^[+-]?[0-9]+$"_s);
    if (!whole.match(text).hasMatch())
        return u"'%1' bir tam sayı olmalı: \"%2\""_s.arg(column.label, quoted(text));
    bool ok = false;
    const qlonglong number = text.toLongLong(&ok);
    // "3000000000" passes the pattern and fits a qlonglong, but it is above 2147483647 and is
    // refused. Digit strings too long for a qlonglong make ok false and get the same message.
    if (!ok || number > std::numeric_limits<qint32>::max()
        || number < std::numeric_limits<qint32>::min())
        return u"'%1' çok büyük: %2"_s.arg(column.label, quoted(text));
    // value is written only when the number is accepted.
    value = int(number);
    return {};
}
} // namespace

CsvImport::CsvImport(Connection &connection, ImportTarget target)
    : m_connection(connection)
    , m_target(std::move(target))
{
    // Every target column starts unmapped (-1), one entry per column.
    m_mapping.fill(-1, m_target.columns.size());
}

bool CsvImport::load(const QByteArray &bytes)
{
    m_bytes = bytes;
    m_encoding = csv::detectEncoding(bytes);
    // The separator is guessed from the raw bytes, whatever the encoding.
    m_separator = csv::detectSeparator(bytes);
    if (!csv::isText(bytes, m_encoding)) {
        m_refusal = u"Dosya bir metin dosyası değil: içinde yazı olmayan baytlar var. Yalnızca "
                    u"metin olarak kaydedilmiş CSV listeleri aktarılabilir."_s;
    } else {
        parse();
        detectHeader();
        // fileProblem() reads m_records, m_hasHeader and m_mapping, so it must run after parse()
        // and detectHeader().
        m_refusal = fileProblem();
    }
    if (!m_refusal.isEmpty()) {
        // Nothing of a refused file is offered for import.
        m_bytes.clear();
        parse();
        detectHeader();
    }
    return m_refusal.isEmpty();
}

bool CsvImport::hasDataRows() const
{
    // Lines that failed to parse count as data, so a file holding only bad records is not called
    // empty; validate() reports them.
    if (!m_badLines.isEmpty())
        return true;
    return std::any_of(m_data.cbegin(), m_data.cend(), [](const csv::Record &record) {
        return std::any_of(record.fields.cbegin(), record.fields.cend(),
            [](const QString &field) { return !field.trimmed().isEmpty(); });
    });
}

QString CsvImport::fileProblem() const
{
    if (m_records.isEmpty() && m_badLines.isEmpty())
        return u"Dosya boş: içinde aktarılacak satır yok."_s;
    const bool columns = std::any_of(m_records.cbegin(), m_records.cend(),
        [](const csv::Record &record) { return record.fields.size() > 1; });
    const bool named = m_hasHeader
        && std::any_of(m_mapping.cbegin(), m_mapping.cend(), [](int f) { return f >= 0; });
    // A file where every record has a single field is accepted only when its header names a known
    // column.
    if (!columns && !named) {
        return u"Dosya bir liste değil: hiçbir satırında noktalı virgül, virgül ya da sekmeyle "
               u"ayrılmış sütunlar yok."_s;
    }
    const int key = m_target.keyColumn();
    // Only with a header: without one, an unmapped key shows up as an empty key in each row from
    // convert().
    if (m_hasHeader && m_mapping.at(key) < 0) {
        QStringList titles;
        for (const QString &field : m_records.first().fields)
            titles.append(quoted(field.trimmed()));
        QStringList known;
        for (const ImportColumn &c : std::as_const(m_target.columns))
            known.append(c.label);
        return u"Dosyanın ilk satırındaki başlıklarda '%1' sütunu yok; bu sütun olmadan satırlar "
               u"aktarılamaz.\nDosyanın başlıkları: %2\nBilinen sütun başlıkları: %3"_s.arg(
                   m_target.columns.at(key).label, titles.join(u", "_s), known.join(u", "_s));
    }
    if (!hasDataRows())
        return u"Dosyada başlık satırından başka satır yok: aktarılacak satır yok."_s;
    return {};
}

void CsvImport::setEncoding(csv::Encoding encoding)
{
    m_encoding = encoding;
    parse();
    detectHeader();
}

void CsvImport::setSeparator(QChar separator)
{
    m_separator = separator;
    parse();
    detectHeader();
}

void CsvImport::setHasHeader(bool header)
{
    // A header cannot be set on a file with no records; the first record is then dropped from
    // m_data.
    m_hasHeader = header && !m_records.isEmpty();
    m_data = m_records.mid(m_hasHeader ? 1 : 0);
    // Mappings are rebuilt on every header change, so any setMapping() made before it is lost.
    mapByHeaders();
}

void CsvImport::parse()
{
    // Earlier validation results are cleared, since they refer to records that may no longer
    // exist.
    csv::Table table = csv::parse(m_bytes, m_encoding, m_separator);
    m_records = std::move(table.records);
    m_badLines = std::move(table.badLines);
    m_errors.clear();
    m_good.clear();
}

void CsvImport::detectHeader()
{
    bool header = false;
    if (!m_records.isEmpty()) {
        QSet<QString> known;
        for (const ImportColumn &c : std::as_const(m_target.columns)) {
            for (const QString &h : c.headers)
                known.insert(headerKey(h));
        }
        const QStringList &first = m_records.first().fields;
        // Any first-record field that matches any column's known header makes the row a header.
        for (const QString &field : first)
            header = header || known.contains(headerKey(field));
        // A first line whose number is a word ("Kod") titles columns we do not know: it is
        // a header all the same, never a row of data.
        const QString number = first.value(m_target.keyColumn()).trimmed();
        // For example, "Kod;Ad" with the key in column 0 is a header, because "Kod" holds no
        // digit, while "0012;Ad" is data.
        header = header || (!number.isEmpty() && !hasDigit(number));
    }
    setHasHeader(header);
}

void CsvImport::mapByHeaders()
{
    const int count = fileColumnCount();
    for (int c = 0; c < m_target.columns.size(); ++c) {
        int found = -1;
        if (m_hasHeader) {
            QSet<QString> names;
            for (const QString &h : m_target.columns.at(c).headers)
                names.insert(headerKey(h));
            const QStringList header = m_records.first().fields;
            // The first matching file column wins, and two target columns may map to the same file
            // column.
            for (int f = 0; f < header.size() && found < 0; ++f) {
                if (names.contains(headerKey(header.at(f))))
                    found = f;
            }
        } else if (c < count) {
            found = c; // without a header the columns come in the lists' order
        }
        m_mapping[c] = found;
    }
}

int CsvImport::fileColumnCount() const
{
    // The width of the first record, whether it is the header or the first data row.
    return m_records.isEmpty() ? 0 : int(m_records.first().fields.size());
}

QStringList CsvImport::fileColumns() const
{
    QStringList titles;
    const int count = fileColumnCount();
    for (int f = 0; f < count; ++f) {
        const QString header
            = m_hasHeader ? m_records.first().fields.value(f).trimmed() : QString();
        // A column without a header text is titled by its 1-based position, such as "3. sütun".
        titles.append(header.isEmpty() ? u"%1. sütun"_s.arg(f + 1) : quoted(header));
    }
    return titles;
}

void CsvImport::setMapping(int targetColumn, int fileColumn)
{
    // fileColumn is stored as given. A negative index, or one past a record's end, yields an empty
    // cell through value() in convert().
    if (targetColumn >= 0 && targetColumn < m_mapping.size())
        m_mapping[targetColumn] = fileColumn;
}

QStringList CsvImport::storeKeys() const
{
    QStringList keys;
    for (const QString &table : m_target.keyTables) {
        // Keys come from every key table into one list, and NULL keys are skipped.
        QSqlQuery q = m_connection.query(u"SELECT "_s + m_target.keyField + u" FROM "_s + table
            + u" WHERE "_s + m_target.keyField + u" IS NOT NULL"_s);
        while (q.next())
            keys.append(q.value(0).toString());
    }
    return keys;
}

QString CsvImport::convert(const csv::Record &record, QVector<QVariant> &values) const
{
    // One value per target column; a column whose cell is empty stays a null QVariant.
    values = QVector<QVariant>(m_target.columns.size());
    QStringList reasons;
    const int key = m_target.keyColumn();
    for (int c = 0; c < m_target.columns.size(); ++c) {
        const ImportColumn &column = m_target.columns.at(c);
        const int f = m_mapping.at(c);
        // Numbers and keys are read without the blanks around them; a text keeps what the
        // file holds (a quoted field may begin or end with blanks on purpose).
        // A cell the export kept from being a formula gets back what the list held.
        const QString raw = csv::unneutralised(f >= 0 ? record.fields.value(f) : QString());
        QString text = raw.trimmed();
        if (c == key && m_target.zeroFillKey)
            text = zeroFilled(text);
        else if (!text.isEmpty() && c != key && column.field.type != FieldType::Integer)
            text = raw;
        if (text.isEmpty()) {
            if (c == key)
                reasons.append(u"'%1' boş"_s.arg(column.label));
            continue;
        }
        // A key of a text type goes through textProblem() like any other text.
        const QString problem = column.field.type == FieldType::Integer
            ? integerProblem(column, text, values[c])
            : textProblem(column, text);
        if (!problem.isEmpty())
            reasons.append(problem);
        else if (column.field.type != FieldType::Integer)
            values[c] = text;
    }
    // Every problem of a row is reported in one line, separated by semicolons.
    return reasons.join(u"; "_s);
}

void CsvImport::validate()
{
    m_errors.clear();
    m_good.clear();
    const int key = m_target.keyColumn();
    const QStringList stored = storeKeys();
    const QSet<QString> inStore(stored.cbegin(), stored.cend());
    QHash<QString, int> inFile; // key → line of the row that took it
    const int columns = fileColumnCount();
    for (const csv::Record &record : std::as_const(m_data)) {
        // A row of empty cells (a spreadsheet's trailing ";;;") is no row at all.
        const bool blank = std::all_of(record.fields.cbegin(), record.fields.cend(),
            [](const QString &field) { return field.trimmed().isEmpty(); });
        // Such rows are skipped without an error.
        if (blank)
            continue;
        // Fields would land in the wrong columns: the row is not guessed into shape.
        if (record.fields.size() != columns) {
            m_errors.append({ record.line,
                (m_hasHeader ? u"bu satırda %1 alan var, başlıkta %2 sütun var"_s
                             : u"bu satırda %1 alan var, ilk satırda %2"_s)
                    .arg(record.fields.size())
                    .arg(columns) });
            continue;
        }
        QVector<QVariant> values;
        QString reason = convert(record, values);
        if (reason.isEmpty()) {
            // Keys are compared as strings, so an integer key 5 matches a stored "5".
            const QString k = values.at(key).toString();
            const QString label = m_target.columns.at(key).label;
            // The store is checked first. Within the file, the first row with a key is kept and
            // each later one names that row's line.
            if (inStore.contains(k))
                reason = u"'%1' %2 kayıtlarda zaten var"_s.arg(label, k);
            else if (inFile.contains(k))
                reason
                    = u"'%1' %2 dosyanın %3. satırında da var"_s.arg(label, k).arg(inFile.value(k));
            else
                inFile.insert(k, record.line);
        }
        if (reason.isEmpty())
            m_good.append(values);
        else
            m_errors.append({ record.line, reason });
    }
    for (const csv::BadLine &bad : std::as_const(m_badLines))
        m_errors.append({ bad.line, bad.reason });
    // Bad lines join the row errors, and the stable sort orders them all by line, keeping each
    // line's own order.
    std::stable_sort(m_errors.begin(), m_errors.end(),
        [](const RowError &a, const RowError &b) { return a.line < b.line; });
}

int CsvImport::run(const std::function<bool(int done, int total)> &progress)
{
    QStringList columns;
    for (const ImportColumn &c : std::as_const(m_target.columns))
        columns.append(c.field.name);
    const int total = m_good.size();
    // Any early return or exception leaves tx uncommitted, so its destructor rolls back every
    // inserted row.
    Transaction tx(m_connection);
    BulkInserter inserter(m_connection, m_target.table, columns);
    for (int i = 0; i < total; ++i) {
        if (progress && i % kProgressStep == 0 && !progress(i, total))
            return -1;
        inserter.insert(m_good.at(i));
    }
    // A last call at total, total can still cancel before the commit.
    if (progress && !progress(total, total))
        return -1;
    tx.commit();
    return total;
}

} // namespace belvira
