/*
 * Values worked out on each call from fields the records already hold.
 */
#include "application/catalog_quotes/catalog_quote_records.h"

namespace erp::application::catalog_quotes {

QString ServiceCatalogItemSummary::display_name() const
{
    return code + QStringLiteral(" \u00B7 ") + name;
}

core::Decimal SalesQuoteSummary::net_total() const
{
    // A subtotal of 1000 with discounts of 150 gives 850.
    return subtotal - discount_total;
}

} // namespace erp::application::catalog_quotes
