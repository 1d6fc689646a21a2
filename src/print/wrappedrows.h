#pragma once
// Rows that grow to hold their wrapped cells, so a long text breaks into lines inside its cell
// instead of running over the row below.

namespace mv {

class PrintTable;

// Raises the height of every row whose wrapped cells (one row high) need more than one line;
// rows never shrink. A row grows at most to the height a page has for body rows; a cell whose
// text needs more gets a smaller font.
void fitWrappedRows(PrintTable& table);

} // namespace mv
