#pragma once

#include "connection.h"
#include "dataset.h"
#include "libraryschema.h"
#include "testdata.h"
#include "teststore.h"

#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace belvira::test {

inline QString titleAt(const Dataset &d, int row)
{
    return d.valueAt(row, d.fieldIndex(QStringLiteral("KitapAdi"))).toString();
}

inline QStringList titles(const Dataset &d)
{
    QStringList result;
    for (int i = 0; i < d.recordCount(); ++i)
        result.append(titleAt(d, i));
    return result;
}

/**
 * True when this run reads the datasets that can be windowed a window at a time (the suite
 * runs once each way: BELVIRA_TEST_WINDOWED=1 for the second).
 */
inline bool windowedRun()
{
    return qEnvironmentVariableIntValue("BELVIRA_TEST_WINDOWED") == 1;
}

/**
 * A library file of its own for each test, with the book list "Query1" (all of Liste by
 * inventory number) on it, not yet open.
 */
class DatasetFixture
{
protected:
    void openStore()
    {
        QVERIFY(m_dir.isValid());
        m_db.reset();
        m_store.reset();
        m_store = std::make_unique<TestStore>();
        m_db = std::make_unique<Connection>();
        static int serial = 0;
        m_db->openStore(m_dir.filePath(QStringLiteral("t%1.db").arg(++serial)), libraryTables());
        m_books = std::make_unique<Dataset>(*m_db, QStringLiteral("Query1"));
        m_books->setSql(
            { QStringLiteral("Select * From Liste"), QStringLiteral("Order By DemirbasNo") });
        m_books->setWindowed(windowedRun());
    }
    void closeStore()
    {
        m_books.reset();
        m_db.reset();
        m_store.reset();
    }
    void addBooks(const QStringList &bookTitles)
    {
        int n = 1;
        for (const QString &title : bookTitles) {
            QVariantMap book = fullBook(n++);
            book[QStringLiteral("KitapAdi")] = title;
            insertBook(*m_db, QStringLiteral("Liste"), book);
        }
    }
    int storedCount(const QString &table)
    {
        return m_db->scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt();
    }

    QTemporaryDir m_dir;
    std::unique_ptr<TestStore> m_store;
    std::unique_ptr<Connection> m_db;
    std::unique_ptr<Dataset> m_books;
};

} // namespace belvira::test
