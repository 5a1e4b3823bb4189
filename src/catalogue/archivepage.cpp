/*
 * Builds the archive page: a top row with the archived-book count and the Sil, Geri Yükle and
 * Yazdır buttons, above a grid on the QZayi dataset with title sorting attached. setCommands binds
 * the first two buttons to actions found by name. activate reopens QZayi and enables all three
 * buttons by its record count. The two Execute methods pass the work to archivecommands. Yazdır
 * runs no command and only emits printRequested.
 */
#include "archivepage.h"

#include "archivecommands.h"
#include "boldtext.h"
#include "commandbinding.h"
#include "dataset.h"
#include "hint.h"
#include "librarydata.h"
#include "listpage.h"
#include "srdbgrid.h"
#include "titlesort.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace belvira {

ArchivePage::ArchivePage(LibraryData &data, QWidget *parent)
    : Page(parent)
    , m_data(data)
{
    setObjectName(QStringLiteral("Panel9"));
    // Both the row and the grid must exist before layOutListPage places them on the page.
    QWidget *topRow = createTopRow();
    createGrid();
    layOutListPage(this, topRow, m_grid);
}

ArchivePage::~ArchivePage() = default;

QWidget *ArchivePage::createTopRow()
{
    QFrame *row = makePageTopRow(this, QStringLiteral("archiveTopRow"));
    // The cast requires makePageTopRow to have given the row a QHBoxLayout.
    auto layout = static_cast<QHBoxLayout *>(row->layout());

    auto countCaption = new QLabel(QStringLiteral("Arşivdeki Kitap Adedi : "), row);
    countCaption->setObjectName(QStringLiteral("archiveCountCaption"));
    m_countLabel = new QLabel(QStringLiteral("..."), row);
    m_countLabel->setObjectName(QStringLiteral("Label5"));
    makeBold(m_countLabel);
    // The label keeps the width of seven digits, so the buttons do not shift when "..." becomes a
    // count such as "1234".
    m_countLabel->setMinimumWidth(
        m_countLabel->fontMetrics().horizontalAdvance(QStringLiteral("0000000")));
    layout->addWidget(countCaption);
    layout->addWidget(m_countLabel);
    layout->addSpacing(12);

    m_deleteButton = makeButton(row, QStringLiteral("BitBtn1"), QStringLiteral("Sil"),
        QStringLiteral("Listeden Sil"), QStringLiteral("Arşiv listesinden tamaen sil"));
    m_restoreButton = makeButton(row, QStringLiteral("BitBtn2"), QStringLiteral("Geri Yükle"),
        QStringLiteral("Geri Yükle"), QStringLiteral("Kitap listesine gönder"));
    m_printButton = makeButton(row, QStringLiteral("BtnArsivP"), QStringLiteral("Yazdır"),
        QStringLiteral("Yazdır"), QStringLiteral("Arşiv listesini yazdır"));
    // Until the commands are known and the page has been shown there is nothing to run.
    for (QPushButton *button : { m_deleteButton, m_restoreButton, m_printButton }) {
        // Disabled at first; activate enables them once it knows there are archived books.
        button->setEnabled(false);
        layout->addWidget(button);
    }
    layout->addStretch(1);

    // Whoever connects to printRequested does the printing; the page itself prints nothing.
    connect(m_printButton, &QPushButton::clicked, this, &ArchivePage::printRequested);
    return row;
}

QVector<GridColumn> ArchivePage::columns()
{
    // Columns without a pixel width take their field's display width.
    const auto chars = [](const char *field, const QString &title, int displayChars) {
        // A column built this way has no pixel width, only a width in characters.
        GridColumn column(QString::fromLatin1(field), title);
        column.displayChars = displayChars;
        return column;
    };
    // The field BasimYeri is shown under the title "Türü".
    return {
        chars("DemirbasNo", QStringLiteral("D.Baş No"), 7),
        GridColumn(QStringLiteral("KitapAdi"), QStringLiteral("Kitap Adı"), 200),
        GridColumn(QStringLiteral("Yazari"), QStringLiteral("Yazarı"), 150),
        GridColumn(QStringLiteral("Ceviren"), QStringLiteral("Çeviren"), 150),
        GridColumn(QStringLiteral("BasimYeri"), QStringLiteral("Türü"), 120),
        chars("CiltSayisi", QStringLiteral("Cilt Sayısı"), 10),
        chars("Sayfa", QStringLiteral("Sayfa"), 10),
        chars("BasimYili", QStringLiteral("Basım Yılı"), 10),
        GridColumn(QStringLiteral("Fiyat"), QStringLiteral("Fiyat"), 60),
        GridColumn(QStringLiteral("Ebat"), QStringLiteral("Ebat"), 80),
    };
}

void ArchivePage::createGrid()
{
    m_grid = new SrDBGrid(this);
    m_grid->setObjectName(QStringLiteral("SrDBGrid1"));
    styleListGrid(m_grid);
    m_grid->setDataset(&m_data.qZayi(), columns());
    // The sorter is owned by the page and works on the grid it is attached to.
    m_titleSort = new TitleSort(this);
    m_titleSort->attach(m_grid);
}

void ArchivePage::setCommands(const std::function<QAction *(const QString &name)> &lookup)
{
    // If lookup does not know a name, that button stays unbound; activate still enables it by the
    // count, but a click then runs nothing.
    if (QAction *remove = lookup(QStringLiteral("ArsivSil")))
        bindButton(m_deleteButton, remove);
    if (QAction *restore = lookup(QStringLiteral("ArsivGeriYukle")))
        bindButton(m_restoreButton, restore);
}

void ArchivePage::activate()
{
    Dataset &qZayi = m_data.qZayi();
    // Reopened on each showing, so the count and the rows include changes made on other pages
    // since the page was last shown.
    LibraryData::reopen(qZayi);
    const int count = qZayi.recordCount();
    m_countLabel->setText(QString::number(count));
    // Set directly, over the commands' own state: a click still runs a command only while
    // the command is enabled.
    const bool any = count > 0;
    // With a count of 0 all three buttons are disabled; with 3 archived books all three are
    // enabled.
    m_printButton->setEnabled(any);
    m_restoreButton->setEnabled(any);
    m_deleteButton->setEnabled(any);
}

void ArchivePage::ArsivSilExecute()
{
    // The page's top-level window is passed to the command along with the library data.
    archivecommands::ArsivSilExecute(m_data, window());
}

void ArchivePage::ArsivGeriYukleExecute()
{
    archivecommands::ArsivGeriYukleExecute(m_data, window());
}

} // namespace belvira
