/*
 * Orders text by folding it with turkishFold() and then collating the folded text in the Turkish
 * locale; compare() and sortKey() agree.
 */
#include "turkishorder.h"

#include "dialect.h"

#include <QLocale>

namespace belvira {

TurkishOrder::TurkishOrder()
    : m_collator(QLocale(QLocale::Turkish, QLocale::Turkey))
{
}

int TurkishOrder::compare(const QString &a, const QString &b) const
{
    return m_collator.compare(turkishFold(a), turkishFold(b));
}

QCollatorSortKey TurkishOrder::sortKey(const QString &text) const
{
    return m_collator.sortKey(turkishFold(text));
}

} // namespace belvira
