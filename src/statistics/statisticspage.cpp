/*
 * Builds the statistics page: a fixed-width button column on the left and four sub-pages stacked
 * in one grid cell, all hidden at first. Each button prepares the data its sub-page needs and then
 * makes that sub-page the only visible one through showOnly. updateIdleState disables the button
 * of the sub-page on show and shows "Okuma Listesi" only while the code field holds accessCode().
 * The two count panels' parameterless print signals are forwarded with their ReadingCount kind
 * attached, and Edit6Change and Edit8Change pass limit changes on to those panels.
 */
#include "statisticspage.h"

#include "errorguard.h"
#include "hint.h"
#include "librarydata.h"
#include "memberreadingspanel.h"
#include "readingcountspanel.h"
#include "readinglistpanel.h"
#include "statisticsui.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace belvira {

using namespace Qt::StringLiterals;

namespace {
constexpr int ButtonColumnWidth = 190;
constexpr int ButtonHeight = 34;
} // namespace

StatisticsPage::StatisticsPage(LibraryData &data, QWidget *parent)
    : Page(parent)
    , m_data(data)
{
    setObjectName(u"Panel12"_s);

    QWidget *buttons = createButtonColumn();
    // qSayi1 holds the readings per member, qSayi3 the readings per book.
    m_readers = new ReadingCountsPanel(m_data.qSayi1(), ReadingCount::PerMember, this);
    m_books = new ReadingCountsPanel(m_data.qSayi3(), ReadingCount::PerBook, this);
    m_readingList = new ReadingListPanel(m_data, this);
    m_memberReadings = new MemberReadingsPanel(m_data, this);

    // Each lambda attaches the kind of the panel whose signal it catches.
    connect(m_readers, &ReadingCountsPanel::printRequested, this,
        [this] { Q_EMIT printRequested(ReadingCount::PerMember); });
    connect(m_books, &ReadingCountsPanel::printRequested, this,
        [this] { Q_EMIT printRequested(ReadingCount::PerBook); });

    // The sub-pages share one place; a hidden one takes no room.
    auto *pages = new QGridLayout;
    pages->setContentsMargins(0, 0, 0, 0);
    // Every sub-page starts hidden; after this only showOnly makes one visible.
    for (QWidget *page : subPages()) {
        pages->addWidget(page, 0, 0);
        page->hide();
    }

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(buttons, 0, Qt::AlignLeft); // stays at the left while no sub-page shows
    layout->addLayout(pages, 1);
}

StatisticsPage::~StatisticsPage() = default;

QString StatisticsPage::accessCode()
{
    // Compared for exact equality with the whole text of Edit13 in updateIdleState.
    return u"7"_s;
}

QWidget *StatisticsPage::createButtonColumn()
{
    auto *column = new QWidget(this);
    column->setObjectName(u"Panel19"_s);
    column->setFixedWidth(ButtonColumnWidth);

    m_readersButton = makeButton(u"Button3"_s, u"En Çok Kitap Okuyanlar"_s,
        u"Üye/Kitap|Üylerin okudukları kitap sayıları"_s, column);
    m_booksButton = makeButton(u"Button5"_s, u"En Çok Okunan Kitaplar"_s,
        u"Kitap/Okuma Sayısı|Üylerce okunan kitapların sayıları"_s, column);
    m_listButton
        = makeButton(u"Button6"_s, u"Okuma Listesi"_s, u"Tüm Liste|Tüm okuma listesi"_s, column);
    // Hidden from the start; updateIdleState shows it once the code field holds the access code.
    m_listButton->hide();
    m_memberButton = makeButton(u"Button9"_s, u"Öğrenci/Okuduğu Kitaplar"_s, QString(), column);

    connect(m_readersButton, &QPushButton::clicked, this,
        guarded([this](auto &&...) { Button3Click(); }));
    connect(m_booksButton, &QPushButton::clicked, this,
        guarded([this](auto &&...) { Button5Click(); }));
    connect(
        m_listButton, &QPushButton::clicked, this, guarded([this](auto &&...) { Button6Click(); }));
    connect(m_memberButton, &QPushButton::clicked, this,
        guarded([this](auto &&...) { Button9Click(); }));

    // Drawn like the background it lies on, so that only who knows of it finds it.
    m_codeEdit = new QLineEdit(column);
    m_codeEdit->setObjectName(u"Edit13"_s);
    m_codeEdit->setFrame(false);
    QPalette palette = m_codeEdit->palette();
    // The field's base takes the button colour and its text a light grey.
    palette.setColor(QPalette::Base, palette.color(QPalette::Button));
    palette.setColor(QPalette::Text, QColor(192, 192, 192));
    m_codeEdit->setPalette(palette);
    // Without this the Base colour set above would not be painted behind the text.
    m_codeEdit->setAutoFillBackground(true);

    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(6, 8, 6, 8);
    // The hidden list button is laid out too; it takes no room until it is shown.
    for (QPushButton *button : { m_readersButton, m_booksButton, m_listButton, m_memberButton }) {
        button->setMinimumHeight(ButtonHeight);
        layout->addWidget(button);
    }
    layout->addWidget(m_codeEdit);
    // The stretch keeps the buttons and the field packed at the top of the column.
    layout->addStretch(1);
    return column;
}

