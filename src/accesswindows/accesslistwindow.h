#pragma once

#include "useradministration.h"
#include "userstore.h"

#include <QDialog>
#include <functional>

class QLabel;
class QPushButton;
class QTableWidget;
class QVBoxLayout;

namespace belvira {

class UserControl;

/**
 * What the user list and the profile list share: the heading band "lbDescricao", the grid
 * "DBGrid1" and the button column "btAdic", "BtAlt", "BtExclui", "BtAcess" … "BtExit". The
 * list is read from the store at every refresh; each change is written at once by the
 * window's editor or its delete, after which the list is read again.
 */
class AccessListWindow : public QDialog
{
    Q_OBJECT

public:
    /** Reads the rows again and selects the row of that id (else the first). */
    void refresh(int selectId = 0);
    /** The selected row, or null on an empty list. */
    const UserRow *selectedRow() const;

    void btAdicClick();
    void BtAltClick();
    void BtExcluiClick();
    void BtAcessClick();

protected:
    /**
     * Builds the window "name" with its grid's columns (name, width; 0 hides one);
     * openRights opens the permission editor for a row of the list.
     */
    AccessListWindow(UserControl &control, std::function<void(const UserRow &)> openRights,
        const QString &name, const QList<QPair<QString, int>> &columns, QWidget *parent);

    /** Puts an extra button at the end of the column, above "BtExit". */
    void addButton(QPushButton *button);

    /** The rows in the order shown. */
    virtual QVector<UserRow> readRows() = 0;
    /** Fills grid row r from row. */
    virtual void showRow(int r, const UserRow &row) = 0;
    /** Runs the editor, loaded from row when changing (null: adding). */
    virtual void runEditor(const UserRow *row) = 0;
    /** Asks, then deletes row; false when nothing was deleted. */
    virtual bool deleteRow(const UserRow &row) = 0;

    UserControl &m_control;
    UserAdministration m_admin;
    QVector<UserRow> m_rows;

    QLabel *m_heading = nullptr; ///< lbDescricao
    QTableWidget *m_grid = nullptr; ///< DBGrid1
    QPushButton *m_add = nullptr; ///< btAdic
    QPushButton *m_change = nullptr; ///< BtAlt
    QPushButton *m_delete = nullptr; ///< BtExclui
    QPushButton *m_rights = nullptr; ///< BtAcess
    QPushButton *m_close = nullptr; ///< BtExit

private:
    std::function<void(const UserRow &)> m_openRights;
    QVBoxLayout *m_buttons = nullptr;
};

/** Sorts rows by the text key gives, in Turkish alphabetical order. */
void sortTurkish(QVector<UserRow> &rows, QString (*key)(const UserRow &));

} // namespace belvira
