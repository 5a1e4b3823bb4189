/*
 * Shows the ISBN lookup settings as an editable grid, one catalogue server a row, with a check box
 * below for looking up a scanned ISBN at once. setSettings() fills the grid through addRow(), and
 * settings() reads it back through rowServer(), which parses and checks each row; problem() runs
 * the same check to report the first unusable row. The grid's cells are the only copy of the
 * edited servers, and their row order becomes the order of the returned server list.
 */
#include "isbnserverstab.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace belvira {

using namespace Qt::StringLiterals;

namespace {
// Column indices. The header labels, the texts in addRow() and the cells read by rowServer() all
// follow this order, and ColumnCount sizes the grid.
enum Column { Name, Protocol, Host, Port, Database, Syntax, ColumnCount };
} // namespace

IsbnServersTab::IsbnServersTab(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"TabSheetISBN"_s);
    auto layout = new QVBoxLayout(this);
    auto intro = new QLabel(u"\"Bilgileri getir\" kitabı ISBN'siyle bu kütüphane kataloglarında "
                            "sırayla arar. Protokol Z39.50 ya da SRU; kayıt biçimi Z39.50 için "
                            "USMARC ya da UNIMARC, SRU için sunucunun şema adıdır (ör. marcxml)."_s,
        this);
    intro->setWordWrap(true);
    layout->addWidget(intro);

    m_grid = new QTableWidget(0, ColumnCount, this);
    m_grid->setObjectName(u"catalogueServerGrid"_s);
    m_grid->setHorizontalHeaderLabels({ u"Adı"_s, u"Protokol"_s, u"Sunucu adresi"_s, u"Kapı"_s,
        u"Veritabanı"_s, u"Kayıt biçimi"_s });
    m_grid->horizontalHeader()->setSectionResizeMode(Host, QHeaderView::Stretch);
    m_grid->verticalHeader()->setVisible(false);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    layout->addWidget(m_grid, 1);

    auto buttons = new QHBoxLayout;
    // Makes a named button in the button row. autoDefault is off so the button never becomes a
    // dialog's default button that Enter would press.
    const auto button = [this, buttons](const QString &name, const QString &text) {
        auto b = new QPushButton(text, this);
        b->setObjectName(name);
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    connect(button(u"catalogueAddButton"_s, u"Ekle"_s), &QPushButton::clicked, this, [this] {
        // A new row starts as Z39.50 on port 210 with USMARC records and an empty name, host and
        // database; its name cell is then opened for typing.
        addRow({ QString(), CatalogueServer::Protocol::Z3950, QString(), 210, QString(),
            u"USMARC"_s });
        m_grid->setCurrentCell(m_grid->rowCount() - 1, Name);
        m_grid->editItem(m_grid->item(m_grid->rowCount() - 1, Name));
    });
    connect(button(u"catalogueRemoveButton"_s, u"Sil"_s), &QPushButton::clicked, this, [this] {
        // With no row selected currentRow() is -1, and nothing is removed.
        if (m_grid->currentRow() >= 0)
            m_grid->removeRow(m_grid->currentRow());
    });
    connect(button(u"catalogueUpButton"_s, u"Yukarı"_s), &QPushButton::clicked, this,
        [this] { moveCurrentRow(-1); });
    connect(button(u"catalogueDownButton"_s, u"Aşağı"_s), &QPushButton::clicked, this,
        [this] { moveCurrentRow(1); });
    connect(button(u"catalogueDefaultsButton"_s, u"İlk Ayarlar"_s), &QPushButton::clicked, this,
        [this] {
            // Puts back the servers of a default-constructed IsbnLookupSettings but keeps the
            // check box as the user left it.
            IsbnLookupSettings shipped;
            shipped.fetchAfterScan = m_afterScan->isChecked();
            setSettings(shipped);
        });
    buttons->addStretch(1);
    layout->addLayout(buttons);

    m_afterScan = new QCheckBox(
        u"Okutulan (ya da yazılıp Enter'a basılan) ISBN'nin bilgilerini hemen getir: yığın "
        "halinde kitap girişi"_s,
        this);
    m_afterScan->setObjectName(u"CheckISBNAfterScan"_s);
    layout->addWidget(m_afterScan);
    // Must come after m_afterScan is made, because setSettings() sets the check box.
    setSettings(IsbnLookupSettings());
}

