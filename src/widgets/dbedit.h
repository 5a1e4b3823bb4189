#pragma once

#include <QLineEdit>

namespace belvira {

class Dataset;
class FieldLink;

/**
 * A one-line edit bound to a field of a Dataset. It shows the current row's value; typing
 * writes into the row, so the dataset enters edit state at the first key. Escape puts back
 * the value the row held before this edit was typed into and selects the text. Integer
 * fields take only digits and "+": the program's numbers (pages, copies, member numbers)
 * are never negative. A change the row refuses (letters pasted into a number, a number too
 * large for the column, a control character no key types) beeps and the edit goes back to
 * its last accepted text, so that
 * what it shows is always what the row holds. A paste cut at the length limit never keeps
 * half of a character.
 */
class DBEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit DBEdit(QWidget *parent = nullptr);
    ~DBEdit() override;

    void setField(Dataset *dataset, const QString &fieldName);
    Dataset *dataset() const;
    QString fieldName() const;
    FieldLink &link() const { return *m_link; }

    /**
     * At most this many characters can be typed; 0 (the default) takes the field's size.
     * Used where the program allows less than the column holds.
     */
    void setCharLimit(int chars);
    int charLimit() const { return m_charLimit; }

    /** Shows the value the row holds, dropping text that was not written. */
    void refresh();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void linkChanged();
    void typed(const QString &text);
    void restore();
    void applyMaxLength();
    /** Refuses the change that led to the current text: back to the last accepted text. */
    void putBackAcceptedText();
    /** Drops half a character left where a paste was cut at the length limit. */
    QString dropSplitCharacters(const QString &text);

    FieldLink *m_link;
    int m_charLimit = 0;
    bool m_refreshing = false;
    bool m_pendingText = false; ///< the text is not (yet) a value of the field
    QString m_acceptedText; ///< the last text the row took (or that shows the row's value)
};

} // namespace belvira
