#include "backupjob.h"

#include "databasefile.h"
#include "error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace belvira {

QList<BackupFile> BackupJob::allFiles()
{
    return {
        { QStringLiteral("Data.mdb"), true },
        { QStringLiteral("Belvira.ini"), false },
        { QStringLiteral("Settings.ini"), false },
        { QStringLiteral("User.dat"), true },
    };
}

QList<BackupFile> BackupJob::files(Items items)
{
    QList<BackupFile> result;
    for (const BackupFile &file : allFiles()) {
        const Item item = file.name == QLatin1String("Data.mdb") ? Item::Database
            : file.name == QLatin1String("User.dat")             ? Item::Users
                                                                 : Item::Settings;
        if (items.testFlag(item))
            result.append(file);
    }
    return result;
}

QStringList BackupJob::run(const QString &dataFolder, const QString &folder,
    const QList<BackupFile> &files, const Progress &progress)
{
    QStringList failures;
    if (!QDir().mkpath(folder)) {
        failures.append(
            QStringLiteral("%1: klasör oluşturulamadı").arg(QDir::toNativeSeparators(folder)));
        return failures;
    }
    const QDir source(dataFolder);
    const QDir target(folder);
    // A copy renamed over the live file would leave the program writing to a deleted one.
    if (source.canonicalPath() == target.canonicalPath()) {
        failures.append(QStringLiteral("%1: yedek, veri klasörünün kendisine alınamaz")
                            .arg(QDir::toNativeSeparators(folder)));
        return failures;
    }
    for (int i = 0; i < files.size(); ++i) {
        const BackupFile &file = files.at(i);
        const QString from = source.filePath(file.name);
        const QString to = target.filePath(file.name);
        if (progress)
            progress(i, 0);
        if (file.database) {
            try {
                databasefile::copy(from, to, [&](int percent) {
                    if (progress)
                        progress(i, percent);
                });
            } catch (const DbError &e) {
                failures.append(e.message());
            } catch (const std::exception &e) {
                // One file that cannot be copied keeps none of the others from the backup.
                failures.append(file.name + QStringLiteral(": ") + QString::fromUtf8(e.what()));
            }
        } else if (const QString reason = copyPlainFile(from, to); !reason.isEmpty()) {
            failures.append(reason);
        }
        if (progress)
            progress(i, 100);
    }
    return failures;
}

QString BackupJob::copyPlainFile(const QString &source, const QString &target)
{
    // Under the string builder a lambda without "-> QString" would hand back references to
    // its temporaries, freed before the caller reads them.
    const auto failure = [](const QString &path, const QString &reason) -> QString {
        return QDir::toNativeSeparators(path) + QStringLiteral(": ") + reason;
    };
    QFile in(source);
    if (!in.exists())
        return failure(source, QStringLiteral("dosya bulunamadı"));
    if (!in.open(QIODevice::ReadOnly))
        return failure(source, in.errorString());
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        return failure(target, out.errorString());
    const QByteArray contents = in.readAll();
    if (in.error() != QFileDevice::NoError)
        return failure(source, in.errorString());
    if (out.write(contents) != contents.size() || !out.commit())
        return failure(target, out.errorString());
    QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return {};
}

} // namespace belvira
