/*
 * Builds the statistics sub-page that lists the books one member has read: a filter strip, a group
 * showing the current QOkuma record, a readings grid over QOkuma and a member list over QUye.
 * Every change to the number field runs Edit9Change, which filters QOkuma to that number and
 * counts the rows left. A click on the member list writes its number into that field, which runs
 * the same path. Edit9Change and refuseText share m_acceptedNumber, the last number that passed.
 * Each signal is connected through guarded().
 */
#include "memberreadingspanel.h"

#include "boldtext.h"
#include "dataset.h"
#include "dbedit.h"
#include "dbtext.h"
#include "errorguard.h"
#include "hint.h"
#include "librarydata.h"
#include "srdbgrid.h"
#include "statisticsui.h"
#include "titlesort.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace belvira {

using namespace Qt::StringLiterals;

namespace {

constexpr int NumberEditWidth = 80;
constexpr int MemberListWidth = 240;
// The date column adds four of these to the measured width of a sample date.
constexpr int TextMargin = 2;

/** Two overlapping sheets: the usual picture of "copy", drawn so that no theme is needed. */
QIcon copyIcon()
{
    // The back sheet is light grey at (1,1). The white front sheet sits at (5,4), so it covers the
    // back sheet's lower right. With the pen it reaches x 14 and y 14, inside the 16-pixel square.
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(QColor(60, 60, 60));
    painter.setBrush(QColor(235, 235, 235));
    painter.drawRect(1, 1, 9, 10);
    painter.setBrush(Qt::white);
    painter.drawRect(5, 4, 9, 10);
    return QIcon(pixmap);
}

QToolButton *makeCopyButton(const QString &name, const QString &hint, QWidget *parent)
{
    // Auto-raise keeps the button flat until the pointer is over it, so it sits quietly beside its
    // field.
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setIcon(copyIcon());
    button->setAutoRaise(true);
    setHint(button, hint);
    return button;
}

QLabel *boldLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    makeBold(label);
    return label;
}

} // namespace

MemberReadingsPanel::MemberReadingsPanel(LibraryData &data, QWidget *parent)
    : QWidget(parent)
    , m_data(data)
{
    setObjectName(u"Panel1"_s);

    QWidget *strip = createFilterStrip();
    QWidget *record = createRecordGroup();
    // The grids are made last because the left column stacks the record group above the readings
    // grid. The readings grid takes the spare height, and the fixed-width member list sits on the
    // right.
    createGrids();

    auto *left = new QVBoxLayout;
    left->setContentsMargins(0, 0, 0, 0);
    left->addWidget(record);
    left->addWidget(m_readingsGrid, 1);

    auto *body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->addLayout(left, 1);
    body->addWidget(m_membersGrid);

    auto *layout = statisticsui::subPageLayout(this, u"Öğrencilerin Okuduğu Kitaplar"_s);
    layout->addWidget(strip);
    layout->addLayout(body, 1);
}

MemberReadingsPanel::~MemberReadingsPanel() = default;

QWidget *MemberReadingsPanel::createFilterStrip()
{
    auto *strip = new QFrame(this);
    strip->setObjectName(u"memberFilterStrip"_s);
    strip->setFrameShape(QFrame::StyledPanel);

    auto *filterLabel = boldLabel(u"FİLTRELE>"_s, strip);
    filterLabel->setObjectName(u"filterCaption"_s);
    setHint(filterLabel,
        u"İsim Listesine Tıkla|Manuel filtreleme ya da sağ taraftaki isim listesine tıklayarak "
        u"filtreleme yapabilirsiniz."_s);

    auto *numberCaption = new QLabel(u"Öğrenci No :"_s, strip);
    m_numberEdit = new QLineEdit(strip);
    m_numberEdit->setObjectName(u"Edit9"_s);
    m_numberEdit->setFixedWidth(NumberEditWidth);
    numberCaption->setBuddy(m_numberEdit);
    // The validator stops typed non-digits, but Edit9Change still checks every text because pasted
    // text can get past it.
    statisticsui::makeDigitsOnly(m_numberEdit);
    // textChanged also fires on setText and clear(). So the clear button and a click on the member
    // list both reach Edit9Change through this connection.
    connect(m_numberEdit, &QLineEdit::textChanged, this,
        guarded([this](const QString &) { Edit9Change(); }));

    m_clearButton = new QToolButton(strip);
    m_clearButton->setObjectName(u"SpeedButton4"_s);
    m_clearButton->setText(u"X"_s);
    setHint(m_clearButton, u"Temizle|Numara alanını temizle"_s);
    connect(m_clearButton, &QToolButton::clicked, this,
        guarded([this](auto &&...) { SpeedButton4Click(); }));

    m_memberName = new DBText(strip);
    m_memberName->setObjectName(u"stripMemberName"_s);
    makeBold(m_memberName);
    // Bound to QOkuma, this shows the name on the current reading. updateIdleState empties the
    // count labels whenever it is blank.
    m_memberName->setField(&m_data.qOkuma(), u"OgrenciAdi"_s);

    m_countLabel = boldLabel(u"0"_s, strip);
    m_countLabel->setObjectName(u"Label47"_s);
    m_countLabel->setStyleSheet(u"color: rgb(180, 0, 0)"_s);
    m_readLabel = new QLabel(u"Kitap Okudu."_s, strip);
    m_readLabel->setObjectName(u"Label39"_s);

    auto *layout = new QHBoxLayout(strip);
    layout->setContentsMargins(6, 4, 6, 4);
    layout->addWidget(filterLabel);
    layout->addSpacing(8);
    layout->addWidget(numberCaption);
    layout->addWidget(m_numberEdit);
    layout->addWidget(m_clearButton);
    layout->addSpacing(16);
    layout->addWidget(m_memberName);
    layout->addSpacing(8);
    layout->addWidget(m_countLabel);
    layout->addWidget(m_readLabel);
    layout->addStretch(1);
    return strip;
}

