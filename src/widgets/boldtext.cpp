/*
 * Copies a widget's font, sets it bold and applies it back.
 */
#include "boldtext.h"

#include <QWidget>

namespace belvira {

void makeBold(QWidget *widget)
{
    QFont bold = widget->font();
    bold.setBold(true);
    widget->setFont(bold);
}

} // namespace belvira
