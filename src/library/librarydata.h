#pragma once

#include "connection.h"
#include "dataset.h"

#include <QObject>
#include <memory>

namespace belvira {

/**
 * The library database (Data.mdb) and the shared queries that every page and editor works
 * on. The main window owns one for the whole run.
 */
class LibraryData : public QObject
{
    Q_OBJECT

public:
    /** Opens Data.mdb in dataFolder (see Connection::openSqlite()); throws DbError. */
    explicit LibraryData(const QString &dataFolder,
        Connection::OpenMode mode = Connection::OpenMode::ReadWrite, QObject *parent = nullptr);
    ~LibraryData() override;

    Connection &connection() { return *m_connection; } ///< "ADOConnection1"

    Dataset &query1() { return *m_query1; } ///< Liste
    Dataset &qZayi() { return *m_qZayi; } ///< Zayi
    Dataset &qOdunc() { return *m_qOdunc; } ///< Odunc, with the calculated field Fark
    Dataset &qOkuma() { return *m_qOkuma; } ///< OkumaSayisi
    Dataset &qUye() { return *m_qUye; } ///< Uyeler
    /** Ayirtma, requests and holds; no page lists it, the table purge empties it. */
    Dataset &qAyirtma() { return *m_qAyirtma; }
    Dataset &qSayi1() { return *m_qSayi1; } ///< readings per member
    Dataset &qSayi3() { return *m_qSayi3; } ///< readings per book
    /** A shared query by its name ("Query1", "QZayi", …), or null. */
    Dataset *dataset(const QString &name) const;
    QList<Dataset *> datasets() const;

    /** The base SQL text of a shared query, restored after a search. */
    static QStringList baseSql(const QString &datasetName);

    /**
     * Writes the row being edited in every shared query (a new row nothing was typed into is
     * dropped). Returns one line per write the store refused ("Query1: <reason>"); those rows
     * stay in edit state.
     */
    QStringList writePendingEdits();
    /** Opens the queries the main window opens when it is shown. */
    void openShared();
    /** Closes and reopens a query with its current SQL text. */
    static void reopen(Dataset &dataset);

private:
    void setStaleRowTexts();
    std::unique_ptr<Connection> m_connection;
    Dataset *m_query1 = nullptr;
    Dataset *m_qZayi = nullptr;
    Dataset *m_qOdunc = nullptr;
    Dataset *m_qOkuma = nullptr;
    Dataset *m_qUye = nullptr;
    Dataset *m_qAyirtma = nullptr;
    Dataset *m_qSayi1 = nullptr;
    Dataset *m_qSayi3 = nullptr;
};

} // namespace belvira
