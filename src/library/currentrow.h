#pragma once

namespace belvira {

class Dataset;

/**
 * Makes the current row of dataset one a command may act on: a row being edited is written,
 * a new row that nothing was typed into is dropped. Returns true when a stored row is current
 * afterwards; false for a closed or empty list and for a dropped new row, where the command
 * must do nothing rather than ask about, and act on, the row before it. A write the store
 * refuses throws DbError and the row stays as it was.
 */
bool settleCurrentRow(Dataset &dataset);

} // namespace belvira
