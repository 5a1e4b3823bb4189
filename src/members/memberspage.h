#pragma once

#include "page.h"

#include <QPointer>
#include <functional>

class QAction;
class QComboBox;
class QDialog;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTabBar;

namespace belvira {

class DBMemo;
class LibraryData;
class SrDBGrid;
class TitleSort;

/**
 * The members page "Panel13": the list of members (QUye) with a prefix search by number or
 * name, the warning note of the current member, the member count, and the way into the
 * member editor.
 *
 * The member editor "TForm5" is made by the main window at start and handed to the page
 * (setEditor); the page only shows it.
 */
class MembersPage : public Page
{
    Q_OBJECT

public:
    explicit MembersPage(LibraryData &data, QWidget *parent = nullptr);
    ~MembersPage() override;

    /**
     * Ties "Yeni Kayıt" to the command Uye1Kaydet found through lookup, and runs
     * Uye1KaydetExecute() when that command is triggered.
     */
    void setCommands(std::function<QAction *(const QString &name)> lookup);
    /**
     * The member editor that Uye1Kaydet and a double click show. It is shown modally without
     * blocking (QDialog::open()), so nothing here waits for it to close.
     */
    void setEditor(QDialog *editor);
    QDialog *editor() const { return m_editor; }

    /** Reopens QUye with its current SQL text, then counts the members and sets "Yazdır". */
    void activate() override;
    /** "Listele" is enabled only while there is a search text to clear. */
    void updateIdleState() override;

    /** Uye1Kaydet: a new empty member at the end of QUye, then the editor. */
    void Uye1KaydetExecute();
    /** The search: runs on every change of the search box's text. */
    void Edit4Change();
    /** "Listele": empties the search box, which lists every member again. */
    void BtnAra2Click();
    /** Double click on the list or the note: the editor, if the user may edit members. */
    void DBGrid6DblClick();

Q_SIGNALS:
    /** "Yazdır" was pressed: the member list is to be printed. */
    void printRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *createSearchRow();
    QWidget *createNotePanel();
    void createGrid();
    /**
     * Writes a row still pending from the editor before QUye is closed, so that reopening
     * the list never drops what was typed; throws (and so stops the reopen) when it cannot.
     */
    void postPendingEdits();
    void openEditor();

    LibraryData &m_data;
    QTabBar *m_tabs = nullptr;
    QStackedWidget *m_notebook = nullptr;
    QPushButton *m_newButton = nullptr; ///< BitBtn3
    QPushButton *m_printButton = nullptr; ///< BtnUyeP
    QLineEdit *m_searchBox = nullptr; ///< Edit4
    QPushButton *m_listButton = nullptr; ///< BtnAra2
    QComboBox *m_criterion = nullptr; ///< ComboBox2
    DBMemo *m_note = nullptr;
    QLabel *m_countLabel = nullptr; ///< Label50
    SrDBGrid *m_grid = nullptr; ///< DBGrid6
    TitleSort *m_titleSort = nullptr;
    QPointer<QDialog> m_editor;
};

} // namespace belvira
