#pragma once

#include <QList>
#include <QWidget>
#include <functional>

class QAction;

namespace belvira {

class ArchivePage;
class BookListPage;
class LendingPage;
class LibraryData;
class LoansPage;
class MembersPage;
class Page;
class StartPage;
class StatisticsPage;

/**
 * The main window's content area "contentArea": the six pages over the library's shared
 * queries, of which at most one is shown, and the start page, shown while none of them is.
 * The one place where each page's class is chosen.
 */
class ContentPages : public QWidget
{
    Q_OBJECT

public:
    /** Builds the pages hidden; command looks up the commands their buttons carry out. */
    ContentPages(LibraryData &data, const std::function<QAction *(const QString &)> &command,
        QWidget *parent = nullptr);

    /** The page of that panel name ("Panel5", …), or null. */
    Page *page(const QString &name) const;
    QList<Page *> all() const;
    /** The page shown at the moment, or null before the first page command. */
    Page *visible() const;
    /** Shows page and hides every other, the start page too. */
    void showOnly(Page *page);

    BookListPage *bookList = nullptr; ///< Panel5
    ArchivePage *archive = nullptr; ///< Panel9
    LendingPage *lending = nullptr; ///< Panel11
    StatisticsPage *statistics = nullptr; ///< Panel12
    MembersPage *members = nullptr; ///< Panel13
    LoansPage *memberBooks = nullptr; ///< Panel49
    StartPage *start = nullptr; ///< StartPage, not one of the six: shown while none of them is
};

} // namespace belvira
