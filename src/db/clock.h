#pragma once

#include <QDate>
#include <functional>

namespace belvira {

/** Today's date for the whole program; tests set a fixed day so nothing depends on the clock. */
QDate today();
/** Replaces the source of today's date; an empty function restores the real clock. */
void setTodayProvider(std::function<QDate()> provider);

} // namespace belvira
