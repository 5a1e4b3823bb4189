/*
 * Builds the list window shared by the user list and the profile list and runs its buttons.
 * Reading, showing, editing and deleting rows are left to four pure virtual methods of the derived
 * window. refresh() takes rows from readRows(), fills the grid through showRow() and selects a row
 * again. selectedRow() maps the grid's current row back into m_rows, and actions copy that row
 * before handing it on, since a refresh replaces m_rows.
 */
#include "accesslistwindow.h"

#include "accesswidgets.h"
#include "errorguard.h"
#include "turkishorder.h"
#include "usercontrol.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace belvira {

using namespace Qt::StringLiterals;

void sortTurkish(QVector<UserRow> &rows, QString (*key)(const UserRow &))
{
    // The order object is used as a less-than; stable_sort keeps rows it ranks equal in the order
    // readRows() gave them.
    const TurkishOrder order;
    std::stable_sort(rows.begin(), rows.end(),
        [&](const UserRow &a, const UserRow &b) { return order(key(a), key(b)); });
}

AccessListWindow::AccessListWindow(UserControl &control,
    std::function<void(const UserRow &)> openRights, const QString &name,
    const QList<QPair<QString, int>> &columns, QWidget *parent)
    : QDialog(parent)
    , m_control(control)
    , m_admin(*control.store())
    , m_openRights(std::move(openRights))
{
    setObjectName(name);
    setWindowTitle(u"Segurança"_s);
    setModal(true);

    auto band = makeHeadingBand(this, &m_heading, u"lbDescricao"_s);
    m_grid = makeListGrid(u"DBGrid1"_s, columns, this);
    m_add = makeButton(u"btAdic"_s, u"&Adicionar"_s, this);
    m_change = makeButton(u"BtAlt"_s, u"&Alterar"_s, this);
    m_delete = makeButton(u"BtExclui"_s, u"&Excluir"_s, this);
    m_rights = makeButton(u"BtAcess"_s, u"&Acessos"_s, this);
    m_close = makeButton(u"BtExit"_s, u"&Fechar"_s, this);

    // Kept as a member so addButton() can insert into the column after construction.
    m_buttons = new QVBoxLayout;
    for (QPushButton *b : { m_add, m_change, m_delete, m_rights })
        m_buttons->addWidget(b);
    m_buttons->addStretch(1);
    m_buttons->addWidget(m_close);
    auto body = new QHBoxLayout;
    body->addWidget(m_grid, 1);
    body->addLayout(m_buttons);
    layOutUnderBand(this, band, body, QMargins(8, 8, 8, 8));

    connect(m_add, &QPushButton::clicked, this, guarded([this] { btAdicClick(); }));
    connect(m_change, &QPushButton::clicked, this, guarded([this] { BtAltClick(); }));
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, guarded([this] { BtAltClick(); }));
    connect(m_delete, &QPushButton::clicked, this, guarded([this] { BtExcluiClick(); }));
    connect(m_rights, &QPushButton::clicked, this, guarded([this] { BtAcessClick(); }));
    // refresh() is not called here: inside the base constructor, calls to readRows() and showRow()
    // would not reach the derived overrides, so the grid stays empty until refresh() is called
    // after construction.
    connect(m_close, &QPushButton::clicked, this, &QDialog::accept);
}

// The column ends with the stretch and the close button. With the four standard buttons count() is
// 6 and the new button goes in at 4; after one added button it goes in at 5, still above the
// stretch.
void AccessListWindow::addButton(QPushButton *button)
{
    // Before the stretch and the close button.
    m_buttons->insertWidget(m_buttons->count() - 2, button);
}

void AccessListWindow::refresh(int selectId)
{
    m_rows = readRows();
    m_grid->setRowCount(int(m_rows.size()));
    // Example: selectId 4 with ids 2, 4, 6 selects row 1; with no match row 0 is selected, and
    // with no rows nothing is.
    int select = m_rows.isEmpty() ? -1 : 0;
    for (int r = 0; r < m_rows.size(); ++r) {
        showRow(r, m_rows[r]);
        if (m_rows[r].id == selectId)
            select = r;
    }
    if (select >= 0)
        m_grid->selectRow(select);
}

const UserRow *AccessListWindow::selectedRow() const
{
    const int row = m_grid->currentRow();
    return row >= 0 && row < m_rows.size() ? &m_rows[row] : nullptr;
}

void AccessListWindow::btAdicClick()
{
    runEditor(nullptr);
}

void AccessListWindow::BtAltClick()
{
    // A copy: the editor's save reads the list again.
    if (const UserRow *row = selectedRow()) {
        const UserRow copy = *row;
        runEditor(&copy);
    }
}

void AccessListWindow::BtExcluiClick()
{
    if (const UserRow *row = selectedRow()) {
        // A copy, so the row stays valid whatever deleteRow() does to m_rows; the list is read
        // again only when something was deleted.
        const UserRow copy = *row;
        if (deleteRow(copy))
            refresh();
    }
}

void AccessListWindow::BtAcessClick()
{
    if (const UserRow *row = selectedRow()) {
        const UserRow copy = *row;
        m_openRights(copy);
    }
}

} // namespace belvira
