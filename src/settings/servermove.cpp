/*
 * Runs the move to a server as one modal sequence. A confirmation comes first, then the caller's
 * beforeMove, then a window-modal progress dialog while the stores are opened and moveDataFolder
 * copies the data folder into them. It ends with a summary built from moveCountsText. Only DbError
 * is caught here: it closes the progress dialog, shows the message and makes run return false.
 */
#include "servermove.h"

#include "connection.h"
#include "dialogs.h"
#include "error.h"

#include <QApplication>
#include <QProgressDialog>

namespace belvira {

using namespace Qt::StringLiterals;

bool ServerMove::run(QWidget *parent, const QString &dataFolder, const StoreAddress &server,
    const StoreOpener &open, const std::function<bool()> &beforeMove)
{
    if (!dialogs().confirm(parent,
            u"Bu bilgisayardaki kitaplık ve kullanıcılar %1 sunucusuna kopyalanacak. "
            u"Sunucudaki tablolar boş olmalıdır; buradaki dosyalar olduğu gibi kalır.\n\n"
            u"Aktarma başlasın mı?"_s.arg(server.displayName())))
        return false;
    // A row typed but not yet written would be left behind on this computer.
    if (beforeMove && !beforeMove())
        return false;

    QProgressDialog progress(parent);
    progress.setObjectName(u"SunucuyaAktarIlerleme"_s);
    progress.setWindowTitle(u"Sunucuya aktar"_s);
    progress.setLabelText(u"%1 sunucusuna bağlanılıyor…"_s.arg(server.displayName()));
    progress.setCancelButtonText(u"Durdur"_s);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    // Without these two, reaching the maximum would reset or hide the dialog before the summary
    // appears.
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    // A 0..0 range shows a busy bar while the connection is opened; the first progress report sets
    // a real range.
    progress.setRange(0, 0);
    progress.show();
    // Lets the dialog paint before open() blocks.
    QApplication::processEvents();

    try {
        ServerStores stores = open(server);
        progress.setLabelText(u"Kayıtlar %1 sunucusuna kopyalanıyor…"_s.arg(server.displayName()));
        const FolderMoveResult result = moveDataFolder(
            dataFolder, *stores.library, *stores.users, [&progress](qint64 done, qint64 total) {
                // The bar counts in thousands when the rows would overflow its int range.
                const int scale = total > 1000000000 ? 1000 : 1;
                // Example: total 3,000,000,000 gives scale 1000, so the maximum is 3,000,000 and
                // done 1,500,000,000 shows as 1,500,000; total 0 gives maximum 1.
                progress.setMaximum(int(std::max<qint64>(total / scale, 1)));
                progress.setValue(int(done / scale));
                QApplication::processEvents();
                // The callback answers false once Durdur has been pressed.
                return !progress.wasCanceled();
            });
        progress.close();
        dialogs().information(parent,
            u"Aktarma tamamlandı: %1\n\n%2\n\nProgramı sunucuyla kullanmak için \"PostgreSQL "
            u"sunucusu kullanılsın\" kutusunu işaretleyin; değişiklik bir sonraki açılışta "
            u"geçerli olur."_s.arg(server.displayName(), moveCountsText(result)));
        return true;
    } catch (const DbError &e) {
        progress.close();
        dialogs().error(
            parent, u"Sunucuya aktarılamadı: %1\n\n%2"_s.arg(server.displayName(), e.message()));
        return false;
    }
}

} // namespace belvira
