/*
 * Turns byte counts into short size texts with a Turkish decimal comma, and gives the same text
 * for a file's size.
 */
#include "bytesizetext.h"

#include <QFile>
#include <QLocale>

namespace belvira {

QString byteSizeText(qint64 bytes)
{
    if (bytes < 1024)
        return QStringLiteral("%1 bayt").arg(bytes);
    static const char *const units[] = { "KB", "MB", "GB", "TB", "PB", "EB" };
    // Hundredths of the unit, in whole numbers so that cutting is exact.
    int unit = 0;
    qint64 scale = 1024;
    // For 1,310,720 bytes, 1,310,720 / 1,024 = 1,280, which is at least 1,024, so the unit is MB.
    // Then 131,072,000 / 1,048,576 = 125 hundredths, with two decimals, giving "1,25 MB".
    while (unit + 1 < int(std::size(units)) && bytes / scale >= 1024) {
        scale *= 1024;
        ++unit;
    }
    const qint64 hundredths = bytes * 100 / scale;
    const int decimals = hundredths < 1000 ? 2 : hundredths < 10000 ? 1 : 0;
    qint64 shown = hundredths;
    for (int i = decimals; i < 2; ++i)
        shown /= 10;
    const QLocale turkish(QLocale::Turkish, QLocale::Turkey);
    QString number = QString::number(shown);
    if (decimals > 0) {
        number = number.rightJustified(decimals + 1, u'0');
        number.insert(number.size() - decimals, turkish.decimalPoint());
    }
    return number + u' ' + QLatin1String(units[unit]);
}

QString fileSizeText(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened gives this fixed message instead of a size.
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("*.mbd dosyası bulunamadı!");
    return byteSizeText(file.size());
}

} // namespace belvira
