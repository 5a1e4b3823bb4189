#pragma once

#include <QPlainTextEdit>

namespace belvira {

class Dataset;
class FieldLink;

/**
 * A multi-line edit bound to a field of a Dataset, with the behaviour of DBEdit: typing
 * writes into the current row, Escape puts back the row's value and selects it, and text
 * the dataset refuses beeps and stays. Tab moves the focus on, as in the one-line fields.
 */
class DBMemo : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit DBMemo(QWidget *parent = nullptr);
    ~DBMemo() override;

    void setField(Dataset *dataset, const QString &fieldName);
    Dataset *dataset() const;
    QString fieldName() const;
    FieldLink &link() const { return *m_link; }

    /** Shows the value the row holds, dropping text that was not written. */
    void refresh();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void linkChanged();
    void typed();

    FieldLink *m_link;
    bool m_refreshing = false;
};

} // namespace belvira
