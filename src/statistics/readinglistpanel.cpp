/*
 * Lists every reading record of qOkuma in a three-column grid, with a count label and a delete
 * button. showAll puts the query back on its whole table and refreshes the count; BitBtn4Click
 * deletes the current record after a Yes, then refreshes the count and reopens qSayi1 and qSayi3,
 * whose counts are worked out from the readings. updateCount keeps the label and "Sil" in step
 * with the number of records.
 */
#include "readinglistpanel.h"

#include "boldtext.h"
#include "currentrow.h"
#include "dataset.h"
#include "dialogs.h"
#include "errorguard.h"
#include "hint.h"
#include "librarydata.h"
#include "srdbgrid.h"
#include "statisticsui.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace belvira {

using namespace Qt::StringLiterals;

ReadingListPanel::ReadingListPanel(LibraryData &data, QWidget *parent)
    : QWidget(parent)
    , m_data(data)
{
    setObjectName(u"Panel23"_s);

    auto *countCaption = new QLabel(u"Okunan Kitap Sayısı :"_s, this);
    m_countLabel = new QLabel(this);
    m_countLabel->setObjectName(u"Label45"_s);
    makeBold(m_countLabel);

    m_deleteButton = makeButton(u"BitBtn4"_s, u"Sil"_s, QString(), this);
    // Stays disabled until updateCount finds at least one record.
    m_deleteButton->setEnabled(false);
    connect(m_deleteButton, &QPushButton::clicked, this,
        guarded([this](auto &&...) { BitBtn4Click(); }));

    // This list takes no part in the title-click sort: it stays in member-number order.
    m_grid = new SrDBGrid(this);
    m_grid->setObjectName(u"SrDBGrid3"_s);
    statisticsui::styleGrid(m_grid, Qt::yellow);
    // Widths are given in characters: 7 for the number, 30 for the name, 50 for the title.
    m_grid->setDataset(&m_data.qOkuma(),
        { GridColumn::ofChars(u"OgrenciNo"_s, u"Üye No"_s, 7),
            GridColumn::ofChars(u"OgrenciAdi"_s, u" Adı Soyadı"_s, 30),
            GridColumn::ofChars(u"KitapAdi"_s, u" Kitap Adı"_s, 50) });

    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 4);
    row->addWidget(countCaption);
    row->addWidget(m_countLabel);
    row->addStretch(1);
    row->addWidget(m_deleteButton);

    auto *layout = statisticsui::subPageLayout(this, u"Okuma Listesi (Tümü)"_s);
    layout->addLayout(row);
    layout->addWidget(m_grid, 1);
}

ReadingListPanel::~ReadingListPanel() = default;

QString ReadingListPanel::deleteQuestion()
{
    // Each "\r" ends a line of the message, leaving an empty line before the question.
    return u"Seçili kaydın silinmesi sadece istatistik sonuçlarını etkileyecektir !\r\r"
           u"Onaylıyor musunuz?"_s;
}

void ReadingListPanel::showAll()
{
    Dataset &readings = m_data.qOkuma();
    // Pending edits are written before the SQL is replaced; if that throws, showAll stops with the
    // old SQL still in place.
    statisticsui::postAndClose(readings);
    readings.setSql({ u"SELECT * FROM OkumaSayisi Order By OgrenciNo"_s });
    readings.open();
    // The filter is turned off so that no earlier filter hides records from the full list.
    readings.setFiltered(false);
    updateCount();
}

void ReadingListPanel::BitBtn4Click()
{
    Dataset &readings = m_data.qOkuma();
    // A page count typed into the reading is written first; with nothing to delete (the list
    // changed under the button) nothing is asked.
    if (!settleCurrentRow(readings))
        return;
    // The message box is parented to this page's window and captioned with the application name.
    const QMessageBox::StandardButton answer
        = dialogs().message(window(), QCoreApplication::applicationName(), deleteQuestion(),
            Dialogs::Icon::Information, QMessageBox::Yes | QMessageBox::No);
    if (answer != QMessageBox::Yes)
        return;
    readings.remove();
    // The count is refreshed before the reopens, so the label and "Sil" already match the shorter
    // list.
    updateCount();
    // The counts of readers and books are worked out from the readings: they change with them.
    LibraryData::reopen(m_data.qSayi1());
    LibraryData::reopen(m_data.qSayi3());
}

void ReadingListPanel::updateCount()
{
    const int count = m_data.qOkuma().recordCount();
    m_countLabel->setText(QString::number(count));
    // With no records left, "Sil" is disabled, so there is nothing to press it for.
    m_deleteButton->setEnabled(count != 0);
}

} // namespace belvira
