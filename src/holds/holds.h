#pragma once

#include "holdrefused.h"

#include <QDate>
#include <QString>
#include <QVector>
#include <optional>

namespace belvira {

class Connection;

/** The states of a row of Ayirtma, as stored in its Durum column. */
enum class HoldState {
    Requested, ///< "istendi": a student asked through the catalogue; the teacher decides
    Held, ///< "ayrildi": accepted, or placed by the teacher; the book is out
    Ready, ///< "hazir": the book is on the shelf, kept for the member
    Ended, ///< "bitti": lent to the member, declined or removed
};

QString holdStateText(HoldState state);
std::optional<HoldState> holdStateFromText(const QString &text);

/** One request or hold, with the member's name and the book's title for the lists. */
struct HoldRow
{
    int number = 0; ///< AyirtmaNo
    QString bookNo;
    QString title; ///< empty when the book is no longer on the shelf or on loan
    int memberNo = 0;
    QString memberName; ///< empty when no member has the number any more
    QDate date;
    HoldState state = HoldState::Requested;
};

/**
 * Requests and holds of books (table Ayirtma). A student asks for a book (request); the
 * teacher accepts (the book is held for the member, ready at once when it is on the shelf)
 * or declines; a held book that comes back becomes ready for the first member waiting;
 * lending it to that member ends the hold. Every change runs in a transaction of its own
 * with bound values; refusals throw HoldRefused, store failures DbError.
 */
class Holds
{
public:
    /** The most open (not ended) requests and holds a member may have. */
    static constexpr int kMaxOpenPerMember = 3;

    explicit Holds(Connection &connection);

    /**
     * A student's request from the catalogue: memberName must be the name of member memberNo
     * as the class list has it (letter case aside, the Turkish way; spaces at the ends and
     * doubled inside do not count). Returns the new request's number.
     */
    int request(int memberNo, const QString &memberName, const QString &bookNo);
    /** The teacher holds bookNo for memberNo directly (held, or ready when on the shelf). */
    int place(int memberNo, const QString &bookNo);
    /** Accepts a request: the book is held for the member (ready when on the shelf). */
    void accept(int number);
    /** Declines a request or ends a hold without a lend. */
    void decline(int number);
    /** The teacher's removal: ends the request or hold, whatever its state. */
    void remove(int number);

    /**
     * A book came back: the first member waiting for it (held, oldest first) has it ready.
     * Returns that hold, or nothing when nobody waits. Runs inside the caller's transaction
     * when there is one.
     */
    std::optional<HoldRow> bookReturned(const QString &bookNo);
    /** The book was lent to memberNo: that member's hold of it ends (when there is one). */
    void bookLent(const QString &bookNo, int memberNo);
    /** The open hold (held or ready) of bookNo for a member other than memberNo, if any. */
    std::optional<HoldRow> heldForOther(const QString &bookNo, int memberNo);

    /** Open rows in one state, oldest first. */
    QVector<HoldRow> inState(HoldState state);
    /** How many open requests and holds memberNo has. */
    int openCount(int memberNo);
    /** Open requests and holds of each book, by book number (for the catalogue). */
    int openCountForBook(const QString &bookNo);

private:
    Connection &m_connection;

    std::optional<HoldRow> row(int number);
    QVector<HoldRow> rows(const QString &where, const QVariantMap &params);
    bool bookExists(const QString &bookNo);
    bool onShelf(const QString &bookNo);
    bool readyForSomeone(const QString &bookNo);
    int insert(int memberNo, const QString &bookNo, HoldState state);
    void setState(int number, HoldState state);
    HoldState acceptedState(const QString &bookNo);
    void checkRoom(int memberNo, const QString &bookNo);
};

} // namespace belvira
