#pragma once

#include <QDate>
#include <QString>
#include <QVariant>

namespace belvira {

class Dataset;
class LibraryData;

/**
 * The moves of the library's daily work on the shared queries: lending, returns and the
 * archive. Each move is one transaction (see moveBook()); none of them asks the user.
 */
namespace circulation {

/** The question before a loan: 'Title' adlı kitap "Name" adlı üyeye verilecek. … */
QString lendQuestion(const QString &bookTitle, const QString &memberName);
/** The question before a return. */
QString returnQuestion(const QString &bookTitle);
/** The question before an archive command, the title in single quotes then fixedText. */
QString titleQuestion(const QString &bookTitle, const QString &fixedText);

/** The day a loan made on lent is due back. */
QDate dueDate(const QDate &lent, int loanPeriodDays);

/**
 * Lends the current book of Query1 to a member: a loan row at QOdunc's current position with
 * the member, the book record and the two days, and the book leaves Liste.
 */
void lend(LibraryData &data, int memberNumber, const QString &memberName, const QDate &lent,
    const QDate &due);

/**
 * Takes back the current loan of QOdunc: the book is appended to Liste, one reading record
 * dated returned is written, the loan row goes, and QOkuma is reopened.
 */
void takeBack(LibraryData &data, const QDate &returned);

/** Shelved book (Query1) or loaned book (QOdunc) to the archive; QZayi is reopened. */
void archive(LibraryData &data, Dataset &source);
/** The current archived book back to the shelf; Query1 reopens with its current SQL text. */
void restoreFromArchive(LibraryData &data);

/** Loans due on or before day (QOdunc reopened on the filter text), or all loans again. */
void showLoansDueBy(Dataset &qOdunc, const QDate &day);
void showAllLoans(Dataset &qOdunc);
bool showsLoansDueBy(const Dataset &qOdunc);

/** The overdue column's text: empty when not due, " Gün" on the due day, "5 Gün" after. */
QString overdueText(const QVariant &days);

} // namespace circulation
} // namespace belvira
