/*
 * Converts what the party dialogs hold into the commands that the local and the central callables
 * pass on. The overload is chosen by the form type and, for a card, by whether a party id comes
 * first. Designated initializers must follow the order in which the command declares its fields,
 * and a field left out here still compiles with its default, so a field added to a form and its
 * command reaches the service only once it is copied here too.
 */
#include "presentation/qt/adapters/party_commands.h"

namespace erp::presentation::adapters {

using namespace application::parties;

CreatePartyCommand to_command(const PartyFormData& form)
{
    return { .code = form.code,
        .party_type = form.party_type,
        .name = form.name,
        .legal_name = form.legal_name,
        .authorized_person = form.authorized_person,
        .phone = form.phone,
        .email = form.email,
        .tax_office = form.tax_office,
        .tax_number = form.tax_number,
        .national_id = form.national_id,
        .iban = form.iban,
        .address = form.address,
        .notes = form.notes,
        .risk_limit = form.risk_limit,
        .default_currency = form.default_currency,
        .is_active = form.is_active };
}

// Carries the whole card and not only the changed fields, so a field emptied in the form goes out
// empty. The field list is that of the create overload plus the id; keep the two in step.
UpdatePartyCommand to_command(const QUuid& party_id, const PartyFormData& form)
{
    return { .party_id = party_id,
        .code = form.code,
        .party_type = form.party_type,
        .name = form.name,
        .legal_name = form.legal_name,
        .authorized_person = form.authorized_person,
        .phone = form.phone,
        .email = form.email,
        .tax_office = form.tax_office,
        .tax_number = form.tax_number,
        .national_id = form.national_id,
        .iban = form.iban,
        .address = form.address,
        .notes = form.notes,
        .risk_limit = form.risk_limit,
        .default_currency = form.default_currency,
        .is_active = form.is_active };
}

CreatePartyContactCommand to_command(const QUuid& party_id, const PartyContactFormData& form)
{
    return { .party_id = party_id,
        .name = form.name,
        .title = form.title,
        .phone = form.phone,
        .email = form.email,
        .is_primary = form.is_primary };
}

// Callers hand form.cash_account_id and form.bank_account_id on beside this command, as both
// add_party_transaction callables do; passing the command alone would lose the chosen account.
CreatePartyTransactionCommand to_command(
    const QUuid& party_id, const PartyTransactionFormData& form)
{
    return { .party_id = party_id,
        .transaction_type = form.transaction_type,
        .transaction_date = form.transaction_date,
        .amount = form.amount,
        .document_no = form.document_no,
        .description = form.description,
        .due_date = form.due_date,
        .currency = form.currency };
}

} // namespace erp::presentation::adapters
