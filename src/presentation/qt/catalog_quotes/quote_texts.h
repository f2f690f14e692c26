#pragma once

#include "presentation/qt/widgets/code_labels.h"

#include <QDate>
#include <QString>

namespace erp::presentation {

// Quote status codes and their labels, for the quote list, its detail dialog and the PDF.
inline const CodeLabels STATUS_LABELS {
    { "draft", "Taslak" },
    { "prepared", "Hazırlandı" },
    { "sent", "Müşteriye Gönderildi" },
    { "accepted", "Kabul Edildi" },
    { "rejected", "Reddedildi" },
    { "expired", "Süresi Doldu" },
    { "converted", "İşe Dönüştürüldü" },
};

// The label of a stored quote status ("draft" is "Taslak"); an unknown code is shown as it is.
// The quote page, its detail dialog and the PDF read the same table.
QString quote_status_label(const QString& status);

// "Süresi Doldu" for an open quote (draft, prepared, sent) whose validity ended before `today`;
// the stored status's label otherwise. Only the quote list shows it; nothing is stored.
QString quote_list_status(const QString& status, const QDate& valid_until, const QDate& today);

// Whether the stored status is one of the open ones: draft, prepared, sent.
bool is_open_quote_status(const QString& status);

} // namespace erp::presentation
