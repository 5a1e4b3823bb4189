#include "deletebook.h"

#include "currentrow.h"
#include "dataset.h"
#include "dialogs.h"

namespace belvira {

QString deleteBookQuestion(const QString &title)
{
    return QLatin1Char('\'') + title
        + QStringLiteral("' adlı kitap kaydı silinecek. Onaylıyor musunuz?");
}

bool askAndDeleteBook(QWidget *parent, Dataset &query1)
{
    // The question names the row that is current once a pending one is settled; a new row
    // left empty, or an empty list, has no book to ask about.
    if (!settleCurrentRow(query1)) {
        dialogs().beep();
        return false;
    }
    if (!dialogs().confirm(parent, deleteBookQuestion(query1.asString(QStringLiteral("KitapAdi")))))
        return false;
    query1.remove();
    return true;
}

} // namespace belvira
