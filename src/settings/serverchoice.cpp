/*
 * Reads and writes the store choice in Sunucu.ini under the [Sunucu] section through IniFile.
 * Loading fills a StoreAddress field by field and saving writes every field, failing with DbError.
 */
#include "serverchoice.h"

#include "error.h"
#include "inifile.h"

#include <QDir>

namespace belvira {

using namespace Qt::StringLiterals;

namespace {

const QString kSection = u"Sunucu"_s;

} // namespace

QString serverChoiceFileName()
{
    return u"Sunucu.ini"_s;
}

StoreAddress loadServerChoice(const QString &dataFolder)
{
    const IniFile ini(QDir(dataFolder).filePath(serverChoiceFileName()));
    StoreAddress address;
    // Host, database and user are trimmed; the password below is kept exactly as stored, spaces
    // included.
    address.host = ini.readQuotedString(kSection, u"Sunucu"_s, QString()).trimmed();
    const int port = ini.readInteger(kSection, u"Port"_s, address.port);
    // A missing key, 0 or 70000 all keep the port StoreAddress starts with.
    if (port > 0 && port <= 65535)
        address.port = port;
    address.database = ini.readQuotedString(kSection, u"Veritabani"_s, QString()).trimmed();
    address.user = ini.readQuotedString(kSection, u"Kullanici"_s, QString()).trimmed();
    address.password = ini.readQuotedString(kSection, u"Parola"_s, QString());
    // Etkin=1 with an empty Veritabani still gives the files' kind.
    if (ini.readBool(kSection, u"Etkin"_s, false) && !address.database.isEmpty())
        address.kind = StoreAddress::Kind::Server;
    return address;
}

void saveServerChoice(const QString &dataFolder, const StoreAddress &address)
{
    IniFile ini(QDir(dataFolder).filePath(serverChoiceFileName()));
    // Set before writing, since the file may carry the server's password.
    ini.setOwnerOnly(true);
    ini.writeBool(kSection, u"Etkin"_s, address.isServer());
    ini.writeQuotedString(kSection, u"Sunucu"_s, address.host);
    ini.writeInteger(kSection, u"Port"_s, address.port);
    ini.writeQuotedString(kSection, u"Veritabani"_s, address.database);
    ini.writeQuotedString(kSection, u"Kullanici"_s, address.user);
    ini.writeQuotedString(kSection, u"Parola"_s, address.password);
    if (!ini.save()) {
        throw DbError(u"Sunucu seçimi kaydedilemedi:\n%1\n%2"_s.arg(
                          QDir::toNativeSeparators(ini.path()), ini.errorString()),
            DbError::Kind::WriteFailed);
    }
}

} // namespace belvira
