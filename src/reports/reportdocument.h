#pragma once

#include "reportdefinition.h"

#include <QDate>
#include <QHash>
#include <QPageLayout>
#include <QString>
#include <functional>
#include <vector>

class QPagedPaintDevice;
class QPainter;

namespace belvira {

class Dataset;

/**
 * A prepared printed list: a definition, the printed texts of every row of its dataset (in the
 * dataset's current order and filter, as it held them when prepared), the named texts of the
 * title band and the print date. Pages follow from the band heights alone, so the page count
 * is known at once and any page can be painted by itself, on a printer, a PDF writer or a
 * preview image.
 */
class ReportDocument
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

    /** The paper, orientation and margins; the definition's unless the user set up the page. */
    QPageLayout pageLayout() const { return m_layout; }
    void setPageLayout(const QPageLayout &layout) { m_layout = layout; }

    int rowCount() const { return m_rowCount; }
    /** Detail rows that fit between the title band and the page footer (at least one). */
    int rowsPerPage() const;
    /** Pages of the list; an empty list still prints one page with its title. */
    int pageCount() const;
    /** The printed text of a cell (row and column from 0). */
    QString cell(int row, int column) const;

    /**
     * Paints page (from 0) with the painter's origin at the top-left of the printable area, in
     * the units of the painter's device.
     */
    void paintPage(QPainter &painter, int page) const;

    /** Told after each page the pages done and the pages to print; false stops the printing. */
    using Progress = std::function<bool(int done, int total)>;

    /**
     * Prints pages fromPage..toPage (from 1; 0 means to the last) on device, in the
     * document's page layout. False when the device cannot be painted on or progress stopped.
     */
    bool print(QPagedPaintDevice &device, int fromPage = 1, int toPage = 0,
        const Progress &progress = {}) const;

    /** The family every text is drawn in: Arial where installed, else Liberation Sans. */
    static QString fontFamily();

private:
    ReportDefinition m_definition;
    QHash<QString, QString> m_texts;
    QDate m_printDate;
    QPageLayout m_layout;
    std::vector<QString> m_cells; ///< row by row, one per column
    int m_rowCount = 0;
};

} // namespace belvira
