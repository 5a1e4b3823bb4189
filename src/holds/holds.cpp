/*
 * Keeps book holds in the Ayirtma table and moves each hold through states stored as text. request
 * (checked against the member's number and name) and place both run checkRoom and then insert;
 * request starts as Requested, while place goes straight to the state that acceptedState picks.
 * accept moves a Requested hold on the same way. decline and remove end a hold. bookReturned makes
 * the oldest waiting hold Ready when nobody has the book ready. bookLent ends the borrower's open
 * holds. Every write opens a Transaction and reaches commit() only after all checks pass.
 */
#include "holds.h"

#include "clock.h"
#include "connection.h"
#include "libraryschema.h"

#include <QSqlQuery>

namespace belvira {

namespace {
/** The states that still keep a book for someone or wait for the teacher. */
QString openStates()
{
    // Used after "Durum IN"; ended holds ('bitti') are left out. The SQL in this file names states
    // by their stored text, so these literals must match holdStateTexts().
    return QStringLiteral("('istendi', 'ayrildi', 'hazir')");
}

/** Member names as a class list writes them: spaces at the ends and doubled inside dropped. */
QString normalName(const QString &name)
{
    // simplified() trims and collapses runs of spaces: "  Ali   Veli " becomes "Ali Veli".
    return name.simplified();
}
} // namespace

QString holdStateText(HoldState state)
{
    // The enum's integer value is the position of its text in holdStateTexts().
    return holdStateTexts().at(static_cast<int>(state));
}

std::optional<HoldState> holdStateFromText(const QString &text)
{
    // Unknown text gives nullopt; rows() reads that as Ended.
    const int index = holdStateTexts().indexOf(text);
    if (index < 0)
        return std::nullopt;
    return static_cast<HoldState>(index);
}

Holds::Holds(Connection &connection)
    : m_connection(connection)
{
}

int Holds::request(int memberNo, const QString &memberName, const QString &bookNo)
{
    Transaction tx(m_connection);
    const Dialect &d = m_connection.dialect();
    // The name is compared through the dialect's folded condition and value, with the number
    // matched exactly.
    const QVariant found = m_connection.scalar(
        QStringLiteral("SELECT COUNT(*) FROM Uyeler WHERE UyeNo = :no AND ")
            + d.foldedEqualCondition(QStringLiteral("UyeAdi"), QStringLiteral("ad")),
        { { QStringLiteral("no"), memberNo },
            { QStringLiteral("ad"), d.foldedEqualValue(normalName(memberName)) } });
    // A blank name is refused even if the count matched. The message does not say whether the
    // number or the name was wrong.
    if (found.toLongLong() == 0 || normalName(memberName).isEmpty()) {
        throw HoldRefused(HoldRefused::Reason::WrongMember,
            QStringLiteral("Üye numarası ile ad uyuşmuyor. Sınıf listesindeki gibi yazın."));
    }
    // The member check comes first, so a wrong member is reported before any book or limit
    // problem.
    checkRoom(memberNo, bookNo);
    const int number = insert(memberNo, bookNo, HoldState::Requested);
    tx.commit();
    return number;
}

int Holds::place(int memberNo, const QString &bookNo)
{
    Transaction tx(m_connection);
    checkRoom(memberNo, bookNo);
    // No member-name check here, and the first state comes from acceptedState rather than
    // Requested.
    const int number = insert(memberNo, bookNo, acceptedState(bookNo));
    tx.commit();
    return number;
}

void Holds::checkRoom(int memberNo, const QString &bookNo)
{
    // Checks run in order: unknown book, then a repeat request, then the limit. A member at the
    // limit who asks again for the same book gets AlreadyAsked.
    if (!bookExists(bookNo)) {
        throw HoldRefused(HoldRefused::Reason::UnknownBook,
            QStringLiteral("'%1' numaralı kitap kitaplıkta yok.").arg(bookNo));
    }
    const QVariantMap params { { QStringLiteral("no"), memberNo },
        { QStringLiteral("kitap"), bookNo } };
    if (m_connection
            .scalar(QStringLiteral("SELECT COUNT(*) FROM Ayirtma WHERE UyeNo = :no AND "
                                   "DemirbasNo = :kitap AND Durum IN ")
                    + openStates(),
                params)
            .toLongLong()
        > 0) {
        throw HoldRefused(HoldRefused::Reason::AlreadyAsked,
            QStringLiteral("Bu kitap için zaten bir isteğiniz var."));
    }
    // Only open states count toward the limit, so ended holds free a member's room.
    if (openCount(memberNo) >= kMaxOpenPerMember) {
        throw HoldRefused(HoldRefused::Reason::TooMany,
            QStringLiteral("En çok %1 kitap ayırtılabilir; önce bekleyen isteklerin "
                           "sonuçlanması gerekiyor.")
                .arg(kMaxOpenPerMember));
    }
}

int Holds::insert(int memberNo, const QString &bookNo, HoldState state)
{
    // Numbers are never given twice: the highest one so far, plus one, inside the
    // transaction that writes the row (the key refuses a second writer of the same number).
    const int number = m_connection.scalar(QStringLiteral("SELECT MAX(AyirtmaNo) FROM Ayirtma"))
                           .toInt()
        + 1;
    m_connection.exec(QStringLiteral("INSERT INTO Ayirtma (AyirtmaNo, DemirbasNo, UyeNo, Tarih, "
                                     "Durum) VALUES (:nr, :kitap, :uye, :tarih, :durum)"),
        { { QStringLiteral("nr"), number }, { QStringLiteral("kitap"), bookNo },
            { QStringLiteral("uye"), memberNo },
            { QStringLiteral("tarih"), m_connection.dialect().dateToStore(today()) },
            { QStringLiteral("durum"), holdStateText(state) } });
    return number;
}

void Holds::accept(int number)
{
    Transaction tx(m_connection);
    const std::optional<HoldRow> hold = row(number);
    // Only a Requested hold can be accepted; a missing, Held, Ready or Ended one is refused.
    if (!hold || hold->state != HoldState::Requested) {
        throw HoldRefused(HoldRefused::Reason::NotOpen,
            QStringLiteral("Bu istek artık bekleyenler arasında değil."));
    }
    setState(number, acceptedState(hold->bookNo));
    tx.commit();
}

void Holds::decline(int number)
{
    Transaction tx(m_connection);
    const std::optional<HoldRow> hold = row(number);
    // Any hold that has not yet ended can be declined, including Held and Ready ones.
    if (!hold || hold->state == HoldState::Ended) {
        throw HoldRefused(HoldRefused::Reason::NotOpen,
            QStringLiteral("Bu istek artık bekleyenler arasında değil."));
    }
    setState(number, HoldState::Ended);
    tx.commit();
}

void Holds::remove(int number)
{
    Transaction tx(m_connection);
    // Only existence is checked: the row is kept and set to Ended, even if it had already ended.
    if (!row(number)) {
        throw HoldRefused(
            HoldRefused::Reason::NotOpen, QStringLiteral("Bu ayırtma artık kayıtlı değil."));
    }
    setState(number, HoldState::Ended);
    tx.commit();
}

HoldState Holds::acceptedState(const QString &bookNo)
{
    // A book on the shelf that nobody else has ready is kept for the member at once.
    return onShelf(bookNo) && !readyForSomeone(bookNo) ? HoldState::Ready : HoldState::Held;
}

std::optional<HoldRow> Holds::bookReturned(const QString &bookNo)
{
    Transaction tx(m_connection);
    std::optional<HoldRow> first;
    // If the book is already ready for someone, a return changes nothing and nullopt is returned.
    if (!readyForSomeone(bookNo)) {
        const QVector<HoldRow> waiting = rows(QStringLiteral("a.DemirbasNo = :kitap AND a.Durum = "
                                                             "'ayrildi'"),
            { { QStringLiteral("kitap"), bookNo } });
        if (!waiting.isEmpty()) {
            // rows() sorts by date, then number, so the first entry is the oldest waiting hold.
            first = waiting.first();
            setState(first->number, HoldState::Ready);
            // The returned copy is changed to match the state just written.
            first->state = HoldState::Ready;
        }
    }
    tx.commit();
    return first;
}

void Holds::bookLent(const QString &bookNo, int memberNo)
{
    Transaction tx(m_connection);
    // Ends only the borrower's own open holds on this book; other members' holds stay as they are.
    m_connection.exec(QStringLiteral("UPDATE Ayirtma SET Durum = 'bitti' WHERE DemirbasNo = "
                                     ":kitap AND UyeNo = :uye AND Durum IN ")
            + openStates(),
        { { QStringLiteral("kitap"), bookNo }, { QStringLiteral("uye"), memberNo } });
    tx.commit();
}

std::optional<HoldRow> Holds::heldForOther(const QString &bookNo, int memberNo)
{
    const QVector<HoldRow> held = rows(QStringLiteral("a.DemirbasNo = :kitap AND a.UyeNo <> :uye "
                                                      "AND a.Durum IN ('ayrildi', 'hazir')"),
        { { QStringLiteral("kitap"), bookNo }, { QStringLiteral("uye"), memberNo } });
    // The member whose book is ready comes before those still waiting.
    for (const HoldRow &hold : held) {
        if (hold.state == HoldState::Ready)
            return hold;
    }
    if (held.isEmpty())
        return std::nullopt;
    return held.first();
}

QVector<HoldRow> Holds::inState(HoldState state)
{
    return rows(QStringLiteral("a.Durum = :durum"),
        { { QStringLiteral("durum"), holdStateText(state) } });
}

int Holds::openCount(int memberNo)
{
    return m_connection
        .scalar(QStringLiteral("SELECT COUNT(*) FROM Ayirtma WHERE UyeNo = :no AND Durum IN ")
                + openStates(),
            { { QStringLiteral("no"), memberNo } })
        .toInt();
}

int Holds::openCountForBook(const QString &bookNo)
{
    return m_connection
        .scalar(QStringLiteral("SELECT COUNT(*) FROM Ayirtma WHERE DemirbasNo = :kitap AND "
                               "Durum IN ")
                + openStates(),
            { { QStringLiteral("kitap"), bookNo } })
        .toInt();
}

std::optional<HoldRow> Holds::row(int number)
{
    const QVector<HoldRow> found
        = rows(QStringLiteral("a.AyirtmaNo = :nr"), { { QStringLiteral("nr"), number } });
    if (found.isEmpty())
        return std::nullopt;
    return found.first();
}

QVector<HoldRow> Holds::rows(const QString &where, const QVariantMap &params)
{
    // The member's name and the book's title are looked up for the lists; a member or book
    // that is gone leaves them empty.
    const QString sql = QStringLiteral(
        "SELECT a.AyirtmaNo, a.DemirbasNo, a.UyeNo, a.Tarih, a.Durum, "
        "(SELECT MIN(u.UyeAdi) FROM Uyeler u WHERE u.UyeNo = a.UyeNo), "
        "COALESCE((SELECT MIN(l.KitapAdi) FROM Liste l WHERE l.DemirbasNo = a.DemirbasNo), "
        "(SELECT MIN(o.KitapAdi) FROM Odunc o WHERE o.DemirbasNo = a.DemirbasNo)) "
        "FROM Ayirtma a WHERE %1 ORDER BY a.Tarih, a.AyirtmaNo")
                            .arg(where);
    QSqlQuery q = m_connection.query(sql, params);
    QVector<HoldRow> result;
    while (q.next()) {
        HoldRow r;
        r.number = q.value(0).toInt();
        r.bookNo = q.value(1).toString();
        r.memberNo = q.value(2).toInt();
        r.date = m_connection.dialect().dateFromStore(q.value(3));
        // An unrecognised state text is read as Ended.
        r.state = holdStateFromText(q.value(4).toString()).value_or(HoldState::Ended);
        r.memberName = q.value(5).toString();
        r.title = q.value(6).toString();
        result.append(r);
    }
    return result;
}

bool Holds::bookExists(const QString &bookNo)
{
    // An empty book number counts as missing without any query being run. Otherwise the book must
    // be on the shelf or on loan.
    return !bookNo.isEmpty()
        && (onShelf(bookNo)
            || m_connection
                    .scalar(QStringLiteral("SELECT COUNT(*) FROM Odunc WHERE DemirbasNo = :kitap"),
                        { { QStringLiteral("kitap"), bookNo } })
                    .toLongLong()
                > 0);
}

bool Holds::onShelf(const QString &bookNo)
{
    return m_connection
               .scalar(QStringLiteral("SELECT COUNT(*) FROM Liste WHERE DemirbasNo = :kitap"),
                   { { QStringLiteral("kitap"), bookNo } })
               .toLongLong()
        > 0;
}

bool Holds::readyForSomeone(const QString &bookNo)
{
    return m_connection
               .scalar(QStringLiteral("SELECT COUNT(*) FROM Ayirtma WHERE DemirbasNo = :kitap "
                                      "AND Durum = 'hazir'"),
                   { { QStringLiteral("kitap"), bookNo } })
               .toLongLong()
        > 0;
}

void Holds::setState(int number, HoldState state)
{
    // No existence check is made here; every caller looks the row up first.
    m_connection.exec(QStringLiteral("UPDATE Ayirtma SET Durum = :durum WHERE AyirtmaNo = :nr"),
        { { QStringLiteral("durum"), holdStateText(state) }, { QStringLiteral("nr"), number } });
}

} // namespace belvira
