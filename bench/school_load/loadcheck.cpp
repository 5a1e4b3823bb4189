/*
 * Reads the library's tables into a LibraryState and checks a state read after the run against the
 * state of the start and the classrooms' journals. readLibraryState must be called once before any
 * classroom works, and checkInvariants only after all of them have ended, since it reads the
 * tables again itself. The checks cover where each book is, the totals, the loan and
 * reading-record counts, the loans of each book, and edits. Operations still Unknown widen each
 * allowed range instead of being counted, and every finding is added to CheckResult::broken as a
 * sentence.
 */
#include "loadcheck.h"

#include "connection.h"

#include <QSet>
#include <QSqlQuery>

namespace belvira::bench {

namespace {
bool told(Outcome o)
{
    // Only Unknown, an operation begun and never ended, counts as untold; a refusal or failure was
    // still an answer.
    return o != Outcome::Unknown;
}

/** Counts of one kind of move on one book (or all), as the classrooms were told. */
struct Tally
{
    int ok = 0;
    int unknown = 0;
    void add(Outcome o)
    {
        // Other outcomes go in neither count, so they add no expected change and no slack.
        if (o == Outcome::Ok)
            ++ok;
        else if (!told(o))
            ++unknown;
    }
};

/** "expected … is …" when now lies outside [base + low, base + high]. */
void expectWithin(QStringList &broken, const QString &what, int now, int expected, int slackDown,
    int slackUp)
{
    // Accepts expected - slackDown up to expected + slackUp; with expected 900, slackDown 2 and
    // slackUp 3, any count from 898 to 903 passes and 904 is reported.
    if (now < expected - slackDown || now > expected + slackUp)
        broken.append(QStringLiteral("%1: %2 in the tables, %3 expected").arg(what).arg(now).arg(
            expected));
}
} // namespace

LibraryState readLibraryState(Connection &connection)
{
    LibraryState state;
    // A book found in two tables gets both names in places, and ebat keeps the value of the last
    // table read.
    for (const char *table : { "Liste", "Odunc", "Zayi" }) {
        const QString name = QString::fromLatin1(table);
        QSqlQuery q = connection.query(QStringLiteral("SELECT DemirbasNo, Ebat FROM %1").arg(name));
        int rows = 0;
        while (q.next()) {
            const QString book = q.value(0).toString();
            state.places[book].append(name);
            state.ebat.insert(book, q.value(1).toString());
            ++rows;
        }
        (name == QLatin1String("Liste") ? state.shelf
                : name == QLatin1String("Odunc") ? state.loans
                                                  : state.archive)
            = rows;
    }
    // Each OkumaSayisi row is one reading record; readings is the sum over all members.
    QSqlQuery r = connection.query(
        QStringLiteral("SELECT OgrenciNo, COUNT(*) FROM OkumaSayisi GROUP BY OgrenciNo"));
    while (r.next()) {
        state.readingsPerMember.insert(r.value(0).toInt(), r.value(1).toInt());
        state.readings += r.value(1).toInt();
    }
    return state;
}

QString CheckResult::line() const
{
    if (held())
        return QStringLiteral("invariants: held (lost %1, doubled %2)").arg(lost).arg(doubled);
    return QStringLiteral("invariants: broken (lost %1, doubled %2; %3)")
        .arg(lost)
        .arg(doubled)
        .arg(broken.join(QStringLiteral("; ")));
}

CheckResult checkInvariants(
    Connection &connection, const LibraryState &start, const QVector<JournalEntry> &ops)
{
    const LibraryState now = readLibraryState(connection);
    CheckResult result;
    QStringList lostBooks, doubledBooks, newBooks;

    // Every book in exactly one place, and only the books of the start.
    for (auto it = start.places.cbegin(); it != start.places.cend(); ++it) {
        // A book missing from every table yields an empty list and is counted as lost.
        const QStringList where = now.places.value(it.key());
        if (where.isEmpty()) {
            ++result.lost;
            lostBooks.append(it.key());
        } else if (where.size() > 1) {
            // Each row beyond the first counts; a book in Liste and Odunc, or with two Odunc rows,
            // adds 1.
            result.doubled += where.size() - 1;
            doubledBooks.append(it.key() + QLatin1Char('(') + where.join(QLatin1Char('+'))
                + QLatin1Char(')'));
        }
    }
    // Any book that exists now but not at the start is reported as new.
    for (auto it = now.places.cbegin(); it != now.places.cend(); ++it) {
        if (!start.places.contains(it.key()))
            newBooks.append(it.key());
    }
    // Lists at most five books in a finding, then " …".
    const auto named = [](const QStringList &books) -> QString {
        return books.mid(0, 5).join(QLatin1Char(' ')) + (books.size() > 5 ? QStringLiteral(" …")
                                                                           : QString());
    };
    if (!lostBooks.isEmpty())
        result.broken.append(QStringLiteral("%1 book(s) in no table: %2")
                                 .arg(lostBooks.size())
                                 .arg(named(lostBooks)));
    if (!doubledBooks.isEmpty())
        result.broken.append(QStringLiteral("%1 book(s) in two places or lent twice: %2")
                                 .arg(doubledBooks.size())
                                 .arg(named(doubledBooks)));
    if (!newBooks.isEmpty())
        result.broken.append(QStringLiteral("%1 book(s) not in the library at the start: %2")
                                 .arg(newBooks.size())
                                 .arg(named(newBooks)));
    // Lends and returns only move rows between tables, so the total must match exactly, with no
    // slack.
    expectWithin(result.broken, QStringLiteral("books (shelf + loans + archive)"), now.books(),
        start.books(), 0, 0);

    // The moves as told, in all and book by book.
    Tally lends, returns;
    // returnsBy is keyed by the return's detail read as a number; a detail that is not a number
    // falls under 0.
    QHash<QString, Tally> lendsOf, returnsOf;
    QHash<int, Tally> returnsBy;
    QHash<QString, QSet<QString>> editsDone, editsFailed, editsUnknown;
    for (const JournalEntry &e : ops) {
        switch (e.op) {
        case LoadOp::Lend:
            lends.add(e.outcome);
            lendsOf[e.book].add(e.outcome);
            break;
        case LoadOp::Return:
            returns.add(e.outcome);
            returnsOf[e.book].add(e.outcome);
            returnsBy[e.detail.toInt()].add(e.outcome);
            break;
        // Each edited book collects the values written, split by whether the edit was told done,
        // told failed, or never ended.
        case LoadOp::Edit:
            (e.outcome == Outcome::Ok        ? editsDone
                    : told(e.outcome) ? editsFailed
                                      : editsUnknown)[e.book]
                .insert(e.detail);
            break;
        default:
            break;
        }
    }
    // Example: 900 at the start, 40 lends and 30 returns told done gives 910; 2 unknown returns
    // and 1 unknown lend widen this to 908…911.
    expectWithin(result.broken, QStringLiteral("loans"), now.loans,
        start.loans + lends.ok - returns.ok, returns.unknown, lends.unknown);
    // Each return told done adds one record; an unknown return may have added one, so the slack is
    // only upward.
    expectWithin(result.broken, QStringLiteral("reading records"), now.readings,
        start.readings + returns.ok, 0, returns.unknown);
    // Only members named by some return are checked one by one.
    for (auto it = returnsBy.cbegin(); it != returnsBy.cend(); ++it) {
        expectWithin(result.broken,
            QStringLiteral("reading records of member %1").arg(it.key()),
            now.readingsPerMember.value(it.key()),
            start.readingsPerMember.value(it.key()) + it->ok, 0, it->unknown);
    }

    // The per-book check covers only books that some journal lent or returned.
    QSet<QString> moved;
    for (auto it = lendsOf.cbegin(); it != lendsOf.cend(); ++it)
        moved.insert(it.key());
    for (auto it = returnsOf.cbegin(); it != returnsOf.cend(); ++it)
        moved.insert(it.key());
    // A book named in a finding is shown with what its classrooms were told, in order.
    const auto history = [&](const QString &book) -> QString {
        QStringList told;
        for (const JournalEntry &e : ops) {
            if (e.book == book && (e.op == LoadOp::Lend || e.op == LoadOp::Return))
                told.append(QStringLiteral("%1 %2 by %3").arg(opName(e.op), outcomeName(e.outcome))
                                .arg(e.client + 1));
        }
        return book + QStringLiteral(" (") + told.join(QStringLiteral(", ")) + QLatin1Char(')');
    };
    QStringList tooMany, tooFew;
    for (const QString &book : std::as_const(moved)) {
        // Counts Odunc entries of the book; a book absent from a snapshot counts 0.
        const int before = start.places.value(book).count(QStringLiteral("Odunc"));
        const int after = now.places.value(book).count(QStringLiteral("Odunc"));
        const Tally l = lendsOf.value(book), r = returnsOf.value(book);
        // Example: not lent at the start, one lend and one return told done gives 0; an unknown
        // lend allows 1, an unknown return allows -1.
        const int expected = before + l.ok - r.ok;
        if (after > expected + l.unknown)
            tooMany.append(history(book));
        else if (after < expected - r.unknown)
            tooFew.append(history(book));
    }
    if (!tooMany.isEmpty())
        result.broken.append(QStringLiteral("lent more often than told (a failed lend or return "
                                            "in the tables): %1")
                                 .arg(named(tooMany)));
    if (!tooFew.isEmpty())
        result.broken.append(QStringLiteral("lent less often than told (a lend or return told "
                                            "done is missing): %1")
                                 .arg(named(tooFew)));

    // Maps each current Ebat value back to a book; if two books share a value, the last one read
    // wins.
    QHash<QString, QString> bookOfValue;
    for (auto it = now.ebat.cbegin(); it != now.ebat.cend(); ++it)
        bookOfValue.insert(it.value(), it.key());
    QStringList editLost, editFailedKept;
    for (auto it = editsDone.cbegin(); it != editsDone.cend(); ++it) {
        // Any of several edits to one book may have landed last, so the current value passes when
        // it matches any value told done or never ended.
        const QString value = now.ebat.value(it.key());
        if (it->contains(value) || editsUnknown.value(it.key()).contains(value))
            continue;
        // Where the written values went, when they are on another book.
        QStringList elsewhere;
        // Points to other books that now hold one of the values written to this one.
        for (const QString &written : *it) {
            if (bookOfValue.contains(written))
                elsewhere.append(written + QStringLiteral(" on ") + bookOfValue.value(written));
        }
        editLost.append(elsewhere.isEmpty() ? it.key()
                                            : it.key() + QStringLiteral(" (")
                + elsewhere.join(QStringLiteral(", ")) + QLatin1Char(')'));
    }
    for (auto it = editsFailed.cbegin(); it != editsFailed.cend(); ++it) {
        // Fails when the current value matches a value whose edit was told failed.
        if (it->contains(now.ebat.value(it.key())))
            editFailedKept.append(it.key());
    }
    if (!editLost.isEmpty())
        result.broken.append(
            QStringLiteral("an edit told done is missing: %1").arg(named(editLost)));
    if (!editFailedKept.isEmpty())
        result.broken.append(
            QStringLiteral("an edit told failed is in the tables: %1").arg(named(editFailedKept)));
    return result;
}

} // namespace belvira::bench
