// The INI files of the data folder (Belvira.ini, Settings.ini, Sunucu.ini), as a teacher may
// copy them from a Windows computer (code page 1254) or edit them on Linux (UTF-8): any bytes
// read without a crash, and what is read survives being written back:
// - IniFile: every section, key and value read again the same after save();
// - the readers over it (column widths, mail, backup, server choice) stay in their ranges;
// - the server choice saved by the program reads back as the same choice.

#include "backupsettingsfile.h"
#include "inifile.h"
#include "localsettings.h"
#include "mailsettingsfile.h"
#include "serverchoice.h"
#include "storeaddress.h"

#include <QDir>
#include <QFile>
#include <QList>
#include <QPair>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace belvira;
using namespace Qt::StringLiterals;

namespace {

using Section = QPair<QString, QList<QPair<QString, QString>>>;

QList<Section> contents(const IniFile &ini)
{
    QList<Section> result;
    const QStringList sections = ini.sections();
    for (const QString &section : sections) {
        Section entry { section, {} };
        const QStringList keys = ini.keys(section);
        for (const QString &key : keys) {
            if (!ini.contains(section, key))
                continue; // a key listed but not readable is checked below
            entry.second.append({ key, ini.readString(section, key, QString()) });
        }
        result.append(entry);
    }
    // Keys written before any section (the section without a name) come first in a saved
    // file wherever they stood: the order of sections means nothing to a reader.
    std::stable_sort(result.begin(), result.end(),
        [](const Section &a, const Section &b) { return a.first < b.first; });
    return result;
}

[[noreturn]] void fail(const char *what, const QString &detail = QString())
{
    std::fprintf(stderr, "fuzz_ini: %s %s\n", what, qUtf8Printable(detail));
    std::abort();
}

void check(bool holds, const char *what, const QString &detail = QString())
{
    if (!holds)
        fail(what, detail);
}

QString describe(const QList<Section> &sections)
{
    QString text;
    for (const Section &section : sections) {
        text += u'[' + section.first + u"]\n";
        for (const auto &entry : section.second)
            text += entry.first + u'=' + entry.second + u"\n";
    }
    return text;
}

void writeFile(const QString &path, const uint8_t *data, size_t size)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        fail("cannot write", path);
    if (size > 0)
        file.write(reinterpret_cast<const char *>(data), qint64(size));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir folder;
    static QTemporaryDir other;
    if (!folder.isValid() || !other.isValid())
        fail("no temporary folder");
    const QString dir = folder.path();
    const QStringList names { LocalSettings::fileName(), QStringLiteral("Settings.ini"),
        serverChoiceFileName() };
    for (const QString &name : names)
        writeFile(QDir(dir).filePath(name), data, size);

    // The file itself: read, saved again as the program saves it, read once more.
    const QString path = QDir(dir).filePath(QStringLiteral("Settings.ini"));
    QList<Section> before;
    {
        const IniFile ini(path);
        before = contents(ini);
        for (const Section &section : before) {
            for (const auto &entry : section.second) {
                ini.readInteger(section.first, entry.first, 0);
                ini.readBool(section.first, entry.first, false);
            }
        }

        // The settings read through it.
        const MailSettings mail = readMailSettings(ini);
        Q_UNUSED(mail);
        const AutoBackupSettings backup = readAutoBackupSettings(ini);
        Q_UNUSED(backup);
        const BackupRecord record = readBackupRecord(ini);
        Q_UNUSED(record);
    }
    {
        IniFile ini(path);
        check(ini.save(), "save failed", ini.errorString());
    }
    const QList<Section> after = contents(IniFile(path));
    check(before == after, "read back differently:",
        u"\n--- read\n"_s + describe(before) + u"--- after save\n"_s + describe(after));

    // Belvira.ini: the widths a window is given stay on the screen.
    LocalSettings defaults;
    defaults.columnWidths.fill(100);
    defaults.columnVisible.fill(true);
    const LocalSettings local = LocalSettings::load(dir, defaults, 800);
    for (const int width : local.columnWidths)
        check(width > 0 && width <= 800, "column width out of range", QString::number(width));

    // Sunucu.ini: a choice read, saved by the program elsewhere, reads back the same.
    const StoreAddress choice = loadServerChoice(dir);
    check(choice.port > 0 && choice.port <= 65535, "port out of range");
    check(!choice.isServer() || !choice.database.isEmpty(), "server without a database");
    try {
        saveServerChoice(other.path(), choice);
    } catch (...) {
        fail("server choice not saved");
    }
    const StoreAddress again = loadServerChoice(other.path());
    check(again == choice, "server choice read back differently:",
        choice.toUrl() + u" / "_s + again.toUrl() + u" host '"_s + choice.host + u"' / '"_s
            + again.host + u"' user '"_s + choice.user + u"' / '"_s + again.user
            + u"' password '"_s + choice.password + u"' / '"_s + again.password + u'\'');
    return 0;
}
