#pragma once

#include <QDialog>

class QPushButton;

namespace belvira {

class Dataset;
class DBMemo;

/**
 * " Üye Hakkında Görüşler" (TForm6): the warning note of the current member of QUye, large
 * and editable. Lending shows it modally when the user asks to read a member's note; what
 * is typed goes into QUye's current row like any other edit of it.
 */
class MemberNoteWindow : public QDialog
{
    Q_OBJECT

public:
    explicit MemberNoteWindow(Dataset &qUye, QWidget *parent = nullptr);
    ~MemberNoteWindow() override;

    DBMemo *noteField() const { return m_note; }

    /** Closes once the note typed here is written; a refused write keeps the window open. */
    void done(int result) override;

private:
    Dataset &m_members;
    DBMemo *m_note = nullptr;
    QPushButton *m_closeButton = nullptr;
};

} // namespace belvira
