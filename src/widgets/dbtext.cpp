/*
 * Shows one dataset field as plain text in a label. The FieldLink's changed signal drives
 * refresh(), which reads the link's display text; that text is empty when there is no current
 * record.
 */
#include "dbtext.h"

#include "fieldlink.h"

namespace belvira {

DBText::DBText(QWidget *parent)
    : QLabel(parent)
    , m_link(new FieldLink(this))
{
    setTextFormat(Qt::PlainText);
    connect(m_link, &FieldLink::changed, this, &DBText::refresh);
}

DBText::~DBText() = default;

void DBText::setField(Dataset *dataset, const QString &fieldName)
{
    m_link->bind(dataset, fieldName);
    refresh();
}

Dataset *DBText::dataset() const
{
    return m_link->dataset();
}

QString DBText::fieldName() const
{
    return m_link->fieldName();
}

void DBText::refresh()
{
    setText(m_link->text());
}

} // namespace belvira
