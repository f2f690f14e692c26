#pragma once

#include "presentation/qt/adapters/remote_adapter.h"
#include "presentation/qt/calendar/calendar_callables.h"

namespace erp::presentation::adapters {

// The calendar's callables in central mode: the server's reminders and its active, undeleted
// parties of every type.
CalendarPageCallables calendar_remote_callables(const RemoteAdapter& api);

} // namespace erp::presentation::adapters
