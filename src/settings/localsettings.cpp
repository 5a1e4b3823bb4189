#include "localsettings.h"

#include "inifile.h"

#include <QDir>
#include <algorithm>

namespace belvira {

namespace {

const QString kGridSection = QStringLiteral("GridAyar");
const QString kTextSection = QStringLiteral("Ayarlar");
const QString kVisibilitySection = QStringLiteral("Tablo");

// Widths are keyed by the column index, visibilities by the index plus one, as the files
// written by the Windows program are.
QString widthKey(int column)
{
    return QString::number(column);
}
QString visibilityKey(int column)
{
    return QString::number(column + 1);
}

// The school texts, in the order they are read and written.
struct TextKey
{
    const char *key;
    QString LocalSettings::*member;
};
const TextKey textKeys[] = {
    { "Sinif", &LocalSettings::className },
    { "Kurum", &LocalSettings::schoolName },
    { "Yonetici", &LocalSettings::principal },
    { "Ofis", &LocalSettings::librarian },
};

QString filePath(const QString &dataFolder)
{
    return QDir(dataFolder).filePath(LocalSettings::fileName());
}

} // namespace

LocalSettings LocalSettings::load(
    const QString &dataFolder, const LocalSettings &defaults, int maxColumnWidth)
{
    const IniFile ini(filePath(dataFolder));
    LocalSettings result = defaults;
    for (int column = 0; column < ColumnCount; ++column) {
        int width = ini.readInteger(kGridSection, widthKey(column), defaults.columnWidths[column]);
        // 0 was written for hidden columns by older versions: the column would never be
        // seen again once shown. A width no screen can show is cut to the screen.
        if (width <= 0)
            width = defaults.columnWidths[column];
        result.columnWidths[column] = std::clamp(width, 1, std::max(1, maxColumnWidth));
    }
    for (const TextKey &text : textKeys) {
        result.*text.member
            = ini.readString(kTextSection, QLatin1String(text.key), defaults.*text.member);
    }
    for (int column = 0; column < ColumnCount; ++column) {
        result.columnVisible[column] = ini.readBool(
            kVisibilitySection, visibilityKey(column), defaults.columnVisible[column]);
    }
    return result;
}

bool LocalSettings::save(const QString &dataFolder, QString *error) const
{
    IniFile ini(filePath(dataFolder));
    for (int column = 0; column < ColumnCount; ++column)
        ini.writeInteger(kGridSection, widthKey(column), columnWidths[column]);
    for (const TextKey &text : textKeys)
        ini.writeString(kTextSection, QLatin1String(text.key), this->*text.member);
    for (int column = 0; column < ColumnCount; ++column)
        ini.writeBool(kVisibilitySection, visibilityKey(column), columnVisible[column]);
    return ini.save(error);
}

} // namespace belvira
