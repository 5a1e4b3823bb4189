#include "inifile.h"

#include "cp1254.h"

#include <QFile>
#include <QSaveFile>
// Only the byte version of SimpleIni is used, so none of its wide-character conversions.
// Debian's header keeps the template bodies behind SI_IMPLEMENTATION (its libsimpleini.a
// holds ICU-built instances); this is the one file that includes it, so the bodies go here.
#define SI_NO_CONVERSION
#define SI_IMPLEMENTATION
#include <SimpleIni.h>
#include <string>

namespace belvira {

// SimpleIni works on the file's own bytes; conversion to and from QString happens only at
// the calls below, so the library never sees anything but code page 1254.
struct IniFile::Store
{
    CSimpleIniA ini { /*isUtf8=*/false, /*multiKey=*/false, /*multiLine=*/false };
};

namespace {

QByteArray bytes(const QString &text)
{
    return encodeCp1254(text);
}

QStringList inLoadOrder(const CSimpleIniA::TNamesDepend &names)
{
    CSimpleIniA::TNamesDepend sorted = names;
    sorted.sort(CSimpleIniA::Entry::LoadOrder());
    QStringList result;
    for (const CSimpleIniA::Entry &entry : sorted)
        result.append(decodeCp1254(QByteArray(entry.pItem)));
    return result;
}

} // namespace

IniFile::IniFile(const QString &path)
    : m_path(path)
    , m_store(std::make_unique<Store>())
{
    m_store->ini.SetSpaces(false);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray data = file.readAll();
    m_store->ini.LoadData(data.constData(), size_t(data.size()));
}

IniFile::~IniFile() = default;

bool IniFile::contains(const QString &section, const QString &key) const
{
    return m_store->ini.GetValue(bytes(section).constData(), bytes(key).constData()) != nullptr;
}

QStringList IniFile::sections() const
{
    CSimpleIniA::TNamesDepend names;
    m_store->ini.GetAllSections(names);
    return inLoadOrder(names);
}

QStringList IniFile::keys(const QString &section) const
{
    CSimpleIniA::TNamesDepend names;
    m_store->ini.GetAllKeys(bytes(section).constData(), names);
    return inLoadOrder(names);
}

QString IniFile::readString(
    const QString &section, const QString &key, const QString &defaultValue) const
{
    const char *value = m_store->ini.GetValue(bytes(section).constData(), bytes(key).constData());
    return value ? decodeCp1254(QByteArray(value)) : defaultValue;
}

int IniFile::readInteger(const QString &section, const QString &key, int defaultValue) const
{
    const char *value = m_store->ini.GetValue(bytes(section).constData(), bytes(key).constData());
    if (!value)
        return defaultValue;
    bool ok = false;
    const int number = QByteArray(value).trimmed().toInt(&ok, 10);
    return ok ? number : defaultValue;
}

bool IniFile::readBool(const QString &section, const QString &key, bool defaultValue) const
{
    return readInteger(section, key, defaultValue ? 1 : 0) != 0;
}

void IniFile::writeString(const QString &section, const QString &key, const QString &value)
{
    QString line = value;
    line.replace(QLatin1String("\r\n"), QLatin1String(" "));
    line.replace(QLatin1Char('\r'), QLatin1Char(' '));
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    m_store->ini.SetValue(
        bytes(section).constData(), bytes(key).constData(), bytes(line).constData());
}

void IniFile::writeInteger(const QString &section, const QString &key, int value)
{
    writeString(section, key, QString::number(value));
}

void IniFile::writeBool(const QString &section, const QString &key, bool value)
{
    writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool IniFile::save()
{
    m_error.clear();
    std::string text;
    if (m_store->ini.Save(text, /*addSignature=*/false) != SI_OK) {
        m_error = QStringLiteral("INI text could not be built");
        return false;
    }
    // SimpleIni ends lines the way of the system it runs on, and puts two blank lines
    // between sections; the files keep Windows' CR LF and one blank line.
    QByteArray data = QByteArray::fromStdString(text);
    data.replace("\r\n", "\n");
    while (data.contains("\n\n\n"))
        data.replace("\n\n\n", "\n\n");
    data.replace("\n", "\r\n");

    QSaveFile file(m_path);
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit()) {
        m_error = file.errorString();
        file.cancelWriting();
        return false;
    }
    return true;
}

} // namespace belvira