QWidget *MemberReadingsPanel::createRecordGroup()
{
    Dataset *readings = &m_data.qOkuma();
    auto *record = new QWidget(this);

    // Number and name of the reading's member: shown for reference, never edited here.
    auto *memberNo = new DBEdit(record);
    memberNo->setObjectName(u"readingMemberNo"_s);
    memberNo->setField(readings, u"OgrenciNo"_s);
    // The member fields are disabled, not just read-only. The kind field stays enabled but
    // read-only, and the title and page fields can be edited.
    memberNo->setEnabled(false);
    memberNo->setFixedWidth(NumberEditWidth);
    auto *memberName = new DBEdit(record);
    memberName->setObjectName(u"readingMemberName"_s);
    memberName->setField(readings, u"OgrenciAdi"_s);
    memberName->setEnabled(false);

    auto *member = new QHBoxLayout;
    member->setContentsMargins(0, 0, 0, 0);
    member->addWidget(memberNo);
    member->addWidget(memberName, 1);

    auto *group = new QGroupBox(u"Okuduğu Kitabın"_s, record);
    group->setObjectName(u"readingBookGroup"_s);
    m_titleEdit = new DBEdit(group);
    m_titleEdit->setObjectName(u"readingTitle"_s);
    m_titleEdit->setField(readings, u"KitapAdi"_s);
    m_kindEdit = new DBEdit(group);
    m_kindEdit->setObjectName(u"readingKind"_s);
    m_kindEdit->setField(readings, u"BasimYeri"_s);
    m_kindEdit->setReadOnly(true);
    m_pagesEdit = new DBEdit(group);
    m_pagesEdit->setObjectName(u"readingPages"_s);
    m_pagesEdit->setField(readings, u"Sayfa"_s);
    m_pagesEdit->setFixedWidth(NumberEditWidth);

    m_copyTitleButton = makeCopyButton(u"SpeedButton5"_s, u"Kitap Adını Kopyala"_s, group);
    connect(m_copyTitleButton, &QToolButton::clicked, this,
        guarded([this](auto &&...) { SpeedButton5Click(); }));
    m_copyPagesButton = makeCopyButton(u"SpeedButton7"_s, u"Kitap Sayfasını Kopyala"_s, group);
    connect(m_copyPagesButton, &QToolButton::clicked, this,
        guarded([this](auto &&...) { SpeedButton7Click(); }));

    auto *grid = new QGridLayout(group);
    grid->addWidget(new QLabel(u"Adı :"_s, group), 0, 0);
    grid->addWidget(m_titleEdit, 0, 1, 1, 2);
    grid->addWidget(m_copyTitleButton, 0, 3);
    grid->addWidget(new QLabel(u"Türü :"_s, group), 1, 0);
    grid->addWidget(m_kindEdit, 1, 1, 1, 2);
    grid->addWidget(new QLabel(u"Sayfası :"_s, group), 2, 0);
    grid->addWidget(m_pagesEdit, 2, 1);
    grid->addWidget(m_copyPagesButton, 2, 3);
    // Only column 2 stretches, so the title and kind edits, which span columns 1–2, widen with the
    // group. The page edit, in column 1 alone, keeps its fixed width.
    grid->setColumnStretch(2, 1);

    auto *layout = new QVBoxLayout(record);
    layout->setContentsMargins(0, 4, 0, 4);
    layout->addLayout(member);
    layout->addWidget(group);
    return record;
}

