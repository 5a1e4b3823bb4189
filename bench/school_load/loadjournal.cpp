/*
 * Writes and reads the journal of one classroom: a "B seq op book detail" line when an operation
 * begins and an "E seq outcome ms" line when it ends. Operations and outcomes are written as
 * entries of kOps and kOutcomes, and the position in those arrays is the enum value, so their
 * order must match LoadOp and Outcome. readJournal pairs each E line with its open B line by seq,
 * and an entry with no E line keeps its default outcome, Unknown.
 */
#include "loadjournal.h"

#include <QHash>

namespace belvira::bench {

namespace {
// The order must match LoadOp, and that of kOutcomes must match Outcome, because an index converts
// directly to the enum.
const char *const kOps[] = { "lend", "return", "search", "edit", "loans", "lookup" };
const char *const kOutcomes[]
    = { "ok", "busy", "changed", "notfound", "disconnected", "failed", "unknown" };

// Returns the enum at the word's position; a word not in the table stops the bench.
template<typename E, size_t N>
E parseName(const QByteArray &word, const char *const (&names)[N], const QString &path)
{
    for (size_t i = 0; i < N; ++i) {
        if (word == names[i])
            return static_cast<E>(i);
    }
    qFatal("%s: unknown word '%s'", qPrintable(path), word.constData());
}
} // namespace

QString opName(LoadOp op)
{
    // Only reports use "loans page"; the journal writes "loans", which is the word parseName
    // expects.
    return op == LoadOp::LoansPage ? QStringLiteral("loans page")
                                   : QString::fromLatin1(kOps[static_cast<int>(op)]);
}

QString outcomeName(Outcome outcome)
{
    return QString::fromLatin1(kOutcomes[static_cast<int>(outcome)]);
}

JournalWriter::JournalWriter(const QString &path, int client)
    : m_file(path)
    , m_client(client)
{
    // Unbuffered sends each line to the file as it is written, so a killed process leaves every
    // line it wrote; Truncate drops any earlier journal.
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        qFatal("%s: %s", qPrintable(path), qPrintable(m_file.errorString()));
}

void JournalWriter::write(const QByteArray &line)
{
    // A short write is fatal, because a missing line would turn into a wrong outcome in the
    // checks.
    if (m_file.write(line) != line.size())
        qFatal("journal of client %d: %s", m_client, qPrintable(m_file.errorString()));
}

void JournalWriter::begin(int seq, LoadOp op, const QString &book, const QString &detail)
{
    // Inventory numbers and details never hold blanks; "-" stands for an empty one.
    write(QByteArray("B ") + QByteArray::number(seq) + ' ' + kOps[static_cast<int>(op)] + ' '
        + (book.isEmpty() ? QByteArray("-") : book.toUtf8()) + ' '
        + (detail.isEmpty() ? QByteArray("-") : detail.toUtf8()) + '\n');
}

void JournalWriter::end(int seq, Outcome outcome, double ms)
{
    write(QByteArray("E ") + QByteArray::number(seq) + ' ' + kOutcomes[static_cast<int>(outcome)]
        + ' ' + QByteArray::number(ms, 'f', 3) + '\n');
}

QVector<JournalEntry> readJournal(const QString &path, int client)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("%s: %s", qPrintable(path), qPrintable(file.errorString()));
    QVector<JournalEntry> entries;
    // take removes the seq, so a second E line for the same seq falls through to the
    // unreadable-line branch.
    QHash<int, int> open; // seq → index in entries
    // A file ending in a newline splits into a final empty element, which the isEmpty test skips.
    const QList<QByteArray> lines = file.readAll().split('\n');
    for (const QByteArray &line : lines) {
        const QList<QByteArray> w = line.split(' ');
        if (line.isEmpty())
            continue;
        if (w.value(0) == "B" && w.size() == 5) {
            JournalEntry e;
            e.client = client;
            e.seq = w[1].toInt();
            e.op = parseName<LoadOp>(w[2], kOps, path);
            e.book = w[3] == "-" ? QString() : QString::fromUtf8(w[3]);
            e.detail = w[4] == "-" ? QString() : QString::fromUtf8(w[4]);
            open.insert(e.seq, entries.size());
            entries.append(e);
        } else if (w.value(0) == "E" && w.size() == 4 && open.contains(w[1].toInt())) {
            JournalEntry &e = entries[open.take(w[1].toInt())];
            e.outcome = parseName<Outcome>(w[2], kOutcomes, path);
            e.ms = w[3].toDouble();
        } else if (&line != &lines.last()) {
            qFatal("%s: unreadable line '%s'", qPrintable(path), line.constData());
        }
        // A last line cut short by a kill is the end of a journal, not a fault.
    }
    return entries;
}

} // namespace belvira::bench
