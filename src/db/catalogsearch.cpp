#include "catalogsearch.h"

#include "connection.h"
#include "libraryschema.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace belvira {

namespace {
const QString kListe = QStringLiteral("Liste");
const QString kOdunc = QStringLiteral("Odunc");

/** The searched text of a row of table (alias a): title, author and translator. */
QString wordsText(const QString &prefix)
{
    return QStringLiteral("coalesce(%1KitapAdi, '') || ' ' || coalesce(%1Yazari, '') || ' ' || "
                          "coalesce(%1Ceviren, '')")
        .arg(prefix);
}

/**
 * SQLite: the text the FTS5 table takes. Its tokenizer folds case and drops the marks of
 * ç ğ ö ş ü; the dotless and dotted i are no marks and are made plain here.
 */
QString sqliteWords(const QString &prefix)
{
    return QStringLiteral("replace(replace(%1, 'ı', 'i'), 'İ', 'i')").arg(wordsText(prefix));
}

/** PostgreSQL: the folded words of a row, the same expression in the indexes and queries. */
QString serverVector()
{
    // Marks the server's word parser would read as a tag, a path, a host or an e-mail
    // address separate words here, as they do in a query.
    return QStringLiteral("to_tsvector('simple', lower(translate(%1, "
                          "'IİıÇçĞğÖöŞşÜüÂâÎîÛû<>/.@_', 'iiiccggoossuuaaiiuu      ') COLLATE "
                          "\"C\"))")
        .arg(wordsText(QString()));
}

QStringList sqliteTriggers()
{
    QStringList statements;
    const QString fts = QStringLiteral("KitapSozcuk");
    // Liste's rows are even in the index, Odunc's odd: both tables share one index.
    for (const auto &[table, parity] : { std::pair { kListe, 0 }, std::pair { kOdunc, 1 } }) {
        const QString key = QStringLiteral("%1.rowid * 2 + %2");
        const QString oldKey = key.arg(QStringLiteral("old")).arg(parity);
        const QString newKey = key.arg(QStringLiteral("new")).arg(parity);
        const QString remove
            = QStringLiteral("INSERT INTO %1 (%1, rowid, metin) VALUES ('delete', %2, %3);")
                  .arg(fts, oldKey, sqliteWords(QStringLiteral("old.")));
        const QString add = QStringLiteral("INSERT INTO %1 (rowid, metin) VALUES (%2, %3);")
                                .arg(fts, newKey, sqliteWords(QStringLiteral("new.")));
        statements.append(QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1_sozcuk_ekle AFTER "
                                         "INSERT ON %1 BEGIN %2 END")
                              .arg(table, add));
        statements.append(QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1_sozcuk_sil AFTER "
                                         "DELETE ON %1 BEGIN %2 END")
                              .arg(table, remove));
        statements.append(QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1_sozcuk_degistir AFTER "
                                         "UPDATE OF KitapAdi, Yazari, Ceviren ON %1 BEGIN %2 %3 "
                                         "END")
                              .arg(table, remove, add));
    }
    return statements;
}

/** The match condition of a table and the bound text of the query's words. */
struct Match
{
    QString condition; // empty: every book
    QString value;
};

Match match(const Connection &connection, const QStringList &words, const QString &table)
{
    if (words.isEmpty())
        return {};
    QStringList terms;
    if (connection.isServer()) {
        // The words hold letters and digits only: nothing in them is tsquery syntax.
        for (const QString &w : words)
            terms.append(w + QStringLiteral(":*"));
        return { serverVector() + QStringLiteral(" @@ to_tsquery('simple', :q)"),
            terms.join(QStringLiteral(" & ")) };
    }
    for (const QString &w : words)
        terms.append(QLatin1Char('"') + w + QStringLiteral("\"*"));
    const int parity = table == kListe ? 0 : 1;
    return { QStringLiteral("rowid IN (SELECT rowid / 2 FROM KitapSozcuk WHERE KitapSozcuk "
                            "MATCH :q AND rowid % 2 = %1)")
                 .arg(parity),
        terms.join(QLatin1Char(' ')) };
}

/** The columns the catalogue reads of a book table, with its loan state and due day. */
QString bookColumns(bool loans)
{
    return QStringLiteral("DemirbasNo, KitapAdi, Yazari, Ceviren, BasimYili, Sayfa, %1")
        .arg(loans ? QStringLiteral("1 AS odunc, VTarih") : QStringLiteral("0 AS odunc, NULL AS VTarih"));
}

