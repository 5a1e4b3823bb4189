// The main window's side of the CSV lists: which command imports into or exports which list,
// and where the user finds them: an "Aktar" button beside the print button of the member, loan
// and archive pages, and the book grid's context menu.
#include "archivepage.h"
#include "booklistpage.h"
#include "contentpages.h"
#include "csvimportwindow.h"
#include "dialogs.h"
#include "errorguard.h"
#include "exchangebutton.h"
#include "librarydata.h"
#include "listexport.h"
#include "loanspage.h"
#include "mainwindow.h"
#include "memberspage.h"
#include "srdbgrid.h"

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QPushButton>

namespace belvira {

using namespace Qt::StringLiterals;

namespace {
/** Asks for a file and runs the import window on it; the list is read again afterwards. */
void importInto(QWidget *parent, LibraryData &data, const ImportTarget &target, Dataset &list)
{
    const QString path = dialogs().openFileName(parent, u"CSV Dosyası Seç"_s, QDir::homePath(),
        u"CSV dosyaları (*.csv *.txt);;Tüm dosyalar (*)"_s);
    if (path.isEmpty())
        return;
    CsvImportWindow window(data.connection(), target, parent);
    if (!window.loadFile(path))
        return;
    window.setAfterImport([&list] {
        if (list.isActive())
            list.refresh();
    });
    window.exec();
}
} // namespace

void MainWindow::connectExchangeCommands()
{
    const auto onCommand = [this](const QString &name, auto handler) {
        connect(command(name), &QAction::triggered, this, guarded(handler));
    };
    const auto beforeImport = [this] {
        // The lists are read again after an import: nothing typed may be lost on the way.
        return writePendingEdits(u"İçe aktarma başlatılmadı."_s);
    };
    onCommand(u"KitapIceAktar"_s, [this, beforeImport] {
        if (beforeImport())
            importInto(this, *m_data, ImportTarget::books(), m_data->query1());
    });
    onCommand(u"UyeIceAktar"_s, [this, beforeImport] {
        if (beforeImport())
            importInto(this, *m_data, ImportTarget::members(), m_data->qUye());
    });
    SrDBGrid *memberGrid = m_pages->members->findChild<SrDBGrid *>(u"DBGrid6"_s);
    onCommand(u"KitapDisaAktar"_s,
        [this] { exportList(this, *m_pages->bookList->grid(), u"Kitap Listesi.csv"_s); });
    onCommand(u"UyeDisaAktar"_s,
        [this, memberGrid] { exportList(this, *memberGrid, u"Üye Listesi.csv"_s); });
    onCommand(u"OduncDisaAktar"_s,
        [this] { exportList(this, *m_pages->memberBooks->grid(), u"Ödünç Kitaplar.csv"_s); });
    onCommand(u"ArsivDisaAktar"_s,
        [this] { exportList(this, *m_pages->archive->grid(), u"Arşiv Listesi.csv"_s); });

    const QString importText = u"CSV dosyasından al…"_s;
    const QString exportText = u"Listeyi CSV olarak kaydet…"_s;
    // The book list's top row has no room left at 1024 pixels: its grid's context menu
    // carries the two entries instead.
    addExchangeEntries(m_pages->bookList->findChild<QMenu *>(u"PopupMenu1"_s),
        { { u"bookImportEntry"_s, importText, command(u"KitapIceAktar"_s) },
            { u"bookExportEntry"_s, exportText, command(u"KitapDisaAktar"_s) } });
    addExchangeButton(m_pages->members->findChild<QPushButton *>(u"BtnUyeP"_s),
        u"memberExchangeButton"_s,
        { { u"memberImportEntry"_s, importText, command(u"UyeIceAktar"_s) },
            { u"memberExportEntry"_s, exportText, command(u"UyeDisaAktar"_s) } });
    addExchangeButton(m_pages->memberBooks->findChild<QPushButton *>(u"BtnOduncP"_s),
        u"loanExchangeButton"_s,
        { { u"loanExportEntry"_s, exportText, command(u"OduncDisaAktar"_s) } });
    addExchangeButton(m_pages->archive->findChild<QPushButton *>(u"BtnArsivP"_s),
        u"archiveExchangeButton"_s,
        { { u"archiveExportEntry"_s, exportText, command(u"ArsivDisaAktar"_s) } });
}

} // namespace belvira
