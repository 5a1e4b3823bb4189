#pragma once

#include <QWidget>
#include <array>

class QCheckBox;
class QProgressBar;

namespace belvira {

class Dataset;

/**
 * The settings window's "Tablo Sil" tab "TabSheet3": a box per library table, and "Seçili
 * Kaydı Sil" (BitBtn3) empties the ticked ones through the main window's datasets after a
 * question that names each list a search or a chosen member narrows, with a progress bar.
 */
class PurgeTablesTab : public QWidget
{
    Q_OBJECT

public:
    /** The main window's datasets the tab empties, one per table. */
    struct Datasets
    {
        Dataset *books = nullptr; ///< Liste
        Dataset *members = nullptr; ///< Uyeler
        Dataset *loans = nullptr; ///< Odunc
        Dataset *archive = nullptr; ///< Zayi
        Dataset *readings = nullptr; ///< OkumaSayisi
        Dataset *holds = nullptr; ///< Ayirtma
    };

    explicit PurgeTablesTab(QWidget *parent = nullptr);

    void setDatasets(const Datasets &datasets) { m_datasets = datasets; }

private:
    static constexpr int TableCount = 6;

    void setAllBoxes(bool checked);
    void purgeSelected(); // BitBtn3Click
    void purgeTable(Dataset *dataset, const QString &what);
    /** The question before a purge, with the count of each ticked list that is narrowed. */
    QString purgeQuestion(const std::array<Dataset *, TableCount> &datasets);

    Datasets m_datasets;
    std::array<QCheckBox *, TableCount> m_boxes {};
    QProgressBar *m_progress = nullptr;
};

} // namespace belvira
