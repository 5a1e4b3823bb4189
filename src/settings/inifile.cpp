#include "inifile.h"

#include "cp1254.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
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

bool isQuoted(const QString &value)
{
    return value.size() >= 2 && value.startsWith(QLatin1Char('"'))
        && value.endsWith(QLatin1Char('"'));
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

/**
 * The file's lines less every section whose header line does not close its name with ']'
 * ("[Posta" and what follows it up to the next header). The library would read such a name
 * on across the line break, and keys filed under a name nobody wrote are no better than
 * missing ones: the program takes their defaults, as for any unreadable key.
 */
QByteArray withoutBrokenSections(const QByteArray &data)
{
    QByteArray kept;
    kept.reserve(data.size());
    bool skipping = false;
    for (const QByteArray &line : data.split('\n')) {
        const QByteArray trimmed = line.trimmed();
        if (trimmed.startsWith('['))
            skipping = !trimmed.contains(']');
        if (!skipping)
            kept += line + '\n';
    }
    kept.chop(1); // split() gave one line more than there were line breaks
    return kept;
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
    QByteArray data = file.readAll();
    // A file edited on Linux is UTF-8, possibly with a byte-order mark; the store keeps
    // code page 1254, in which the file is also written back. A code-page file with Turkish
    // letters is never valid UTF-8, so the two cannot be mistaken for each other.
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString asUtf8 = utf8(data);
    if (!utf8.hasError() && asUtf8.size() != data.size())
        data = encodeCp1254(asUtf8);
    data = withoutBrokenSections(data);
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

QString IniFile::readQuotedString(
    const QString &section, const QString &key, const QString &defaultValue) const
{
    if (!contains(section, key))
        return defaultValue;
    const QString value = readString(section, key, defaultValue);
    return isQuoted(value) ? value.mid(1, value.size() - 2) : value;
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

void IniFile::writeQuotedString(const QString &section, const QString &key, const QString &value)
{
    const bool blanksAround
        = !value.isEmpty() && (value.front().isSpace() || value.back().isSpace());
    if (blanksAround || isQuoted(value))
        writeString(section, key, QLatin1Char('"') + value + QLatin1Char('"'));
    else
        writeString(section, key, value);
}

void IniFile::writeInteger(const QString &section, const QString &key, int value)
{
    writeString(section, key, QString::number(value));
}

void IniFile::writeBool(const QString &section, const QString &key, bool value)
{
    writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void IniFile::removeKey(const QString &section, const QString &key)
{
    m_store->ini.Delete(bytes(section).constData(), bytes(key).constData());
}

bool IniFile::save(QString *errorText)
{
    if (save())
        return true;
    if (errorText)
        *errorText = m_error;
    return false;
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

    // The new text goes to a temporary file beside the old one; only when every byte is
    // written and flushed does it take the old file's place. No direct-write fallback: that
    // would truncate the old file first, and a full disk would leave it empty.
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly)) {
        m_error = file.errorString();
        return false;
    }
    // The temporary file took the old file's mode; a secret is written only once nobody else
    // may read it, so the file never shows it to others, not even for a moment.
    if (m_ownerOnly && !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        m_error = file.errorString();
        file.cancelWriting();
        file.commit(); // only removes the temporary file
        return false;
    }
    if (file.write(data) != data.size() || !file.flush()) {
        m_error = file.errorString();
        file.cancelWriting();
        file.commit(); // only removes the temporary file
        return false;
    }
    if (!file.commit()) {
        m_error = file.errorString();
        return false;
    }
    return true;
}

} // namespace belvira
