#pragma once

#include <QVariant>
#include <functional>
#include <utility>
#include <vector>

namespace belvira {

class Dataset;

/** Extra columns written with a moved book (member, dates), as column → value. */
using ExtraColumns = std::vector<std::pair<QString, QVariant>>;

/**
 * Moves the current book of source into target: a new row is appended (or inserted at the
 * target's current row), the extra columns and the eleven book columns are set, the row is
 * posted, alsoInside runs (a further write of the same move, e.g. a reading record), and the
 * source row is deleted. All of it is one transaction: when any step fails the store and both
 * result sets are as they were, and the error is rethrown.
 *
 * The three count columns arrive as integers (an empty one as 0); the page count keeps an
 * empty value empty; text columns are copied as text. An empty source throws before anything
 * is written.
 */
enum class Placement { Append, Insert };
void moveBook(Dataset &source, Dataset &target, Placement placement,
    const ExtraColumns &extraBefore = {}, const ExtraColumns &extraAfter = {},
    const std::function<void()> &alsoInside = {});

} // namespace belvira
