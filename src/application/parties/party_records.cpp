/*
 * Looks up the ledger side of a document type and reduces a full party card to its list row.
 */
#include "application/parties/party_records.h"

namespace erp::application::parties {

// Matches exactly, case included: "sales_invoice" gives Debit, "Sales_Invoice" gives no value.
std::optional<LedgerSide> ledger_side(const QString& document_type)
{
    for (const PartyDocumentType& type : kPartyDocumentTypes) {
        if (document_type == QLatin1String(type.code)) {
            return type.side;
        }
    }
    return std::nullopt;
}

PartySummary PartyDetails::summary() const
{
    // The balance is copied, not summed again from the transactions.
    return PartySummary {
        .id = id,
        .code = code,
        .party_type = party_type,
        .name = name,
        .legal_name = legal_name,
        .authorized_person = authorized_person,
        .phone = phone,
        .email = email,
        .tax_number = tax_number,
        .balance = balance,
        .is_active = is_active,
        .is_deleted = is_deleted,
    };
}

} // namespace erp::application::parties
