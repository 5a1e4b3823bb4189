/*
 * Builds the book list page: a top row with the new-book button, the search box, its criterion and
 * the two print buttons, over a grid on the shared Query1 with title-click sorting and a context
 * menu. Typing in the search box settles any row the editor left pending and then narrows Query1.
 * The menu entries and the new-book button stay disabled until setCommands binds them to the main
 * window's commands; the handlers those commands run append, edit or delete rows on Query1 and
 * show the editor set through setEditor. Query1's moves and its late record count drive the
 * position line sent to the status bar.
 */
#include "booklistpage.h"

#include "capitalizefilter.h"
#include "commandbinding.h"
#include "dataset.h"
#include "deletebook.h"
#include "errorguard.h"
#include "hint.h"
#include "librarydata.h"
#include "listpage.h"
#include "searches.h"
#include "srdbgrid.h"
#include "titlesort.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace belvira {

BookListPage::BookListPage(LibraryData &data, QWidget *parent)
    : Page(parent)
    , m_data(data)
{
    setObjectName(QStringLiteral("Panel5"));
    QWidget *topRow = createTopRow();
    createGrid();
    layOutListPage(this, topRow, m_grid);
    createContextMenu();

    // Both signals are needed: a long result reports its count only after its first rows are
    // shown, so the line may appear only on the second of them.
    connect(&m_data.query1(), &Dataset::currentChanged, this, &BookListPage::reportPosition);
    connect(&m_data.query1(), &Dataset::recordCountKnown, this, &BookListPage::reportPosition);
}

BookListPage::~BookListPage()
{
    // The grid outlives this part of the page while the base class destroys it.
    m_grid->viewport()->removeEventFilter(this);
}

QWidget *BookListPage::createTopRow()
{
    QFrame *row = makePageTopRow(this, QStringLiteral("bookListTopRow"));
    // The cast relies on makePageTopRow giving the row a QHBoxLayout.
    auto layout = static_cast<QHBoxLayout *>(row->layout());

    m_newButton = makeButton(row, QStringLiteral("BtnYeni"), QStringLiteral("Yeni Kayıt Ekle"),
        QStringLiteral("Yeni Kayıt"), QStringLiteral("Yeni kitap kaydı"));
    m_newButton->setEnabled(false); // KayitEkle is granted only after the login
    layout->addWidget(m_newButton);

    auto search = new QFrame(row);
    search->setObjectName(QStringLiteral("bookSearchGroup"));
    search->setFrameShape(QFrame::StyledPanel);
    auto searchLayout = new QHBoxLayout(search);
    searchLayout->setContentsMargins(6, 2, 6, 2);
    auto searchLabel = new QLabel(QStringLiteral("Ara"), search);
    m_search = new QLineEdit(search);
    m_search->setObjectName(QStringLiteral("Edit1"));
    // Narrow enough that the whole row fits a 1024-pixel screen beside the left panel.
    m_search->setMinimumWidth(130);
    m_search->installEventFilter(new CapitalizeFilter(m_search));
    searchLabel->setBuddy(m_search);
    m_listButton = makeButton(search, QStringLiteral("BtnAra"), QStringLiteral("Listele"),
        QStringLiteral("Listeyi Yenile"), QStringLiteral("Listeyi Yenile"));
    // Stays disabled until updateIdleState finds text in the search box.
    m_listButton->setEnabled(false);
    auto criterionLabel = new QLabel(QStringLiteral("Arama Kriteri"), search);
    m_criterion = new QComboBox(search);
    m_criterion->setObjectName(QStringLiteral("ComboBox1"));
    m_criterion->addItems(
        { QStringLiteral("Demirbaş No'ya Göre"), QStringLiteral("Kitap Adına Göre"),
            QStringLiteral("Yazar Adına Göre"), QStringLiteral("ISBN'ye Göre") });
    m_criterion->setCurrentIndex(0);
    criterionLabel->setBuddy(m_criterion);
    searchLayout->addWidget(searchLabel);
    searchLayout->addWidget(m_search);
    searchLayout->addWidget(m_listButton);
    searchLayout->addSpacing(6);
    searchLayout->addWidget(criterionLabel);
    searchLayout->addWidget(m_criterion);
    layout->addWidget(search);
    layout->addStretch(1);

    const QString printShort = QStringLiteral("Listeyi Yazdır");
    const QString printLong = QStringLiteral("Kitap Listesini Yazdır");
    m_printButton = makeButton(
        row, QStringLiteral("BtnKitapP"), QStringLiteral("Yazdır"), printShort, printLong);
    m_detailButton = makeButton(row, QStringLiteral("BtnKitapDetayP"),
        QStringLiteral("Detaylı Yazdır"), printShort, printLong);
    layout->addWidget(m_printButton);
    layout->addWidget(m_detailButton);
    // Matches the print buttons to Query1's state at construction; later searches and reopens
    // refresh them again.
    updatePrintButtons();
    connect(m_printButton, &QPushButton::clicked, this, &BookListPage::printRequested);
    connect(m_detailButton, &QPushButton::clicked, this, &BookListPage::detailPrintRequested);

    // Each edit of the search text runs a new search, so the list narrows at every keystroke;
    // clearing the box lists every book again.
    connect(
        m_search, &QLineEdit::textChanged, this, guarded([this](auto &&...) { Edit1Change(); }));
    connect(
        m_listButton, &QPushButton::clicked, this, guarded([this](auto &&...) { BtnAraClick(); }));
    return row;
}

