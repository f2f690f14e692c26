#pragma once

#include "application/backoffice/figure_records.h"

#include <QByteArray>
#include <QString>

namespace erp::presentation {

// The monthly figures as the report CSV: UTF-8 with its byte-order mark, ";" between fields,
// CR LF after every record, the header "Dönem;Satış;Alış;Gelir;Gider;Net" and one record per
// month in the snapshot's order; numbers as plain decimals with the digits they carry.
QByteArray report_csv(const application::backoffice::ReportSnapshot& snapshot);

// Writes report_csv(snapshot) to `path`, replacing any file there; a failure is a
// std::runtime_error naming the file. A write that fails midway leaves what was written.
void write_report_csv(const QString& path, const application::backoffice::ReportSnapshot& snapshot);

} // namespace erp::presentation