/** The books of both tables, with what the catalogue shows, under a condition. */
QString booksUnion(const Connection &connection, const QStringList &words)
{
    const Match shelf = match(connection, words, kListe);
    const Match loans = match(connection, words, kOdunc);
    const auto where = [](const Match &m) -> QString {
        return m.condition.isEmpty() ? QString() : QStringLiteral(" WHERE ") + m.condition;
    };
    return QStringLiteral("SELECT %1 FROM Liste%2 UNION ALL SELECT %3 FROM Odunc%4")
        .arg(bookColumns(false), where(shelf), bookColumns(true), where(loans));
}

/**
 * One page of the books in the Turkish order of their titles. The two tables' ordered rows are
 * merged. When many books match (a short prefix), SQLite is told to read each table along its
 * title order index and stop after the page, rather than sort thousands of titles per
 * keystroke; few matches are sorted as they are.
 */
QString orderedPage(const Connection &connection, const QStringList &words, bool manyMatch)
{
    const QString order = connection.dialect().turkishOrder(QStringLiteral("KitapAdi"));
    const auto arm = [&](const QString &table, bool loans) -> QString {
        const Match m = match(connection, words, table);
        const QString along = !connection.isServer() && manyMatch
            ? QStringLiteral(" INDEXED BY ix_%1_KitapAdi_tr").arg(table)
            : QString();
        return QStringLiteral("SELECT %1, %2 AS sira FROM %3%4%5")
            .arg(bookColumns(loans), order, table, along,
                m.condition.isEmpty() ? QString() : QStringLiteral(" WHERE ") + m.condition);
    };
    return QStringLiteral("%1 UNION ALL %2 ORDER BY sira LIMIT :limit OFFSET :offset")
        .arg(arm(kListe, false), arm(kOdunc, true));
}

QVector<CatalogueBook> readBooks(Connection &connection, const QString &sql, const QVariantMap &params)
{
    QSqlQuery q = connection.query(sql, params);
    QVector<CatalogueBook> books;
    while (q.next()) {
        CatalogueBook b;
        b.number = q.value(0).toString();
        b.title = q.value(1).toString();
        b.author = q.value(2).toString();
        b.translator = q.value(3).toString();
        b.year = q.value(4).isNull() ? QVariant() : QVariant(q.value(4).toInt());
        b.pages = q.value(5).isNull() ? QVariant() : QVariant(q.value(5).toInt());
        b.onLoan = q.value(6).toInt() != 0;
        if (b.onLoan)
            b.due = connection.dialect().dateFromStore(q.value(7));
        b.openHolds = q.value(q.record().count() - 1).toInt();
        books.append(b);
    }
    return books;
}

/** The open requests and holds of each book of an ordered result, kept in its order. */
QString withHolds(const QString &inner, const QString &order)
{
    return QStringLiteral("SELECT b.*, (SELECT COUNT(*) FROM Ayirtma a WHERE a.DemirbasNo = "
                          "b.DemirbasNo AND a.Durum IN ('istendi', 'ayrildi', 'hazir')) FROM "
                          "(%1) b ORDER BY %2")
        .arg(inner, order);
}

/** How many books match: on SQLite the word index counts them alone. */
qint64 countBooks(Connection &connection, const QStringList &words, const QVariantMap &params)
{
    if (!connection.isServer()) {
        if (words.isEmpty()) {
            return connection.scalar(QStringLiteral("SELECT (SELECT COUNT(*) FROM Liste) + "
                                                    "(SELECT COUNT(*) FROM Odunc)"))
                .toLongLong();
        }
        return connection
            .scalar(QStringLiteral("SELECT COUNT(*) FROM KitapSozcuk WHERE KitapSozcuk MATCH :q"), params)
            .toLongLong();
    }
    return connection.scalar(QStringLiteral("SELECT COUNT(*) FROM (%1) c").arg(booksUnion(connection, words)), params)
        .toLongLong();
}
} // namespace

