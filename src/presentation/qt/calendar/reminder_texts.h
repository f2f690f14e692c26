#pragma once

#include "presentation/qt/widgets/code_labels.h"

namespace erp::presentation {

// The reminder types as the calendar and the dashboard list them: the six a user enters and
// the four the system derives from jobs and due dates.
inline const CodeLabels& reminder_type_labels()
{
    static const CodeLabels labels {
        { "task", "Görev" },
        { "collection", "Tahsilat" },
        { "payment", "Ödeme" },
        { "meeting", "Toplantı" },
        { "call", "Arama" },
        { "other", "Diğer" },
        { "job_due", "İş teslimi" },
        { "job_overdue", "Geciken iş" },
        { "payment_due", "Ödeme vadesi" },
        { "collection_due", "Tahsilat vadesi" },
    };
    return labels;
}

// The six types a user enters, as the reminder dialog offers them (the service takes any
// code).
inline const CodeLabels& reminder_entry_labels()
{
    static const CodeLabels labels {
        { "task", "Görev" },
        { "collection", "Tahsilat Hatırlatması" },
        { "payment", "Ödeme Hatırlatması" },
        { "meeting", "Toplantı" },
        { "call", "Arama" },
        { "other", "Diğer" },
    };
    return labels;
}

} // namespace erp::presentation
