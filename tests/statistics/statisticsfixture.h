#pragma once

#include "librarydata.h"
#include "readingchart.h"
#include "scripteddialogs.h"
#include "statisticspage.h"

#include <QDate>
#include <QTemporaryDir>
#include <memory>

class QWidget;

namespace belvira {
class SrDBGrid;
}

namespace belvira::test {

struct Reading
{
    int member;
    QString name;
    QString title;
    QDate day;
};

/** Readings A, A, B: member 1 "A" read "Sabah" twice, member 2 "B" read "Akşam" once. */
extern const QList<Reading> threeReadings;

/** What a grid shows, row by row, its cells joined by "|". */
QStringList shownRows(SrDBGrid *grid);
/** Types text key by key, as a keyboard would (letters outside Latin-1 too). */
void typeText(QWidget *widget, const QString &text);
/** "name value" for each bar, top first. */
QStringList barTexts(const QVector<ReadingBar> &bars);
/** Reads the bars back from the chart's own series and axis, top bar first. */
QStringList drawnBars(ReadingChart *chart);

/**
 * A statistics page on its own Data.mdb in a temporary folder, with scripted dialogs, and the
 * ways a user reaches it: clicks on buttons, grid titles and grid rows, each followed by the
 * idle pass as the main window runs it.
 */
class StatisticsFixture
{
public:
    void setUp();
    void tearDown();

    template<typename T>
    T *child(const char *name)
    {
        T *w = m_page->findChild<T *>(QString::fromLatin1(name));
        if (!w)
            qFatal("no widget %s", name);
        return w;
    }

    void addReading(const Reading &r);
    void addReadings(const QList<Reading> &readings);
    void addMember(int number, const QString &name);
    int count(const QString &table);

    /** Opens the page as the main window does: shown, then activated, then an idle pass. */
    void openPage();
    void click(const char *button);
    void clickTitle(SrDBGrid *grid, int column);
    void clickRow(SrDBGrid *grid, int row);
    QStringList visibleSubPages();

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<LibraryData> m_data;
    std::unique_ptr<StatisticsPage> m_page;
};

} // namespace belvira::test
