/*
 * Builds the members page: a search row, a grid over qUye, and a read-only note panel with a
 * member count. Typing in the search box re-queries qUye through searchMembers, and activate()
 * reopens it and refreshes the count. Pending edits of its current row are posted before either.
 * The editor dialog and the Uye1Kaydet command are supplied through setEditor and setCommands;
 * until the command is bound, the new button stays disabled and a double-click opens nothing.
 */
#include "memberspage.h"

#include "boldtext.h"
#include "capitalizefilter.h"
#include "commandbinding.h"
#include "dataset.h"
#include "dbmemo.h"
#include "errorguard.h"
#include "fieldcolour.h"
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
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

namespace belvira {

using namespace Qt::StringLiterals;

namespace {

constexpr int NotePanelWidth = 230;
constexpr int SearchBoxWidth = 130;

} // namespace

MembersPage::MembersPage(LibraryData &data, QWidget *parent)
    : Page(parent)
    , m_data(data)
{
    setObjectName(u"Panel13"_s);

    m_tabs = new QTabBar(this);
    m_tabs->setObjectName(u"memberTabBar"_s);
    m_tabs->addTab(u"  Üye Kayıt Girişi "_s);
    m_tabs->setExpanding(false);

    m_notebook = new QStackedWidget(this);
    m_notebook->setObjectName(u"memberNotebook"_s);
    auto *listPage = new QWidget(m_notebook);
    listPage->setObjectName(u"memberListPage"_s);
    auto *emptyPage = new QWidget(m_notebook);
    emptyPage->setObjectName(u"memberEmptyPage"_s);
    m_notebook->addWidget(listPage);
    m_notebook->addWidget(emptyPage);
    // The tab bar's index selects the stacked page, and both start at index 0, the list page.
    m_tabs->setCurrentIndex(0);
    m_notebook->setCurrentIndex(0);
    connect(m_tabs, &QTabBar::currentChanged, m_notebook, &QStackedWidget::setCurrentIndex);

    QWidget *searchRow = createSearchRow();
    QWidget *notePanel = createNotePanel();
    createGrid();

    auto *body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->addWidget(m_grid, 1);
    body->addWidget(notePanel);

    auto *pageLayout = new QVBoxLayout(listPage);
    pageLayout->setContentsMargins(4, 4, 4, 4);
    pageLayout->addWidget(searchRow);
    pageLayout->addLayout(body, 1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_tabs);
    layout->addWidget(m_notebook, 1);
}

MembersPage::~MembersPage() = default;

QWidget *MembersPage::createSearchRow()
{
    auto *row = new QWidget(this);
    row->setObjectName(u"memberSearchRow"_s);

    // Stays disabled until it is tied to Uye1Kaydet: without the command nobody may add.
    m_newButton = makeButton(u"BitBtn3"_s, u"Yeni Kayıt"_s, u"Yeni Kayıt"_s, row);
    m_newButton->setEnabled(false);
    m_printButton = makeButton(u"BtnUyeP"_s, u"Yazdır"_s, u"Üye Listesini Yazdır"_s, row);
    // activate() enables it only when the list holds at least one member.
    m_printButton->setEnabled(false);
    connect(m_printButton, &QPushButton::clicked, this, &MembersPage::printRequested);

    auto *searchLabel = new QLabel(u"Ara"_s, row);
    m_searchBox = new QLineEdit(row);
    m_searchBox->setObjectName(u"Edit4"_s);
    m_searchBox->setFixedWidth(SearchBoxWidth);
    m_searchBox->installEventFilter(new CapitalizeFilter(m_searchBox));
    searchLabel->setBuddy(m_searchBox);
    connect(
        m_searchBox, &QLineEdit::textChanged, this, guarded([this](auto &&...) { Edit4Change(); }));

    m_listButton = makeButton(u"BtnAra2"_s, u"Listele"_s, u"Listeyi yenile"_s, row);
    // updateIdleState enables it only while the search box holds text.
    m_listButton->setEnabled(false);
    connect(
        m_listButton, &QPushButton::clicked, this, guarded([this](auto &&...) { BtnAra2Click(); }));

    auto *criterionLabel = new QLabel(u"Arama Kriteri"_s, row);
    m_criterion = new QComboBox(row);
    m_criterion->setObjectName(u"ComboBox2"_s);
    m_criterion->addItems({ u"Üye No'ya Göre"_s, u"Üye Adına Göre"_s });
    // Edit4Change passes this index on as a MemberCriterion.
    m_criterion->setCurrentIndex(0);
    criterionLabel->setBuddy(m_criterion);

    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 4);
    layout->addWidget(m_newButton);
    layout->addWidget(m_printButton);
    layout->addSpacing(16);
    layout->addWidget(searchLabel);
    layout->addWidget(m_searchBox);
    layout->addWidget(m_listButton);
    layout->addSpacing(16);
    layout->addWidget(criterionLabel);
    layout->addWidget(m_criterion);
    layout->addStretch(1);
    return row;
}

