#pragma once

#include <QString>

namespace belvira {

/**
 * A byte count as the repair window shows it: three significant digits with a decimal
 * comma and the unit, "1,25 MB", "532 bayt", cut (not rounded) like the Windows shell does.
 */
QString byteSizeText(qint64 bytes);

/** The size text of the file at path, or "*.mbd dosyası bulunamadı!" when it is missing. */
QString fileSizeText(const QString &path);

} // namespace belvira
