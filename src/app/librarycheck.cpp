/*
 * Decides at start-up how the library and user files may be opened, probing each before anything
 * is written. A probe opens a file read-only or for inspection and gathers problem texts. A Busy
 * error is kept apart, so the user is offered a retry instead of being told the file is damaged.
 * checkUserStoreAtStart() and checkLibraryAtStart() turn probes into dialogs: they retry while the
 * file is busy, offer to rename a damaged or empty file aside under a timestamped name, or, for a
 * damaged library, offer read-only opening. A false or std::nullopt result means start-up is to
 * stop.
 */
#include "librarycheck.h"

#include "dialogs.h"
#include "error.h"
#include "libraryschema.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace belvira {

using namespace Qt::StringLiterals;

namespace {
// Caps how many problems the damage message lists; the rest are counted in one closing line.
constexpr int MaxListedProblems = 8;

using Probe = LibraryProbe;

/** See setLibraryProbeHook(); set before any check starts. */
std::function<void()> g_probeHook;

/**
 * Tells the user that name is held by another program; true when they want it tried again.
 * Nothing is said about damage: the file has not been read.
 */
bool askRetryWhenBusy(const QString &what, const DbError &busy)
{
    const auto answer = dialogs().message(nullptr, u"Belvira"_s,
        what
            + u" şu anda başka bir program tarafından kullanılıyor (kilitli); dosya bozuk "
              "değil, yalnızca şimdi açılamıyor.\n\n"_s
            + busy.message()
            + u"\n\nDosyayı kullanan programı (ya da öteki Belvira penceresini) kapatıp yeniden "
              "deneyin.\nYeniden Dene: dosya yeniden açılmaya çalışılır.\nİptal: Belvira "
              "kapanır."_s,
        Dialogs::Icon::Warning, QMessageBox::Retry | QMessageBox::Cancel);
    // Any answer other than Retry, including closing the box, counts as giving up.
    return answer == QMessageBox::Retry;
}

Probe probeUserStore(const QString &path, const QString &usersTable)
{
    Probe probe;
    // A zero-byte file is reported without being opened.
    if (QFileInfo(path).size() == 0) {
        probe.problems.append(u"User.dat boş (0 bayt)"_s);
        return probe;
    }
    try {
        // Read-only: nothing is written to a file the user has not decided about.
        Connection users;
        users.openSqlite(path, {}, Connection::OpenMode::ReadOnly);
        QStringList tables = users.tableNames();
        // The store's own catalogue is listed too; it is no table of the program.
        tables.removeIf([](const QString &name) { return name.startsWith(u"sqlite_"_s); });
        // The users table is matched case-insensitively. With no tables left at all, a different
        // message says the file holds none.
        if (!tables.contains(usersTable, Qt::CaseInsensitive)) {
            probe.problems.append(tables.isEmpty()
                    ? u"User.dat içinde hiç tablo yok"_s
                    : u"'%1' (kullanıcılar) tablosu yok"_s.arg(usersTable));
        }
    } catch (const DbError &e) {
        // Busy returns at once with no problem listed, so the caller asks for a retry rather than
        // offering a rebuild.
        if (e.kind() == DbError::Kind::Busy) {
            probe.busy = e;
            return probe;
        }
        // Any other open error becomes a problem, which leads to the rebuild question.
        probe.problems.append(u"User.dat okunamıyor: "_s + e.message());
    }
    return probe;
}

/** Asks whether to set path aside and start anew; false: quit. */
bool askRebuild(const QString &text)
{
    // Only Yes counts; No or closing the box gives false.
    return dialogs().message(nullptr, u"Belvira"_s, text, Dialogs::Icon::Critical,
               QMessageBox::Yes | QMessageBox::No)
        == QMessageBox::Yes;
}

/** Sets path aside as the user chose; false (after telling why) when that fails. */
bool setAsideOrTell(const QString &path)
{
    try {
        setAsideAtStart(path);
        return true;
    } catch (const DbError &e) {
        dialogs().error(nullptr,
            u"Belvira başlatılamadı: dosya bir kenara alınamadı.\n\n"_s + e.message(),
            u"Belvira"_s);
        return false;
    }
}

/** The name a file set aside now gets. */
QString asideName(const QString &path)
{
    // The local time to the second is appended after ".bozuk-". Clashes within the same second are
    // resolved by setAsideAtStart().
    return QFileInfo(path).fileName() + u".bozuk-"_s
        + QDateTime::currentDateTime().toString(u"yyyyMMdd-HHmmss"_s);
}
} // namespace

