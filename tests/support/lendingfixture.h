#pragma once

#include "librarydata.h"
#include "teststore.h"

#include <QDate>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariantMap>
#include <memory>

namespace belvira::test {

/**
 * A fresh Data.mdb in its own temporary folder for the lending, loans and archive pages, with
 * today fixed at 1 March 2026 (restored to the real clock when the fixture goes). Rows are
 * written straight into the store; openShared() then opens the shared queries as the main
 * window does when it is shown.
 */
class LendingFixture
{
public:
    static QDate fixedToday() { return QDate(2026, 3, 1); }

    LendingFixture();
    ~LendingFixture();

    LibraryData &data() { return *m_data; }
    void openShared() { m_data->openShared(); }

    /** Book n (fullBook(n)) with these columns replaced, into Liste, Odunc or Zayi. */
    void addBook(const QString &table, int n, const QVariantMap &changes = {});
    void addMember(int number, const QString &name, const QString &note = QString());
    /** Book n on loan to a member, lent on lent and due on due. */
    void addLoan(int n, int member, const QString &name, const QDate &lent, const QDate &due,
        const QVariantMap &changes = {});

    int count(const QString &table);
    /** The inventory numbers a table holds, in number order. */
    QStringList numbers(const QString &table);
    /** One column of the first row of table whose inventory number is number. */
    QVariant stored(const QString &table, const QString &number, const QString &column);

private:
    QTemporaryDir m_dir;
    TestStore m_store;
    std::unique_ptr<LibraryData> m_data;
};

} // namespace belvira::test
