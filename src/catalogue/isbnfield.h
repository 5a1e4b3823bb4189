#pragma once

#include <QLineEdit>

namespace belvira {

class Dataset;
class FieldLink;

/**
 * The book editor's ISBN box "EditISBN" on the ISBN column of the current row. What is typed
 * or scanned (a barcode scanner types the digits and Enter) may be an ISBN-10 or ISBN-13 with
 * hyphens or spaces; it reaches the row only once its check digit holds, as the 13 digits of
 * ISBN-13. A wrong number is refused with a message and stays in the box to be corrected.
 */
class IsbnField : public QLineEdit
{
    Q_OBJECT

public:
    explicit IsbnField(Dataset &dataset, QWidget *parent = nullptr);

    /**
     * Writes what the box holds into the row when it differs from the row's value. Returns
     * false, after the message, when it is not an ISBN; the row keeps its earlier value.
     */
    bool commit();
    /** Shows the row's value again, dropping what was typed. */
    void revert() { showRowValue(); }
    /** True while the box holds text not yet written into the row. */
    bool hasUncommittedText() const;

Q_SIGNALS:
    /** Enter was pressed, as a barcode scanner does after the digits; nothing written yet. */
    void entered();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void showRowValue();

    FieldLink *m_link = nullptr;
    bool m_refused = false; ///< the text was refused and not changed since
};

} // namespace belvira
