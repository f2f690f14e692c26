#pragma once

#include "presentation/qt/main_window.h"

#include <QWidget>

namespace erp::testing {

// The shell's page factories, each giving an empty page: the one list of them. A test that
// shows the main window sets the factories of the pages it looks at on the result.
inline presentation::PageFactories empty_page_factories()
{
    presentation::PageFactories f;
    const auto empty = [] { return new QWidget; };
    for (presentation::PageFactory* slot : { &f.dashboard_page_factory, &f.party_page_factory,
             &f.cash_page_factory, &f.bank_page_factory, &f.instrument_page_factory,
             &f.income_expense_page_factory, &f.payments_page_factory, &f.stock_page_factory,
             &f.invoice_page_factory, &f.purchase_page_factory, &f.sales_page_factory,
             &f.employee_page_factory, &f.reports_page_factory, &f.documents_page_factory,
             &f.calendar_page_factory, &f.settings_page_factory, &f.service_catalog_page_factory,
             &f.quote_page_factory, &f.job_page_factory, &f.process_page_factory }) {
        *slot = empty;
    }
    return f;
}

} // namespace erp::testing
