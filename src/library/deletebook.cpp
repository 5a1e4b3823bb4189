#include "deletebook.h"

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
    // A closed or empty list has no title to show: the question names an empty one and the
    // delete that follows a Yes fails in the store, as any other refused delete does.
    const QString title = query1.isActive() && query1.recNo() > 0
        ? query1.asString(QStringLiteral("KitapAdi"))
        : QString();
    if (!dialogs().confirm(parent, deleteBookQuestion(title)))
        return false;
    query1.remove();
    return true;
}

} // namespace belvira
