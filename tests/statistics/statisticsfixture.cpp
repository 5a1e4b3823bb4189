/*
 * Shared helpers and a fixture for the statistics page tests. setUp builds a temporary folder,
 * scripted dialogs, the library data in that folder and the page on that data, and tearDown
 * destroys them in reverse order. Rows are inserted straight through the connection before
 * openPage, which follows the main window's order of show, activate and idle pass. The click
 * helpers send real mouse events, and for buttons and rows they run the idle pass afterwards so
 * that enabled states and labels settle. Free functions return what a grid shows and what a chart
 * holds or draws as plain strings that tests can compare.
 */
#include "statisticsfixture.h"

#include "connection.h"
#include "datasetmodel.h"
#include "srdbgrid.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QClipboard>
#include <QHeaderView>
#include <QHorizontalBarSeries>
#include <QKeyEvent>
#include <QTest>

namespace belvira::test {

// Member 1 "A" reads one title twice and member 2 "B" reads another once, so the reader counts are
// A 2 and B 1 and the book counts are Sabah 2 and Akşam 1.
const QList<Reading> threeReadings = {
    { 1, "A", "Sabah", QDate(2026, 1, 5) },
    { 1, "A", "Sabah", QDate(2026, 2, 5) },
    { 2, "B", "Akşam", QDate(2026, 1, 9) },
};

QStringList shownRows(SrDBGrid *grid)
{
    QStringList rows;
    DatasetModel *model = grid->datasetModel();
    // Reads the model rather than the painted view, so rows outside the viewport count too; each
    // cell is trimmed so that padding in display text does not change comparisons.
    for (int r = 0; r < model->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < model->columnCount(); ++c)
            cells.append(model->displayText(r, c).trimmed());
        rows.append(cells.join('|'));
    }
    return rows;
}

void typeText(QWidget *widget, const QString &text)
{
    for (const QChar c : text) {
        // The key code is the upper-case code point, as key presses carry for letters, while the
        // event text keeps the original character: typing "ı" sends the code of "I" but inserts
        // "ı".
        const int key = c.toUpper().unicode();
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
        // sendEvent delivers the press and its release to this widget directly and synchronously.
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &release);
    }
}

QStringList barTexts(const QVector<ReadingBar> &bars)
{
    QStringList texts;
    for (const ReadingBar &bar : bars)
        texts.append(bar.name + " " + QString::number(bar.value));
    return texts;
}

QStringList drawnBars(ReadingChart *chart)
{
    QStringList texts;
    const QList<QAbstractSeries *> series = chart->chart()->series();
    // No series yet gives an empty list, which matches an empty expected list.
    if (series.isEmpty())
        return texts;
    auto *bars = qobject_cast<QHorizontalBarSeries *>(series.first());
    auto *axis = qobject_cast<QBarCategoryAxis *>(chart->chart()->axes(Qt::Vertical).value(0));
    // A series of another kind, a missing category axis or no bar set gives the single marker "<no
    // bars>", so the comparison fails visibly instead of matching an empty list.
    if (!bars || !axis || bars->barSets().isEmpty())
        return { "<no bars>" };
    QBarSet *set = bars->barSets().first();
    const QStringList labels = axis->categories();
    // Walks from the last value down because index 0 of a vertical category axis sits at the
    // bottom, so the result is top first; the labels come from the axis categories, so label "1.
    // A" with value 2 gives "1. A 2".
    for (int i = set->count() - 1; i >= 0; --i)
        texts.append(labels.value(i) + " " + QString::number(set->at(i)));
    return texts;
}

void StatisticsFixture::setUp()
{
    // Each object is created after what it uses: the data needs the folder's path, and the page
    // takes the data by reference.
    m_dir = std::make_unique<QTemporaryDir>();
    m_dialogs = std::make_unique<ScriptedDialogs>();
    m_data = std::make_unique<LibraryData>(m_dir->path());
    m_page = std::make_unique<StatisticsPage>(*m_data);
    // A fixed size keeps the header sections and cell rectangles that the click helpers aim at in
    // stable positions.
    m_page->resize(1100, 650);
}

void StatisticsFixture::tearDown()
{
    // Destroyed in reverse of setUp: the page goes before the data it refers to, and the data goes
    // before the folder that holds its database file.
    m_page.reset();
    m_data.reset();
    m_dialogs.reset();
    m_dir.reset();
    // Clearing the clipboard keeps text copied or pasted in one test from reaching the next.
    QApplication::clipboard()->clear();
}

void StatisticsFixture::addReading(const Reading &r)
{
    // BasimYeri is always 'Roman' and Sayfa is 100 plus the title length, so "Sabah" gets 105 and
    // "Gece" 104; the day is stored as ISO text.
    m_data->connection().exec("INSERT INTO OkumaSayisi (OgrenciNo, OgrenciAdi, KitapAdi, "
                              "BasimYeri, Sayfa, Tarih) VALUES (:no, :name, :title, 'Roman', "
                              ":pages, :day)",
        { { "no", r.member }, { "name", r.name }, { "title", r.title },
            { "pages", 100 + r.title.size() }, { "day", r.day.toString(Qt::ISODate) } });
}

void StatisticsFixture::addReadings(const QList<Reading> &readings)
{
    for (const Reading &r : readings)
        addReading(r);
}

void StatisticsFixture::addMember(int number, const QString &name)
{
    m_data->connection().exec("INSERT INTO Uyeler (UyeNo, UyeAdi) VALUES (:no, :name)",
        { { "no", number }, { "name", name } });
}

int StatisticsFixture::count(const QString &table)
{
    // The table name is joined into the SQL, so only fixed table names from the tests go here.
    return m_data->connection().scalar("SELECT COUNT(*) FROM " + table).toInt();
}

void StatisticsFixture::openPage()
{
    // Shared data is opened before the page is shown and activated; qFatal ends the whole run if
    // the window is never exposed, because the mouse positions used later depend on it.
    m_data->openShared();
    m_page->show();
    if (!QTest::qWaitForWindowExposed(m_page.get()))
        qFatal("the statistics page was never exposed");
    m_page->activate();
    m_page->updateIdleState();
}

void StatisticsFixture::click(const char *button)
{
    QTest::mouseClick(child<QAbstractButton>(button), Qt::LeftButton);
    // The idle pass after the click updates enabled buttons and count labels, as the main window's
    // idle handling does.
    m_page->updateIdleState();
}

void StatisticsFixture::clickTitle(SrDBGrid *grid, int column)
{
    QHeaderView *header = grid->horizontalHeader();
    // Aims at the section's centre in header viewport coordinates: its scrolled left edge plus
    // half its width, at half the header height. Unlike the other click helpers, no idle pass
    // follows.
    const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
        header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
}

void StatisticsFixture::clickRow(SrDBGrid *grid, int row)
{
    // Clicks the centre of the column 1 cell of the given model row, in viewport coordinates, and
    // then runs the idle pass.
    const QRect cell = grid->visualRect(grid->model()->index(row, 1));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    m_page->updateIdleState();
}

QStringList StatisticsFixture::visibleSubPages()
{
    QStringList names;
    for (const char *name : { "Panel20", "Panel22", "Panel23", "Panel1" }) {
        // isHidden reads the widget's own hidden flag, so the answer does not depend on whether
        // its parents are shown; the names come back in this fixed order.
        if (!child<QWidget>(name)->isHidden())
            names.append(name);
    }
    return names;
}

} // namespace belvira::test
