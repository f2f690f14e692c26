#pragma once

#include <functional>

class QMenu;
class QTableView;

namespace erp::presentation {

// A list's context menu that acts on one row: a right click on a row selects it first and
// opens the menu `build` fills for it; a right click outside the rows, or a `build` that adds
// nothing, opens none. `build` adds the page's own actions (PageActions), so that each entry
// is the action its button shows: same text, same enabled state, same read-only lock.
void attach_row_menu(QTableView* table, std::function<void(QMenu&)> build);

} // namespace erp::presentation
