#pragma once

#include "application/jobs/job_records.h"

#include <QString>
#include <QStringList>
#include <optional>

class QWidget;

namespace erp::presentation {

// The steps that take a wrong collection of a job back: the collection to reverse (newest
// first), the reason (prefilled, required) and a Yes/No confirmation naming its amount, all
// under the title "Tahsilatı Düzelt". Nothing when the job has no live collection (after
// telling so) or the user stops at a step; otherwise the reversal to send.
std::optional<application::jobs::VoidJobSettlementCommand> ask_settlement_correction(
    QWidget* parent, const application::jobs::JobDetails& details);

// One collection as the choice lists it: "05.03.2026 15:00 · Kasa · ₺250,00 · not" in the
// computer's local time, "-" without a note.
QString settlement_entry(const application::jobs::JobSettlementSummary& settlement);

} // namespace erp::presentation
