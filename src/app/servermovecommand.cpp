/*
 * Parses the URL into a StoreAddress and opens the server stores through the supplied function. It
 * then copies the data folder into them with moveDataFolder(), printing progress on err and the
 * counts on out. A malformed URL returns 2 before anything is opened. A DbError from opening or
 * copying returns 1, and success returns 0.
 */
#include "servermovecommand.h"

#include "consoleprint.h"
#include "error.h"

#include <QDir>

namespace belvira {

using namespace Qt::StringLiterals;

int moveToServerCommand(const QString &dataFolder, const QString &url, std::FILE *out,
    std::FILE *err, const std::function<ServerStores(const StoreAddress &)> &open)
{
    QString why;
    const std::optional<StoreAddress> address = StoreAddress::fromUrl(url, &why);
    if (!address) {
        printText(err, u"belvira: %1\n"_s.arg(why));
        return 2;
    }
    printText(err,
        u"belvira: %1 klasöründeki kitaplık %2 sunucusuna aktarılıyor.\n"_s.arg(
            QDir::toNativeSeparators(dataFolder), address->displayName()));
    // The value -1 means no progress has been printed yet. The error path uses it to decide
    // whether to end the progress line first.
    int shownPercent = -1;
    try {
        ServerStores stores = open(*address);
        const FolderMoveResult result = moveDataFolder(
            dataFolder, *stores.library, *stores.users, [&](qint64 done, qint64 total) {
                // Worked example: 250 of 1000 rows gives 25. A total of 0 gives 100 instead of
                // dividing by zero.
                const int percent = total > 0 ? int(done * 100 / total) : 100;
                // Printing only when the percentage changes, with a leading \r, rewrites one line
                // at most 101 times.
                if (percent != shownPercent) {
                    shownPercent = percent;
                    printText(err,
                        u"\rAktarılıyor: %1 / %2 kayıt (%%3)"_s.arg(done).arg(total).arg(percent));
                }
                return true;
            });
        // This ends the progress line before the result goes to out.
        printText(err, u"\n"_s);
        printText(out,
            u"Aktarma tamamlandı: %1\n%2\n"_s.arg(address->displayName(), moveCountsText(result)));
        return 0;
    } catch (const DbError &e) {
        // Ends the progress line only if one was started, so the error text begins on a fresh
        // line.
        if (shownPercent >= 0)
            printText(err, u"\n"_s);
        printText(err,
            u"belvira: %1 sunucusuna aktarılamadı: %2\n"_s.arg(
                address->displayName(), e.message()));
        return 1;
    }
}

} // namespace belvira
