/*
 * Builds the central-mode callables that more than one page needs, each a lambda holding its own
 * copy of the adapter. Only completing a reminder passes the write check. The party choices take
 * one step more than the others, as the client's answer is filtered and relabelled here.
 */
#include "presentation/qt/adapters/shared_remote.h"

namespace erp::presentation::adapters {

using infrastructure::api::ErpApiClient;

std::function<std::vector<application::cash::CashAccountSummary>()> remote_list_cash_accounts(
    const RemoteAdapter& api)
{
    return [api] { return api.read(&ErpApiClient::list_cash_accounts); };
}

std::function<std::vector<application::bank::BankAccountSummary>()> remote_list_bank_accounts(
    const RemoteAdapter& api)
{
    return [api] { return api.read(&ErpApiClient::list_bank_accounts); };
}

std::function<std::vector<application::credit_cards::CreditCardSummary>()> remote_list_credit_cards(
    const RemoteAdapter& api)
{
    return [api] { return api.read(&ErpApiClient::list_credit_cards); };
}

std::function<std::vector<application::parties::PartySummary>()> remote_list_parties(
    const RemoteAdapter& api)
{
    return [api] { return api.read(&ErpApiClient::list_parties, true); };
}

std::function<std::vector<application::common::LookupOption>()> remote_job_party_options(
    const RemoteAdapter& api)
{
    // The whole party list is fetched at each call and narrowed on this side, so the choices
    // follow changes made since the last call.
    return [api] { return job_party_options(api.read(&ErpApiClient::list_parties, true)); };
}

std::function<application::backoffice::ReminderSummary(const QUuid&)> remote_complete_reminder(
    const RemoteAdapter& api)
{
    return [api](const QUuid& id) { return api.write(&ErpApiClient::complete_reminder, id); };
}

std::vector<application::common::LookupOption> job_party_options(
    const std::vector<application::parties::PartySummary>& parties)
{
    std::vector<application::common::LookupOption> options;
    // An upper bound: of 10 parties with 3 skipped, 7 are added and the vector never grows again.
    options.reserve(parties.size());
    for (const auto& party : parties) {
        if (!party.is_active || party.is_deleted) {
            continue;
        }
        const QString legal_name = party.legal_name.value_or(QString());
        // Trimming only decides which name is used. A missing legal name or one of blanks alone
        // gives way to the party's name, while " A " is kept with its blanks.
        options.push_back({ party.id, party.code,
            legal_name.trimmed().isEmpty() ? party.name : legal_name, party.party_type });
    }
    return options;
}

} // namespace erp::presentation::adapters
