#pragma once

#include <QFile>
#include <QString>
#include <QVector>

namespace belvira::bench {

/**
 * The five things a classroom does on the server during the bench, and the look-ups at the
 * counter (member and book by number) that come before a lend or an edit.
 */
enum class LoadOp { Lend, Return, Search, Edit, LoansPage, Lookup };
/** How an operation ended, as the classroom was told. */
enum class Outcome {
    Ok,
    Busy, ///< refused: the row was held by another classroom
    Changed, ///< refused: the row changed or went since it was read
    NotFound, ///< the book was not where the classroom looked (lent or returned by another)
    Disconnected, ///< the server went away; the classroom was told nothing was written
    Failed, ///< any other failure
    Unknown, ///< begun and never ended: the process died in the middle
};

QString opName(LoadOp op); ///< "lend", "return", "search", "edit", "loans page", "lookup"
QString outcomeName(Outcome outcome);

/** One operation of one classroom, as its journal records it. */
struct JournalEntry
{
    int client = 0;
    int seq = 0;
    LoadOp op = LoadOp::Search;
    QString book; ///< inventory number; empty for searches and the loans page
    QString detail; ///< a lend's member number, an edit's written value
    Outcome outcome = Outcome::Unknown;
    double ms = 0;
};

/**
 * A classroom's journal: a line when an operation begins and one when it ends, each written
 * through to the file at once, so that a process killed in the middle leaves its begun
 * operation behind as Unknown.
 */
class JournalWriter
{
public:
    explicit JournalWriter(const QString &path, int client);
    void begin(int seq, LoadOp op, const QString &book, const QString &detail);
    void end(int seq, Outcome outcome, double ms);

private:
    void write(const QByteArray &line);
    QFile m_file;
    int m_client;
};

/** Reads one journal; an unreadable line stops the bench (qFatal). */
QVector<JournalEntry> readJournal(const QString &path, int client);

} // namespace belvira::bench
