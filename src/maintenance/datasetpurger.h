#pragma once

#include <functional>

namespace belvira {

class Dataset;

/**
 * Deletes from the store every row a dataset holds at this moment: with its current SQL
 * text and record filter, so a list narrowed by a search loses only the rows it shows. A
 * closed dataset is opened first with its SQL text (see scope() to tell the user how many
 * rows that is).
 *
 * The rows go in one transaction, so a failure leaves the table as it was (and throws
 * DbError); afterwards the dataset is read again with its SQL text, filter and sort. Rows
 * others added to the table since the dataset was read are not the dataset's and stay.
 */
class DatasetPurger
{
public:
    /** done rows of total deleted so far; called at the start, every batch and at the end. */
    using Progress = std::function<void(int done, int total)>;

    /** Rows deleted between two progress reports. */
    static constexpr int BatchSize = 500;

    /** What a purge of a dataset would delete: the rows it holds, of the rows its table has. */
    struct Scope
    {
        int held = 0;
        int stored = 0;
        bool isLimited() const { return held < stored; }
    };
    /** Opens a closed dataset, posts a row being typed, and counts (see Scope). */
    static Scope scope(Dataset &dataset);

    /**
     * Returns how many rows were deleted (rows someone else deleted meanwhile are not
     * counted).
     */
    static int purge(Dataset &dataset, const Progress &progress = {});
};

} // namespace belvira
