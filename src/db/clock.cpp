/*
 * Serves today's date from a replaceable function kept in one static, or from the system clock
 * when none is set.
 */
#include "clock.h"

namespace belvira {

namespace {
std::function<QDate()> &provider()
{
    static std::function<QDate()> p;
    return p;
}
} // namespace

QDate today()
{
    return provider() ? provider()() : QDate::currentDate();
}

void setTodayProvider(std::function<QDate()> p)
{
    provider() = std::move(p);
}

} // namespace belvira