// The twelfth entry, ISBN, comes after the eleven older columns, so a column's index stays what
// the stored settings refer to.
QVector<GridColumn> BookListPage::columns()
{
    // Columns without a pixel width take the width of their field's display width.
    const auto chars = [](const char *field, const QString &title, int displayChars) {
        GridColumn column(QString::fromLatin1(field), title);
        column.displayChars = displayChars;
        return column;
    };
    return {
        GridColumn(QStringLiteral("DemirbasNo"), QStringLiteral("D.baş No"), 50),
        chars("KitapAdi", QStringLiteral("Kitabın Adı"), 50),
        chars("Yazari", QStringLiteral("Yazarı"), 50),
        chars("Ceviren", QStringLiteral("Çeviren"), 50),
        chars("BasimYeri", QStringLiteral("Türü"), 30),
        chars("CiltSayisi", QStringLiteral("Cilt S."), 10),
        chars("Adet", QStringLiteral("Adet"), 10),
        chars("BasimYili", QStringLiteral("B. Yılı"), 4),
        chars("Fiyat", QStringLiteral("Fiyatı"), 20),
        chars("Ebat", QStringLiteral("Ebatları"), 20),
        GridColumn(QStringLiteral("Sayfa"), QStringLiteral("Sayfası"), 40),
        // Last, so that the shown/hidden columns kept in Belvira.ini keep their places.
        chars("ISBN", QStringLiteral("ISBN"), 13),
    };
}

QString BookListPage::positionText(int count, int recNo)
{
    // For 250 rows with the cursor on the third: "  Kayıt Sayısı: 250  /  3".
    return QStringLiteral("  Kayıt Sayısı: %1  /  %2").arg(count).arg(recNo);
}

void BookListPage::createGrid()
{
    m_grid = new SrDBGrid(this);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    styleListGrid(m_grid);
    m_grid->setDataset(&m_data.query1(), columns());
    m_titleSort = new TitleSort(this);
    m_titleSort->attach(m_grid);
    // Double clicks land on the viewport, not the grid, so the filter watches the viewport.
    m_grid->viewport()->installEventFilter(this);
}

QAction *BookListPage::addEntry(const QString &name, const QString &text, const QKeySequence &key)
{
    auto entry = new QAction(text, this);
    entry->setObjectName(name);
    // An entry without a key exists only in the menu; one with a key is also added to the grid so
    // the key works without opening the menu.
    if (!key.isEmpty()) {
        // The keys work while the focus is in the grid, whose menu this is.
        entry->setShortcut(key);
        entry->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        m_grid->addAction(entry);
    }
    m_popup->addAction(entry);
    return entry;
}

void BookListPage::createContextMenu()
{
    m_popup = new QMenu(this);
    m_popup->setObjectName(QStringLiteral("PopupMenu1"));
    Dataset *query1 = &m_data.query1();
    QAction *first = addEntry(QStringLiteral("firstRecordEntry"), QStringLiteral("İlk Kayıt"));
    // First and last only move Query1, so unlike the command entries they are enabled from the
    // start.
    connect(first, &QAction::triggered, this, guarded([query1](auto &&...) { query1->first(); }));
    QAction *last = addEntry(QStringLiteral("lastRecordEntry"), QStringLiteral("Son Kayıt"));
    connect(last, &QAction::triggered, this, guarded([query1](auto &&...) { query1->last(); }));
    m_popup->addSeparator();
    m_newEntry = addEntry(QStringLiteral("newRecordEntry"), QStringLiteral("Yeni Kayıt Ekle"),
        QKeySequence(Qt::Key_F2));
    m_editEntry = addEntry(QStringLiteral("editRecordEntry"), QStringLiteral("Kayıt Değiştir"),
        QKeySequence(Qt::Key_F3));
    m_deleteEntry = addEntry(QStringLiteral("deleteRecordEntry"), QStringLiteral("Kayıt Sil"),
        QKeySequence(Qt::CTRL | Qt::Key_Delete));
    m_popup->addSeparator();
    m_archiveEntry = addEntry(QStringLiteral("archiveEntry"), QStringLiteral("Arşive Gönder"));
    m_popup->addSeparator();
    m_viewEntry = addEntry(QStringLiteral("viewSettingsEntry"), QStringLiteral("Görünüm Ayarları"),
        QKeySequence(Qt::CTRL | Qt::Key_A));
    // Until the commands are known the entries have nothing to run.
    for (QAction *entry : { m_newEntry, m_editEntry, m_deleteEntry, m_archiveEntry, m_viewEntry })
        entry->setEnabled(false);

    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    // The requested position is mapped from the viewport to the screen so the menu opens under the
    // pointer.
    connect(m_grid, &QWidget::customContextMenuRequested, this,
        [this](const QPoint &pos) { m_popup->popup(m_grid->viewport()->mapToGlobal(pos)); });
}