QList<QWidget *> StatisticsPage::subPages() const
{
    // The order matches the buttons in updateIdleState; showOnly and the constructor walk this
    // list.
    return { m_readers, m_books, m_readingList, m_memberReadings };
}

void StatisticsPage::showOnly(QWidget *panel)
{
    // Hide first, so that two sub-pages never share the place for a moment.
    for (QWidget *page : subPages()) {
        if (page != panel)
            page->hide();
    }
    if (panel)
        panel->show();
}

void StatisticsPage::activate()
{
    // With null, showOnly hides every sub-page, so the page opens on the buttons alone.
    showOnly(nullptr);
    statisticsui::postAndReopen(m_data.qOkuma());
    LibraryData::reopen(m_data.qSayi1());
    LibraryData::reopen(m_data.qSayi3());
}

void StatisticsPage::updateIdleState()
{
    const QList<QPair<QPushButton *, QWidget *>> buttons
        = { { m_readersButton, m_readers }, { m_booksButton, m_books },
              { m_listButton, m_readingList }, { m_memberButton, m_memberReadings } };
    for (const auto &[button, page] : buttons) {
        // A button is enabled only while its sub-page is hidden, so the page on show cannot be
        // opened again.
        const bool enabled = page->isHidden();
        if (button->isEnabled() != enabled)
            button->setEnabled(enabled);
    }
    // Clearing the code hides the button again but leaves an open list sub-page on show.
    const bool listAllowed = m_codeEdit->text() == accessCode();
    if (m_listButton->isHidden() == listAllowed)
        m_listButton->setVisible(listAllowed);
    m_memberReadings->updateIdleState();
}

void StatisticsPage::showCounts(ReadingCountsPanel *panel)
{
    // Pending edits in qOkuma are written before the counts are shown; qSayi1 and qSayi3 are not
    // reopened here.
    statisticsui::postAndReopen(m_data.qOkuma());
    showOnly(panel);
    // Run after showOnly so that "Yazdır" matches the rows at the moment the sub-page appears.
    panel->updatePrintButton();
}

void StatisticsPage::Button3Click()
{
    showCounts(m_readers);
}

void StatisticsPage::Button5Click()
{
    showCounts(m_books);
}

void StatisticsPage::Button6Click()
{
    // The list is loaded before it is shown, so its count is already current.
    m_readingList->showAll();
    showOnly(m_readingList);
}

void StatisticsPage::Button9Click()
{
    m_memberReadings->reset();
    showOnly(m_memberReadings);
    // Focus is set after showOnly, so the field is visible when it takes focus.
    m_memberReadings->numberEdit()->setFocus();
}

void StatisticsPage::Edit6Change()
{
    // Forwards to the per-member panel, which checks the field and reopens qSayi1.
    m_readers->limitChanged();
}

void StatisticsPage::Edit8Change()
{
    m_books->limitChanged();
}

} // namespace belvira
