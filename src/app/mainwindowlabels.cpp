// Book labels, member cards and overdue letters: an entry in the book grid's menu and a
// button beside the members' and loans' print buttons, tied to the commands (so rights decide), and
// the handlers that gather the rows the page shows (its search, filter and order) for the label
// window or the letters' preview.
#include "booklistpage.h"
#include "clock.h"
#include "commandbinding.h"
#include "contentpages.h"
#include "dataset.h"
#include "dialogs.h"
#include "errorguard.h"
#include "labelsheetwindow.h"
#include "librarydata.h"
#include "loanspage.h"
#include "mainwindow.h"
#include "memberspage.h"
#include "overdueletters.h"
#include "reportoutput.h"
#include "schoolinfowindow.h"
#include "settingswindow.h"
#include "srdbgrid.h"

#include <QAction>
#include <QBoxLayout>
#include <QItemSelectionModel>
#include <QMenu>
#include <QPushButton>

namespace belvira {

using namespace Qt::StringLiterals;

namespace {
/** A button placed right after anchor in anchor's row; null when the row is not found. */
QPushButton *addButtonBeside(QWidget *page, const QString &anchorName, const QString &name,
    const QString &text, const QString &hint)
{
    auto *anchor = page ? page->findChild<QWidget *>(anchorName) : nullptr;
    auto *row = anchor ? qobject_cast<QBoxLayout *>(anchor->parentWidget()->layout()) : nullptr;
    if (!row)
        return nullptr;
    auto *button = new QPushButton(text, anchor->parentWidget());
    button->setObjectName(name);
    button->setToolTip(hint);
    row->insertWidget(row->indexOf(anchor) + 1, button);
    return button;
}

/** The dataset rows selected in the page's grid (the current row when none is marked). */
QVector<int> selectedRows(QWidget *page, const QString &gridName, const Dataset &data)
{
    QVector<int> rows;
    if (auto *grid = page->findChild<SrDBGrid *>(gridName); grid && grid->selectionModel()) {
        const QModelIndexList selected = grid->selectionModel()->selectedRows();
        for (const QModelIndex &index : selected)
            rows.append(index.row());
    }
    if (rows.isEmpty() && data.isActive() && data.recNo() > 0)
        rows.append(data.recNo() - 1);
    std::sort(rows.begin(), rows.end());
    return rows;
}

/** One label per row of data, in the dataset's current order. */
QVector<LabelItem> labelItems(const Dataset &data, const QString &numberField,
    const QString &titleField, const QString &caption)
{
    QVector<LabelItem> items;
    if (!data.isActive())
        return items;
    const int number = data.fieldIndex(numberField);
    const int title = data.fieldIndex(titleField);
    items.reserve(data.recordCount());
    for (int row = 0; row < data.recordCount(); ++row) {
        items.append({ number < 0 ? QString() : data.valueAt(row, number).toString().trimmed(),
            title < 0 ? QString() : data.valueAt(row, title).toString(), caption });
    }
    return items;
}
} // namespace

void MainWindow::connectLabelCommands()
{
    const auto tie
        = [this](QWidget *page, const QString &anchor, const QString &name, const QString &text,
              const QString &hint, const QString &commandName, void (MainWindow::*handler)()) {
              QAction *action = command(commandName);
              if (!action)
                  return;
              connect(action, &QAction::triggered, this,
                  guarded([this, handler](auto &&...) { (this->*handler)(); }));
              if (QPushButton *button = addButtonBeside(page, anchor, name, text, hint))
                  bindButton(button, action);
          };
    tie(nullptr, {}, {}, {}, {}, u"KitapEtiketleri"_s, &MainWindow::KitapEtiketleriExecute);
    // The book list's top row is full at 1024 pixels: the labels are in the grid's menu.
    if (auto *popup = m_pages->bookList->findChild<QMenu *>(u"PopupMenu1"_s)) {
        popup->addSeparator();
        QAction *entry = popup->addAction(u"Barkod Etiketleri Yazdır..."_s);
        entry->setObjectName(u"bookLabelsEntry"_s);
        bindEntry(entry, command(u"KitapEtiketleri"_s), true);
    }
    tie(m_pages->members, u"BtnUyeP"_s, u"memberCardsButton"_s, u"Üye Kartları"_s,
        u"Seçili üyelerin ya da listenin barkodlu üye kartlarını yazdır"_s, u"UyeKartlari"_s,
        &MainWindow::UyeKartlariExecute);
    tie(m_pages->memberBooks, u"BtnOduncP"_s, u"overdueLettersButton"_s, u"Mektuplar"_s,
        u"İade tarihi gelmiş ya da geçmiş kitabı olan her üyeye bir mektup yazdır"_s,
        u"GecikmeMektuplari"_s, &MainWindow::GecikmeMektuplariExecute);
}

void MainWindow::KitapEtiketleriExecute()
{
    const Dataset &books = m_data->query1();
    const SchoolInfoWindow *school = m_runWindows.schoolInfo;
    LabelSheetWindow window(u"Kitap Etiketleri"_s,
        labelItems(
            books, u"DemirbasNo"_s, u"KitapAdi"_s, school ? school->schoolName() : QString()),
        selectedRows(m_pages->bookList, u"DBGrid1"_s, books), this);
    window.setSheet(m_bookLabelSheet);
    window.exec();
    m_bookLabelSheet = window.sheet();
    m_bookLabelSheet.startPosition = 1;
}

void MainWindow::UyeKartlariExecute()
{
    const Dataset &members = m_data->qUye();
    const SchoolInfoWindow *school = m_runWindows.schoolInfo;
    const QString className = school ? school->className() : QString();
    LabelSheetWindow window(u"Üye Kartları"_s,
        labelItems(members, u"UyeNo"_s, u"UyeAdi"_s,
            className.trimmed().isEmpty() ? QString() : u"Sınıfı: "_s + className),
        selectedRows(m_pages->members, u"DBGrid6"_s, members), this);
    window.setSheet(m_memberCardSheet);
    window.exec();
    m_memberCardSheet = window.sheet();
    m_memberCardSheet.startPosition = 1;
}

void MainWindow::GecikmeMektuplariExecute()
{
    QVector<OverdueLetter> letters = overdueLetters(m_data->qOdunc(), today());
    if (letters.isEmpty()) {
        dialogs().information(
            this, u"İade tarihi gelmiş ya da geçmiş ödünç kitap yok; mektup yazılacak üye yok."_s);
        return;
    }
    const SchoolInfoWindow *school = m_runWindows.schoolInfo;
    OverdueLetterDocument::School from;
    if (school) {
        from.name = school->schoolName();
        from.className = school->className();
        from.librarian = school->librarian();
    }
    auto document = std::make_shared<OverdueLetterDocument>(std::move(letters), from, today());
    const bool direct = m_runWindows.settings && m_runWindows.settings->printDirectly();
    reportoutput::show(this, std::move(document), u"Gecikme Mektupları"_s, direct);
}

} // namespace belvira
