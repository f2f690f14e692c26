#pragma once

#include "application/catalog_quotes/catalog_quote_service.h"
#include "application/jobs/job_records.h"
#include "application/jobs/job_service.h"

#include <QDate>
#include <QUuid>
#include <functional>

namespace erp::application::jobs {

// Turns an accepted quote into a job card and marks the quote converted, through the two
// services over repositories on one session, so both are committed together or not at all.
class QuoteToJobConverter {
public:
    QuoteToJobConverter(
        catalog_quotes::CatalogQuoteService& quote_service, JobService& job_service);

    JobDetails convert(const QUuid& quote_id);

    // The computer's local date; tests replace it.
    std::function<QDate()> today = [] { return QDate::currentDate(); };

private:
    catalog_quotes::CatalogQuoteService& quote_service_;
    JobService& job_service_;
};

} // namespace erp::application::jobs
