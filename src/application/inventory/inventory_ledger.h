#pragma once

#include "application/inventory/inventory_records.h"

#include <QDateTime>
#include <QString>
#include <QUuid>
#include <vector>

namespace erp::application::inventory {

// How other areas (invoices, orders) keep the stock movements of their own records on the same
// unit of work. Rows are found again by their ledger link: `source_type` plus `source_id`.
// Nothing here checks a rule; the writer has. A writer that takes stock out, or puts it into a
// warehouse, first calls lock_stock once with every warehouse and product it will write, then
// reads the levels it checks, then posts: two desktops can then never take out more than
// there is, and a warehouse being closed never keeps stock.
class InventoryLedger {
public:
    virtual ~InventoryLedger() = default;

    // Locks the live warehouse rows, then the live product rows, each set in id order, to the
    // end of the unit of work. Call it once, before the checks; one or two statements.
    virtual void lock_stock(const QUuid& company_id, const std::vector<QUuid>& warehouse_ids,
        const std::vector<QUuid>& product_ids)
        = 0;
    // The level of each asked product and warehouse (0 without rows), in the order asked;
    // one statement.
    virtual std::vector<StockLevel> levels(
        const QUuid& company_id, const std::vector<StockKey>& wanted)
        = 0;
    // Inserts the rows and returns their ids, in order; one statement.
    virtual std::vector<QUuid> post(
        const QUuid& company_id, const QUuid& user_id, const std::vector<StockPosting>& postings)
        = 0;
    // The live rows of the company linked to `source_id` under one of `source_types`, by
    // creation.
    virtual std::vector<StockPostingRow> find_postings(
        const QUuid& company_id, const std::vector<QString>& source_types, const QUuid& source_id)
        = 0;
    // Soft-deletes every live row of the link, stamped `deleted_at`; returns how many.
    virtual int void_postings(const QUuid& company_id, const QUuid& user_id,
        const std::vector<QString>& source_types, const QUuid& source_id,
        const QDateTime& deleted_at)
        = 0;
};

} // namespace erp::application::inventory