void IsbnServersTab::addRow(const CatalogueServer &server)
{
    const int row = m_grid->rowCount();
    m_grid->insertRow(row);
    const QStringList texts = { server.name, CatalogueServer::protocolName(server.protocol),
        server.host, QString::number(server.port), server.database, server.recordSyntax };
    for (int c = 0; c < ColumnCount; ++c)
        m_grid->setItem(row, c, new QTableWidgetItem(texts.at(c)));
}

void IsbnServersTab::moveCurrentRow(int by)
{
    const int row = m_grid->currentRow();
    const int to = row + by;
    // Example: moving row 0 by -1 gives to = -1, and nothing changes; moving row 2 by -1 swaps
    // rows 2 and 1.
    if (row < 0 || to < 0 || to >= m_grid->rowCount())
        return;
    // takeItem() empties the cell and hands over its item, so both items are taken before either
    // is put back.
    for (int c = 0; c < ColumnCount; ++c) {
        QTableWidgetItem *a = m_grid->takeItem(row, c);
        QTableWidgetItem *b = m_grid->takeItem(to, c);
        m_grid->setItem(row, c, b);
        m_grid->setItem(to, c, a);
    }
    m_grid->setCurrentCell(to, m_grid->currentColumn());
}

CatalogueServer IsbnServersTab::rowServer(int row, QString *problem) const
{
    // Cells are trimmed, and a cell with no item reads as empty.
    const auto text = [this, row](int column) {
        const QTableWidgetItem *item = m_grid->item(row, column);
        return item ? item->text().trimmed() : QString();
    };
    CatalogueServer server;
    server.name = text(Name);
    const QString protocol = text(Protocol);
    bool portOk = false;
    server.port = text(Port).toInt(&portOk);
    server.host = text(Host);
    server.database = text(Database);
    server.recordSyntax = text(Syntax);
    QString reason;
    // Only the first failing check is kept, in this order: the protocol (Z39.50 or SRU, any letter
    // case), then the port, then CatalogueServer::problem().
    if (protocol.compare(u"SRU"_s, Qt::CaseInsensitive) == 0)
        server.protocol = CatalogueServer::Protocol::Sru;
    else if (protocol.compare(u"Z39.50"_s, Qt::CaseInsensitive) != 0)
        reason = u"protokol \"Z39.50\" ya da \"SRU\" olmalı"_s;
    if (reason.isEmpty() && !portOk)
        reason = u"kapı numarası bir sayı olmalı"_s;
    if (reason.isEmpty())
        reason = server.problem();
    // An empty name is filled from the host after the checks, so the server is still returned with
    // its address as its name.
    if (server.name.isEmpty())
        server.name = server.host;
    if (problem)
        *problem = reason;
    return server;
}

IsbnLookupSettings IsbnServersTab::settings() const
{
    IsbnLookupSettings settings;
    // Drops whatever servers a default-constructed IsbnLookupSettings holds, so only the grid's
    // rows are returned.
    settings.servers.clear();
    settings.fetchAfterScan = m_afterScan->isChecked();
    for (int row = 0; row < m_grid->rowCount(); ++row) {
        QString problem;
        const CatalogueServer server = rowServer(row, &problem);
        if (problem.isEmpty())
            settings.servers.append(server);
    }
    return settings;
}

void IsbnServersTab::setSettings(const IsbnLookupSettings &settings)
{
    // Empties the grid first, so the given servers replace the old rows instead of following them.
    m_grid->setRowCount(0);
    for (const CatalogueServer &server : settings.servers)
        addRow(server);
    m_afterScan->setChecked(settings.fetchAfterScan);
}

QString IsbnServersTab::problem() const
{
    for (int row = 0; row < m_grid->rowCount(); ++row) {
        QString problem;
        rowServer(row, &problem);
        if (!problem.isEmpty())
            return u"Katalog sunucularının %1. satırında %2."_s.arg(row + 1).arg(problem);
    }
    return {};
}

} // namespace belvira
