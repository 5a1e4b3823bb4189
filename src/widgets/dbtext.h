#pragma once

#include <QLabel>

namespace belvira {

class Dataset;
class FieldLink;

/** A label that shows one field of the current row of a Dataset. */
class DBText : public QLabel
{
    Q_OBJECT

public:
    explicit DBText(QWidget *parent = nullptr);
    ~DBText() override;

    void setField(Dataset *dataset, const QString &fieldName);
    Dataset *dataset() const;
    QString fieldName() const;

    /** Shows the value the row holds now. */
    void refresh();

private:
    FieldLink *m_link;
};

} // namespace belvira
