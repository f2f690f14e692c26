#pragma once

#include "presentation/qt/adapters/local_adapter.h"
#include "presentation/qt/calendar/calendar_callables.h"

namespace erp::presentation::adapters {

// The calendar's callables in local mode: the back office's reminders and its party choices
// (the active parties of every type, by code) over the local database.
CalendarPageCallables calendar_local_callables(const LocalAdapter& local);

} // namespace erp::presentation::adapters
