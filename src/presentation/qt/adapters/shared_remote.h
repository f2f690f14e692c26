#pragma once

#include "application/backoffice/reminder_records.h"
#include "application/bank/bank_records.h"
#include "application/cash/cash_records.h"
#include "application/common/lookup_option.h"
#include "application/credit_cards/credit_card_records.h"
#include "application/parties/party_records.h"
#include "presentation/qt/adapters/remote_adapter.h"

#include <QUuid>
#include <functional>
#include <vector>

// Central-mode callables that several pages share, written once. Each is one row of the
// central adapter kit: the write check where marked, one client operation, its answer.
namespace erp::presentation::adapters {

// list_cash_accounts
std::function<std::vector<application::cash::CashAccountSummary>()> remote_list_cash_accounts(
    const RemoteAdapter& api);
// list_bank_accounts
std::function<std::vector<application::bank::BankAccountSummary>()> remote_list_bank_accounts(
    const RemoteAdapter& api);
// list_credit_cards
std::function<std::vector<application::credit_cards::CreditCardSummary>()> remote_list_credit_cards(
    const RemoteAdapter& api);
// list_parties with deleted parties included
std::function<std::vector<application::parties::PartySummary>()> remote_list_parties(
    const RemoteAdapter& api);
// The party choices of the dashboard, the calendar and the job page (job_party_options over
// list_parties with deleted parties included).
std::function<std::vector<application::common::LookupOption>()> remote_job_party_options(
    const RemoteAdapter& api);
// complete_reminder, write
std::function<application::backoffice::ReminderSummary(const QUuid&)> remote_complete_reminder(
    const RemoteAdapter& api);

// The parties that are active and not deleted, in the given order, each as its id, its code,
// its legal name (its name when the legal name is empty) and its party type as `extra`.
std::vector<application::common::LookupOption> job_party_options(
    const std::vector<application::parties::PartySummary>& parties);

} // namespace erp::presentation::adapters
