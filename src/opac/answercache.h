#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>

namespace belvira {

/**
 * The catalogue's answers kept while the store does not change: a class of students types the
 * same first letters, and each query is worked out once. Safe from any thread.
 *
 * One caller works out a missing answer while the others asking for the same one wait for it.
 * clear() forgets everything, answers being worked out included: an answer begun before a
 * change is not kept. What is kept is bounded by its size.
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
    /** The answer kept for key; when there is none, the caller works it out. */
    Lookup find(const QString &key);
    /** Keeps the answer worked out after find() (unless clear() came in between). */
    void keep(const QString &key, const QByteArray &answer, std::uint64_t generation);
    /** The answer could not be worked out: another caller tries. */
    void giveUp(const QString &key, std::uint64_t generation);
    /** Forgets every answer: the store changed. */
    void clear();

    std::size_t keptBytes() const;

private:
    struct Entry
    {
        QByteArray answer;
        bool ready = false;
    };
    mutable std::mutex m_mutex;
    std::condition_variable m_done;
    QHash<QString, Entry> m_entries;
    std::size_t m_bytes = 0;
    std::size_t m_maxBytes;
    std::uint64_t m_generation = 0;
};

} // namespace belvira
