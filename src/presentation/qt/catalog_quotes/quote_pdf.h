#pragma once

#include "application/catalog_quotes/catalog_quote_records.h"

#include <QString>

namespace erp::presentation {

// Writes `details` as an A4 PDF for the customer at `output_path` (its folder made first, an
// existing file replaced). The file is opened and committed here, so it returns only after the
// whole file is written; a folder that cannot be made or a file that cannot be written raises
// an ErpError and leaves any earlier file as it was.
void export_quote_pdf(const application::catalog_quotes::SalesQuoteDetails& details,
    const application::catalog_quotes::CompanyQuoteProfile& company, const QString& output_path);

// The document's HTML, every data text escaped.
QString quote_pdf_html(const application::catalog_quotes::SalesQuoteDetails& details,
    const application::catalog_quotes::CompanyQuoteProfile& company);

} // namespace erp::presentation
