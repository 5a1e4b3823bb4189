#pragma once

#include <chrono>
#include <deque>
#include <mutex>
#include <string>
#include <unordered_map>

namespace belvira {

/** At most a number of events per address within a sliding window; safe across threads. */
class RateLimiter
{
public:
    using Clock = std::chrono::steady_clock;

    RateLimiter(int limit, std::chrono::seconds window);

    /** Counts an event of address at now; false (and not counted) when over the limit. */
    bool allow(const std::string &address, Clock::time_point now = Clock::now());

private:
    int m_limit;
    std::chrono::seconds m_window;
    std::mutex m_mutex;
    std::unordered_map<std::string, std::deque<Clock::time_point>> m_events;
    Clock::time_point m_lastSweep;

    void sweep(Clock::time_point now);
};

} // namespace belvira
