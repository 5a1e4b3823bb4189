#pragma once

#include <QCollator>
#include <QCollatorSortKey>
#include <QString>

namespace belvira {

/**
 * Text compared in the Turkish order the stores give a list: letter case folded first as
 * turkishFold() folds it (İ/i, I/ı, and Â, Î, Û with their small letters), then the Turkish
 * collator at its default strength, which tells â from a only where nothing else differs.
 * QCollator's own case-blind setting is not used: it takes "Hâlâ" and "Hala" as equal and ICU
 * reads a capital Î as a dotless ı.
 */
class TurkishOrder
{
public:
    TurkishOrder();

    int compare(const QString &a, const QString &b) const;
    bool operator()(const QString &a, const QString &b) const { return compare(a, b) < 0; }
    QCollatorSortKey sortKey(const QString &text) const;

private:
    QCollator m_collator;
};

} // namespace belvira
