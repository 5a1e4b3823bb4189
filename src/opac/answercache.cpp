#include "answercache.h"

#include <chrono>

namespace belvira {

namespace {
/** How long a caller waits for another's answer before it works the answer out itself. */
constexpr std::chrono::seconds kWaitForOther(5);
} // namespace

AnswerCache::AnswerCache(std::size_t maxBytes)
    : m_maxBytes(maxBytes)
{
}

AnswerCache::Lookup AnswerCache::find(const QString &key)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        const auto it = m_entries.constFind(key);
        if (it == m_entries.cend()) {
            // This caller works it out; the others asking meanwhile wait for it.
            m_entries.insert(key, Entry {});
            return { std::nullopt, m_generation };
        }
        if (it->ready)
            return { it->answer, m_generation };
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
        const std::lock_guard<std::mutex> lock(m_mutex);
        if (generation != m_generation)
            return; // the store changed while it was worked out
        if (std::size_t(answer.size()) > m_maxBytes) {
            m_entries.remove(key);
        } else {
            if (m_bytes + std::size_t(answer.size()) > m_maxBytes) {
                // Full: the answers kept so far make room (answers being worked out stay).
                for (auto it = m_entries.begin(); it != m_entries.end();)
                    it = it->ready ? m_entries.erase(it) : std::next(it);
                m_bytes = 0;
            }
            Entry &entry = m_entries[key];
            if (entry.ready)
                m_bytes -= std::size_t(entry.answer.size());
            entry.answer = answer;
            entry.ready = true;
            m_bytes += std::size_t(answer.size());
        }
    }
    m_done.notify_all();
}

void AnswerCache::giveUp(const QString &key, std::uint64_t generation)
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        const auto it = m_entries.find(key);
        if (generation == m_generation && it != m_entries.end() && !it->ready)
            m_entries.erase(it);
    }
    m_done.notify_all();
}

void AnswerCache::clear()
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        ++m_generation;
        m_entries.clear();
        m_bytes = 0;
    }
    m_done.notify_all();
}

std::size_t AnswerCache::keptBytes() const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_bytes;
}

} // namespace belvira
