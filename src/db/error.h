#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace belvira {

/**
 * A failure of the store or of a value conversion; carries the store's own message.
 *
 * The kind tells the program-wide handler what the user must hear: an internal failure that
 * loses nothing stays silent (a beep), while a write the store refused, a store held by
 * another copy of the program, or a value that cannot be kept is always put into words.
 */
class DbError : public std::runtime_error
{
public:
    enum class Kind {
        Internal, ///< nothing the user asked for was lost
        WriteFailed, ///< the store refused a write: read-only, full, damaged, I/O
        Busy, ///< another copy of the program holds the store
        Refused, ///< a value or request the program cannot carry out as asked
        StaleRow, ///< the row changed or went since it was read (see StaleRowError)
        Damaged, ///< the file is damaged or not a library of this program (see StoreDamagedError)
        /**
         * The store's server cannot be reached, refused the login or went away: the running
         * transaction was not written.
         */
        Disconnected,
    };

    explicit DbError(const QString &message, Kind kind = Kind::Internal)
        : std::runtime_error(message.toStdString())
        , m_message(message)
        , m_kind(kind)
    {
    }
    QString message() const { return m_message; }
    Kind kind() const { return m_kind; }
    /** True when the user must be told (anything but an internal failure). */
    bool mustBeShown() const { return m_kind != Kind::Internal; }

private:
    QString m_message;
    Kind m_kind;
};

/**
 * A row was to be changed or deleted but is no longer the row the user saw: another copy of
 * the program changed or deleted it (or a new row took over its identity). Nothing was
 * written. rereadLists() reads the lists involved again, once the transaction is gone.
 */
class StaleRowError : public DbError
{
public:
    StaleRowError(const QString &message, bool rowGone)
        : DbError(message, Kind::StaleRow)
        , m_rowGone(rowGone)
    {
    }
    /** True when the row is not in its table any more; false when its values differ. */
    bool rowGone() const { return m_rowGone; }
    /** The name of the dataset whose row was stale (set by the dataset). */
    QString datasetName() const { return m_dataset; }
    void setDatasetName(const QString &name) { m_dataset = name; }

    void addReread(std::function<void()> reread) { m_rereads.push_back(std::move(reread)); }
    void rereadLists() const
    {
        for (const auto &reread : m_rereads)
            reread();
    }

private:
    bool m_rowGone;
    QString m_dataset;
    std::vector<std::function<void()>> m_rereads;
};

/**
 * A store file that is damaged or is not what the program expects: a failed consistency
 * check, tables or columns of the schema missing, or not a database at all. The file was
 * left untouched; problems() lists the findings in Turkish.
 */
class StoreDamagedError : public DbError
{
public:
    StoreDamagedError(const QString &path, const QStringList &problems, bool foreign)
        : DbError(path + QStringLiteral(": ") + problems.join(QStringLiteral("; ")), Kind::Damaged)
        , m_problems(problems)
        , m_foreign(foreign)
    {
    }
    QStringList problems() const { return m_problems; }
    /** True when the file holds none of the program's tables (another program's file). */
    bool isForeign() const { return m_foreign; }

private:
    QStringList m_problems;
    bool m_foreign;
};

} // namespace belvira
