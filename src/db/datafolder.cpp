/*
 * Returns the data folder as an absolute path: the requested one, or a belvira folder under the
 * platform's writable generic data location when the request is empty. A missing folder is
 * created, and DbError is thrown when that fails.
 */
#include "datafolder.h"

#include "error.h"

#include <QDir>
#include <QStandardPaths>

namespace belvira {

QString resolveDataFolder(const QString &requested)
{
    QString folder = requested;
    if (folder.isEmpty()) {
        const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
        folder = base + QStringLiteral("/belvira");
    }
    QDir dir(folder);
    if (!dir.exists() && !dir.mkpath(QStringLiteral(".")))
        throw DbError(QStringLiteral("Veri klasörü oluşturulamadı: %1").arg(folder));
    return dir.absolutePath();
}

} // namespace belvira
