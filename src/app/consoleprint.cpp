/*
 * Encodes text in the local 8-bit encoding, writes it and flushes.
 */
#include "consoleprint.h"

namespace belvira {

void printText(std::FILE *to, const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), to);
    std::fflush(to);
}

} // namespace belvira
