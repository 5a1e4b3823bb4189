// The book list page in its running widgets, offscreen: one keystroke in the search box up to
// the repainted grid, a title click up to the resorted and repainted grid, and how many rows
// a scroll paints. 100,000 and 1,000,000 books by default; other sizes as arguments.
#include "benchutil.h"
#include "booklistpage.h"
#include "catalogue.h"
#include "librarydata.h"
#include "srdbgrid.h"
#include "srgriddelegate.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QSet>
#include <QTemporaryDir>
#include <QWindow>
#include <algorithm>

using namespace belvira;
using namespace belvira::bench;

namespace {

/** The grid's own painting, counting the rows it is asked to paint. */
class CountingDelegate : public SrGridDelegate
{
public:
    using SrGridDelegate::SrGridDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
        const QModelIndex &index) const override
    {
        ++cells;
        rows.insert(index.row());
        SrGridDelegate::paint(painter, option, index);
    }
    void clear() const
    {
        cells = 0;
        rows.clear();
    }

    mutable int cells = 0;
    mutable QSet<int> rows;
};

void key(QWidget *widget, int code, const QString &text = QString())
{
    QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, text);
    QCoreApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier, text);
    QCoreApplication::sendEvent(widget, &release);
}

/** Runs f, then paints the grid as the event loop would, and returns the time of both. */
template<typename F>
double untilPainted(SrDBGrid *grid, F &&f)
{
    return timeMs([&] {
        f();
        grid->viewport()->repaint();
        grid->horizontalHeader()->viewport()->repaint();
    });
}

void clickTitle(SrDBGrid *grid, int column)
{
    // The header's clicked signal is what the title sort listens to; a synthetic press and
    // release at the section's centre goes the same way through QHeaderView.
    QHeaderView *header = grid->horizontalHeader();
    const QPointF centre(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
        header->height() / 2);
    for (QEvent::Type type : { QEvent::MouseButtonPress, QEvent::MouseButtonRelease }) {
        QMouseEvent event(type, centre, header->viewport()->mapToGlobal(centre), Qt::LeftButton,
            type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(header->viewport(), &event);
    }
}

void typingBench(BookListPage &page, int books, int criterion, const QString &keys)
{
    SrDBGrid *grid = page.grid();
    auto search = page.findChild<QLineEdit *>(QStringLiteral("Edit1"));
    page.findChild<QComboBox *>(QStringLiteral("ComboBox1"))->setCurrentIndex(criterion);
    QList<double> times;
    double worstIdle = 0;
    for (const QChar c : keys) {
        const double ms = untilPainted(grid, [&] { key(search, 0, QString(c)); });
        times.append(ms);
        report(QStringLiteral("keystroke '%1' -> %2 rows (%3 books)")
                   .arg(search->text())
                   .arg(grid->model()->rowCount())
                   .arg(books),
            ms, "ms");
        // Between two keys of a quick typist (about eight a second) the event loop runs and
        // frees the previous results a slice per pass; a key that comes meanwhile waits for
        // at most the pass under way.
        QElapsedTimer typist;
        typist.start();
        while (typist.elapsed() < 120)
            worstIdle = std::max(worstIdle, timeMs([] { QCoreApplication::processEvents(); }));
    }
    std::sort(times.begin(), times.end());
    report(QStringLiteral("  worst keystroke of \"%1\"").arg(keys), times.last(), "ms");
    report(QStringLiteral("  longest pass of the event loop between two keys"), worstIdle, "ms");
    // Back to the whole list, one Backspace at a time; the last one reads every book.
    while (search->text().size() > 1)
        key(search, Qt::Key_Backspace);
    QElapsedTimer pause;
    pause.start();
    while (pause.elapsed() < 300)
        QCoreApplication::processEvents();
    const double all = untilPainted(grid, [&] { key(search, Qt::Key_Backspace); });
    report(QStringLiteral("last Backspace: whole list again (%1 books)").arg(books), all, "ms");
}

void sortBench(BookListPage &page, int books)
{
    SrDBGrid *grid = page.grid();
    const struct
    {
        int column;
        const char *what;
    } clicks[] = { { 1, "title, ascending" }, { 1, "title, descending" },
        { 2, "author, ascending" }, { 0, "inventory number" }, { 10, "pages (integer)" } };
    for (const auto &click : clicks) {
        const double ms = untilPainted(grid, [&] { clickTitle(grid, click.column); });
        report(QStringLiteral("title click: %1 (%2 books)")
                   .arg(QString::fromLatin1(click.what))
                   .arg(books),
            ms, "ms");
    }
}

void scrollBench(BookListPage &page, int books)
{
    SrDBGrid *grid = page.grid();
    auto delegate = new CountingDelegate(grid);
    grid->setItemDelegate(delegate);
    grid->setFocus();
    const int visibleRows
        = grid->viewport()->height() / grid->verticalHeader()->defaultSectionSize() + 1;

    delegate->clear();
    const double pageMs = untilPainted(grid, [&] {
        for (int i = 0; i < 10; ++i) {
            key(grid, Qt::Key_PageDown);
            grid->viewport()->repaint();
        }
    });
    report(QStringLiteral("10 x PageDown, each painted (%1 books)").arg(books), pageMs, "ms");
    report(QStringLiteral("  rows painted by them (about %1 on screen)").arg(visibleRows),
        delegate->rows.size(), "rows");

    delegate->clear();
    const double endMs = untilPainted(grid, [&] { key(grid, Qt::Key_End); });
    report(QStringLiteral("End: to the last book and painted (%1 books)").arg(books), endMs, "ms");
    report(QStringLiteral("  rows painted"), delegate->rows.size(), "rows");
    report(QStringLiteral("  cells painted"), delegate->cells, "cells");
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    const QList<int> sizes = sizesFromArguments(argc, argv);

    for (int books : sizes) {
        QTemporaryDir dir;
        BenchStore store;
        report(QStringLiteral("store: %1").arg(store.name()), books, "books");
        {
            LibraryData data(dir.path());
            generateCatalogue(data.connection(), { books });
        }
        const double before = anonymousMb();
        LibraryData data(dir.path());
        data.openShared();
        BookListPage page(data);
        page.resize(1280, 760);
        page.show();
        // Painting needs an exposed window, which the event loop brings.
        while (!page.windowHandle() || !page.windowHandle()->isExposed())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QCoreApplication::processEvents();
        const double showMs = untilPainted(page.grid(), [&] { page.activate(); });
        report(
            QStringLiteral("show the page: reopen and paint (%1 books)").arg(books), showMs, "ms");
        report(QStringLiteral("memory held by the open list (%1 books, %2 rows held)")
                   .arg(books)
                   .arg(data.query1().heldRows()),
            anonymousMb() - before, "MB");

        typingBench(page, books, 1, QStringLiteral("şeker ı"));
        typingBench(page, books, 2, QStringLiteral("ayşe"));
        typingBench(page, books, 0, QStringLiteral("0123"));
        sortBench(page, books);
        // The user looks at the sorted list a moment: the store counts it meanwhile.
        QElapsedTimer moment;
        moment.start();
        while (moment.elapsed() < 100)
            QCoreApplication::processEvents();
        scrollBench(page, books);
        report(QStringLiteral("peak resident memory so far"), peakResidentMb(), "MB");
    }
    return 0;
}
