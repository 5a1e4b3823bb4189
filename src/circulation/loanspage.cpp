/*
 * Builds the loans page: a one-tab bar over a two-sheet stack, a top strip with a date field, a
 * filter toggle, the loan count and the archive and print buttons, and a grid over the shared
 * QOdunc dataset that writes loans due today or earlier in red. The filter's state is never stored
 * on the page; it is the filter button's caption. Button7Click compares that caption with
 * filterCaption() to choose between filtering by the typed date and showing all loans again. Each
 * activate() sets the caption back from QOdunc through syncFilterCaption. Actions are bound later
 * through setCommands, and until then the archive button stays disabled.
 */
#include "loanspage.h"

#include "boldtext.h"
#include "circulation.h"
#include "clock.h"
#include "commandbinding.h"
#include "dataset.h"
#include "dialogs.h"
#include "errorguard.h"
#include "hint.h"
#include "librarydata.h"
#include "listpage.h"
#include "srdbgrid.h"
#include "titlesort.h"

#include <QAction>
#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

namespace belvira {

namespace {

/** One part of the date field ("01", " 1", "  "): its number, or -1 when it holds none. */
int datePart(const QString &text)
{
    bool ok = false;
    // Trimming makes a blank part such as "  " empty, which gives -1, while " 1" and "01" both
    // give 1.
    const int value = text.trimmed().toInt(&ok);
    return ok && !text.trimmed().isEmpty() ? value : -1;
}
} // namespace

LoansPage::LoansPage(LibraryData &data, QWidget *parent)
    : Page(parent)
    , m_data(data)
{
    setObjectName(QStringLiteral("Panel49"));
    auto layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_tabs = new QTabBar(this);
    m_tabs->setObjectName(QStringLiteral("TabSet2"));
    m_tabs->addTab(QStringLiteral("ÖĞRENCİLERDEKİ ÖDÜNÇ KİTAPLAR "));
    m_tabs->setExpanding(false);
    m_notebook = new QStackedWidget(this);
    m_notebook->setObjectName(QStringLiteral("Notebook2"));
    auto loansSheet = new QWidget(m_notebook);
    loansSheet->setObjectName(QStringLiteral("loansSheet"));
    auto sheetLayout = new QVBoxLayout(loansSheet);
    sheetLayout->setContentsMargins(0, 0, 0, 0);
    sheetLayout->setSpacing(0);
    sheetLayout->addWidget(createTopStrip(loansSheet));
    createGrid(loansSheet);
    sheetLayout->addWidget(m_grid, 1);
    m_notebook->addWidget(loansSheet);
    auto emptySheet = new QWidget(m_notebook);
    emptySheet->setObjectName(QStringLiteral("loansSecondSheet"));
    m_notebook->addWidget(emptySheet);
    layout->addWidget(m_tabs);
    layout->addWidget(m_notebook, 1);

    // Tab i shows sheet i, so the bar and the stack stay on the same index.
    connect(m_tabs, &QTabBar::currentChanged, m_notebook, &QStackedWidget::setCurrentIndex);
    m_tabs->setCurrentIndex(0);
    m_notebook->setCurrentIndex(0);
}

LoansPage::~LoansPage() = default;

QWidget *LoansPage::createTopStrip(QWidget *parent)
{
    QFrame *strip = makePageTopRow(parent, QStringLiteral("loansTopStrip"));
    auto layout = static_cast<QHBoxLayout *>(strip->layout());

    auto dateCaption = new QLabel(QStringLiteral("Tarih Belirle"), strip);
    m_date = new QLineEdit(strip);
    m_date->setObjectName(QStringLiteral("MaskEdit1"));
    // Day and month digits may be left blank, the year's four are required; empty, the
    // field reads "  .  .    ".
    m_date->setInputMask(QStringLiteral("00.00.9999; "));
    // Sized to the text "00.00.00000", one digit wider than the masked date, plus 16 pixels.
    m_date->setFixedWidth(
        m_date->fontMetrics().horizontalAdvance(QStringLiteral("00.00.00000")) + 16);
    dateCaption->setBuddy(m_date);
    m_filterButton = makeButton(strip, QStringLiteral("Button7"), filterCaption(),
        QStringLiteral("Süz"), QStringLiteral("Belirtilen tarihleri süz"));
    layout->addWidget(dateCaption);
    layout->addWidget(m_date);
    layout->addWidget(m_filterButton);
    layout->addSpacing(8);

    auto countCaption = new QLabel(QStringLiteral("Ödünçteki Kitap Sayısı :"), strip);
    m_countLabel = new QLabel(QStringLiteral("..."), strip);
    m_countLabel->setObjectName(QStringLiteral("Label43"));
    makeBold(m_countLabel);
    layout->addWidget(countCaption);
    layout->addWidget(m_countLabel);
    layout->addStretch(1);

    m_archiveButton = makeButton(strip, QStringLiteral("Button8"), QStringLiteral("Arşive Gönder"),
        QStringLiteral("Arşive Gönder"), QStringLiteral("Seçili kitabı arşive gönder."));
    m_archiveButton->setEnabled(false); // until the command is known
    m_printButton = makeButton(strip, QStringLiteral("BtnOduncP"), QStringLiteral("Yazdır"),
        QStringLiteral("Listeyi Yazdır"), QStringLiteral("Ödünç kitap listesini yazdır"));
    // activate() enables it once QOdunc holds at least one row.
    m_printButton->setEnabled(false);
    layout->addWidget(m_archiveButton);
    layout->addWidget(m_printButton);

    // Wrapped in guarded() from errorguard.h, since Button7Click can throw DbError.
    connect(m_filterButton, &QPushButton::clicked, this,
        guarded([this](auto &&...) { Button7Click(); }));
    // The page does no printing itself; it only emits printRequested for a listener.
    connect(m_printButton, &QPushButton::clicked, this, &LoansPage::printRequested);
    return strip;
}

QVector<GridColumn> LoansPage::columns()
{
    const auto makeColumn = [](const char *field, const QString &title, int displayChars,
                                Qt::Alignment alignment, Qt::Alignment titleAlignment) {
        // Each column is sized by displayChars, for example 50 characters for KitapAdi, rather
        // than by a pixel width.
        GridColumn column(QString::fromLatin1(field), title, 0, alignment, titleAlignment);
        column.displayChars = displayChars;
        return column;
    };
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    const Qt::Alignment centre = Qt::AlignHCenter | Qt::AlignVCenter;
    GridColumn overdue = makeColumn("Fark", QStringLiteral("Gecikme"), 10, left, centre);
    // Fark holds the overdue days and is shown through circulation::overdueText rather than as its
    // raw value.
    overdue.format = circulation::overdueText;
    return {
        makeColumn("DemirbasNo", QStringLiteral("D.Baş No"), 7, left, left),
        makeColumn("KitapAdi", QStringLiteral("Kitap Adı"), 50, left, left),
        makeColumn("ATarih", QStringLiteral("Aldığı Tarih"), 10, centre, centre),
        makeColumn("VTarih", QStringLiteral("İade Edeceği T."), 10, centre, centre),
        overdue,
        makeColumn("OgrenciAdi", QStringLiteral(" Üyenin: Adı Soyadı"), 30, left, left),
        makeColumn("OgrenciNo", QStringLiteral("Üye No"), 10, left, left),
    };
}

void LoansPage::createGrid(QWidget *parent)
{
    m_grid = new SrDBGrid(parent);
    m_grid->setObjectName(QStringLiteral("DBGrid5"));
    // An ordinary grid with its own cell drawing: white rows, the selected one light blue,
    // and every loan that has come due written in red.
    m_grid->setGridColouring(false);
    m_grid->setColor(Qt::white);
    // The column index is ignored, so every cell of a row gets the same pair of colours.
    m_grid->setDrawCellHook([this](int row, int, bool selected, SrDBGrid::CellStyle &style) {
        drawCell(row, selected, style.background, style.text);
    });
    // This is the same QOdunc that activate() reopens and Button7Click filters, so the grid shows
    // their result directly.
    m_grid->setDataset(&m_data.qOdunc(), columns());
    m_titleSort = new TitleSort(this);
    m_titleSort->attach(m_grid);
}

void LoansPage::drawCell(int row, bool selected, QColor &background, QColor &text) const
{
    background = selected ? selectedRowColour() : QColor(Qt::white);
    const Dataset &loans = m_data.qOdunc();
    const QDate due = loans.valueAt(row, loans.fieldIndex(QStringLiteral("VTarih"))).toDate();
    // Black only for a valid due date after today. A due date of today or earlier, or a null or
    // unreadable one, gives red. For example, with today 10.03.2026, VTarih 10.03.2026 is red and
    // 11.03.2026 is black.
    text = due.isValid() && due > today() ? QColor(Qt::black) : QColor(Qt::red);
}

void LoansPage::setCommands(const std::function<QAction *(const QString &name)> &lookup)
{
    // With no UyeArsiv1 found, the button keeps its current state, which is disabled unless
    // activateFromMenu enabled it.
    if (QAction *archive = lookup(QStringLiteral("UyeArsiv1")))
        bindButton(m_archiveButton, archive);
}

QString LoansPage::filterCaption()
{
    return QStringLiteral("Eşit/Eski Tarihleri Süz");
}

QString LoansPage::sortCaption()
{
    return QStringLiteral("Sırala");
}

QString LoansPage::dateRefusalText()
{
    return QStringLiteral("Lütfen süzülecek tarihi gün.ay.yıl olarak eksiksiz giriniz !");
}

QString LoansPage::impossibleDateText(const QString &shown)
{
    return QStringLiteral("%1 diye bir tarih yok. Lütfen geçerli bir tarih giriniz !").arg(shown);
}

QDate LoansPage::typedDate() const
{
    // For example, " 5.03.2026" splits into " 5", "03" and "2026". The year must be four
    // characters once trimmed, so a partly typed year gives an invalid date.
    const QStringList parts = m_date->displayText().split(QLatin1Char('.'));
    if (parts.size() != 3 || parts.at(2).trimmed().size() != 4)
        return {};
    const int day = datePart(parts.at(0));
    const int month = datePart(parts.at(1));
    const int year = datePart(parts.at(2));
    // A blank day or month gives -1, and so an invalid date.
    if (day < 0 || month < 0 || year < 0)
        return {};
    return QDate(year, month, day); // invalid for 31.02. or 00.13.
}

void LoansPage::showCount()
{
    // Counts the rows QOdunc holds now, so after filtering it shows the filtered number.
    m_countLabel->setText(QString::number(m_data.qOdunc().recordCount()));
}

void LoansPage::syncFilterCaption()
{
    // showsLoansDueBy reads the state from QOdunc itself; the text is changed only when it
    // differs.
    const QString caption
        = circulation::showsLoansDueBy(m_data.qOdunc()) ? sortCaption() : filterCaption();
    if (m_filterButton->text() != caption)
        m_filterButton->setText(caption);
}

void LoansPage::activate()
{
    Dataset &loans = m_data.qOdunc();
    // QOdunc is reopened before counting, so the count, the print button and the caption all
    // follow the freshly read rows.
    LibraryData::reopen(loans);
    showCount();
    m_printButton->setEnabled(loans.recordCount() > 0);
    syncFilterCaption();
}

void LoansPage::activateFromMenu()
{
    activate();
    // Set directly, over the command's state; a click still runs UyeArsiv1 only while the
    // command is enabled.
    m_archiveButton->setEnabled(m_data.qOdunc().recordCount() > 0);
    m_tabs->setCurrentIndex(0);
    m_notebook->setCurrentIndex(0);
}

void LoansPage::Button7Click()
{
    Dataset &loans = m_data.qOdunc();
    // The caption decides the action: filterCaption means all loans are shown and this click
    // filters, while any other caption means a filter is in force and this click clears it.
    if (m_filterButton->text() == filterCaption()) {
        const QDate day = typedDate();
        if (!day.isValid()) {
            // Every digit typed yet no such day: say so, rather than ask for a whole date.
            static const QRegularExpression wholeDate(QStringLiteral("^\\d\\d\\.\\d\\d\\.\\d{4}$"));
            const QString shown = m_date->displayText();
            // For example, "31.02.2026" matches the full-digit pattern and gets
            // impossibleDateText, while "  .03.2026" gets dateRefusalText.
            const QString text
                = wholeDate.match(shown).hasMatch() ? impossibleDateText(shown) : dateRefusalText();
            dialogs().beep();
            dialogs().message(window(), QCoreApplication::applicationName(), text,
                Dialogs::Icon::None, QMessageBox::Ok);
            // On a refused date, the filter, the caption and the count are all left as they were.
            return;
        }
        circulation::showLoansDueBy(loans, day);
        // With the caption switched, the next click restores all loans.
        m_filterButton->setText(sortCaption());
    } else {
        circulation::showAllLoans(loans);
        m_filterButton->setText(filterCaption());
        // The date field is emptied, so the next filter starts from a blank date.
        m_date->clear();
    }
    // The count is refreshed after either branch, so it always matches what the grid shows.
    showCount();
}

} // namespace belvira
