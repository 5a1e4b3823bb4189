/*
 * Copies chosen files of the data folder into a backup folder and reports per-file failures
 * instead of stopping at the first one. allFiles gives the fixed list and order, and files narrows
 * it by Item flags. run makes the folder, refuses the data folder itself, then copies each file:
 * databases through databasefile::copy, which reports its own percentage, and plain files through
 * copyPlainFile. backuprestore and autobackup reuse run and copyPlainFile.
 */
#include "backupjob.h"

#include "databasefile.h"
#include "error.h"
#include "failurecause.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>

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
        // Any name other than Data.mdb or User.dat counts as Settings, so both Belvira.ini and
        // Settings.ini follow Item::Settings.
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
    // errno is cleared so the reason belongs to mkpath alone; when it maps to no known cause, the
    // line ends after "klasör oluşturulamadı".
    errno = 0;
    if (!QDir().mkpath(folder)) {
        const QString reason = failureReason(causeOfSystemError(errno));
        failures.append(
            QStringLiteral("%1: klasör oluşturulamadı").arg(QDir::toNativeSeparators(folder))
            + (reason.isEmpty() ? QString() : QStringLiteral(". ") + reason));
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
    // Each file reports 0 before and 100 after, even when it failed, so a caller's progress moves
    // on. With three files the calls run (0,0)…(0,100), (1,0)…(1,100), (2,0)…(2,100).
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
                // A DbError's message is taken as it stands, without the "name: " prefix given to
                // other exceptions.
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
    // The cause in the program's words (errno right after the failed call); the system's own
    // English words go to the journal. Under the string builder a lambda without "-> QString"
    // would hand back references to its temporaries, freed before the caller reads them.
    const auto failure = [](const QString &path, const QFileDevice &file) -> QString {
        const int error = errno;
        qWarning("%s: %s", qUtf8Printable(QDir::toNativeSeparators(path)),
            qUtf8Printable(file.errorString()));
        QString reason = failureReason(causeOfSystemError(error));
        if (reason.isEmpty())
            reason = failureReason(FailureCause::Io);
        return QDir::toNativeSeparators(path) + QStringLiteral(": ") + reason;
    };
    QFile in(source);
    if (!in.exists())
        return QDir::toNativeSeparators(source) + QStringLiteral(": dosya bulunamadı");
    errno = 0;
    // errno is reset before each call so the failure lambda reads the cause of that call only.
    if (!in.open(QIODevice::ReadOnly))
        return failure(source, in);
    QSaveFile out(target);
    errno = 0;
    if (!out.open(QIODevice::WriteOnly))
        return failure(target, out);
    errno = 0;
    // readAll can return partial data without failing, so the device error is checked after it.
    const QByteArray contents = in.readAll();
    if (in.error() != QFileDevice::NoError)
        return failure(source, in);
    errno = 0;
    // QSaveFile writes to a temporary file and renames it over target only on commit, so a failed
    // copy leaves an earlier target whole.
    if (out.write(contents) != contents.size() || !out.commit())
        return failure(target, out);
    // The copy gets owner read and write only, whatever the source's permissions were.
    QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return {};
}

} // namespace belvira
