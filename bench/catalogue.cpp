/*
 * Builds a reproducible synthetic library from fixed Turkish word and name lists and a seeded
 * Mersenne Twister, and derives the search texts students would type from the same lists. Rows go
 * in through one prepared statement per table inside a single transaction that is committed at the
 * end, and any failed insert ends the process. Every random choice comes from Rng in a fixed
 * order, so the same seed gives the same rows, and adding or moving a draw changes every row after
 * it.
 */
#include "catalogue.h"

#include "connection.h"

#include <QDate>
#include <QLocale>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <random>

namespace belvira::bench {

namespace {
const QStringList kWords = {
    QStringLiteral("Çalıkuşu"),
    QStringLiteral("Şeker"),
    QStringLiteral("Ağaç"),
    QStringLiteral("Işık"),
    QStringLiteral("İnce"),
    QStringLiteral("Öykü"),
    QStringLiteral("Üzüm"),
    QStringLiteral("Deniz"),
    QStringLiteral("Yıldız"),
    QStringLiteral("Gökyüzü"),
    QStringLiteral("Kuş"),
    QStringLiteral("Orman"),
    QStringLiteral("Sır"),
    QStringLiteral("Macera"),
    QStringLiteral("Rüzgâr"),
    QStringLiteral("Kale"),
    QStringLiteral("Dağ"),
    QStringLiteral("Çocuk"),
    QStringLiteral("Bahçe"),
    QStringLiteral("Güneş"),
    QStringLiteral("Ay"),
    QStringLiteral("Yolculuk"),
    QStringLiteral("Masal"),
    QStringLiteral("Şehir"),
    QStringLiteral("Kitap"),
    QStringLiteral("Ömer"),
    QStringLiteral("Ülke"),
    QStringLiteral("Zaman"),
    QStringLiteral("Hayal"),
    QStringLiteral("Efsane"),
};
const QStringList kFirstNames = {
    QStringLiteral("Ayşe"),
    QStringLiteral("Mehmet"),
    QStringLiteral("Çağla"),
    QStringLiteral("Oğuz"),
    QStringLiteral("İpek"),
    QStringLiteral("Şule"),
    QStringLiteral("Ömer"),
    QStringLiteral("Ümit"),
    QStringLiteral("Ilgın"),
    QStringLiteral("Reşat"),
    QStringLiteral("Sabahattin"),
    QStringLiteral("Halide"),
};
const QStringList kLastNames = {
    QStringLiteral("Güntekin"),
    QStringLiteral("Kemal"),
    QStringLiteral("Öztürk"),
    QStringLiteral("Şahin"),
    QStringLiteral("Çelik"),
    QStringLiteral("Yılmaz"),
    QStringLiteral("Işıklı"),
    QStringLiteral("Ali"),
    QStringLiteral("Edip"),
    QStringLiteral("Karaosmanoğlu"),
    QStringLiteral("Doğan"),
    QStringLiteral("Ünal"),
};
const QStringList kKinds
    = { QStringLiteral("Roman"), QStringLiteral("Öykü"), QStringLiteral("Şiir"),
          QStringLiteral("Masal"), QStringLiteral("Bilim"), QStringLiteral("Deneme") };

struct Rng
{
    std::mt19937 engine;
    // Uniform over 0 to n-1, so n must be at least 1: rng(3) gives 0, 1 or 2. pick needs a
    // non-empty list.
    int operator()(int n) { return std::uniform_int_distribution<int>(0, n - 1)(engine); }
    const QString &pick(const QStringList &list) { return list[(*this)(list.size())]; }
};

QString title(Rng &rng)
{
    const int words = 1 + rng(3);
    QStringList parts;
    for (int i = 0; i < words; ++i)
        parts.append(rng.pick(kWords));
    return parts.join(QLatin1Char(' ')).left(50);
}

QString person(Rng &rng)
{
    return rng.pick(kFirstNames) + QLatin1Char(' ') + rng.pick(kLastNames);
}

/** The text as a phone keyboard without Turkish letters types it. */
QString plainLetters(const QString &text)
{
    // The two tables are matched by position, so each Turkish letter must sit at the same index as
    // its plain one: ş becomes s, ı becomes i and İ becomes I, while other characters stay.
    static const QString turkish = QStringLiteral("çğıöşüâîûÇĞİÖŞÜÂÎÛ");
    static const QString plain = QStringLiteral("cgiosuaiuCGIOSUAIU");
    QString out = text;
    for (QChar &c : out) {
        const qsizetype at = turkish.indexOf(c);
        if (at >= 0)
            c = plain.at(at);
    }
    return out;
}

void run(QSqlQuery &q)
{
    // A failed insert ends the whole run, so no bench measures a catalogue with some inserts
    // dropped.
    if (!q.exec())
        qFatal("generator: %s", qPrintable(q.lastError().text()));
}
} // namespace

void generateCatalogue(Connection &connection, const CatalogueSize &size, unsigned seed)
{
    Rng rng { std::mt19937(seed) };
    Transaction tx(connection);

    QSqlQuery book(connection.database());
    book.prepare(QStringLiteral(
        "INSERT INTO Liste (DemirbasNo, KitapAdi, Yazari, Ceviren, Adet, CiltSayisi, BasimYili, "
        "BasimYeri, Fiyat, Ebat, Sayfa) VALUES (?,?,?,?,?,?,?,?,?,?,?)"));
    QSqlQuery loan(connection.database());
    loan.prepare(QStringLiteral(
        "INSERT INTO Odunc (OgrenciNo, OgrenciAdi, ATarih, VTarih, DemirbasNo, KitapAdi, "
        "CiltSayisi, Adet, Yazari, Ceviren, BasimYili, BasimYeri, Fiyat, Ebat, Sayfa) "
        "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"));

    const QDate base(2026, 1, 5);
    // Every loanEvery-th book becomes a loan: 100,000 books and 10,000 loans give 10, so books 10,
    // 20 and so on become loans. Zero loans turns this off, max keeps the step at 1 when there are
    // more loans than books, and loansMade stops it at size.loans.
    const int loanEvery = size.loans > 0 ? std::max(1, size.books / size.loans) : 0;
    int loansMade = 0;
    for (int n = 1; n <= size.books; ++n) {
        // At least four digits with leading zeros, then the last seven characters: 7 gives "0007"
        // and 12345 stays "12345".
        const QString number = QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0')).right(7);
        const QString t = title(rng);
        const QString author = person(rng);
        const QString translator = rng(4) == 0 ? person(rng) : QString();
        const int copies = 1 + rng(3);
        const int year = 1950 + rng(75);
        const QString kind = rng.pick(kKinds);
        // Price with a decimal comma and two padded decimals: draws 7 and 3 give "12,03".
        const QString price
            = QStringLiteral("%1,%2").arg(5 + rng(60)).arg(rng(100), 2, 10, QLatin1Char('0'));
        const int pages = 40 + rng(600);
        if (loanEvery > 0 && n % loanEvery == 0 && loansMade < size.loans) {
            ++loansMade;
            const QDate lent = base.addDays(rng(300));
            // A braced list is evaluated left to right, so the student name is drawn after the
            // member number, and max keeps that range valid when there are no members. A loaned
            // book goes only into Odunc, due 15 days after lending, and skips Liste.
            const QVariantList values = { 1 + rng(std::max(1, size.members)), person(rng),
                lent.toString(Qt::ISODate), lent.addDays(15).toString(Qt::ISODate), number, t, 1,
                copies, author, translator, year, kind, price, QStringLiteral("13x19"), pages };
            for (int i = 0; i < values.size(); ++i)
                loan.bindValue(i, values[i]);
            run(loan);
            continue;
        }
        const QVariantList values = { number, t, author, translator, copies, 1, year, kind, price,
            QStringLiteral("13x19"), pages };
        for (int i = 0; i < values.size(); ++i)
            book.bindValue(i, values[i]);
        run(book);
    }

    QSqlQuery member(connection.database());
    member.prepare(QStringLiteral("INSERT INTO Uyeler (UyeNo, UyeAdi, UyeAdres) VALUES (?,?,?)"));
    QStringList memberNames;
    for (int n = 1; n <= size.members; ++n) {
        memberNames.append(person(rng));
        member.bindValue(0, n);
        member.bindValue(1, memberNames.last());
        member.bindValue(
            2, QStringLiteral("%1 Sokak No %2").arg(rng.pick(kWords)).arg(1 + rng(90)));
        run(member);
    }

    QSqlQuery reading(connection.database());
    reading.prepare(QStringLiteral("INSERT INTO OkumaSayisi (OgrenciNo, OgrenciAdi, KitapAdi, "
                                   "BasimYeri, Sayfa, Tarih) VALUES (?,?,?,?,?,?)"));
    for (int n = 0; n < size.readings; ++n) {
        // With no members, a reading names a number from 1 to 500 and a fresh random name;
        // otherwise who - 1 indexes the stored name of that member, so number and name agree.
        const int who = memberNames.isEmpty() ? 1 + rng(500) : 1 + rng(memberNames.size());
        reading.bindValue(0, who);
        reading.bindValue(1, memberNames.isEmpty() ? person(rng) : memberNames[who - 1]);
        reading.bindValue(2, title(rng));
        reading.bindValue(3, rng.pick(kKinds));
        reading.bindValue(4, 40 + rng(600));
        reading.bindValue(5, base.addDays(rng(330)).toString(Qt::ISODate));
        run(reading);
    }
    tx.commit();
}

QStringList catalogueQueries(unsigned seed)
{
    const QLocale turkish(QLocale::Turkish, QLocale::Turkey);
    QStringList words = kWords + kFirstNames + kLastNames;
    QStringList queries;
    for (const QString &word : words) {
        for (int letters = 1; letters <= std::min<int>(6, int(word.size())); ++letters) {
            const QString typed = turkish.toLower(word.left(letters));
            queries << typed << plainLetters(typed);
            if (letters == 3)
                queries << turkish.toUpper(typed) << plainLetters(turkish.toUpper(typed));
        }
    }
    Rng rng { std::mt19937(seed) };
    for (int i = 0; i < 200; ++i) {
        // The second word is picked before the first, and only its first one to four letters are
        // kept, as if still being typed, for example "deniz ku".
        const QString second = rng.pick(words);
        queries << turkish.toLower(rng.pick(words) + QLatin1Char(' ') + second.left(1 + rng(4)));
    }
    // The lists share words (Ömer is both a title word and a first name), and plain forms repeat
    // lowercase ones that have no Turkish letters, so duplicates are removed and each first
    // occurrence is kept.
    queries.removeDuplicates();
    return queries;
}

} // namespace belvira::bench
