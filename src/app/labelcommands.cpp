/*
 * Adds the buttons and the menu entry for book labels, member cards and overdue letters, and
 * connects each to its command's action. The label handlers build one LabelItem per row of the
 * page's dataset, collect the selected rows and open a modal LabelSheetWindow. The sheet setup
 * chosen there is stored in a member for the next print. Letters are built from the loans dataset
 * for today's date and handed to reportoutput::show(), together with the settings' direct-print
 * choice.
 */
#include "labelcommands.h"

#include "booklistpage.h"
#include "clock.h"
#include "commandbinding.h"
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
    // A null page, a missing anchor, or an anchor whose parent has no box layout yields no button.
    auto *anchor = page ? page->findChild<QWidget *>(anchorName) : nullptr;
    auto *row = anchor ? qobject_cast<QBoxLayout *>(anchor->parentWidget()->layout()) : nullptr;
    if (!row)
        return nullptr;
    auto *button = new QPushButton(text, anchor->parentWidget());
    button->setObjectName(name);
    button->setToolTip(hint);
    // Inserting at the anchor's index plus one puts the button immediately after the anchor in its
    // row.
    row->insertWidget(row->indexOf(anchor) + 1, button);
    return button;
}

/** The dataset rows selected in the page's grid (the current row when none is marked). */
QVector<int> selectedRows(QWidget *page, const QString &gridName, const Dataset &data)
{
    QVector<int> rows;
    // The grid's selected row indexes are used directly as dataset row numbers.
    if (auto *grid = page->findChild<SrDBGrid *>(gridName); grid && grid->selectionModel()) {
        const QModelIndexList selected = grid->selectionModel()->selectedRows();
        for (const QModelIndex &index : selected)
            rows.append(index.row());
    }
    // recNo() counts from 1, so current record 3 becomes row 2. A recNo of 0 or less adds nothing
    // and leaves the list empty.
    if (rows.isEmpty() && data.isActive() && data.recNo() > 0)
        rows.append(data.recNo() - 1);
    // Sorted, so the rows follow the dataset's order whatever order they were selected in.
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
    // A missing field gives a negative index, and that part of every label is then left empty
    // rather than failing.
    const int number = data.fieldIndex(numberField);
    const int title = data.fieldIndex(titleField);
    items.reserve(data.recordCount());
    for (int row = 0; row < data.recordCount(); ++row) {
        // The number is trimmed of surrounding spaces; the title is kept as it is.
        items.append({ number < 0 ? QString() : data.valueAt(row, number).toString().trimmed(),
            title < 0 ? QString() : data.valueAt(row, title).toString(), caption });
    }
    return items;
}
} // namespace

LabelCommands::LabelCommands(MainWindow &window)
    : QObject(&window)
    , m_window(window)
{
    // tie connects a command's action to a handler and, when the anchor is found on the page, adds
    // a button bound to the same action. A missing command leaves out both the connection and the
    // button.
    const auto tie
        = [this](QWidget *page, const QString &anchor, const QString &name, const QString &text,
              const QString &hint, const QString &commandName, void (LabelCommands::*handler)()) {
              QAction *action = m_window.command(commandName);
              if (!action)
                  return;
              connect(action, &QAction::triggered, this,
                  guarded([this, handler](auto &&...) { (this->*handler)(); }));
              if (QPushButton *button = addButtonBeside(page, anchor, name, text, hint))
                  bindButton(button, action);
          };
    // Book labels get no button here: page and anchor are null, so only the connection is made.
    tie(nullptr, {}, {}, {}, {}, u"KitapEtiketleri"_s, &LabelCommands::KitapEtiketleriExecute);
    // The book list's top row is full at 1024 pixels: the labels are in the grid's menu.
    if (auto *popup = m_window.page(u"Panel5"_s)->findChild<QMenu *>(u"PopupMenu1"_s)) {
        popup->addSeparator();
        QAction *entry = popup->addAction(u"Barkod Etiketleri Yazdır..."_s);
        entry->setObjectName(u"bookLabelsEntry"_s);
        bindEntry(entry, m_window.command(u"KitapEtiketleri"_s), true);
    }
    tie(m_window.page(u"Panel13"_s), u"BtnUyeP"_s, u"memberCardsButton"_s, u"Üye Kartları"_s,
        u"Seçili üyelerin ya da listenin barkodlu üye kartlarını yazdır"_s, u"UyeKartlari"_s,
        &LabelCommands::UyeKartlariExecute);
    tie(m_window.page(u"Panel49"_s), u"BtnOduncP"_s, u"overdueLettersButton"_s, u"Mektuplar"_s,
        u"İade tarihi gelmiş ya da geçmiş kitabı olan her üyeye bir mektup yazdır"_s,
        u"GecikmeMektuplari"_s, &LabelCommands::GecikmeMektuplariExecute);
}

void LabelCommands::KitapEtiketleriExecute()
{
    const Dataset &books = m_window.data().query1();
    const SchoolInfoWindow *school = m_window.runWindows().schoolInfo;
    // The school name, when the school window exists, is the caption on every book label.
    showSheet(u"Kitap Etiketleri"_s,
        labelItems(
            books, u"DemirbasNo"_s, u"KitapAdi"_s, school ? school->schoolName() : QString()),
        selectedRows(m_window.page(u"Panel5"_s), u"DBGrid1"_s, books), m_bookLabelSheet);
}

void LabelCommands::UyeKartlariExecute()
{
    const Dataset &members = m_window.data().qUye();
    const SchoolInfoWindow *school = m_window.runWindows().schoolInfo;
    const QString className = school ? school->className() : QString();
    showSheet(u"Üye Kartları"_s,
        labelItems(members, u"UyeNo"_s, u"UyeAdi"_s,
            className.trimmed().isEmpty() ? QString() : u"Sınıfı: "_s + className),
        selectedRows(m_window.page(u"Panel13"_s), u"DBGrid6"_s, members), m_memberCardSheet);
}

void LabelCommands::showSheet(const QString &title, const QVector<LabelItem> &items,
    const QVector<int> &selected, LabelSheet &sheet)
{
    // The window opens with the sheet last used, and its setup is read back after exec() whichever
    // way it closes.
    LabelSheetWindow window(title, items, selected, &m_window);
    window.setSheet(sheet);
    window.exec();
    sheet = window.sheet();
    // Only the start position is reset; all other sheet settings carry over to the next print.
    sheet.startPosition = 1;
}

void LabelCommands::GecikmeMektuplariExecute()
{
    // Letters are built from the loans dataset as it stands, measured against today's date.
    QVector<OverdueLetter> letters = overdueLetters(m_window.data().qOdunc(), today());
    // With no letters, the user is told why and no report is built.
    if (letters.isEmpty()) {
        dialogs().information(&m_window,
            u"İade tarihi gelmiş ya da geçmiş ödünç kitap yok; mektup yazılacak üye yok."_s);
        return;
    }
    const SchoolInfoWindow *school = m_window.runWindows().schoolInfo;
    // Without the school window, the sender fields stay empty.
    OverdueLetterDocument::School from;
    if (school) {
        from.name = school->schoolName();
        from.className = school->className();
        from.librarian = school->librarian();
    }
    auto document = std::make_shared<OverdueLetterDocument>(std::move(letters), from, today());
    // Without a settings window, the report is never sent straight to print.
    const bool direct
        = m_window.runWindows().settings && m_window.runWindows().settings->printDirectly();
    reportoutput::show(&m_window, std::move(document), u"Gecikme Mektupları"_s, direct);
}

} // namespace belvira
