#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <shared_mutex>

namespace belvira {

/**
 * The catalogue's answers, kept: a class of students types the same first letters, and each
 * query is worked out once. Safe from any thread.
 *
 * - An answer nobody has yet is worked out by the first caller; the others asking for it
 *   meanwhile wait for that answer.
 * - When the store changes (storeChanged()), each answer is worked out again by the next
 *   caller who asks for it; the others get the answer kept until the new one is there.
 * - clear() forgets everything at once, answers being worked out included (a change the
 *   asker must see in the very next answer).
 * - What is kept is bounded by its size: when full, the answers kept first make room.
 */
class AnswerCache
{
public:
    explicit AnswerCache(std::size_t maxBytes);

    struct Lookup
    {
        std::optional<QByteArray> answer; ///< nothing: the caller works it out
        std::uint64_t generation = 0; ///< to hand back to keep() or giveUp()
    };
    /** The answer kept for key; when there is none to give, the caller works it out. */
    Lookup find(const QString &key);
    /** Keeps the answer worked out after find() (unless clear() came in between). */
    void keep(const QString &key, const QByteArray &answer, std::uint64_t generation);
    /** The answer could not be worked out: another caller tries. */
    void giveUp(const QString &key, std::uint64_t generation);
    /** The store changed: every answer is worked out again when it is next asked for. */
    void storeChanged();
    /** Forgets every answer. */
    void clear();

    std::size_t keptBytes() const;

private:
    using Clock = std::chrono::steady_clock;
    struct Entry
    {
        QByteArray answer;
        std::uint64_t generation = 0; ///< of the store the answer was worked out on
        bool ready = false; ///< false: the first answer is being worked out
        bool refreshing = false; ///< a caller works out a newer answer since
        Clock::time_point refreshSince;
    };
    // Answers found are read under a shared lock: a student's thread that the processor sets
    // aside while it reads does not hold up the others.
    mutable std::shared_mutex m_mutex;
    std::condition_variable_any m_done;
    QHash<QString, Entry> m_entries;
    std::deque<QString> m_kept; ///< the ready answers' keys, first kept first
    std::size_t m_bytes = 0;
    std::size_t m_maxBytes;
    std::uint64_t m_generation = 1;
    std::uint64_t m_clearedAt = 1; ///< answers begun before this are not kept

    bool givesKept(const Entry &entry) const;
    /** Forgets the answers kept first until the others fit (newest, just kept, stays). */
    void makeRoom(const QString &newest);
};

} // namespace belvira
