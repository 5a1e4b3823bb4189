/*
 * Builds one reading-count sub-page for a ReadingCount kind: a limit row (a digits-only field and
 * "Yazdır"), a grid bound to the shared counts dataset with a title-click sort, and a ReadingChart
 * on the same dataset, side by side in a splitter. Text typed into the limit field goes through
 * limitChanged, which checks it and hands the resulting minimum to applyReadingCountLimit. The
 * dataset's reset and currentChanged signals keep "Yazdır" enabled only while rows exist. The two
 * kinds differ only in the names, titles and name width that textsFor supplies.
 */
#include "readingcountspanel.h"

#include "dataset.h"
#include "errorguard.h"
#include "hint.h"
#include "readingchart.h"
#include "srdbgrid.h"
#include "statisticsui.h"
#include "titlesort.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStyle>
#include <QVBoxLayout>

namespace belvira {

using namespace Qt::StringLiterals;

namespace {

// Fixed pixel width of the limit field; makeDigitsOnly caps its text at ten digits.
constexpr int LimitEditWidth = 60;

/** What tells the two count pages apart. */
struct CountsPageTexts
{
    QString panel;
    QString heading;
    QString limitCaption;
    QString limitEdit;
    QString printButton;
    QString grid;
    QString nameField;
    QString nameTitle;
    int nameChars;
    QString countTitle;
    QString chart;
    QString chartTitle;
};

// Any kind other than PerMember gets the per-book texts; the braced values are positional, so
// their order must match the members of CountsPageTexts.
CountsPageTexts textsFor(ReadingCount kind)
{
    if (kind == ReadingCount::PerMember)
        return { u"Panel20"_s, u"Üyelerin Okudukları Kitap Sayıları"_s, u"Okuma Sayısını Sınırla"_s,
            u"Edit6"_s, u"BtnIst1"_s, u"DBGrid2"_s, u"OgrenciAdi"_s, u" Adı Soyadı"_s, 30,
            u"Okuduğu Kitap Sayısı"_s, u"ReadersChart"_s, u"En Çok Kitap Okuyan Üyeler"_s };
    return { u"Panel22"_s, u"Okunan Kitap Sayıları"_s, u"Okunma Sayısını Sınırla"_s, u"Edit8"_s,
        u"BtnIst3"_s, u"DBGrid4"_s, u"KitapAdi"_s, u" Okunan Kitabın Adı"_s, 34, u"Okunma Sayısı"_s,
        u"BooksChart"_s, u"En Çok Okunan Kitaplar"_s };
}

} // namespace

ReadingCountsPanel::ReadingCountsPanel(Dataset &counts, ReadingCount kind, QWidget *parent)
    : QWidget(parent)
    , m_counts(counts)
    , m_kind(kind)
{
    const CountsPageTexts texts = textsFor(kind);
    setObjectName(texts.panel);

    // The field and the button must exist before createLimitRow, which sets the caption's buddy
    // and moves both into the row.
    m_limitEdit = new QLineEdit(this);
    m_limitEdit->setObjectName(texts.limitEdit);
    m_printButton = makeButton(texts.printButton, u"Yazdır"_s, u"Listeyi Yazdır"_s, this);
    QWidget *limitRow = createLimitRow(texts.limitCaption);

    m_grid = new SrDBGrid(this);
    m_grid->setObjectName(texts.grid);
    statisticsui::styleGrid(m_grid, Qt::green); // lime
    const GridColumn name = GridColumn::ofChars(texts.nameField, texts.nameTitle, texts.nameChars);
    // The count column reads the field Expr1001; its width is given afterwards as displayChars.
    GridColumn count(u"Expr1001"_s, texts.countTitle, 0, Qt::AlignCenter, Qt::AlignCenter);
    count.displayChars = 11;
    count.descendingFirst = true;
    // The grid and the chart below both read m_counts, so a reopen with a new limit reaches both.
    m_grid->setDataset(&m_counts, { name, count });
    m_titleSort = new TitleSort(this);
    m_titleSort->attach(m_grid);
    // "Yazdır" prints this list: it is there to press exactly while the list has rows.
    connect(&m_counts, &Dataset::reset, this, &ReadingCountsPanel::updatePrintButton);
    // Both signals run the same check, which only touches the button when its state differs.
    connect(&m_counts, &Dataset::currentChanged, this, &ReadingCountsPanel::updatePrintButton);

    m_chart = new ReadingChart(texts.chartTitle, texts.countTitle, this);
    m_chart->setObjectName(texts.chart);
    // setDataset draws the chart at once and connects it to the dataset's reset itself.
    m_chart->setDataset(&m_counts);

    // The grid stays the main view, never narrower than its two columns and a scroll bar;
    // the chart takes the room they leave (on a 1024-pixel screen, a narrow one).
    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_splitter->setObjectName(texts.panel + u"Splitter"_s);
    m_splitter->setChildrenCollapsible(true);
    m_splitter->addWidget(m_grid);
    m_splitter->addWidget(m_chart);
    // Extra width on a resize goes to the chart; the grid keeps its width.
    m_splitter->setStretchFactor(0, 0);
    m_splitter->setStretchFactor(1, 1);
    // Example: columns of 240 and 90 pixels, a frame of 1 and a 16-pixel scroll bar give 240 + 90
    // + 2 + 16 + 4 = 352.
    const int gridWidth = m_grid->columnWidth(0) + m_grid->columnWidth(1) + 2 * m_grid->frameWidth()
        + m_grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 4;
    m_grid->setMinimumWidth(gridWidth);
    m_splitter->setSizes({ gridWidth, gridWidth });

    auto *layout = statisticsui::subPageLayout(this, texts.heading);
    layout->addWidget(limitRow);
    layout->addWidget(m_splitter, 1);
}

ReadingCountsPanel::~ReadingCountsPanel() = default;

QWidget *ReadingCountsPanel::createLimitRow(const QString &limitCaption)
{
    auto *row = new QWidget(this);
    auto *caption = new QLabel(limitCaption, row);
    caption->setBuddy(m_limitEdit);
    // Moved from the panel into the row so that the row's layout places it.
    m_limitEdit->setParent(row);
    m_limitEdit->setFixedWidth(LimitEditWidth);
    statisticsui::makeDigitsOnly(m_limitEdit);
    // setText also fires textChanged, but refuseText blocks the field's signals while it puts text
    // back, so a refusal does not run limitChanged again.
    connect(m_limitEdit, &QLineEdit::textChanged, this,
        guarded([this](const QString &) { limitChanged(); }));

    m_printButton->setParent(row);
    // Stays disabled until updatePrintButton finds rows.
    m_printButton->setEnabled(false);
    // The panel prints nothing itself; it only forwards the press.
    connect(m_printButton, &QPushButton::clicked, this, &ReadingCountsPanel::printRequested);

    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 4);
    layout->addWidget(caption);
    layout->addWidget(m_limitEdit);
    layout->addStretch(1);
    layout->addWidget(m_printButton);
    return row;
}

void ReadingCountsPanel::limitChanged()
{
    const QString text = m_limitEdit->text();
    const std::optional<int> minimum = statisticsui::wholeNumber(text);
    // Empty text is accepted and means no limit; "2147483648" has ten digits but fails toInt, so
    // it is refused.
    if (!text.isEmpty() && !minimum) {
        // The query is left alone, so it keeps the limit of the restored text.
        statisticsui::refuseText(m_limitEdit, m_acceptedLimit);
        return;
    }
    m_acceptedLimit = text;
    applyReadingCountLimit(m_counts, m_kind, minimum);
}

void ReadingCountsPanel::updatePrintButton()
{
    // A closed dataset counts as having no rows.
    const bool hasRows = m_counts.isActive() && m_counts.recordCount() > 0;
    if (m_printButton->isEnabled() != hasRows)
        m_printButton->setEnabled(hasRows);
}

} // namespace belvira
