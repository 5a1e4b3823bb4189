#include "serverchoice.h"

#include "error.h"
#include "inifile.h"

#include <QDir>

namespace belvira {

using namespace Qt::StringLiterals;

namespace {

QString section()
{
    return u"Sunucu"_s;
}

bool quoted(const QString &value)
{
    return value.size() >= 2 && value.startsWith(u'"') && value.endsWith(u'"');
}

// An INI value loses the blanks around it when read: a password that has some is kept in
// double quotes, taken off again when read.
void writeText(IniFile &ini, const QString &key, const QString &text)
{
    const bool blanksAround = !text.isEmpty() && (text.front().isSpace() || text.back().isSpace());
    ini.writeString(section(), key, blanksAround || quoted(text) ? u'"' + text + u'"' : text);
}

QString readText(const IniFile &ini, const QString &key)
{
    const QString value = ini.readString(section(), key, QString());
    return quoted(value) ? value.mid(1, value.size() - 2) : value;
}

} // namespace

QString serverChoiceFileName()
{
    return u"Sunucu.ini"_s;
}

StoreAddress loadServerChoice(const QString &dataFolder)
{
    const IniFile ini(QDir(dataFolder).filePath(serverChoiceFileName()));
    StoreAddress address;
    address.host = readText(ini, u"Sunucu"_s).trimmed();
    const int port = ini.readInteger(section(), u"Port"_s, address.port);
    if (port > 0 && port <= 65535)
        address.port = port;
    address.database = readText(ini, u"Veritabani"_s).trimmed();
    address.user = readText(ini, u"Kullanici"_s).trimmed();
    address.password = readText(ini, u"Parola"_s);
    if (ini.readBool(section(), u"Etkin"_s, false) && !address.database.isEmpty())
        address.kind = StoreAddress::Kind::Server;
    return address;
}

void saveServerChoice(const QString &dataFolder, const StoreAddress &address)
{
    IniFile ini(QDir(dataFolder).filePath(serverChoiceFileName()));
    ini.setOwnerOnly(true);
    ini.writeBool(section(), u"Etkin"_s, address.isServer());
    writeText(ini, u"Sunucu"_s, address.host);
    ini.writeInteger(section(), u"Port"_s, address.port);
    writeText(ini, u"Veritabani"_s, address.database);
    writeText(ini, u"Kullanici"_s, address.user);
    writeText(ini, u"Parola"_s, address.password);
    if (!ini.save()) {
        throw DbError(u"Sunucu seçimi kaydedilemedi:\n%1\n%2"_s.arg(
                          QDir::toNativeSeparators(ini.path()), ini.errorString()),
            DbError::Kind::WriteFailed);
    }
}

} // namespace belvira
