#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace belvira {

class Connection;

/** A book as the students' catalogue shows it: no member data. */
struct CatalogueBook
{
    QString number; ///< DemirbasNo
    QString title;
    QString author;
    QString translator;
    QVariant year; ///< BasimYili, null when empty
    QVariant pages; ///< Sayfa, null when empty
    bool onLoan = false;
    QDate due; ///< the loan's VTarih when onLoan
    int openHolds = 0; ///< open requests and holds (Ayirtma)
};

/** One page of a search: how many books match in all, and this page's books. */
struct CataloguePage
{
    qint64 total = 0;
    QVector<CatalogueBook> books;
};

/** A title and how often it was read. */
struct ReadTitle
{
    QString title;
    qint64 count = 0;
};

/**
 * The students' catalogue's reads: the books on the shelf and on loan (Liste and Odunc),
 * searched at the start of any word of title, author and translator, with Turkish letters
 * and their plain forms alike (ç/c, ğ/g, ı/i/İ/I, ö/o, ş/s, ü/u) and letter case aside.
 *
 * The search runs on a word index the store keeps by itself: on SQLite an FTS5 table
 * `KitapSozcuk` filled by triggers on Liste and Odunc (so the desktop program's writes keep
 * it right), on a server GIN indexes over the folded words of both tables. prepare() makes
 * them; reads never write.
 */
class CatalogueSearch
{
public:
    static constexpr int kPageSize = 50;
    /** The most words of a query that are looked for; the rest are ignored. */
    static constexpr int kMaxWords = 8;

    /**
     * Makes the word index (and, on SQLite, builds its contents afresh from the tables, so an
     * index left behind by a copy that renumbered rows is right again). Needs a store opened
     * for writing; one transaction. Throws DbError.
     */
    static void prepare(Connection &connection);
    /** True when the store has the word index (prepare() ran on it once). */
    static bool isPrepared(Connection &connection);

    /** The words of a query, folded as the index folds them. */
    static QStringList queryWords(const QString &text);

    /** Books whose words start with every word of text (all books when it has none). */
    static CataloguePage search(Connection &connection, const QString &text, int page);
    /** Titles read most often since a day, most read first. */
    static QVector<ReadTitle> mostRead(Connection &connection, const QDate &since, int limit);
    /** The books with the highest inventory numbers: the newest of the library. */
    static QVector<CatalogueBook> newest(Connection &connection, int limit);
};

} // namespace belvira
