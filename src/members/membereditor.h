#pragma once

#include "memberloans.h"

#include <QDialog>

class QPushButton;

namespace belvira {

class Dataset;
class DBEdit;
class DBMemo;
class RecordToolBar;

/**
 * "Üye Ekle / Düzenle" (TForm5): adds, changes, deletes and browses members on the current
 * row of QUye, the query the members page lists. It has no data of its own: every key goes
 * straight into QUye's current row, which is written by the save button or when the row
 * moves. Changes still pending when it is closed stay on QUye.
 *
 * Made once at start and shown modally whenever the members page asks for it.
 */
class MemberEditor : public QDialog
{
    Q_OBJECT

public:
    explicit MemberEditor(Dataset &qUye, QWidget *parent = nullptr);
    ~MemberEditor() override;

    Dataset &dataset() const { return m_members; }

    /** "Yeni Kayıt": focus on the member number, then a new empty member at the end. */
    void ToolButton1Click();
    /**
     * "Kayıt Sil": asks, naming the member, then deletes the row; refuses on an empty list.
     * A member who still holds books is asked about with the books named and "Hayır" as the
     * default button.
     */
    void ToolButton3Click();

    /** The text of the delete question for a member of that name. */
    static QString deleteQuestion(const QString &memberName);
    /** The delete question for a member who still holds these books. */
    static QString deleteWithLoansQuestion(
        const QString &memberName, const QVector<LoanedBook> &loans);

    /**
     * Closes the window once the row's pending changes are written (a new row left empty is
     * dropped); a write the store refuses keeps the window open on the row.
     */
    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *createFields();
    QWidget *createToolBar();
    /** Beeps when a character is typed into a one-line field that is already full. */
    bool refuseOverlongTyping(QObject *watched, QEvent *event);

    Dataset &m_members;
    DBEdit *m_number = nullptr;
    DBEdit *m_name = nullptr;
    DBEdit *m_address = nullptr;
    DBMemo *m_note = nullptr;
    RecordToolBar *m_toolBar = nullptr;
    QPushButton *m_closeButton = nullptr;
};

} // namespace belvira
