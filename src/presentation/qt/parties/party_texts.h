#pragma once

#include "application/parties/party_records.h"
#include "core/decimal.h"
#include "presentation/qt/parties/party_forms.h"
#include "presentation/qt/widgets/code_labels.h"

#include <QString>

// The words the party screens show for the area's codes, written once for the page and the
// account card.
namespace erp::presentation {

// The party screens' money: "₺1.234,50", "$", "€"; gold as "gr 10,50"; any other code and a
// blank before; "₺-1.234,50" for a balance the company owes. A list's balance carries no
// currency and reads in lira.
QString party_money(const core::Decimal& value, const QString& currency = QStringLiteral("TRY"));

// The three party types with their labels, in the order the card dialog offers them.
const CodeLabels& party_type_labels();
// "Müşteri", "Tedarikçi", "Müşteri + Tedarikçi"; another code as it is.
QString party_type_label(const QString& party_type);
// "Silinmiş", else "Aktif" or "Pasif".
QString party_status_text(bool is_active, bool is_deleted);
// The legal name when the card has one, else the name.
QString party_display_name(const application::parties::PartySummary& party);
QString party_display_name(const application::parties::PartyDetails& party);
// A statement row's document type ("Tahsilat", "İş Bedeli", ...); another code as it is.
QString party_document_label(const QString& document_type);
// The card's sixteen fields as the card dialog edits them.
PartyFormData party_form(const application::parties::PartyDetails& details);

} // namespace erp::presentation
