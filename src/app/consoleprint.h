#pragma once

#include <QString>
#include <cstdio>

namespace belvira {

/**
 * Writes text to a standard stream in the terminal's encoding and flushes it at once, so that
 * what the commands without a window say stands in order with what Qt's logging writes.
 */
void printText(std::FILE *to, const QString &text);

} // namespace belvira
