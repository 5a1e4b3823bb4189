// The backup window's way back: a backup folder into the data folder.
#include "backuprestore.h"
#include "backupwindow.h"
#include "bytesizetext.h"
#include "dialogs.h"
#include "error.h"

#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QLocale>

namespace belvira {

namespace {
// Builds one line per backup entry with its name, size text and modification time, for the
// confirmation question.
QString describe(const QList<BackupRestore::Entry> &entries)
{
    const QLocale turkish(QLocale::Turkish, QLocale::Turkey);
    QStringList lines;
    for (const BackupRestore::Entry &entry : entries) {
        lines.append(QStringLiteral("%1  (%2, %3)")
                         .arg(entry.name, byteSizeText(entry.size),
                             turkish.toString(entry.modified, QStringLiteral("dd.MM.yyyy HH:mm"))));
    }
    return lines.join(u'\n');
}
} // namespace

bool BackupWindow::restoreIsTheServers()
{
    // Files put back into the data folder would not reach the server the program works on.
    if (!m_server.isServer())
        return false;
    dialogs().information(this,
        QStringLiteral("Program %1 sunucusundaki veritabanıyla çalışıyor; bu klasördeki "
                       "dosyalar sunucuya geri yüklenmez.\nSunucunun yedeğini sunucunun "
                       "yöneticisi pg_restore ile geri yükler.")
            .arg(m_server.displayName()));
    return true;
}

void BackupWindow::restoreClick()
{
    if (restoreIsTheServers())
        return;
    const QString folder = dialogs().chooseFolder(
        this, QStringLiteral("Geri yüklenecek yedek klasörünü seçin"), backupFolder());
    if (folder.isEmpty())
        return;
    restoreFrom(folder);
}

void BackupWindow::restoreAutomaticClick()
{
    if (restoreIsTheServers())
        return;
    const QListWidgetItem *item = m_automaticList->currentItem();
    // With no current item, the click does nothing.
    if (!item)
        return;
    restoreFrom(item->data(Qt::UserRole).toString());
}

void BackupWindow::restoreFrom(const QString &folder)
{
    // Canonical paths are compared so that the same folder reached through a symlink or another
    // spelling is still caught.
    if (QDir(folder).canonicalPath() == QDir(m_dataFolder).canonicalPath()) {
        dialogs().warning(this,
            QStringLiteral(
                "Seçilen klasör programın kendi veri klasörü; bir yedek klasörü seçiniz."));
        return;
    }
    const QList<BackupRestore::Entry> entries = BackupRestore::contents(folder);
    // An empty entry list means the folder holds no recognised backup files.
    if (entries.isEmpty()) {
        dialogs().warning(this,
            QStringLiteral("Seçilen klasörde Belvira yedeği bulunamadı:\n")
                + QDir::toNativeSeparators(folder));
        return;
    }
    if (!dialogs().confirm(this,
            QStringLiteral("'%1' klasöründeki yedek geri yüklenecek:\n\n%2\n\n"
                           "Şimdiki dosyalar ayrı bir klasörde saklanacak ve program yeniden "
                           "başlatılacak. Devam edilsin mi?")
                .arg(QDir::toNativeSeparators(folder), describe(entries)))) {
        return;
    }

    QString refusal;
    QString safety;
    QString failure;
    {
        const WorkingState working(this);
        // Checked only after the user has confirmed, under the wait cursor with the buttons
        // disabled.
        refusal = BackupRestore::refusal(folder, entries);
        if (refusal.isEmpty()) {
            try {
                // The current files are moved aside first, and putInPlace is given that folder
                // too.
                safety = BackupRestore::setAside(m_dataFolder, entries);
                BackupRestore::putInPlace(folder, entries, m_dataFolder, safety);
            } catch (const DbError &e) {
                failure = e.message();
            }
        }
    }

    // refusal and failure never both have text, because the restore is tried only when refusal is
    // empty.
    if (!refusal.isEmpty()) {
        dialogs().error(this,
            QStringLiteral("Bu yedek geri yüklenemez; hiçbir dosya değiştirilmedi.\n\n") + refusal);
        return;
    }
    if (!failure.isEmpty()) {
        dialogs().error(this,
            QStringLiteral("Yedek geri yüklenemedi; şimdiki dosyalar yerinde bırakıldı.\n\n")
                + failure);
        return;
    }
    dialogs().information(this,
        QStringLiteral("Yedek geri yüklendi. Önceki dosyalar şu klasörde saklandı:\n%1\n\n"
                       "Program şimdi yeniden başlatılacak.")
            .arg(QDir::toNativeSeparators(safety)));
    // The dialog is closed before the after-restore callback runs.
    accept();
    if (m_afterRestore)
        m_afterRestore();
}

} // namespace belvira
