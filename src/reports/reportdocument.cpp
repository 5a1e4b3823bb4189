/*
 * Reads a dataset once into printed texts and works out a report's pages from its band heights.
 * The constructor maps each column to a field, formats every cell and stores them row by row;
 * rowsPerPage and pageCount use only the page layout and the definition, and cell reads back what
 * was stored.
 */
#include "reportdocument.h"

#include "dataset.h"

#include <QRectF>
#include <cmath>

namespace belvira {

namespace {
/** The text a value prints as: dates as dd.MM.yyyy, whole numbers without decimals. */
QString printedText(const QVariant &value, FieldType type)
{
    if (value.isNull())
        return {};
    switch (type) {
    case FieldType::Date:
        return value.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    case FieldType::Float: {
        const double number = value.toDouble();
        // Whole numbers under 1e15 drop their decimals: 3.0 prints 3, 2.5 prints 2.50.
        if (std::floor(number) == number && std::abs(number) < 1e15)
            return QString::number(qint64(number));
        return QString::number(number, 'f', 2);
    }
    default:
        return value.toString();
    }
}
} // namespace

ReportDocument::ReportDocument(ReportDefinition definition, const Dataset &data)
    : PagedDocument(definition.pageLayout())
    , m_definition(std::move(definition))
{
    const int columns = m_definition.columns.size();
    QVector<int> fieldIndex(columns, -1);
    QVector<FieldType> fieldType(columns, FieldType::Text);
    for (int c = 0; c < columns; ++c) {
        // A field the dataset lacks gives -1, and that column prints empty in every row.
        fieldIndex[c] = data.fieldIndex(m_definition.columns.at(c).field);
        if (fieldIndex[c] >= 0)
            fieldType[c] = data.field(fieldIndex[c]).type;
    }
    // An inactive dataset gives no rows, and so one page with the title alone.
    m_rowCount = data.isActive() ? data.recordCount() : 0;
    m_cells.reserve(size_t(m_rowCount) * size_t(columns));
    for (int row = 0; row < m_rowCount; ++row) {
        for (int c = 0; c < columns; ++c) {
            const int field = fieldIndex.at(c);
            QString text
                = field < 0 ? QString() : printedText(data.valueAt(row, field), fieldType.at(c));
            // Compared with the row above as printed, so values that print alike count as repeats.
            if (m_definition.columns.at(c).blankRepeats && row > 0 && !text.isEmpty()
                && text == printedText(data.valueAt(row - 1, field), fieldType.at(c))) {
                text.clear();
            }
            m_cells.push_back(std::move(text));
        }
    }
}

int ReportDocument::rowsPerPage() const
{
    const double printable = pageLayout().paintRect(QPageLayout::Millimeter).height();
    // Portrait Letter with the list margins: 279.4 mm less 15 and 10 leaves 254.4, less 27 and 6
    // leaves 221.4, which holds 44 rows of 5 mm.
    const double room = printable - m_definition.titleHeight - m_definition.footerHeight;
    // A hair of tolerance so that rows filling the room exactly are not pushed over.
    return std::max(1, int(std::floor(room / m_definition.detailHeight + 1e-6)));
}

int ReportDocument::pageCount() const
{
    const int perPage = rowsPerPage();
    // Rounds up: 45 rows at 44 per page make 2 pages, and 0 rows still make 1.
    return std::max(1, (m_rowCount + perPage - 1) / perPage);
}

QString ReportDocument::cell(int row, int column) const
{
    const int columns = m_definition.columns.size();
    if (row < 0 || row >= m_rowCount || column < 0 || column >= columns)
        return {};
    return m_cells.at(size_t(row) * size_t(columns) + size_t(column));
}

} // namespace belvira
