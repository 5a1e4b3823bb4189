/*
 * Reads a MARCXML record into its leader, control fields and data fields, then takes book details
 * out of it by MARC 21 or UNIMARC tags. fromXml keeps only the first record element and puts each
 * subfield into the data field opened last. details chooses marc21Details or unimarcDetails by
 * format. Both use the first occurrence of a tag through field and first. The helpers here strip
 * cataloguing punctuation, turn inverted names around, and pick years and page counts out of free
 * text.
 */
#include "marcrecord.h"

#include <QRegularExpression>
#include <QXmlStreamReader>

namespace belvira {

using namespace Qt::StringLiterals;

namespace {
/** Cataloguing punctuation at the end of a subfield ("Title /", "İstanbul :", "Kemal, Yaşar."). */
QString clean(QString text)
{
    static const QRegularExpression trailing(u"[\\s/:;,=.]+$"_s);
    static const QRegularExpression brackets(u"^\\[(.*)\\]$"_s);
    text = text.normalized(QString::NormalizationForm_C).simplified();
    // Trailing punctuation goes first, so "[İstanbul] :" becomes "[İstanbul]" and then loses its
    // brackets. Brackets are removed only when they enclose the whole text.
    text.remove(trailing);
    const QRegularExpressionMatch m = brackets.match(text);
    if (m.hasMatch())
        text = m.captured(1).trimmed();
    return text;
}

/** "Kemal, Yaşar" → "Yaşar Kemal", as the book's cover names the author. */
QString personName(const QString &inverted)
{
    const QString name = clean(inverted);
    // Only the first comma splits the name. "Kemal, Yaşar." is cleaned to "Kemal, Yaşar" and gives
    // "Yaşar Kemal"; a name without a comma is returned cleaned but unchanged.
    const int comma = name.indexOf(QLatin1Char(','));
    if (comma < 0)
        return name;
    const QString rest = name.mid(comma + 1).trimmed();
    return rest.isEmpty() ? name.left(comma).trimmed() : rest + u' ' + name.left(comma).trimmed();
}

int firstYear(const QString &text)
{
    // Matches the first four-digit year from 1500 to 2099 anywhere in the text, so "c2019." gives
    // 2019; no match gives 0.
    static const QRegularExpression year(u"(1[5-9]\\d\\d|20\\d\\d)"_s);
    const QRegularExpressionMatch m = year.match(text);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

/** "436 s. ; 20 cm", "xii, 238 p.", "238 sayfa": the count of numbered pages. */
int pageCount(const QString &extent)
{
    static const QRegularExpression pages(
        u"(\\d+)\\s*(?:p\\b|pp\\b|s\\b|sayfa|S\\.|Seiten|pages)"_s,
        QRegularExpression::CaseInsensitiveOption);
    // A number followed by a page word is preferred: "xii, 238 p." gives 238. Without one, the
    // first number of any kind is taken, and results outside 1–99999 become 0.
    QRegularExpressionMatch m = pages.match(extent);
    if (!m.hasMatch()) {
        static const QRegularExpression number(u"(\\d+)"_s);
        m = number.match(extent);
    }
    const int n = m.hasMatch() ? m.captured(1).toInt() : 0;
    return n > 0 && n < 100000 ? n : 0;
}

/** The title proper ($a), followed by the other title information after a colon. */
QString titleOf(const MarcRecord::DataField &f, QChar subtitleCode)
{
    const QString title = clean(f.first(u'a'));
    const QString subtitle = clean(f.first(subtitleCode));
    return subtitle.isEmpty() ? title : title + u": "_s + subtitle;
}

/** The place ($a) and the year (in yearCode) from the publication field, when there is one. */
void readPublication(BookDetails &book, const MarcRecord::DataField *publication, QChar yearCode)
{
    if (!publication)
        return;
    book.place = clean(publication->first(u'a'));
    book.year = firstYear(publication->first(yearCode));
}

bool namesTranslator(const QString &relator)
{
    // Relator terms match loosely by substring in several languages, while the UNIMARC relator
    // code 730 must match exactly.
    const QString r = relator.normalized(QString::NormalizationForm_C).toLower();
    return r.contains(u"trl"_s) || r.contains(u"transl"_s) || r.contains(u"çev"_s)
        || r.contains(u"übers"_s) || r.contains(u"trad"_s) || r == u"730"_s;
}
} // namespace

QString MarcRecord::DataField::first(QChar code) const
{
    for (const Subfield &s : subfields) {
        if (s.code == code)
            return s.value;
    }
    return {};
}

std::optional<MarcRecord> MarcRecord::fromXml(const QByteArray &xml, QString *error)
{
    QXmlStreamReader reader(xml);
    MarcRecord record;
    bool inRecord = false;
    bool done = false;
    DataField *current = nullptr;
    while (!done && !reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        // The end of the first record is checked before start elements are filtered, so any later
        // records in the answer are ignored.
        if (token == QXmlStreamReader::EndElement && reader.name() == u"record"_s && inRecord) {
            done = true;
            continue;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        const QStringView name = reader.name();
        const QXmlStreamAttributes attributes = reader.attributes();
        if (name == u"record"_s) {
            inRecord = true;
        } else if (!inRecord) {
            continue;
        } else if (name == u"leader"_s) {
            // readElementText consumes the element up to its end tag, so the subfield and
            // control-field text is never seen as a separate token.
            record.m_leader = reader.readElementText();
        } else if (name == u"controlfield"_s) {
            record.m_controlFields.append(
                { attributes.value(u"tag"_s).toString(), reader.readElementText() });
        } else if (name == u"datafield"_s) {
            record.m_fields.append({ attributes.value(u"tag"_s).toString(), {} });
            // current is taken again after each append, because appending can move the elements
            // already in m_fields.
            current = &record.m_fields.last();
        } else if (name == u"subfield"_s && current) {
            const QString code = attributes.value(u"code"_s).toString();
            const QString value = reader.readElementText();
            if (code.size() == 1)
                current->subfields.append({ code.at(0), value });
        }
    }
    // Malformed XML ends reading with nullopt and a reason naming the XML error and its line.
    if (reader.hasError()) {
        if (error)
            *error = u"kayıt okunamadı (XML: %1, satır %2)"_s.arg(reader.errorString())
                         .arg(reader.lineNumber());
        return std::nullopt;
    }
    if (!inRecord) {
        if (error)
            *error = u"cevapta MARC kaydı yok"_s;
        return std::nullopt;
    }
    return record;
}

QString MarcRecord::controlField(const QString &tag) const
{
    for (const auto &[t, value] : m_controlFields) {
        if (t == tag)
            return value;
    }
    return {};
}

const MarcRecord::DataField *MarcRecord::field(const QString &tag) const
{
    for (const DataField &f : m_fields) {
        if (f.tag == tag)
            return &f;
    }
    return nullptr;
}

BookDetails MarcRecord::details(Format format) const
{
    return format == Format::Unimarc ? unimarcDetails() : marc21Details();
}

BookDetails MarcRecord::marc21Details() const
{
    BookDetails book;
    if (const DataField *f = field(u"245"_s))
        book.title = titleOf(*f, u'b');
    // Field 100 $a is turned into the cover order; without it, the statement of responsibility 245
    // $c is used as it stands.
    if (const DataField *f = field(u"100"_s))
        book.author = personName(f->first(u'a'));
    else if (const DataField *f245 = field(u"245"_s))
        book.author = clean(f245->first(u'c'));
    for (const DataField &f : m_fields) {
        // Only the first 700 field whose $e or $4 names a translator is used.
        if (f.tag != u"700"_s || !book.translator.isEmpty())
            continue;
        if (namesTranslator(f.first(u'e')) || namesTranslator(f.first(u'4')))
            book.translator = personName(f.first(u'a'));
    }
    // 264 (RDA) replaced 260 for the publication; either may be there.
    const DataField *rda = field(u"264"_s);
    readPublication(book, rda ? rda : field(u"260"_s), u'c');
    if (book.year == 0)
        book.year = firstYear(controlField(u"008"_s).mid(7, 4));
    if (const DataField *f = field(u"300"_s))
        book.pages = pageCount(f->first(u'a'));
    return book;
}

BookDetails MarcRecord::unimarcDetails() const
{
    BookDetails book;
    if (const DataField *f = field(u"200"_s))
        book.title = titleOf(*f, u'e');
    // In UNIMARC 700, $a holds the surname and $b the forename, so the forename is put first.
    if (const DataField *f = field(u"700"_s)) {
        const QString first = clean(f->first(u'b'));
        book.author = clean(f->first(u'a'));
        if (!first.isEmpty())
            book.author = first + u' ' + book.author;
    }
    for (const DataField &f : m_fields) {
        if (f.tag == u"702"_s && book.translator.isEmpty() && namesTranslator(f.first(u'4'))) {
            const QString first = clean(f.first(u'b'));
            book.translator
                = first.isEmpty() ? clean(f.first(u'a')) : first + u' ' + clean(f.first(u'a'));
        }
    }
    const DataField *production = field(u"214"_s);
    // Field 214 is preferred to 210, and the year is in $d; there is no fallback to a control
    // field for the year here.
    readPublication(book, production ? production : field(u"210"_s), u'd');
    if (const DataField *f = field(u"215"_s))
        book.pages = pageCount(f->first(u'a'));
    return book;
}

} // namespace belvira
