#include "librarycheck.h"

#include "dialogs.h"
#include "error.h"
#include "libraryschema.h"

#include <QDir>
#include <QFileInfo>

namespace belvira {

using namespace Qt::StringLiterals;

namespace {
constexpr int MaxListedProblems = 8;
}

QString damagedLibraryQuestion(const QStringList &problems, bool foreign, bool canReadOnly)
{
    QString text = foreign
        ? u"Veri klasöründeki Data.mdb bir Belvira kütüphanesi değil (başka bir programın "
          "dosyası ya da veritabanı olmayan bir dosya)."_s
        : u"Kütüphane veritabanı (Data.mdb) bozuk ya da eksik; kayıtlar eksik görünebilir."_s;
    if (!canReadOnly) {
        text = u"Belvira başlatılamadı: kütüphane veritabanı (Data.mdb) okunamıyor; dosya bozuk "
               "ya da bir veritabanı değil."_s;
    }
    text += u"\n\nBulunanlar:"_s;
    for (int i = 0; i < problems.size() && i < MaxListedProblems; ++i)
        text += u"\n• "_s + problems[i];
    if (problems.size() > MaxListedProblems)
        text += u"\n• … ve %1 sorun daha"_s.arg(problems.size() - MaxListedProblems);
    text += u"\n\nDosyaya hiçbir şey yazılmadı. Bir yedeğiniz varsa onu geri yükleyin."_s;
    if (!canReadOnly)
        return text;
    return text
        + u"\n\nVeritabanı salt okunur açılsın mı?\nEvet: kayıtlar görüntülenir, hiçbir "
          "değişiklik kaydedilmez.\nHayır: Belvira kapanır."_s;
}

std::optional<Connection::OpenMode> checkLibraryAtStart(const QString &dataFolder)
{
    const QString path = QDir(dataFolder).filePath(u"Data.mdb"_s);
    if (!QFileInfo::exists(path))
        return Connection::OpenMode::ReadWrite;

    QStringList problems;
    bool foreign = false;
    try {
        Connection library;
        library.openSqlite(path, libraryTables());
        problems = library.findProblems(/*withDamageCheck=*/true);
    } catch (const StoreDamagedError &e) {
        problems = e.problems();
        foreign = e.isForeign();
    }
    if (problems.isEmpty())
        return Connection::OpenMode::ReadWrite;

    bool canReadOnly = true;
    try {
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
    if (answer == QMessageBox::Yes)
        return Connection::OpenMode::ReadOnly;
    return std::nullopt;
}

} // namespace belvira
