#include "answercache.h"

namespace belvira {

namespace {
/** How long a caller waits for another's first answer before it works it out itself. */
constexpr std::chrono::seconds kWaitForOther(5);
/** A newer answer taking longer than this is worked out by the next caller too. */
constexpr std::chrono::seconds kRefreshTimeout(5);
} // namespace

AnswerCache::AnswerCache(std::size_t maxBytes)
    : m_maxBytes(maxBytes)
{
}

bool AnswerCache::givesKept(const Entry &entry) const
{
    if (!entry.ready)
        return false;
    if (entry.generation == m_generation)
        return true;
    // Outdated: given while another caller works out the new one.
    return entry.refreshing && Clock::now() - entry.refreshSince < kRefreshTimeout;
}

AnswerCache::Lookup AnswerCache::find(const QString &key)
{
    {
        const std::shared_lock<std::shared_mutex> reading(m_mutex);
        const auto it = m_entries.constFind(key);
        if (it != m_entries.cend() && givesKept(*it))
            return { it->answer, m_generation };
    }
    std::unique_lock<std::shared_mutex> lock(m_mutex);
    for (;;) {
        const auto it = m_entries.find(key);
        if (it == m_entries.end()) {
            // This caller works it out; the others asking meanwhile wait for it.
            m_entries.insert(key, Entry {});
            return { std::nullopt, m_generation };
        }
        if (givesKept(*it))
            return { it->answer, m_generation };
        if (it->ready) {
            // Outdated and nobody is working out the new one: this caller does.
            it->refreshing = true;
            it->refreshSince = Clock::now();
            return { std::nullopt, m_generation };
        }
        const bool settled = m_done.wait_for(lock, kWaitForOther, [&] {
            const auto now = m_entries.constFind(key);
            return now == m_entries.cend() || now->ready;
        });
        if (!settled)
            return { std::nullopt, m_generation }; // worked out beside the slow one
    }
}

void AnswerCache::keep(const QString &key, const QByteArray &answer, std::uint64_t generation)
{
    {
        const std::lock_guard<std::shared_mutex> lock(m_mutex);
        if (generation < m_clearedAt)
            return; // begun before everything was forgotten
        const auto it = m_entries.find(key);
        if (std::size_t(answer.size()) > m_maxBytes) {
            if (it != m_entries.end()) {
                if (it->ready)
                    m_bytes -= std::size_t(it->answer.size());
                m_entries.erase(it);
            }
        } else if (it == m_entries.end() || !it->ready || it->generation <= generation) {
            Entry &entry = it == m_entries.end() ? m_entries[key] : *it;
            if (entry.ready)
                m_bytes -= std::size_t(entry.answer.size());
            else
                m_kept.push_back(key);
            entry.answer = answer;
            entry.generation = generation;
            entry.ready = true;
            entry.refreshing = false;
            m_bytes += std::size_t(answer.size());
            makeRoom(key);
        }
    }
    m_done.notify_all();
}

void AnswerCache::makeRoom(const QString &newest)
{
    if (m_bytes <= m_maxBytes)
        return;
    // Down to three quarters, so that the next answers do not each make room again.
    while (m_bytes > m_maxBytes / 4 * 3 && !m_kept.empty() && m_kept.front() != newest) {
        const auto it = m_entries.find(m_kept.front());
        m_kept.pop_front();
        if (it != m_entries.end() && it->ready) {
            m_bytes -= std::size_t(it->answer.size());
            m_entries.erase(it);
        }
    }
}

void AnswerCache::giveUp(const QString &key, std::uint64_t generation)
{
    {
        const std::lock_guard<std::shared_mutex> lock(m_mutex);
        const auto it = m_entries.find(key);
        if (generation >= m_clearedAt && it != m_entries.end()) {
            if (!it->ready)
                m_entries.erase(it); // a waiting caller works it out
            else
                it->refreshing = false; // the next caller tries
        }
    }
    m_done.notify_all();
}

void AnswerCache::storeChanged()
{
    const std::lock_guard<std::shared_mutex> lock(m_mutex);
    ++m_generation;
}

void AnswerCache::clear()
{
    {
        const std::lock_guard<std::shared_mutex> lock(m_mutex);
        m_clearedAt = ++m_generation;
        m_entries.clear();
        m_kept.clear();
        m_bytes = 0;
    }
    m_done.notify_all();
}

std::size_t AnswerCache::keptBytes() const
{
    const std::shared_lock<std::shared_mutex> lock(m_mutex);
    return m_bytes;
}

} // namespace belvira
