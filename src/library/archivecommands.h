#pragma once

#include <QString>

class QWidget;

namespace belvira {

class Dataset;
class LibraryData;

/**
 * The four archive commands (ArsiveGonder, UyeArsiv1, ArsivSil, ArsivGeriYukle) as the main
 * window runs them. Each names the current book of its source in single quotes and asks
 * (warning icon, Yes and No); only Yes changes anything. With no book to act on, the
 * command beeps and asks nothing, so a command on an empty list can never half-move a book.
 * A move the store refuses throws DbError with both tables as they were.
 */
namespace archivecommands {

/** " adlı kitap Arşive gönderilsin mi?" */
QString sendQuestionText();
/** " adlı kitap zayi listesin silinsin mi?" */
QString deleteQuestionText();
/** " adlı kitap listeye tekrar yüklensin mi?" */
QString restoreQuestionText();

/** ArsiveGonder: the current shelved book (Query1) to the archive. Returns whether it moved. */
bool ArsiveGonderExecute(LibraryData &data, QWidget *parent);
/** UyeArsiv1: the current loaned book (QOdunc) to the archive, with no reading record. */
bool UyeArsiv1Execute(LibraryData &data, QWidget *parent);
/** ArsivSil: deletes the current archived book (QZayi) for good. */
bool ArsivSilExecute(LibraryData &data, QWidget *parent);
/** ArsivGeriYukle: the current archived book back to the shelf; a book search stays in force. */
bool ArsivGeriYukleExecute(LibraryData &data, QWidget *parent);

/** True when source has a current book to act on (open and not empty). */
bool hasCurrentBook(const Dataset &source);

} // namespace archivecommands
} // namespace belvira
