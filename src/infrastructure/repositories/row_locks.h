#pragma once

#include "infrastructure/database/session.h"
#include "infrastructure/database/table.h"

#include <QString>
#include <QUuid>
#include <vector>

// Locks that keep a check true while several desktops share one database. Both hold to the end
// of the session's transaction.
namespace erp::infrastructure::repositories {

// Locks the live rows `ids` of `table` in the company (`SELECT ... FOR UPDATE`), always in id
// order, so that two units of work locking the same rows in opposite orders cannot deadlock.
// Call it before reading a balance, a limit or a stock level that a check compares with; the
// rows written for that record are then added by one desktop at a time. One statement.
void lock_rows(database::Session& session, const database::TableDef& table, const QUuid& company_id,
    std::vector<QUuid> ids);

// Locks the live row `id` of `table` in the company (`SELECT ... FOR UPDATE`) and tells whether
// there is one: the check that a linked record (a party) exists, held so that its removal waits
// for this unit of work or this one finds it removed. One statement.
bool lock_live_row(database::Session& session, const database::TableDef& table,
    const QUuid& company_id, const QUuid& id);

// Serialises the numbering of one series ("job", "quote", ...) in the company: a
// transaction-scoped advisory lock, so that two desktops taking the next number at once get
// distinct numbers. Take it before reading the last number. One statement.
void lock_number_series(database::Session& session, const QUuid& company_id, const QString& series);

// Serialises one piece of work that has no row to lock yet (creating the first user or the
// default company): a transaction-scoped advisory lock on `name`. Take it, then look again for
// what another desktop may have created meanwhile. One statement.
void lock_named(database::Session& session, const QString& name);

} // namespace erp::infrastructure::repositories
