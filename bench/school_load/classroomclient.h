#pragma once

#include <QString>

namespace belvira::bench {

/** Shares of the five operations in a classroom's work, in per cent (or any weights). */
struct LoadMix
{
    int lend = 25;
    int giveBack = 20;
    int search = 35;
    int edit = 10;
    int loansPage = 10;
    /** Reads "lend=25,return=20,search=35,edit=10,loans=10"; false on anything else. */
    bool parse(const QString &text);
    QString text() const;
};

/** What one classroom process is asked to do. */
struct ClassroomOptions
{
    int index = 0; ///< 0-based; the classroom's members are 100·index + 1 … 100·index + 100
    int classrooms = 1;
    int seconds = 10;
    bool fullPace = true; ///< no pause between operations; else a teacher's 1–4 s
    int hotShare = 20; ///< per cent of lends and edits that aim at the shared hot titles
    LoadMix mix;
    QString journal;
};

/** Inventory numbers of the titles that several classes want at the same time. */
QStringList hotBooks();

/**
 * One classroom on the chosen store: opens the library as the program does (the shared
 * queries, the lending page, the loans page), says "ready" on standard output, waits for a
 * line on standard input, then works for the given seconds through the pages' own handlers
 * and the shared queries, writing each operation to its journal. Returns the exit code.
 */
int runClassroom(const ClassroomOptions &options);

} // namespace belvira::bench