void setLibraryProbeHook(std::function<void()> hook)
{
    g_probeHook = std::move(hook);
}

bool libraryNeedsFullCheck(const QString &dataFolder)
{
    // A missing or empty file is decided on without reading it (see checkLibraryAtStart).
    const QFileInfo file(QDir(dataFolder).filePath(u"Data.mdb"_s));
    // A missing or zero-byte file gives false, because checkLibraryAtStart() settles both without
    // a probe.
    return file.exists() && file.size() > 0;
}

LibraryProbe probeLibraryFile(const QString &path)
{
    // The hook runs before every call, including the retries after Busy.
    if (g_probeHook)
        g_probeHook();
    Probe probe;
    try {
        // Only looked at: the later tables and columns are added by the opening for
        // writing, once the file has been found sound.
        Connection library;
        library.openSqlite(path, libraryTables(), Connection::OpenMode::Inspect);
        // A non-empty list here means problems were found even though the file opened.
        probe.problems = library.findProblems(/*withDamageCheck=*/true);
    } catch (const StoreDamagedError &e) {
        probe.problems = e.problems();
        probe.foreign = e.isForeign();
    } catch (const DbError &e) {
        // Errors other than Busy propagate to the caller; only Busy becomes part of the probe.
        if (e.kind() != DbError::Kind::Busy)
            throw;
        probe.busy = e;
    }
    return probe;
}

QString setAsideAtStart(const QString &path)
{
    const QFileInfo info(path);
    QString target = info.dir().filePath(asideName(path));
    // Counts up from 2 until a name is free. If the timestamped name exists, the same name with
    // "-2" is tried, then "-3", and so on.
    for (int n = 2; QFileInfo::exists(target); ++n)
        target = info.dir().filePath(asideName(path) + u"-%1"_s.arg(n));
    // A failed rename becomes a DbError naming both the path and the intended new name.
    if (!QFile::rename(path, target)) {
        throw DbError(u"%1 yeni adına (%2) taşınamadı."_s.arg(
            QDir::toNativeSeparators(path), QFileInfo(target).fileName()));
    }
    // Only the new file name is returned, not the full path.
    return QFileInfo(target).fileName();
}

bool checkUserStoreAtStart(const QString &dataFolder, const QString &usersTable)
{
    const QString path = QDir(dataFolder).filePath(u"User.dat"_s);
    if (!QFileInfo::exists(path))
        return true;
    Probe probe = probeUserStore(path, usersTable);
    // Each Retry probes again; Cancel ends the loop and start-up.
    while (probe.busy) {
        if (!askRetryWhenBusy(u"Kullanıcı veritabanı (User.dat)"_s, *probe.busy))
            return false;
        probe = probeUserStore(path, usersTable);
    }
    if (probe.problems.isEmpty())
        return true;
    const QString text = u"Kullanıcı veritabanı (User.dat) var, ama kullanıcılar ve yetkiler "
                         "içinden okunamıyor.\n\nBulunanlar:\n• "_s
        + probe.problems.join(u"\n• "_s)
        + u"\n\nKullanıcı veritabanı yeniden kurulsun mu?\nEvet: bu dosya \"%1\" adıyla "
          "saklanır; yeni bir kullanıcı veritabanı, ilk yönetici (Admin) ve bilinen şifresiyle "
          "kurulur. Eski kullanıcılar ve yetkiler gelmez; girişten sonra yönetici şifresini "
          "hemen değiştirin.\nHayır: Belvira kapanır, dosyaya hiçbir şey yazılmaz. Bir "
          "yedeğiniz varsa içindeki User.dat dosyasını veri klasörüne geri koyun."_s.arg(
              asideName(path));
    // A rebuild goes ahead only if the user answers Yes and the rename succeeds. A failed rename
    // has already been reported and gives false.
    return askRebuild(text) && setAsideOrTell(path);
}

