/*
 * Helpers that let tests build a library, fingerprint a file, change it behind the program's back
 * and corrupt it. makeLibrary fills the folder's Liste table in one transaction. runSql and
 * bookTableRootPage each open their own named QSQLITE connection, let it go out of scope, and then
 * remove it. damageBookPage takes the table's root page from sqlite_master to find where that
 * table's first page starts.
 */
#include "librarydamage.h"

#include "connection.h"
#include "librarydata.h"
#include "testdata.h"
#include "transaction.h"

#include <QCryptographicHash>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

namespace belvira::test {

QByteArray fileHash(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

void runSql(const QString &path, const QStringList &statements)
{
    {
        // The inner scope ends db and q before removeDatabase is called, because Qt warns about
        // removing a connection that is still in use.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "other-tool");
        db.setDatabaseName(path);
        QVERIFY(db.open());
        QSqlQuery q(db);
        for (const QString &sql : statements)
            QVERIFY2(q.exec(sql), qPrintable(sql));
    }
    QSqlDatabase::removeDatabase("other-tool");
}

void makeLibrary(const QString &folder, int books)
{
    LibraryData data(folder);
    Transaction tx(data.connection());
    for (int n = 1; n <= books; ++n)
        insertBook(data.connection(), "Liste", fullBook(n));
    tx.commit();
}

namespace {
int bookTableRootPage(const QString &path)
{
    int page = 0;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "root-page");
        db.setDatabaseName(path);
        db.open();
        QSqlQuery q(db);
        q.exec("SELECT rootpage FROM sqlite_master WHERE name = 'Liste'");
        if (q.next())
            page = q.value(0).toInt();
    }
    QSqlDatabase::removeDatabase("root-page");
    return page;
}
} // namespace

void damageBookPage(const QString &path)
{
    const int root = bookTableRootPage(path);
    // Page 1 holds the file header and the schema, and 0 means no Liste table was found, so either
    // value leaves no book page to overwrite.
    QVERIFY(root > 1);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    // Page numbers count from 1, so a root page of 3 starts at byte 2 * 4096 = 8192.
    QVERIFY(file.seek(qint64(root - 1) * 4096));
    file.write(QByteArray(100, char(0xA5)));
}

} // namespace belvira::test
