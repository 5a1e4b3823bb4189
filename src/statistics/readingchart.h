#pragma once

#include <QChartView>
#include <QPointer>
#include <QVector>

namespace belvira {

class Dataset;

/** One bar of a reading chart: a member's name or a book's title and its reading count. */
struct ReadingBar
{
    QString name;
    int value = 0;

    bool operator==(const ReadingBar &other) const
    {
        return name == other.name && value == other.value;
    }
    bool operator!=(const ReadingBar &other) const { return !(*this == other); }
};

/**
 * A horizontal bar chart of the highest reading counts of QSayi1 or QSayi3 (first column the
 * name, second the count), highest at the top. It follows its dataset: every reopen (a new
 * limit, the page opened again) redraws it, while a sort of the grid, which changes no count,
 * leaves it alone.
 */
class ReadingChart : public QChartView
{
    Q_OBJECT

public:
    static constexpr int MaxBars = 10;

    /** title heads the chart; valueTitle names the counts (the bar set and the value axis). */
    ReadingChart(const QString &title, const QString &valueTitle, QWidget *parent = nullptr);
    ~ReadingChart() override;

    void setDataset(Dataset *counts);

    /** What the chart shows, top bar first. */
    QVector<ReadingBar> bars() const { return m_bars; }

    /** The at most max highest counts of counts, highest first; equal counts in Turkish order. */
    static QVector<ReadingBar> topBars(const Dataset &counts, int max = MaxBars);

    /** Reads the dataset again and redraws when the bars changed. */
    void refresh();

private:
    void rebuild();

    QPointer<Dataset> m_counts;
    QString m_valueTitle;
    QVector<ReadingBar> m_bars;
};

} // namespace belvira
