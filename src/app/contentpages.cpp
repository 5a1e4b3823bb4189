/*
 * Builds six pages and the start page into one margin-free column, all reading the same
 * LibraryData. Which page shows is decided only by hiding the others. page() and visible() both
 * search all() in its fixed order and take the first match. showOnly() keeps at most one page
 * unhidden by showing the chosen page and then hiding every other one.
 */
#include "contentpages.h"

#include "archivepage.h"
#include "booklistpage.h"
#include "lendingpage.h"
#include "loanspage.h"
#include "memberspage.h"
#include "startpage.h"
#include "statisticspage.h"

#include <QVBoxLayout>

namespace belvira {

using namespace Qt::StringLiterals;

ContentPages::ContentPages(
    LibraryData &data, const std::function<QAction *(const QString &)> &command, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"contentArea"_s);
    auto layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    bookList = new BookListPage(data, this);
    bookList->setCommands(command);
    archive = new ArchivePage(data, this);
    archive->setCommands(command);
    lending = new LendingPage(data, this);
    statistics = new StatisticsPage(data, this);
    members = new MembersPage(data, this);
    members->setCommands(command);
    memberBooks = new LoansPage(data, this);
    memberBooks->setCommands(command);
    // The six pages start hidden. The start page is added last and is the one seen until
    // showOnly() is first called.
    for (Page *p : all()) {
        p->hide();
        layout->addWidget(p);
    }
    start = new StartPage(data, this);
    layout->addWidget(start);
}

Page *ContentPages::page(const QString &name) const
{
    for (Page *p : all()) {
        if (p->objectName() == name)
            return p;
    }
    return nullptr;
}

QList<Page *> ContentPages::all() const
{
    return { bookList, archive, lending, statistics, members, memberBooks };
}

Page *ContentPages::visible() const
{
    for (Page *p : all()) {
        if (!p->isHidden())
            return p;
    }
    return nullptr;
}

void ContentPages::showOnly(Page *page)
{
    // The start page is hidden on every call, even when the chosen page was already the one shown.
    start->hide();
    page->show();
    for (Page *other : all()) {
        if (other != page)
            other->hide();
    }
}

} // namespace belvira
