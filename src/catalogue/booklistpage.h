#pragma once

#include "gridcolumn.h"
#include "page.h"

#include <QDialog>
#include <QPointer>
#include <QVector>
#include <functional>

class QAction;
class QComboBox;
class QLineEdit;
class QMenu;
class QPushButton;

namespace belvira {

class LibraryData;
class SrDBGrid;
class TitleSort;

/**
 * The book list page "Panel5": the books on the shelf (Query1) in a grid, a search box
 * that narrows the list at every keystroke, title-click sorting, and the commands that add,
 * change, delete and archive a book. The commands themselves belong to the main window,
 * which grants rights on them; the page binds its button and menu entries to them and offers
 * the handlers the main window runs.
 */
class BookListPage : public Page
{
    Q_OBJECT

public:
    /** Columns of DBGrid1; an index is what the local settings store per column. */
    static constexpr int ColumnCount = 12;

    explicit BookListPage(LibraryData &data, QWidget *parent = nullptr);
    ~BookListPage() override;

    /**
     * Binds BtnYeni and the context-menu entries to the main window's commands (KayitEkle,
     * KaydiDuzenle, KayitSil, ArsiveGonder, GorunumAyarlari); a name lookup returning null
     * leaves its control disabled.
     */
    void setCommands(const std::function<QAction *(const QString &name)> &lookup);

    /**
     * The record editor that KayitEkle, KaydiDuzenle and a double click show. It is shown
     * modally without blocking (QDialog::open()), so nothing here waits for it to close.
     */
    void setEditor(QDialog *editor);
    QDialog *editor() const { return m_editor; }

    /** DBGrid1: its columns 0..10 are the ones the column widths and visibility refer to. */
    SrDBGrid *grid() const { return m_grid; }
    TitleSort *titleSort() const { return m_titleSort; }
    QMenu *contextMenu() const { return m_popup; }

    /** The eleven columns of the grid, in index order. */
    static QVector<GridColumn> columns();
    /** "  Kayıt Sayısı: <count>  /  <recNo>" */
    static QString positionText(int count, int recNo);

    /** Reopens Query1 with its current SQL text and refreshes the print buttons. */
    void activate() override;
    /** "Listele" is enabled while the search box is not empty. */
    void updateIdleState() override;

public Q_SLOTS:
    /** Appends a row to Query1 and shows the editor on it. Throws DbError. */
    void KayitEkleExecute();
    /** Shows the editor on the current row. */
    void KaydiDuzenleExecute();
    /** Asks, then deletes the current book. Throws DbError when the store refuses. */
    void KayitSilExecute();
    /** Narrows Query1 to the books matching the search box (all books when it is empty). */
    void Edit1Change();
    /** "Listele": empties the search box, which lists every book again. */
    void BtnAraClick();

Q_SIGNALS:
    /** The position line for status-bar panel 0, after every move of Query1 onto a row. */
    void positionTextChanged(const QString &text);
    /** "Yazdır" was pressed: the book list is to be printed. */
    void printRequested();
    /** "Detaylı Yazdır" was pressed: the detailed book list is to be printed. */
    void detailPrintRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *createTopRow();
    void createGrid();
    void createContextMenu();
    QAction *addEntry(const QString &name, const QString &text, const QKeySequence &key = {});
    void bindEntryToCommand(QAction *entry, QAction *command);
    void updatePrintButtons();
    void reportPosition();
    void gridDoubleClicked();
    void openEditor();
    /** Writes (or drops, when untouched) a row left pending before Query1 is closed. */
    void settlePendingRow();

    LibraryData &m_data;
    QPushButton *m_newButton = nullptr; ///< BtnYeni
    QLineEdit *m_search = nullptr; ///< Edit1
    QPushButton *m_listButton = nullptr; ///< BtnAra
    QComboBox *m_criterion = nullptr; ///< ComboBox1
    QPushButton *m_printButton = nullptr; ///< BtnKitapP
    QPushButton *m_detailButton = nullptr; ///< BtnKitapDetayP
    SrDBGrid *m_grid = nullptr; ///< DBGrid1
    TitleSort *m_titleSort = nullptr;
    QMenu *m_popup = nullptr; ///< PopupMenu1
    QAction *m_newEntry = nullptr;
    QAction *m_editEntry = nullptr;
    QAction *m_deleteEntry = nullptr;
    QAction *m_archiveEntry = nullptr;
    QAction *m_viewEntry = nullptr;
    QPointer<QDialog> m_editor;
};

} // namespace belvira
