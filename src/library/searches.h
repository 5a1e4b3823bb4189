#pragma once

#include <QString>

namespace belvira {

class Dataset;

/** What the book search box matches: the items of its criterion list, in order. */
enum class BookCriterion { InventoryNumber = 0, Title = 1, Author = 2, Isbn = 3 };
/** What the member search box matches. */
enum class MemberCriterion { Number = 0, Name = 1 };

/**
 * Narrows Query1 to the books whose inventory number, title or author begins with text
 * (letter case ignored the Turkish way; the text is bound, never part of the SQL), or
 * restores the whole list in inventory-number order when text is empty. Reopens the dataset.
 * An ISBN is looked for by its digits as stored: hyphens and spaces are left out, and a whole
 * ISBN-10 finds the book by its ISBN-13.
 */
void searchBooks(Dataset &query1, BookCriterion criterion, const QString &text);

/**
 * Narrows QUye to the members whose number's digits begin with text (12 finds 12, 120,
 * 1234) or whose name begins with text, or restores all members by number when text is empty.
 */
void searchMembers(Dataset &qUye, MemberCriterion criterion, const QString &text);

} // namespace belvira
