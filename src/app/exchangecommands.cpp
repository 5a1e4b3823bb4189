/*
 * Connects the main window's six CSV commands to import and export handlers and puts controls for
 * them on the pages. An import first asks the window to write pending edits, then opens
 * CsvImportWindow on a chosen file and refreshes the target dataset after the import. An export
 * hands a page's grid to exportList() with a suggested file name. The handlers are connected with
 * this object, which the window owns, as context. Each handler is wrapped in guarded().
 */
#include "exchangecommands.h"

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
    // An empty path means the file dialog was cancelled, so no window is opened.
    if (path.isEmpty())
        return;
    CsvImportWindow window(data.connection(), target, parent);
    // When the file cannot be loaded, the import window is never shown.
    if (!window.loadFile(path))
        return;
    // The list is captured by reference and refreshed only while it is active.
    window.setAfterImport([&list] {
        if (list.isActive())
            list.refresh();
    });
    window.exec();
}
} // namespace

ExchangeCommands::ExchangeCommands(MainWindow &window)
    : QObject(&window)
{
    // Takes any callable. The connection's context is this object, so the handlers stop when
    // ExchangeCommands is destroyed.
    const auto onCommand = [this, &window](const QString &name, auto handler) {
        connect(window.command(name), &QAction::triggered, this, guarded(handler));
    };
    // The lambdas run long after the constructor returns, so they capture plain pointers to the
    // window and its data, not references to locals.
    MainWindow *w = &window;
    LibraryData *data = &window.data();
    const ContentPages &pages = window.contentPages();
    const auto beforeImport = [w] {
        // The lists are read again after an import: nothing typed may be lost on the way.
        return w->writePendingEdits(u"İçe aktarma başlatılmadı."_s);
    };
    onCommand(u"KitapIceAktar"_s, [w, data, beforeImport] {
        if (beforeImport())
            importInto(w, *data, ImportTarget::books(), data->query1());
    });
    onCommand(u"UyeIceAktar"_s, [w, data, beforeImport] {
        if (beforeImport())
            importInto(w, *data, ImportTarget::members(), data->qUye());
    });
    // The grids are looked up once, at construction, and the export lambdas keep these pointers.
    SrDBGrid *memberGrid = pages.members->findChild<SrDBGrid *>(u"DBGrid6"_s);
    SrDBGrid *bookGrid = pages.bookList->grid();
    SrDBGrid *loanGrid = pages.memberBooks->grid();
    SrDBGrid *archiveGrid = pages.archive->grid();
    onCommand(
        u"KitapDisaAktar"_s, [w, bookGrid] { exportList(w, *bookGrid, u"Kitap Listesi.csv"_s); });
    onCommand(
        u"UyeDisaAktar"_s, [w, memberGrid] { exportList(w, *memberGrid, u"Üye Listesi.csv"_s); });
    onCommand(
        u"OduncDisaAktar"_s, [w, loanGrid] { exportList(w, *loanGrid, u"Ödünç Kitaplar.csv"_s); });
    onCommand(u"ArsivDisaAktar"_s,
        [w, archiveGrid] { exportList(w, *archiveGrid, u"Arşiv Listesi.csv"_s); });

    // The same two captions are used on every page, so the entries read alike everywhere.
    const QString importText = u"CSV dosyasından al…"_s;
    const QString exportText = u"Listeyi CSV olarak kaydet…"_s;
    // The book list's top row has no room left at 1024 pixels: its grid's context menu
    // carries the two entries instead.
    addExchangeEntries(pages.bookList->findChild<QMenu *>(u"PopupMenu1"_s),
        { { u"bookImportEntry"_s, importText, window.command(u"KitapIceAktar"_s) },
            { u"bookExportEntry"_s, exportText, window.command(u"KitapDisaAktar"_s) } });
    // Only the members' button offers both import and export. The loan and archive buttons below
    // carry export alone, since no import command exists for those lists.
    addExchangeButton(pages.members->findChild<QPushButton *>(u"BtnUyeP"_s),
        u"memberExchangeButton"_s,
        { { u"memberImportEntry"_s, importText, window.command(u"UyeIceAktar"_s) },
            { u"memberExportEntry"_s, exportText, window.command(u"UyeDisaAktar"_s) } });
    addExchangeButton(pages.memberBooks->findChild<QPushButton *>(u"BtnOduncP"_s),
        u"loanExchangeButton"_s,
        { { u"loanExportEntry"_s, exportText, window.command(u"OduncDisaAktar"_s) } });
    addExchangeButton(pages.archive->findChild<QPushButton *>(u"BtnArsivP"_s),
        u"archiveExchangeButton"_s,
        { { u"archiveExportEntry"_s, exportText, window.command(u"ArsivDisaAktar"_s) } });
}

} // namespace belvira
