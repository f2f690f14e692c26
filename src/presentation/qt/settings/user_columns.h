#pragma once

#include "application/backoffice/user_records.h"
#include "presentation/qt/widgets/record_list.h"

#include <vector>

namespace erp::presentation {

// The user table of both settings pages: user name, display name, e-mail, roles, state and the
// last login as the record holds it (no move into the computer's zone).
std::vector<Column<application::backoffice::UserSummary>> user_columns();

} // namespace erp::presentation
