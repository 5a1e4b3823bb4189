#pragma once

#include "pageddocument.h"
#include "reportdefinition.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <vector>

namespace belvira {

class Dataset;

/**
 * A prepared printed list: a definition, the printed texts of every row of its dataset (in the
 * dataset's current order and filter, as it held them when prepared), the named texts of the
 * title band and the print date. Pages follow from the band heights alone, so the page count
 * is known at once and any page can be painted by itself, on a printer, a PDF writer or a
 * preview image.
 */
class ReportDocument : public PagedDocument
{
public:
    /** Reads the rows of data now; data may change or close afterwards. */
    ReportDocument(ReportDefinition definition, const Dataset &data);

    const ReportDefinition &definition() const { return m_definition; }

    /** Sets a named text of the title band (MemoOkul, MemoListe). */
    void setText(const QString &name, const QString &text) { m_texts.insert(name, text); }
    QString text(const QString &name) const { return m_texts.value(name); }
    void setPrintDate(const QDate &date) { m_printDate = date; }
    QDate printDate() const { return m_printDate; }

    int rowCount() const { return m_rowCount; }
    /** Detail rows that fit between the title band and the page footer (at least one). */
    int rowsPerPage() const;
    /** Pages of the list; an empty list still prints one page with its title. */
    int pageCount() const override;
    /** The printed text of a cell (row and column from 0). */
    QString cell(int row, int column) const;

    void paintPage(QPainter &painter, int page) const override;
    /** The class and list title (MemoListe). */
    QString documentTitle() const override { return text(QStringLiteral("MemoListe")); }
    QString fileName() const override { return m_definition.name; }

private:
    ReportDefinition m_definition;
    QHash<QString, QString> m_texts;
    QDate m_printDate;
    std::vector<QString> m_cells; ///< row by row, one per column
    int m_rowCount = 0;
};

} // namespace belvira
