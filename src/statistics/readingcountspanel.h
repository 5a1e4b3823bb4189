#pragma once

#include "readingcounts.h"

#include <QWidget>

class QLineEdit;
class QPushButton;
class QSplitter;

namespace belvira {

class Dataset;
class ReadingChart;
class SrDBGrid;
class TitleSort;

/**
 * A sub-page of the statistics page that lists reading counts: "Panel20" (books read per
 * member, QSayi1) or "Panel22" (readings per book, QSayi3). A limit field keeps only the
 * counts of at least that many readings; beside the grid a bar chart shows the highest ten.
 */
class ReadingCountsPanel : public QWidget
{
    Q_OBJECT

public:
    ReadingCountsPanel(Dataset &counts, ReadingCount kind, QWidget *parent = nullptr);
    ~ReadingCountsPanel() override;

    ReadingCount kind() const { return m_kind; }
    QLineEdit *limitEdit() const { return m_limitEdit; }
    QPushButton *printButton() const { return m_printButton; }
    SrDBGrid *grid() const { return m_grid; }
    ReadingChart *chart() const { return m_chart; }

    /**
     * The limit field changed: the counts are opened again with the limit (none while the
     * field is empty). Text that is not a whole number is refused and the field goes back to
     * its last accepted text; the query keeps that one's limit.
     */
    void limitChanged();
    /** Enables "Yazdır" exactly while the list has rows. */
    void updatePrintButton();

Q_SIGNALS:
    /** "Yazdır" was pressed. */
    void printRequested();

private:
    QWidget *createLimitRow(const QString &limitCaption);

    Dataset &m_counts;
    ReadingCount m_kind;
    QLineEdit *m_limitEdit = nullptr; ///< Edit6 / Edit8
    QPushButton *m_printButton = nullptr; ///< BtnIst1 / BtnIst3
    SrDBGrid *m_grid = nullptr; ///< DBGrid2 / DBGrid4
    ReadingChart *m_chart = nullptr; ///< ReadersChart / BooksChart
    QSplitter *m_splitter = nullptr;
    TitleSort *m_titleSort = nullptr;
    QString m_acceptedLimit;
};

} // namespace belvira