void BookListPage::bindEntryToCommand(QAction *entry, QAction *command)
{
    // A null command leaves the entry disabled, as createContextMenu left it.
    if (command)
        bindEntry(entry, command, true);
}

void BookListPage::setCommands(const std::function<QAction *(const QString &name)> &lookup)
{
    // Looked up once more for the menu entry below; when the lookup finds nothing the button stays
    // disabled.
    if (QAction *add = lookup(QStringLiteral("KayitEkle")))
        bindButton(m_newButton, add);
    bindEntryToCommand(m_newEntry, lookup(QStringLiteral("KayitEkle")));
    bindEntryToCommand(m_editEntry, lookup(QStringLiteral("KaydiDuzenle")));
    bindEntryToCommand(m_deleteEntry, lookup(QStringLiteral("KayitSil")));
    bindEntryToCommand(m_archiveEntry, lookup(QStringLiteral("ArsiveGonder")));
    bindEntryToCommand(m_viewEntry, lookup(QStringLiteral("GorunumAyarlari")));
}

void BookListPage::setEditor(QDialog *editor)
{
    m_editor = editor;
}

void BookListPage::activate()
{
    // The guard refreshes the print buttons even when settling or reopening throws, so they never
    // describe a list that is gone.
    const auto refresh = qScopeGuard([this] { updatePrintButtons(); });
    // A pending row is settled before the reopen, and a refused write stops here with Query1 left
    // open.
    settlePendingRow();
    LibraryData::reopen(m_data.query1());
}

void BookListPage::updateIdleState()
{
    const bool hasText = !m_search->text().isEmpty();
    // The button is touched only when its state has to change.
    if (m_listButton->isEnabled() != hasText)
        m_listButton->setEnabled(hasText);
}

void BookListPage::settlePendingRow()
{
    // Closing the list would throw away a row the editor left pending; it is written (or, when
    // it was appended and never touched, dropped) first. A write the store refuses stops here,
    // before anything is closed.
    Dataset &query1 = m_data.query1();
    // Nothing happens when Query1 is browsing; checkBrowseMode writes the row or drops an
    // untouched new one.
    if (query1.isEditing())
        query1.checkBrowseMode();
}

void BookListPage::Edit1Change()
{
    // As in activate, the print buttons follow the search's result whether it succeeds or throws.
    const auto refresh = qScopeGuard([this] { updatePrintButtons(); });
    settlePendingRow();
    searchBooks(m_data.query1(), BookCriterion(m_criterion->currentIndex()), m_search->text());
}

void BookListPage::BtnAraClick()
{
    // Clearing fires textChanged, so Edit1Change runs the search with empty text and the whole
    // list returns.
    m_search->clear();
}

void BookListPage::updatePrintButtons()
{
    const Dataset &query1 = m_data.query1();
    // An inactive query counts as having no rows.
    const bool hasRows = query1.isActive() && !query1.isEmpty();
    m_printButton->setEnabled(hasRows);
    m_detailButton->setEnabled(hasRows);
}

void BookListPage::reportPosition()
{
    // An empty result has no row to stand on: the line of the previous result stays.
    const Dataset &query1 = m_data.query1();
    // A row number of zero or below means the query stands on no row.
    if (!query1.isActive() || query1.recNo() <= 0)
        return;
    // A long result is counted after its first rows are shown; the line follows then.
    const std::optional<int> count = query1.knownRecordCount();
    if (count)
        Q_EMIT positionTextChanged(positionText(*count, query1.recNo()));
}

void BookListPage::KayitEkleExecute()
{
    // The row is appended first so the editor opens on it; if append throws, the editor is not
    // shown.
    m_data.query1().append();
    openEditor();
}

void BookListPage::KaydiDuzenleExecute()
{
    openEditor();
}

void BookListPage::KayitSilExecute()
{
    askAndDeleteBook(this, m_data.query1());
}

void BookListPage::openEditor()
{
    // m_editor is a QPointer, so an editor never set or already destroyed is null and nothing
    // opens.
    if (m_editor)
        m_editor->open();
}

void BookListPage::gridDoubleClicked()
{
    // Only a user who may add books may open the editor from the list.
    if (m_newButton->isEnabled())
        openEditor();
}

bool BookListPage::eventFilter(QObject *watched, QEvent *event)
{
    // The double click is only observed, not consumed: it goes on to Page::eventFilter and then to
    // the grid.
    if (watched == m_grid->viewport() && event->type() == QEvent::MouseButtonDblClick)
        gridDoubleClicked();
    return Page::eventFilter(watched, event);
}

} // namespace belvira
