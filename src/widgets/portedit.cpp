/*
 * Makes the port box: at most five characters, digits filtered by DigitsOnlyFilter, default port
 * as placeholder.
 */
#include "portedit.h"

#include "digitsonlyfilter.h"

#include <QLineEdit>

namespace belvira {

QLineEdit *createPortEdit(const QString &objectName, int defaultPort, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(objectName);
    edit->setMaxLength(5);
    edit->setMaximumWidth(70);
    edit->setPlaceholderText(QString::number(defaultPort));
    DigitsOnlyFilter::install(edit);
    return edit;
}

} // namespace belvira
