#pragma once

#include "pageddocument.h"

#include <QDate>
#include <QString>
#include <QVector>

namespace belvira {

class Dataset;

/** One overdue book of a letter. */
struct OverdueBook
{
    QString inventoryNumber;
    QString title;
    QDate due;
    int daysLate = 0; ///< 0 when it is due today
};

/** The letter to one member: every loan of theirs that is due today or earlier. */
struct OverdueLetter
{
    QString memberNumber;
    QString memberName;
    QVector<OverdueBook> books;
};

/**
 * The letters for the loans as the loans list holds them: one per member number with a loan
 * due on or before today (the loans the list shows in red), in member-number order, each with
 * its books in due-date order.
 */
QVector<OverdueLetter> overdueLetters(const Dataset &loans, const QDate &today);

/**
 * The overdue letters as printed pages: one letter per member, each on a page of its own
 * (a letter with more books than a page holds goes on over the next page).
 */
class OverdueLetterDocument : public PagedDocument
{
public:
    struct School
    {
        QString name;
        QString className;
        QString librarian; ///< signs the letter above "Sınıf Kitaplığı Sorumlusu" (may be empty)
    };

    OverdueLetterDocument(QVector<OverdueLetter> letters, School school, const QDate &date);

    const QVector<OverdueLetter> &letters() const { return m_letters; }

    int pageCount() const override;
    void paintPage(QPainter &painter, int page) const override;
    QString documentTitle() const override;
    QString fileName() const override;

    /** Books a letter's page lists. */
    static constexpr int BooksPerPage = 18;

private:
    struct PagePart
    {
        int letter = 0;
        int firstBook = 0;
        bool last = true;
    };

    QVector<OverdueLetter> m_letters;
    School m_school;
    QDate m_date;
    QVector<PagePart> m_pages;
};

} // namespace belvira