QString damagedLibraryQuestion(const QStringList &problems, bool foreign, bool canReadOnly)
{
    // foreign picks the opening sentence. When even a read-only open fails, a fixed opening
    // replaces it.
    QString text = foreign
        ? u"Veri klasöründeki Data.mdb bir Belvira kütüphanesi değil (başka bir programın "
          "dosyası ya da veritabanı olmayan bir dosya)."_s
        : u"Kütüphane veritabanı (Data.mdb) bozuk ya da eksik; kayıtlar eksik görünebilir."_s;
    if (!canReadOnly) {
        text = u"Belvira başlatılamadı: kütüphane veritabanı (Data.mdb) okunamıyor; dosya bozuk "
               "ya da bir veritabanı değil."_s;
    }
    text += u"\n\nBulunanlar:"_s;
    // Example: with 11 problems, the first 8 are listed, followed by a line counting the other 3.
    for (int i = 0; i < problems.size() && i < MaxListedProblems; ++i)
        text += u"\n• "_s + problems[i];
    if (problems.size() > MaxListedProblems)
        text += u"\n• … ve %1 sorun daha"_s.arg(problems.size() - MaxListedProblems);
    text += u"\n\nDosyaya hiçbir şey yazılmadı. Bir yedeğiniz varsa onu geri yükleyin."_s;
    // Without a read-only option, the text ends here and serves as an error message rather than a
    // question.
    if (!canReadOnly)
        return text;
    return text
        + u"\n\nVeritabanı salt okunur açılsın mı?\nEvet: kayıtlar görüntülenir, hiçbir "
          "değişiklik kaydedilmez.\nHayır: Belvira kapanır."_s;
}

std::optional<Connection::OpenMode> checkLibraryAtStart(
    const QString &dataFolder, const std::function<LibraryProbe()> &firstProbe)
{
    const QDir folder(dataFolder);
    const QString path = folder.filePath(u"Data.mdb"_s);
    // A missing Data.mdb is opened for writing with no questions asked.
    if (!QFileInfo::exists(path))
        return Connection::OpenMode::ReadWrite;
    if (QFileInfo(path).size() == 0) {
        // Alone, an empty file is a new library; beside the users of a library in use it
        // is a library whose contents are gone.
        if (!QFileInfo::exists(folder.filePath(u"User.dat"_s)))
            return Connection::OpenMode::ReadWrite;
        const QString text
            = u"Kütüphane veritabanı (Data.mdb) boş (0 bayt), ama kullanıcı veritabanı "
              "(User.dat) duruyor: bu klasördeki kütüphane daha önce kullanılmış, kayıtları "
              "kaybolmuş olabilir.\n\nYeni, boş bir kütüphane kurulsun mu?\nEvet: boş dosya "
              "\"%1\" adıyla saklanır, yeni ve boş bir kütüphane kurulur.\nHayır: Belvira "
              "kapanır, dosyaya hiçbir şey yazılmaz. Bir yedeğiniz varsa içindeki Data.mdb "
              "dosyasını veri klasörüne geri koyun."_s.arg(asideName(path));
        if (askRebuild(text) && setAsideOrTell(path))
            return Connection::OpenMode::ReadWrite;
        return std::nullopt;
    }

    // firstProbe, when given, replaces only the first probe; every retry calls probeLibraryFile().
    Probe probe = firstProbe ? firstProbe() : probeLibraryFile(path);
    while (probe.busy) {
        if (!askRetryWhenBusy(u"Kütüphane veritabanı (Data.mdb)"_s, *probe.busy))
            return std::nullopt;
        probe = probeLibraryFile(path);
    }
    const QStringList &problems = probe.problems;
    const bool foreign = probe.foreign;
    // No problems: the library opens normally for writing.
    if (problems.isEmpty())
        return Connection::OpenMode::ReadWrite;

    bool canReadOnly = true;
    try {
        // This local shadows the outer probe. problems and foreign were taken from the outer one
        // beforehand, so they still refer to its result.
        Connection probe;
        probe.openSqlite(path, libraryTables(), Connection::OpenMode::ReadOnly);
    } catch (const DbError &) {
        canReadOnly = false;
    }
    if (!canReadOnly) {
        dialogs().error(nullptr, damagedLibraryQuestion(problems, foreign, false), u"Belvira"_s);
        return std::nullopt;
    }
    const auto answer
        = dialogs().message(nullptr, u"Belvira"_s, damagedLibraryQuestion(problems, foreign, true),
            Dialogs::Icon::Critical, QMessageBox::Yes | QMessageBox::No);
    // Yes opens the library read-only; No or closing the box quits.
    if (answer == QMessageBox::Yes)
        return Connection::OpenMode::ReadOnly;
    return std::nullopt;
}

} // namespace belvira
