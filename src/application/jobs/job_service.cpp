/*
 * Enforces the job rules between the callers and a JobRepository, which does the storing. A
 * writing call first normalises and checks its input; where a rule depends on stored amounts, it
 * locks the job, reads it and only then decides, so the lock must come before the read. Refusals
 * are thrown as exceptions, and a repository answer without a value becomes a not-found error.
 * Nothing is committed here: locks and rows belong to the caller's unit of work, which has to span
 * the whole call.
 */
#include "application/jobs/job_service.h"

#include "application/common/checks.h"
#include "application/common/normalize.h"
#include "core/exceptions.h"

#include <algorithm>

namespace erp::application::jobs {

namespace {

using common::check_date;
using common::check_max_chars;
using common::check_one_of;
using common::checked_money;
using common::cleaned;
using common::max_chars_text;
using common::required_text;

const char* const kJobNotFound = "İş kaydı bulunamadı.";
const char* const kSettlementNotFound = "Tahsilat kaydı bulunamadı.";
const char* const kInvalidStatus = "Geçersiz iş durumu.";
// Shared by update_job and change_status, the two ways a job can reach the cancelled status.
const char* const kCollectedNotCancelled
    = "Tahsilatı bulunan iş doğrudan iptal edilemez. Önce iade "
      "veya ters finans kaydı oluşturulmalıdır.";

// The fields create and update share, normalised and checked in the documented order. The
// collected amount is checked against the sale amount by the caller, which knows which value
// counts: the command's on create, the stored running total on update.
template <typename Command> Command normalized_job(const Command& command)
{
    // Starts from a full copy, so fields not touched below, such as the ids, the dates and the
    // collected amount, pass through as given. The order of the checks decides which message a
    // command with several errors gets.
    Command normalized = command;
    normalized.title = required_text(command.title, QString::fromUtf8(kJobTitleRequiredText));
    check_max_chars(normalized.title, kTitleMaxChars, max_chars_text("İş başlığı", kTitleMaxChars));
    normalized.service_name
        = required_text(command.service_name, QString::fromUtf8(kServiceNameRequiredText));
    check_max_chars(normalized.service_name, kServiceNameMaxChars,
        max_chars_text("Hizmet / iş türü", kServiceNameMaxChars));
    normalized.description = cleaned(command.description);
    normalized.notes = cleaned(command.notes);
    // Codes are normalised before check_one_of, because the lists hold lower-case codes for these
    // three and upper-case ones for currencies.
    normalized.priority = common::lower_code(command.priority);
    normalized.status = common::lower_code(command.status);
    normalized.billing_cycle = common::lower_code(command.billing_cycle);
    normalized.currency = common::upper_code(command.currency);
    check_one_of(normalized.priority, kJobPriorities, QStringLiteral("Geçersiz öncelik."));
    check_one_of(normalized.status, kJobStatuses, QString::fromUtf8(kInvalidStatus));
    check_one_of(normalized.currency, kJobCurrencies, QStringLiteral("Geçersiz para birimi."));
    check_one_of(
        normalized.billing_cycle, kBillingCycles, QStringLiteral("Geçersiz fiyatlandırma dönemi."));
    check_date(command.start_date, QStringLiteral("Başlangıç tarihi"));
    check_date(command.due_date, QStringLiteral("Teslim tarihi"));
    // A due date equal to the start date is accepted; only an earlier one is refused.
    if (command.due_date && *command.due_date < command.start_date) {
        throw core::ValidationError("Teslim tarihi başlangıç tarihinden önce olamaz.");
    }
    normalized.sale_amount = checked_money(command.sale_amount, QStringLiteral("Satış bedeli"));
    const core::Decimal regular
        = checked_money(command.regular_amount, QStringLiteral("Normal fiyat"));
    normalized.expense_amount = checked_money(command.expense_amount, QStringLiteral("Masraf"));
    if (normalized.sale_amount.is_negative() || regular.is_negative()
        || normalized.expense_amount.is_negative()) {
        throw core::ValidationError("Tutarlar negatif olamaz.");
    }
    // A regular price of zero means none was given, and the sale amount stands in: regular 0 with
    // sale 1500 stores 1500, while regular 2000 with sale 1500 keeps 2000. Negative values were
    // refused above.
    normalized.regular_amount = regular > 0 ? regular : normalized.sale_amount;
    return normalized;
}

// Keeps the stored total within 0 and the sale amount, both ends included: 1000 collected on a
// sale of 1000 passes, 1000.01 does not. On update this also stops the sale amount from being
// lowered below what was already collected.
void check_collected(const core::Decimal& collected, const core::Decimal& sale)
{
    if (collected.is_negative()) {
        throw core::ValidationError("Tutarlar negatif olamaz.");
    }
    if (collected > sale) {
        throw core::ValidationError(QString::fromUtf8(kCollectedAboveSaleText));
    }
}

} // namespace

// The repository is held, not copied, so it must outlive the service. Company and user are fixed
// here and passed on with the calls, so one service acts for one company and one user.
JobService::JobService(JobRepository& repository, const QUuid& company_id, const QUuid& user_id)
    : repository_(repository)
    , company_id_(company_id)
    , user_id_(user_id)
{
}

QString JobService::next_job_no(int year)
{
    return repository_.next_job_no(company_id_, year);
}

std::vector<JobSummary> JobService::list_jobs(bool include_deleted)
{
    return repository_.list_jobs(company_id_, include_deleted);
}

std::vector<JobSummary> JobService::list_party_jobs(const QUuid& party_id)
{
    return repository_.list_party_jobs(company_id_, party_id);
}

JobOverview JobService::overview()
{
    return repository_.overview(company_id_);
}

JobDetails JobService::get_job(const QUuid& job_id, bool include_deleted)
{
    return common::found_or(
        repository_.get_job(company_id_, job_id, include_deleted), QString::fromUtf8(kJobNotFound));
}

// Locks first and reads second, so the amounts returned cannot be changed by another desktop
// before the caller writes. Reading first could let a rule pass on an outdated total. A missing or
// deleted job throws from get_job, as the lock itself reports nothing.
JobDetails JobService::held_job(const QUuid& job_id)
{
    repository_.lock_job(company_id_, job_id);
    return get_job(job_id);
}

JobDetails JobService::create_job(const CreateJobCommand& command)
{
    const QString job_no = required_text(
        common::upper_code(command.job_no), QStringLiteral("İş numarası zorunludur."));
    check_max_chars(job_no, kJobNoMaxChars, max_chars_text("İş numarası", kJobNoMaxChars));
    CreateJobCommand normalized = normalized_job(command);
    // normalized_job copied the number as typed, so the normalised one has to be put back. Whether
    // it is already taken is not checked here; the repository's unique-key violation passes
    // through to the caller.
    normalized.job_no = job_no;
    normalized.collected_amount
        = checked_money(command.collected_amount, QStringLiteral("Tahsil edilen tutar"));
    check_collected(normalized.collected_amount, normalized.sale_amount);
    return repository_.create_job(company_id_, user_id_, normalized);
}

JobDetails JobService::update_job(const UpdateJobCommand& command)
{
    UpdateJobCommand normalized = normalized_job(command);
    // The running total as stored, not as the dialog loaded it: a collection recorded since
    // would otherwise be lost.
    repository_.lock_job_moving_to(company_id_, command.job_id, command.party_id);
    // Read under the lock just taken, so the total checked below is still the stored one when the
    // update is written.
    const JobDetails current = get_job(command.job_id);
    normalized.collected_amount = current.job.collected_amount;
    check_collected(normalized.collected_amount, normalized.sale_amount);
    // An edit follows the status rule too: a collected job's cash or bank rows would stay
    // while its account rows went.
    if (normalized.status == QLatin1String(kStatusCancelled)
        && current.job.status != QLatin1String(kStatusCancelled)
        && current.job.collected_amount > 0) {
        throw core::ValidationError(kCollectedNotCancelled);
    }
    return common::found_or(
        repository_.update_job(company_id_, user_id_, normalized), QString::fromUtf8(kJobNotFound));
}

JobDetails JobService::change_status(const ChangeJobStatusCommand& command)
{
    const QString status = common::lower_code(command.status);
    check_one_of(status, kJobStatuses, QString::fromUtf8(kInvalidStatus));
    const std::optional<QString> note = cleaned(command.note);
    // The note is optional for other statuses; for a cancellation it serves as the mandatory
    // reason. This needs no stored data, so it is settled before the job is locked.
    if (status == QLatin1String(kStatusCancelled) && !note) {
        throw core::ValidationError("İş iptal nedeni zorunludur.");
    }
    const JobDetails current = held_job(command.job_id);
    // With a sale of 1000 and 400 collected, 600 remains and completion is refused. A job with a
    // sale amount of zero has nothing remaining and may be completed at once.
    if (status == QLatin1String(kStatusCompleted) && current.job.remaining_amount() > 0) {
        throw core::ValidationError(
            "Bu işin kalan tahsilatı vardır. Önce tahsilat girin veya iş durumunu 'Teslim Edildi' "
            "olarak seçin.");
    }
    if (status == QLatin1String(kStatusCancelled) && current.job.collected_amount > 0) {
        throw core::ValidationError(kCollectedNotCancelled);
    }
    return common::found_or(
        repository_.change_status(company_id_, user_id_, command.job_id, status, note),
        QString::fromUtf8(kJobNotFound));
}

JobDetails JobService::record_settlement(const RecordJobSettlementCommand& command)
{
    // The lock covers the check against the remaining amount: without it, two desktops could each
    // collect the same remainder and push the total above the sale amount.
    const JobDetails current = held_job(command.job_id);
    RecordJobSettlementCommand normalized = command;
    normalized.amount = checked_money(command.amount, QStringLiteral("Tahsilat tutarı"));
    normalized.channel = common::lower_code(command.channel);
    if (normalized.amount <= 0) {
        throw core::ValidationError(QString::fromUtf8(kSettlementNotPositiveText));
    }
    // Collecting exactly the remainder is allowed: with a sale of 1000 and 400 collected, 600
    // passes and 600.01 is refused.
    if (normalized.amount > current.job.remaining_amount()) {
        throw core::ValidationError("Tahsilat tutarı kalan tutarı aşamaz.");
    }
    // The list leaves out "legacy", so that channel is refused here although channel_label knows
    // it.
    check_one_of(
        normalized.channel, kNewSettlementChannels, QStringLiteral("Geçersiz tahsilat kanalı."));
    const bool cash = normalized.channel == QLatin1String(kChannelCash);
    const bool bank = normalized.channel == QLatin1String(kChannelBank);
    if (cash && !command.cash_account_id) {
        throw core::ValidationError("Kasa tahsilatında kasa hesabı seçilmelidir.");
    }
    if (bank && !command.bank_account_id) {
        throw core::ValidationError("Banka tahsilatında banka hesabı seçilmelidir.");
    }
    // Keeps only the account that fits the channel. An account id left over from another choice is
    // dropped, and barter and other collections carry neither.
    normalized.cash_account_id = cash ? command.cash_account_id : std::nullopt;
    normalized.bank_account_id = bank ? command.bank_account_id : std::nullopt;
    normalized.reference_no = cleaned(command.reference_no);
    normalized.notes = cleaned(command.notes);
    check_max_chars(normalized.reference_no, kReferenceNoMaxChars,
        max_chars_text("Referans numarası", kReferenceNoMaxChars));
    check_date(command.settlement_date, QStringLiteral("Tahsilat tarihi"));
    normalized.settlement_date = common::with_assumed_offset(command.settlement_date);
    return common::found_or(repository_.record_settlement(company_id_, user_id_, normalized),
        QString::fromUtf8(kJobNotFound));
}

void JobService::delete_job(const QUuid& job_id, const QString& reason)
{
    const std::optional<QString> cleaned_reason = cleaned(reason);
    if (!cleaned_reason) {
        throw core::ValidationError("Yanlış kayıt iptal nedeni zorunludur.");
    }
    // Throws for a job that is missing or already deleted, which the repository's delete_job would
    // pass over silently.
    const JobDetails current = held_job(job_id);
    if (current.job.collected_amount > 0) {
        throw core::ValidationError("Tahsilatı bulunan iş silinemez. İşlemi 'İptal Edildi' "
                                    "durumuna alın ve finans kayıtlarını koruyun.");
    }
    repository_.delete_job(company_id_, user_id_, job_id, *cleaned_reason);
}

JobDetails JobService::void_settlement(const VoidJobSettlementCommand& command)
{
    VoidJobSettlementCommand normalized = command;
    const std::optional<QString> reason = cleaned(command.reason);
    if (!reason) {
        throw core::ValidationError("Tahsilat düzeltme nedeni zorunludur.");
    }
    normalized.reason = *reason;
    const JobDetails current = held_job(command.job_id);
    // The job's settlements hold live collections only, so one that was already voided, or that
    // belongs to another job, is reported as not found instead of being taken back twice.
    const bool listed = std::any_of(current.settlements.begin(), current.settlements.end(),
        [&](const JobSettlementSummary& settlement) {
            return settlement.id == command.settlement_id;
        });
    if (!listed) {
        throw core::NotFoundError(kSettlementNotFound);
    }
    return common::found_or(repository_.void_settlement(company_id_, user_id_, normalized),
        QString::fromUtf8(kSettlementNotFound));
}

JobDetails JobService::restore_job(const QUuid& job_id)
{
    // Does not go through held_job, whose read leaves deleted jobs out and would refuse the very
    // jobs meant here. The repository gives no value for a missing job and for one that is not
    // deleted, so both get the same message.
    return common::found_or(repository_.restore_job(company_id_, user_id_, job_id),
        QStringLiteral("Silinmiş iş kaydı bulunamadı."));
}

} // namespace erp::application::jobs
