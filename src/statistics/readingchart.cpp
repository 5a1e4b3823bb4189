#include "readingchart.h"

#include "dataset.h"
#include "turkishorder.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QHorizontalBarSeries>
#include <QLocale>
#include <QValueAxis>
#include <algorithm>
#include <cmath>
#include <vector>

namespace belvira {

using namespace Qt::StringLiterals;

namespace {

constexpr int MaxLabelChars = 30;
constexpr int MaxTicks = 8;

/**
 * The category label of the bar at rank (0 = top). The rank keeps labels apart: the axis
 * merges equal categories, and two long titles may share their first characters.
 */
QString barLabel(int rank, const QString &name)
{
    QString shown = name.isEmpty() ? u"—"_s : name;
    if (shown.size() > MaxLabelChars)
        shown = shown.left(MaxLabelChars - 1).trimmed() + u"…"_s;
    return QString::number(rank + 1) + u". "_s + shown;
}

/** A tick step of 1, 2 or 5 times a power of ten that gives at most MaxTicks ticks. */
int tickStep(int maximum)
{
    int power = 1;
    for (;;) {
        for (int factor : { 1, 2, 5 }) {
            const int step = factor * power;
            if (maximum <= step * MaxTicks)
                return step;
        }
        power *= 10;
    }
}

} // namespace

ReadingChart::ReadingChart(const QString &title, const QString &valueTitle, QWidget *parent)
    : QChartView(parent)
    , m_valueTitle(valueTitle)
{
    auto *chart = new QChart;
    chart->setTitle(title);
    QFont titleFont = chart->titleFont();
    titleFont.setBold(true);
    chart->setTitleFont(titleFont);
    chart->legend()->hide();
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setBackgroundRoundness(0);
    chart->setMargins(QMargins(4, 4, 8, 4));
    // The view starts with a chart of its own, which it lets go of, not deletes.
    QChart *const blank = this->chart();
    setChart(chart);
    delete blank;
    setRenderHint(QPainter::Antialiasing);
    setMinimumWidth(160); // beside its list on a 1024-pixel screen
}

ReadingChart::~ReadingChart() = default;

void ReadingChart::setDataset(Dataset *counts)
{
    if (m_counts)
        disconnect(m_counts, nullptr, this, nullptr);
    m_counts = counts;
    if (m_counts)
        connect(m_counts, &Dataset::reset, this, &ReadingChart::refresh);
    refresh();
}

QVector<ReadingBar> ReadingChart::topBars(const Dataset &counts, int max)
{
    if (!counts.isActive() || counts.fieldCount() < 2 || max <= 0)
        return {};
    const int rows = counts.recordCount();
    struct Entry
    {
        int value;
        QString name;
    };
    std::vector<Entry> entries;
    entries.reserve(size_t(rows));
    for (int row = 0; row < rows; ++row)
        entries.push_back({ counts.valueAt(row, 1).toInt(), counts.valueAt(row, 0).toString() });

    // Selecting the top in one pass keeps a list of thousands of titles cheap; which of many
    // equal counts make the cut is decided by code points there, the Turkish order below.
    const size_t shown = std::min(entries.size(), size_t(max));
    std::partial_sort(entries.begin(), entries.begin() + qsizetype(shown), entries.end(),
        [](const Entry &a, const Entry &b) {
            return a.value != b.value ? a.value > b.value : a.name < b.name;
        });
    entries.resize(shown);

    const TurkishOrder order;
    std::stable_sort(entries.begin(), entries.end(), [&](const Entry &a, const Entry &b) {
        return a.value != b.value ? a.value > b.value : order(a.name, b.name);
    });

    QVector<ReadingBar> bars;
    bars.reserve(qsizetype(shown));
    for (const Entry &e : entries)
        bars.append({ e.name, e.value });
    return bars;
}

void ReadingChart::refresh()
{
    QVector<ReadingBar> bars = m_counts ? topBars(*m_counts) : QVector<ReadingBar>();
    if (bars == m_bars && !chart()->series().isEmpty())
        return;
    m_bars = std::move(bars);
    rebuild();
}

void ReadingChart::rebuild()
{
    QChart *chart = this->chart();
    chart->removeAllSeries();
    const QList<QAbstractAxis *> axes = chart->axes();
    for (QAbstractAxis *axis : axes) {
        chart->removeAxis(axis);
        delete axis;
    }

    // Horizontal bars are laid out from the bottom up: the highest count goes in last.
    auto *set = new QBarSet(m_valueTitle);
    set->setColor(QColor(58, 95, 168));
    set->setBorderColor(QColor(40, 66, 120));
    set->setLabelColor(Qt::white);
    QStringList categories;
    int maximum = 1;
    for (qsizetype i = m_bars.size() - 1; i >= 0; --i) {
        set->append(m_bars.at(i).value);
        categories.append(barLabel(int(i), m_bars.at(i).name));
        maximum = std::max(maximum, m_bars.at(i).value);
    }

    auto *series = new QHorizontalBarSeries;
    series->append(set);
    series->setBarWidth(0.7);
    series->setLabelsVisible(true);
    series->setLabelsPosition(QAbstractBarSeries::LabelsInsideEnd);
    series->setLabelsFormat(u"@value"_s);
    chart->addSeries(series);

    auto *names = new QBarCategoryAxis;
    names->append(categories);
    names->setGridLineVisible(false);
    chart->addAxis(names, Qt::AlignLeft);
    series->attachAxis(names);

    const int step = tickStep(maximum);
    auto *values = new QValueAxis;
    values->setTitleText(m_valueTitle);
    values->setLabelFormat(u"%d"_s);
    values->setRange(0, std::ceil(double(maximum) / step) * step);
    values->setTickType(QValueAxis::TicksDynamic);
    values->setTickAnchor(0);
    values->setTickInterval(step);
    values->setMinorTickCount(0);
    chart->addAxis(values, Qt::AlignBottom);
    series->attachAxis(values);
}

} // namespace belvira