void MemberReadingsPanel::createGrids()
{
    m_readingsGrid = new SrDBGrid(this);
    m_readingsGrid->setObjectName(u"SrDBGrid2"_s);
    statisticsui::styleGrid(m_readingsGrid, Qt::yellow);
    GridColumn title(u"KitapAdi"_s, u"  Kitap Adı"_s);
    // Narrow enough that the date and the page count stay in view on a 1024-pixel screen.
    title.displayChars = 28;
    // Digits are wider than the average character the display width counts in.
    const int dateWidth
        = m_readingsGrid->fontMetrics().horizontalAdvance(u"00.00.0000"_s) + 4 * TextMargin;
    GridColumn day(u"Tarih"_s, u" Tarih"_s, dateWidth);
    m_readingsGrid->setDataset(
        &m_data.qOkuma(), { title, day, GridColumn::ofChars(u"Sayfa"_s, u"Sayfa"_s, 6) });

    m_membersGrid = new SrDBGrid(this);
    m_membersGrid->setObjectName(u"SrDBGrid4"_s);
    statisticsui::styleGrid(m_membersGrid, Qt::yellow);
    m_membersGrid->setDataset(&m_data.qUye(),
        { GridColumn::ofChars(u"UyeNo"_s, u"Üye No"_s, 7),
            GridColumn::ofChars(u"UyeAdi"_s, u" Üye Adı"_s, 24) });
    m_membersGrid->setFixedWidth(MemberListWidth);
    // The fixed width of 240 pixels is shared out by stretching the name column over whatever the
    // number column leaves.
    m_membersGrid->horizontalHeader()->setStretchLastSection(true);
    connect(m_membersGrid, &SrDBGrid::clicked, this,
        guarded([this](const QModelIndex &) { SrDBGrid4CellClick(); }));

    // The two grids of this sub-page remember one sorted column between them.
    m_titleSort = new TitleSort(this);
    m_titleSort->attach(m_readingsGrid);
    m_titleSort->attach(m_membersGrid);
}

void MemberReadingsPanel::reset()
{
    // QOkuma is posted and closed before the field is emptied. clear() on a field that is already
    // empty emits no textChanged, so the accepted number and the labels are emptied here directly
    // too.
    statisticsui::postAndClose(m_data.qOkuma());
    m_numberEdit->clear();
    m_acceptedNumber.clear();
    m_countLabel->clear();
    m_readLabel->clear();
}

void MemberReadingsPanel::updateIdleState()
{
    // Each setter below runs only when the shown state differs, so repeated calls change nothing.
    if (m_memberName->text().isEmpty()) {
        if (!m_countLabel->text().isEmpty())
            m_countLabel->clear();
        if (!m_readLabel->text().isEmpty())
            m_readLabel->clear();
    }
    const bool hasTitle = !m_titleEdit->text().isEmpty();
    if (m_copyTitleButton->isEnabled() != hasTitle)
        m_copyTitleButton->setEnabled(hasTitle);
    const bool hasPages = !m_pagesEdit->text().isEmpty();
    if (m_copyPagesButton->isEnabled() != hasPages)
        m_copyPagesButton->setEnabled(hasPages);
}

void MemberReadingsPanel::Edit9Change()
{
    const QString text = m_numberEdit->text();
    Dataset &readings = m_data.qOkuma();
    if (text.isEmpty()) {
        // The accepted number is forgotten, so a refused paste after this returns the field to
        // empty.
        m_acceptedNumber.clear();
        statisticsui::postAndClose(readings);
        // No member chosen: the reading list is everybody's again (the purge goes by it).
        readings.setFiltered(false);
        readings.setFilter(QString());
        m_countLabel->clear();
        m_readLabel->clear();
        return;
    }
    if (!statisticsui::wholeNumber(text)) {
        // The field is restored from m_acceptedNumber, and QOkuma keeps its previous filter.
        statisticsui::refuseText(m_numberEdit, m_acceptedNumber);
        return;
    }
    m_acceptedNumber = text;
    readings.open();
    // The text is digits only here. For example, "42" gives the filter "OgrenciNo = 42", and if
    // three readings match, the strip shows "3 Kitap Okudu."
    readings.setFilter(u"OgrenciNo = "_s + text);
    readings.setFiltered(true);
    m_countLabel->setText(QString::number(readings.recordCount()));
    m_readLabel->setText(u"Kitap Okudu."_s);
}

void MemberReadingsPanel::SpeedButton4Click()
{
    m_numberEdit->clear();
}

void MemberReadingsPanel::SrDBGrid4CellClick()
{
    Dataset &members = m_data.qUye();
    // With QUye closed or empty there is no current row to read a number from.
    if (!members.isActive() || members.isEmpty())
        return;
    const QString number = members.asString(u"UyeNo"_s);
    if (m_numberEdit->text() == number)
        Edit9Change(); // same member again: count afresh, as a change would
    else
        m_numberEdit->setText(number);
    // A member without a number has no readings to list: the list stays closed.
    if (number.isEmpty() || m_numberEdit->text() != number)
        return;

    Dataset &readings = m_data.qOkuma();
    statisticsui::postAndClose(readings);
    // QOkuma is closed and its query replaced with the whole table ordered by Tarih. The filter
    // set by Edit9Change is not touched here.
    readings.setSql({ u"SELECT * FROM OkumaSayisi Order By Tarih"_s });
    readings.open();
}

void MemberReadingsPanel::SpeedButton5Click()
{
    copyAll(m_titleEdit);
}

void MemberReadingsPanel::SpeedButton7Click()
{
    copyAll(m_pagesEdit);
}

void MemberReadingsPanel::copyAll(QLineEdit *edit)
{
    // QLineEdit::copy takes only the selected text, so the whole text is selected first and stays
    // selected afterwards.
    edit->selectAll();
    edit->copy();
}

} // namespace belvira
