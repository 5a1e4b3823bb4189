#include "connection.h"
#include "error.h"
#include "libraryschema.h"

#include <QFileInfo>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using namespace belvira;

class TestConnection : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    QStringList declaredColumns(Connection &db, const QString &table)
    {
        QStringList result;
        QSqlQuery q = db.query(QStringLiteral("PRAGMA table_info(%1)").arg(table));
        while (q.next())
            result.append(q.value(1).toString() + QLatin1Char(' ') + q.value(2).toString());
        return result;
    }

private Q_SLOTS:
    void schemaHasTheFiveTablesInDeclaredOrder_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QStringList>("columns");
        QTest::newRow("Liste") << "Liste"
                               << QStringList { "DemirbasNo VARCHAR(7)", "KitapAdi VARCHAR(50)",
                                      "Yazari VARCHAR(50)", "Ceviren VARCHAR(50)", "Adet INTEGER",
                                      "CiltSayisi INTEGER", "BasimYili INTEGER",
                                      "BasimYeri VARCHAR(30)", "Fiyat VARCHAR(20)",
                                      "Ebat VARCHAR(20)", "Sayfa INTEGER",
                                      "YedekAlan1 VARCHAR(30)" };
        QTest::newRow("Odunc") << "Odunc"
                               << QStringList { "OgrenciNo INTEGER", "OgrenciAdi VARCHAR(30)",
                                      "ATarih DATE", "VTarih DATE", "DemirbasNo VARCHAR(7)",
                                      "KitapAdi VARCHAR(50)", "CiltSayisi INTEGER", "Adet INTEGER",
                                      "Yazari VARCHAR(50)", "Ceviren VARCHAR(50)",
                                      "BasimYili INTEGER", "BasimYeri VARCHAR(30)",
                                      "Fiyat VARCHAR(20)", "Ebat VARCHAR(20)", "Sayfa INTEGER" };
        QTest::newRow("OkumaSayisi")
            << "OkumaSayisi"
            << QStringList { "OgrenciNo INTEGER", "OgrenciAdi VARCHAR(30)", "KitapAdi VARCHAR(50)",
                   "BasimYeri VARCHAR(50)", "Sayfa INTEGER", "Tarih DATE" };
        QTest::newRow("Uyeler") << "Uyeler"
                                << QStringList { "UyeNo INTEGER", "UyeAdi VARCHAR(30)",
                                       "UyeAdres VARCHAR(70)", "UyeAciklama TEXT" };
    }
    void schemaHasTheFiveTablesInDeclaredOrder()
    {
        QFETCH(QString, table);
        QFETCH(QStringList, columns);
        Connection db;
        db.openSqlite(m_dir.filePath(QStringLiteral("schema.db")), libraryTables());
        QCOMPARE(declaredColumns(db, table), columns);
        QStringList zayi = declaredColumns(db, QStringLiteral("Zayi"));
        QCOMPARE(zayi.size(), 15);
        QCOMPARE(zayi.mid(0, 11), declaredColumns(db, QStringLiteral("Liste")).mid(0, 11));
    }

    void newFileIsPrivateAndReopensIntact()
    {
        const QString path = m_dir.filePath(QStringLiteral("private.db"));
        {
            Connection db;
            db.openSqlite(path, libraryTables());
            db.exec(QStringLiteral("INSERT INTO Uyeler (UyeNo, UyeAdi) VALUES (1, 'Ayşe')"));
        }
        const QFileInfo info(path);
        QCOMPARE(info.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteOther),
            QFile::Permissions());
        Connection again;
        again.openSqlite(path, libraryTables());
        QCOMPARE(again.scalar(QStringLiteral("SELECT UyeAdi FROM Uyeler")).toString(),
            QStringLiteral("Ayşe"));
    }

    void transactionsRollBackUnlessCommitted()
    {
        Connection db;
        db.openSqlite(m_dir.filePath(QStringLiteral("tx.db")), libraryTables());
        {
            Transaction outer(db);
            db.exec(QStringLiteral("INSERT INTO Uyeler (UyeNo) VALUES (1)"));
            {
                Transaction inner(db);
                db.exec(QStringLiteral("INSERT INTO Uyeler (UyeNo) VALUES (2)"));
            } // inner rolled back alone
            outer.commit();
        }
        QCOMPARE(db.scalar(QStringLiteral("SELECT group_concat(UyeNo) FROM Uyeler")).toString(),
            QStringLiteral("1"));
        QVERIFY(!db.inTransaction());
    }

    void errorsCarryTheStoreMessage()
    {
        Connection db;
        db.openSqlite(m_dir.filePath(QStringLiteral("err.db")), libraryTables());
        try {
            db.exec(QStringLiteral("SELECT * FROM YokBoyleTablo"));
            QFAIL("no error");
        } catch (const DbError &e) {
            QVERIFY2(
                e.message().contains(QStringLiteral("YokBoyleTablo")), qPrintable(e.message()));
        }
        QVERIFY_THROWS_EXCEPTION(
            DbError, Connection().openSqlite(QStringLiteral("/proc/yok/x.db"), {}));
    }
};

QTEST_GUILESS_MAIN(TestConnection)
#include "test_connection.moc"
