#pragma once

#include <vector>

class QTableWidget;

namespace erp::presentation {

// The columns of `table` as wide as their contents, the `stretch_columns` sharing the width
// the table has to spare; when the contents are wider than the table, the stretch columns too
// keep their contents' width and the table scrolls sideways, so no text is cut.
//
// A header sized to its contents measures a thousand rows of every column on each change,
// and a fill of many rows changes it over and over. Here a column's width comes from its
// header text and from the cells of its first rows and of the rows with its longest texts:
// a few dozen cells a column, measured once after each change of the table's contents. The
// columns are fixed for the user, as columns sized to their contents are. A column someone
// set to another mode afterwards (a stretch of its own) is left to the header.
//
// Called again on the same table, it only replaces the stretch columns.
void fit_columns(QTableWidget* table, std::vector<int> stretch_columns = {});

} // namespace erp::presentation