void CatalogueSearch::prepare(Connection &connection)
{
    // A server's indexes keep themselves; once made, the service's own role (which may not
    // own the tables) has nothing to do here.
    if (connection.isServer() && isPrepared(connection))
        return;
    Transaction tx(connection);
    // The library's own indexes (the Turkish order of the titles among them), as the desktop
    // program makes them: a library only ever served by the catalogue has them too.
    for (const QString &statement : libraryIndexes(connection.dialect()))
        connection.exec(statement);
    // The loans read along their titles' order like the shelf.
    for (const QString &statement : connection.dialect().createOrderIndexes(
             kOdunc, { FieldDef { QStringLiteral("KitapAdi"), FieldType::Text, 50 } }))
        connection.exec(statement);
    if (connection.isServer()) {
        for (const QString &table : { kListe, kOdunc }) {
            connection.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS ix_%1_sozcuk ON %1 "
                                           "USING gin (%2)")
                                .arg(table, serverVector()));
        }
        tx.commit();
        return;
    }
    connection.exec(QStringLiteral("CREATE VIRTUAL TABLE IF NOT EXISTS KitapSozcuk USING "
                                   "fts5(metin, content='', prefix='1 2 3', tokenize='unicode61 "
                                   "remove_diacritics 2')"));
    for (const QString &statement : sqliteTriggers())
        connection.exec(statement);
    connection.exec(QStringLiteral("INSERT INTO KitapSozcuk (KitapSozcuk) VALUES ('delete-all')"));
    connection.exec(QStringLiteral("INSERT INTO KitapSozcuk (rowid, metin) SELECT rowid * 2, %1 "
                                   "FROM Liste UNION ALL SELECT rowid * 2 + 1, %1 FROM Odunc")
                        .arg(sqliteWords(QString())));
    tx.commit();
}

bool CatalogueSearch::isPrepared(Connection &connection)
{
    if (connection.isServer()) {
        return connection
                   .scalar(QStringLiteral("SELECT COUNT(*) FROM pg_indexes WHERE schemaname = "
                                          "current_schema() AND indexname = 'ix_liste_sozcuk'"))
                   .toInt()
            > 0;
    }
    return connection.tableNames().contains(QStringLiteral("KitapSozcuk"), Qt::CaseInsensitive);
}

QStringList CatalogueSearch::queryWords(const QString &text)
{
    QStringList words;
    QString current;
    const auto flush = [&] {
        if (!current.isEmpty() && words.size() < kMaxWords)
            words.append(current.left(40));
        current.clear();
    };
    for (const QChar c : text) {
        if (!c.isLetterOrNumber()) {
            flush();
            continue;
        }
        QChar folded = c;
        switch (c.unicode()) {
        case u'I': case u'İ': case u'ı': folded = u'i'; break;
        default: folded = c.toLower(); break;
        }
        // ç ğ ö ş ü â î û and the other marked letters: their plain letter.
        const QString plain = QString(folded).normalized(QString::NormalizationForm_D);
        current.append(plain.isEmpty() ? folded : plain.at(0));
    }
    flush();
    return words;
}

CataloguePage CatalogueSearch::search(Connection &connection, const QString &text, int page)
{
    const QStringList words = queryWords(text);
    const Match m = match(connection, words, kListe);
    QVariantMap params;
    if (!m.condition.isEmpty())
        params.insert(QStringLiteral("q"), m.value);
    CataloguePage result;
    result.total = countBooks(connection, words, params);
    if (result.total == 0)
        return result;
    params.insert(QStringLiteral("limit"), kPageSize);
    params.insert(QStringLiteral("offset"), qint64(qMax(page, 1) - 1) * kPageSize);
    // Below this many matches sorting them is quicker than reading along the title order.
    constexpr qint64 kManyMatches = 2000;
    result.books = readBooks(connection,
        withHolds(orderedPage(connection, words, result.total > kManyMatches), QStringLiteral("b.sira")),
        params);
    return result;
}

QVector<ReadTitle> CatalogueSearch::mostRead(Connection &connection, const QDate &since, int limit)
{
    QSqlQuery q = connection.query(
        QStringLiteral("SELECT KitapAdi, COUNT(*) FROM OkumaSayisi WHERE Tarih >= :since AND "
                       "KitapAdi IS NOT NULL GROUP BY KitapAdi ORDER BY COUNT(*) DESC, %1 "
                       "LIMIT :limit")
            .arg(connection.dialect().turkishOrder(QStringLiteral("KitapAdi"))),
        { { QStringLiteral("since"), connection.dialect().dateToStore(since) },
            { QStringLiteral("limit"), limit } });
    QVector<ReadTitle> titles;
    while (q.next())
        titles.append({ q.value(0).toString(), q.value(1).toLongLong() });
    return titles;
}

QVector<CatalogueBook> CatalogueSearch::newest(Connection &connection, int limit)
{
    // Inventory numbers are given in order: the longest, then the highest, are the newest.
    const QString ordered = QStringLiteral("SELECT * FROM (%1) u ORDER BY length(DemirbasNo) DESC, "
                                           "DemirbasNo DESC LIMIT :limit")
                                .arg(booksUnion(connection, {}));
    return readBooks(connection, withHolds(ordered, QStringLiteral("length(b.DemirbasNo) DESC, b.DemirbasNo DESC")),
        { { QStringLiteral("limit"), limit } });
}

} // namespace belvira
