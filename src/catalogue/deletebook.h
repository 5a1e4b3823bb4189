#pragma once

#include <QString>

class QWidget;

namespace belvira {

class Dataset;

/** "'<title>' adlı kitap kaydı silinecek. Onaylıyor musunuz?" */
QString deleteBookQuestion(const QString &title);

/**
 * Asks (warning icon, Yes and No) whether the current book of query1 may be deleted, naming
 * its title, and deletes it on Yes. A pending row is settled first; with no stored book to
 * ask about it only beeps. Returns whether it was deleted; a delete the store refuses throws
 * DbError.
 */
bool askAndDeleteBook(QWidget *parent, Dataset &query1);

} // namespace belvira