QWidget *MembersPage::createNotePanel()
{
    auto *panel = new QWidget(this);
    panel->setObjectName(u"memberNotePanel"_s);
    panel->setFixedWidth(NotePanelWidth);

    auto *heading = new QLabel(u"Üye ile ilgili uyarı açıklamaları"_s, panel);
    heading->setWordWrap(true);

    m_note = new DBMemo(panel);
    m_note->setObjectName(u"memberNoteMemo"_s);
    // The note is read-only here and drawn in the button colour; a double-click on it goes to
    // DBGrid6DblClick, which may open the editor.
    m_note->setReadOnly(true);
    m_note->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setFieldColour(m_note, m_note->palette().color(QPalette::Button));
    m_note->setField(&m_data.qUye(), u"UyeAciklama"_s);
    // The filter goes on the viewport because the memo's viewport, not the memo itself, receives
    // its mouse events.
    m_note->viewport()->installEventFilter(this);

    auto *countCaption = new QLabel(u"Kayıtlı Üye Sayısı :"_s, panel);
    m_countLabel = new QLabel(panel);
    m_countLabel->setObjectName(u"Label50"_s);
    makeBold(m_countLabel);

    auto *count = new QHBoxLayout;
    count->addWidget(countCaption);
    count->addWidget(m_countLabel, 1);

    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(6, 0, 0, 0);
    layout->addWidget(heading);
    layout->addWidget(m_note, 1);
    layout->addLayout(count);
    return panel;
}

void MembersPage::createGrid()
{
    m_grid = new SrDBGrid(this);
    m_grid->setObjectName(u"DBGrid6"_s);
    styleListGrid(m_grid);
    m_grid->setShowGrid(true);

    // The widths follow the fields' display widths: an integer shows 11 characters, a text
    // as many as its column holds.
    GridColumn number(u"UyeNo"_s, u" Üye No"_s, 0, Qt::AlignLeft | Qt::AlignVCenter);
    number.displayChars = 11;
    m_grid->setDataset(&m_data.qUye(),
        { number, GridColumn::ofChars(u"UyeAdi"_s, u" Adı Soyadı"_s, 30),
            GridColumn::ofChars(u"UyeAdres"_s, u" Adresi"_s, 70) });

    m_titleSort = new TitleSort(this);
    m_titleSort->attach(m_grid);
    m_grid->viewport()->installEventFilter(this);
}

void MembersPage::setCommands(std::function<QAction *(const QString &name)> lookup)
{
    // A missing lookup or an unknown command leaves the new button disabled and nothing connected.
    QAction *command = lookup ? lookup(u"Uye1Kaydet"_s) : nullptr;
    if (!command)
        return;
    bindButton(m_newButton, command);
    // Whatever triggers the command, button or otherwise, appends a member and opens the editor.
    connect(
        command, &QAction::triggered, this, guarded([this](auto &&...) { Uye1KaydetExecute(); }));
}

void MembersPage::setEditor(QDialog *editor)
{
    // Stored only; openEditor does nothing while it is null.
    m_editor = editor;
}

void MembersPage::postPendingEdits()
{
    Dataset &members = m_data.qUye();
    // A closed dataset has no row to write, so only an active one is put back into browse mode.
    if (members.isActive())
        members.checkBrowseMode();
}

void MembersPage::activate()
{
    Dataset &members = m_data.qUye();
    postPendingEdits();
    // The count and the print button follow the dataset as it stands after this reopen.
    LibraryData::reopen(members);
    const int count = members.recordCount();
    m_countLabel->setText(QString::number(count));
    m_printButton->setEnabled(count > 0);
}

void MembersPage::updateIdleState()
{
    const bool hasText = !m_searchBox->text().isEmpty();
    if (m_listButton->isEnabled() != hasText)
        m_listButton->setEnabled(hasText);
}

void MembersPage::Uye1KaydetExecute()
{
    m_data.qUye().append();
    openEditor();
}

void MembersPage::Edit4Change()
{
    const int criterion = m_criterion->currentIndex();
    const QString text = m_searchBox->text();
    // An empty text always searches, whatever the criterion; a non-empty text with an index that
    // matches neither Number nor Name is ignored.
    if (!text.isEmpty() && criterion != int(MemberCriterion::Number)
        && criterion != int(MemberCriterion::Name))
        return;
    // Pending edits of the current row are posted before searchMembers changes what qUye holds.
    postPendingEdits();
    // The count label and "Yazdır" keep what the page showed when it was opened.
    searchMembers(m_data.qUye(), MemberCriterion(criterion), text);
}

void MembersPage::BtnAra2Click()
{
    // Clearing fires textChanged, so Edit4Change runs again with an empty text.
    m_searchBox->clear();
}

void MembersPage::DBGrid6DblClick()
{
    // The new button's enabled state gates editing: a double-click opens the editor only while
    // that button is enabled.
    if (m_newButton->isEnabled())
        openEditor();
}

void MembersPage::openEditor()
{
    // open() shows the dialog and returns at once; in Uye1KaydetExecute the appended row is
    // already current by then.
    if (m_editor)
        m_editor->open();
}

bool MembersPage::eventFilter(QObject *watched, QEvent *event)
{
    // Double-clicks on the grid or the note are always consumed, even when no editor opens.
    if (event->type() == QEvent::MouseButtonDblClick
        && (watched == m_grid->viewport() || watched == m_note->viewport())) {
        runGuarded([this] { DBGrid6DblClick(); });
        return true;
    }
    return Page::eventFilter(watched, event);
}

} // namespace belvira
