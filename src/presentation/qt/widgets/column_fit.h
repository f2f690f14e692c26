#pragma once

#include <vector>

class QTableView;

namespace erp::presentation {

// The columns of `table` as wide as their contents, the `stretch_columns` sharing the width
// the table has to spare. When the contents are wider than the table, the long text columns
// give way (the stretch columns first, then the widest of the others but the first column,
// none below its header or 90 pixels) and their texts elide, the whole text in the cell's tool
// tip, so that the amounts, statuses and buttons stay in sight; only what is still too wide
// scrolls sideways.
//
// A header sized to its contents measures a thousand rows of every column on each change,
// and a fill of many rows changes it over and over. Here a column's width comes from its
// header text and from the cells of its first rows and of the rows with its longest texts
// (among 5,000 rows spread over a longer list): a few dozen cells a column, measured once
// after each change of the table's contents. The
// columns are fixed for the user, as columns sized to their contents are. A column someone
// set to another mode afterwards (a stretch of its own) is left to the header.
//
// Called again on the same table, it only replaces the stretch columns.
void fit_columns(QTableView* table, std::vector<int> stretch_columns = {});

} // namespace erp::presentation
