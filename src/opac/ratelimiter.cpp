#include "ratelimiter.h"

namespace belvira {

RateLimiter::RateLimiter(int limit, std::chrono::seconds window)
    : m_limit(limit)
    , m_window(window)
{
}

bool RateLimiter::allow(const std::string &address, Clock::time_point now)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    sweep(now);
    std::deque<Clock::time_point> &events = m_events[address];
    while (!events.empty() && now - events.front() >= m_window)
        events.pop_front();
    if (int(events.size()) >= m_limit)
        return false;
    events.push_back(now);
    return true;
}

void RateLimiter::sweep(Clock::time_point now)
{
    // Addresses quiet for a whole window are forgotten, so the table does not grow with every
    // address that ever sent a request.
    if (now - m_lastSweep < m_window)
        return;
    m_lastSweep = now;
    for (auto it = m_events.begin(); it != m_events.end();) {
        if (it->second.empty() || now - it->second.back() >= m_window)
            it = m_events.erase(it);
        else
            ++it;
    }
}

} // namespace belvira
