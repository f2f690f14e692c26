/*
 * Applies the rules for income and expense entries and keeps the cash, bank and card accounts in
 * step with them. A new or edited entry goes through normalize_entry, which cleans it, picks its
 * currency and checks the funds, before anything of it is written. Rows are locked before the
 * amounts that a check relies on are read, and that order must be kept. Creating an entry posts
 * its account movement from here, while updating, deleting and reimbursing leave the movements to
 * the repository. Each change of an entry ends by reading the whole overview again.
 */
#include "application/income_expense/income_expense_service.h"

#include "application/common/checks.h"
#include "application/common/normalize.h"
#include "core/exceptions.h"

#include <algorithm>
#include <map>
#include <utility>

namespace erp::application::income_expense {

namespace {

using common::checked_money;
using common::cleaned;
using core::BusinessRuleError;
using core::Decimal;
using core::NotFoundError;
using core::ValidationError;

// Exact and case-sensitive, which is why normalize_entry passes the type and the channel through
// lower_code before testing them.
bool is(const QString& value, const char* code)
{
    return value == QLatin1String(code);
}

// Lets a new entry take the same path through normalize_entry as an edited one.
UpdateIncomeExpenseEntryCommand as_update(const CreateIncomeExpenseEntryCommand& command)
{
    // The null id is a placeholder: normalize_entry does not look at it and as_create drops it. A
    // field added to both commands must be copied here and in as_create, or it falls back to its
    // default.
    return UpdateIncomeExpenseEntryCommand {
        .entry_id = QUuid(),
        .entry_type = command.entry_type,
        .category_id = command.category_id,
        .cash_account_id = command.cash_account_id,
        .entry_date = command.entry_date,
        .amount = command.amount,
        .document_no = command.document_no,
        .description = command.description,
        .payment_channel = command.payment_channel,
        .currency = command.currency,
        .paid_by_name = command.paid_by_name,
        .bank_account_id = command.bank_account_id,
        .credit_card_id = command.credit_card_id,
    };
}

// The way back from as_update once the values are settled; the id is left out because add_entry
// returns the new one.
CreateIncomeExpenseEntryCommand as_create(const UpdateIncomeExpenseEntryCommand& command)
{
    return CreateIncomeExpenseEntryCommand {
        .entry_type = command.entry_type,
        .category_id = command.category_id,
        .cash_account_id = command.cash_account_id,
        .entry_date = command.entry_date,
        .amount = command.amount,
        .document_no = command.document_no,
        .description = command.description,
        .payment_channel = command.payment_channel,
        .currency = command.currency,
        .paid_by_name = command.paid_by_name,
        .bank_account_id = command.bank_account_id,
        .credit_card_id = command.credit_card_id,
    };
}

// What the current entry gives back to the account it is edited on: an expense's amount
// returns to the box, an income's leaves it.
Decimal returned_by(const std::optional<IncomeExpenseEntrySummary>& current, const char* channel,
    const std::optional<QUuid>& current_account, const QUuid& account)
{
    // Nothing comes back for a new entry, for one that sat on another channel, or for one that
    // moves to a different account. A missing current_account differs from every real id, so it
    // ends here too.
    if (!current || !is(current->payment_channel, channel) || current_account != account) {
        return Decimal();
    }
    // With 50.00 in the box, editing a 30.00 expense makes 80.00 available; turning a 30.00 income
    // into an expense leaves only 20.00, because that income is taken out again.
    return is(current->entry_type, kExpense) ? current->amount : -current->amount;
}

const QString kEntryNotFound = QStringLiteral("Gelir/gider kaydı bulunamadı.");

// Name, then currency. QString compares by UTF-16 code unit, which is code point order for every
// name a person types (surrogates only matter beyond the Basic Multilingual Plane).
using OwedByPerson = std::map<std::pair<QString, QString>, Decimal>;

void add_owed(
    OwedByPerson& owed, const QString& name, const QString& currency, const Decimal& amount)
{
    // The first amount of a pair becomes the stored value itself, so only a pair that was already
    // there is added to; adding in both cases would count the first amount twice.
    auto [slot, added] = owed.try_emplace({ name, currency }, amount);
    if (!added) {
        slot->second += amount;
    }
}

// The map's own order gives the rows by name, then currency, as IncomeExpenseOverview promises.
std::vector<PersonalPayableTotal> owed_rows(const OwedByPerson& owed)
{
    std::vector<PersonalPayableTotal> rows;
    rows.reserve(owed.size());
    for (const auto& [key, amount] : owed) {
        rows.push_back({ key.first, key.second, amount });
    }
    return rows;
}

} // namespace

// What normalize_entry hands on. Use `currency` and not command.currency, which still holds the
// text as typed. The category's name serves create_entry as the movement's description when the
// entry has none.
struct IncomeExpenseService::Settled {
    UpdateIncomeExpenseEntryCommand command;
    QString currency;
    QString category_name;
};

// `bank` and `cards` may be null; the service then works without that channel. The repositories
// are used for as long as the service lives and must outlast it.
IncomeExpenseService::IncomeExpenseService(IncomeExpenseRepository& repository,
    cash::CashRepository& cash, const QUuid& company_id, const QUuid& user_id,
    bank::BankRepository* bank, credit_cards::CreditCardRepository* cards)
    : repository_(repository)
    , cash_repository_(cash)
    , bank_repository_(bank)
    , card_repository_(cards)
    , cash_(cash, company_id, user_id)
    , company_id_(company_id)
    , user_id_(user_id)
{
    // bank_ is set exactly when the repository pointer is not null, and cards_ likewise. The later
    // checks of bank_ and cards_ therefore also cover the use of the raw pointers for locking.
    if (bank) {
        bank_.emplace(*bank, company_id, user_id);
    }
    if (cards) {
        cards_.emplace(*cards, company_id, user_id);
    }
}

void IncomeExpenseService::ensure_default_categories()
{
    for (const DefaultCategory& category : kDefaultCategories) {
        const QString code = QString::fromUtf8(category.code);
        // Looked up without a lock first, so that listing takes no category locks once the
        // defaults exist.
        if (repository_.category_code_exists(company_id_, code)) {
            continue;
        }
        // Two desktops listing for the first time: one adds it, the other finds it.
        repository_.lock_category_code(company_id_, code);
        if (!repository_.category_code_exists(company_id_, code)) {
            repository_.add_category(company_id_, user_id_,
                { .code = code,
                    .name = QString::fromUtf8(category.name),
                    .category_type = QString::fromLatin1(category.category_type) });
        }
    }
}

std::vector<IncomeExpenseCategorySummary> IncomeExpenseService::list_categories()
{
    // Makes this read a possible write: the unit of work must be committed, or the categories
    // added here are lost and made again next time.
    ensure_default_categories();
    return repository_.list_categories(company_id_);
}

IncomeExpenseCategorySummary IncomeExpenseService::create_category(
    const CreateIncomeExpenseCategoryCommand& command)
{
    // All checks below run on the normalized values, so the length limits and the duplicate test
    // see exactly what would be stored.
    const CreateIncomeExpenseCategoryCommand normalized {
        .code = common::upper_code(command.code),
        .name = common::cleaned(command.name).value_or(QString()),
        .category_type = common::lower_code(command.category_type),
    };
    common::check_one_of(normalized.category_type, { kIncome, kExpense },
        QStringLiteral("Geçersiz kategori türü seçildi."));
    if (normalized.code.isEmpty()) {
        throw ValidationError("Kategori kodu zorunludur.");
    }
    common::check_max_chars(
        normalized.code, 40, QStringLiteral("Kategori kodu en fazla 40 karakter olabilir."));
    // Also catches a name for which cleaned() gave no value, since that became an empty string
    // above.
    if (normalized.name.isEmpty()) {
        throw ValidationError("Kategori adı zorunludur.");
    }
    common::check_max_chars(
        normalized.name, 160, QStringLiteral("Kategori adı en fazla 160 karakter olabilir."));
    if (repository_.category_code_exists(company_id_, normalized.code)) {
        throw BusinessRuleError(
            QStringLiteral("'%1' kategori kodu daha önce kullanılmış.").arg(normalized.code));
    }
    return repository_.add_category(company_id_, user_id_, normalized);
}

// Checks and cleans an entry for creating and updating alike. `current` is the stored entry when
// updating and empty when creating; it matters only for the funds check. The first rule broken
// throws, and nothing has been written by then, though an account or card may already be locked.
IncomeExpenseService::Settled IncomeExpenseService::normalize_entry(
    const UpdateIncomeExpenseEntryCommand& command,
    const std::optional<IncomeExpenseEntrySummary>& current)
{
    UpdateIncomeExpenseEntryCommand n = command;
    n.entry_type = common::lower_code(command.entry_type);
    if (!is(n.entry_type, kIncome) && !is(n.entry_type, kExpense)) {
        throw ValidationError("Geçersiz gelir/gider türü seçildi.");
    }
    const IncomeExpenseCategorySummary category
        = common::found_or(repository_.get_category(company_id_, command.category_id),
            QStringLiteral("Gelir/gider kategorisi bulunamadı."));
    // Keeps an income out of an expense category and the reverse: "income" with the category
    // OFIS-GIDER is refused.
    if (category.category_type != n.entry_type) {
        throw BusinessRuleError("Seçilen kategori işlem türüyle uyumlu değildir.");
    }
    n.payment_channel = common::lower_code(command.payment_channel);
    common::check_one_of(
        n.payment_channel, kPaymentChannels, QStringLiteral("Geçersiz ödeme kaynağı seçildi."));
    const bool is_expense = is(n.entry_type, kExpense);
    // Leaves cash, bank and barter for an income. The card branch below relies on this and does
    // not test the type again.
    if (!is_expense
        && (is(n.payment_channel, kChannelPayable) || is(n.payment_channel, kChannelPersonal)
            || is(n.payment_channel, kChannelCreditCard))) {
        throw BusinessRuleError("Gelir kaydı şahıs ödemesi veya ödenecek borç olarak girilemez.");
    }
    // The result of checked_money is what gets compared with zero and the balances and what gets
    // stored, so the check and the stored row cannot disagree.
    n.amount = checked_money(command.amount);
    if (n.amount <= 0) {
        throw ValidationError("Tutar sıfırdan büyük olmalıdır.");
    }
    n.paid_by_name = cleaned(command.paid_by_name);
    QString currency = common::upper_code(command.currency);

    // Each branch below clears the account ids that do not belong to its channel, so a choice left
    // over from another channel does not reach the storage.
    const QString& channel = n.payment_channel;
    if (is(channel, kChannelBarter) || is(channel, kChannelPayable)
        || is(channel, kChannelPersonal)) {
        n.cash_account_id.reset();
        n.bank_account_id.reset();
        n.credit_card_id.reset();
        // A debt needs a name because open debts are summed by name and currency; one without a
        // name would be missing from those sums.
        if (!is(channel, kChannelBarter) && !n.paid_by_name) {
            throw ValidationError("Ödemeyi yapan kişi veya borçlu olunan kişi/kurum zorunludur.");
        }
        // No account supplies a currency on these channels, so the typed one stands and has to be
        // in the list.
        common::check_one_of(
            currency, kEntryCurrencies, QStringLiteral("Geçersiz para birimi seçildi."));
        if (is(channel, kChannelBarter)) {
            n.paid_by_name.reset();
        }
    } else if (is(channel, kChannelCash)) {
        n.bank_account_id.reset();
        n.credit_card_id.reset();
        if (!n.cash_account_id) {
            throw ValidationError("Kasa seçimi zorunludur.");
        }
        // The lock has to come before the balance is read. Otherwise two parallel expenses of
        // 80.00 could both be checked against the same 100.00. An income draws nothing from the
        // box, so it skips both the lock and the funds check.
        if (is_expense) {
            cash_repository_.lock_accounts(company_id_, { *n.cash_account_id });
        }
        const cash::CashAccountSummary box = cash_.summary_of(*n.cash_account_id);
        if (!box.is_active) {
            throw BusinessRuleError("Pasif kasa gelir/gider işleminde kullanılamaz.");
        }
        // The box decides the currency; whatever the command named is dropped.
        currency = box.currency;
        if (is_expense) {
            // On an update the balance still contains the effect of the stored entry, so that is
            // undone before comparing.
            const Decimal available = box.balance
                + returned_by(current, kChannelCash,
                    current ? current->cash_account_id : std::nullopt, box.id);
            if (n.amount > available) {
                throw BusinessRuleError("Seçilen kasa bakiyesi gider işlemi için yetersiz.");
            }
        }
        n.paid_by_name.reset();
    } else if (is(channel, kChannelCreditCard)) {
        n.cash_account_id.reset();
        n.bank_account_id.reset();
        if (!n.credit_card_id) {
            throw ValidationError("Kredi kartı seçimi zorunludur.");
        }
        // Must stay ahead of the lock, which goes through the raw pointer.
        if (!cards_) {
            throw BusinessRuleError("Kredi kartı ödeme altyapısı kullanılamıyor.");
        }
        // Locked without asking for the type, as an entry that gets here is an expense.
        card_repository_->lock_card(company_id_, *n.credit_card_id);
        const credit_cards::CreditCardSummary card = cards_->summary_of(*n.credit_card_id);
        if (!card.is_active) {
            throw BusinessRuleError("Pasif kredi kartı gelir/gider işleminde kullanılamaz.");
        }
        currency = card.currency;
        Decimal available = card.available_limit;
        // The entry's old charge on this same card is given back first: with 200.00 free and a
        // stored charge of 150.00, the entry may go up to 350.00. On another card nothing is
        // added.
        if (current && is(current->payment_channel, kChannelCreditCard)
            && current->credit_card_id == card.id) {
            available += current->amount;
        }
        if (n.amount > available) {
            throw BusinessRuleError("Seçilen kredi kartının kullanılabilir limiti yetersiz.");
        }
        n.paid_by_name.reset();
    } else { // bank
        // Only the bank channel is left here, because check_one_of has refused every value outside
        // the six channels. A new channel needs its own branch, or it would be treated as a bank
        // entry.
        n.credit_card_id.reset();
        n.cash_account_id.reset();
        if (!n.bank_account_id) {
            throw ValidationError("Banka hesabı seçimi zorunludur.");
        }
        if (!bank_) {
            throw BusinessRuleError("Banka ödeme altyapısı kullanılamıyor.");
        }
        // Same order as for a cash box: lock, then read the balance, then compare.
        if (is_expense) {
            bank_repository_->lock_accounts(company_id_, { *n.bank_account_id });
        }
        const bank::BankAccountSummary account = bank_->summary_of(*n.bank_account_id);
        if (!account.is_active) {
            throw BusinessRuleError("Pasif banka gelir/gider işleminde kullanılamaz.");
        }
        currency = account.currency;
        if (is_expense) {
            const Decimal available = account.balance
                + returned_by(current, kChannelBank,
                    current ? current->bank_account_id : std::nullopt, account.id);
            if (n.amount > available) {
                throw BusinessRuleError("Seçilen banka bakiyesi gider işlemi için yetersiz.");
            }
        }
        n.paid_by_name.reset();
    }
    common::check_date(command.entry_date, QStringLiteral("İşlem tarihi"));
    n.entry_date = common::with_assumed_offset(command.entry_date);
    n.document_no = cleaned(command.document_no);
    n.description = cleaned(command.description);
    common::check_max_chars(
        n.document_no, 50, QStringLiteral("Belge numarası en fazla 50 karakter olabilir."));
    // Only payable and personal entries still carry a name at this point, so a long name left over
    // on a cash, bank, card or barter entry does not matter.
    common::check_max_chars(
        n.paid_by_name, 160, common::max_chars_text(QStringLiteral("Ödeyen kişi"), 160));
    return Settled { std::move(n), currency, category.name };
}

// Totals are built in memory from the listed entries, while the debts come from the storage's own
// sums.
IncomeExpenseOverview IncomeExpenseService::overview()
{
    IncomeExpenseOverview result { .entries = repository_.list_entries(company_id_), .totals = {} };
    // Keyed by currency, so the totals come out in code order, such as EUR, TRY, USD.
    std::map<QString, IncomeExpenseCurrencyTotal> totals;
    for (const IncomeExpenseEntrySummary& entry : result.entries) {
        // A currency seen for the first time starts with both sums at zero. The full amount counts
        // whatever the channel, so barter and unpaid debts are in the totals as well; every type
        // other than income goes to the expense side.
        IncomeExpenseCurrencyTotal& total = totals
                                                .try_emplace(entry.currency,
                                                    IncomeExpenseCurrencyTotal { entry.currency,
                                                        common::money(0), common::money(0) })
                                                .first->second;
        (is(entry.entry_type, kIncome) ? total.total_income : total.total_expense) += entry.amount;
    }
    for (auto& [currency, total] : totals) {
        result.totals.push_back(std::move(total));
    }
    // The debts by the storage's one rule, as the payments centre and the figures read them.
    result.personal_payables = personal_payables();
    return result;
}

// The storage returns its sums in no particular order; passing them through the map sorts them and
// would also merge rows with the same name and currency.
std::vector<PersonalPayableTotal> IncomeExpenseService::personal_payables()
{
    OwedByPerson owed;
    for (const PersonalPayableTotal& sum : repository_.list_personal_payables(company_id_)) {
        add_owed(owed, sum.paid_by_name, sum.currency, sum.amount);
    }
    return owed_rows(owed);
}

IncomeExpenseOverview IncomeExpenseService::create_entry(
    const CreateIncomeExpenseEntryCommand& command)
{
    // No stored entry exists yet, so the funds check gives nothing back.
    const Settled settled = normalize_entry(as_update(command), std::nullopt);
    const UpdateIncomeExpenseEntryCommand& n = settled.command;
    // The entry is written before its movement, which needs the new id as its source_id.
    const QUuid entry_id
        = repository_.add_entry(company_id_, user_id_, as_create(n), settled.currency);
    const QString description = n.description.value_or(settled.category_name);
    const bool is_income = is(n.entry_type, kIncome);
    const QString source
        = QString::fromLatin1(is_income ? kIncomeMovementSource : kExpenseMovementSource);
    // Barter, payable and personal match none of the branches and post no movement; for the two
    // debt channels money moves only when they are reimbursed. The ids and services dereferenced
    // below were checked by normalize_entry.
    if (is(n.payment_channel, kChannelCash)) {
        cash_.add_transaction({ .cash_account_id = *n.cash_account_id,
            .transaction_type = QString::fromLatin1(is_income ? cash::kInflow : cash::kOutflow),
            .transaction_date = n.entry_date,
            .amount = n.amount,
            .document_no = n.document_no,
            .description = description,
            .source_type = source,
            .source_id = entry_id });
    } else if (is(n.payment_channel, kChannelBank)) {
        bank_->add_transaction({ .bank_account_id = *n.bank_account_id,
            .transaction_type = QString::fromLatin1(is_income ? bank::kInflow : bank::kOutflow),
            .transaction_date = n.entry_date,
            .amount = n.amount,
            .fee_amount = common::money(0),
            .reference_no = n.document_no,
            .description = description,
            .source_type = source,
            .source_id = entry_id });
    } else if (is(n.payment_channel, kChannelCreditCard)) {
        // Always a charge with the expense source, since an income on a card has been refused.
        cards_->add_transaction({ .credit_card_id = *n.credit_card_id,
            .transaction_type = QString::fromLatin1(credit_cards::kCharge),
            .transaction_date = n.entry_date,
            .amount = n.amount,
            .document_no = n.document_no,
            .description = description,
            .source_type = QString::fromLatin1(kExpenseMovementSource),
            .source_id = entry_id });
    }
    return overview();
}

// The common gate for updating and deleting: gives the stored entry, or throws when it is missing
// or belongs to another area.
IncomeExpenseEntrySummary IncomeExpenseService::editable_entry(const QUuid& entry_id)
{
    // Taken before the read, so that the amount and account returned here still hold when the
    // caller writes.
    repository_.lock_entry(company_id_, entry_id);
    IncomeExpenseEntrySummary entry
        = common::found_or(repository_.get_entry(company_id_, entry_id), kEntryNotFound);
    if (!entry.is_editable()) {
        throw BusinessRuleError("Bu kayıt başka bir işlemden otomatik oluştu. Düzeltmeyi ilgili "
                                "iş, tahsilat veya ödeme ekranından yapın.");
    }
    return entry;
}

IncomeExpenseOverview IncomeExpenseService::update_entry(
    const UpdateIncomeExpenseEntryCommand& command)
{
    // The entry as stored, needed so that normalize_entry can undo its old effect on the account.
    const IncomeExpenseEntrySummary current = editable_entry(command.entry_id);
    Settled settled = normalize_entry(command, current);
    settled.command.entry_id = current.id;
    // No movement is posted here, unlike in create_entry: the repository adjusts the linked one,
    // and a second would count the amount twice.
    repository_.update_entry(company_id_, user_id_, settled.command, settled.currency);
    return overview();
}

IncomeExpenseOverview IncomeExpenseService::delete_entry(const QUuid& entry_id)
{
    // Called for its lock and its checks; the returned entry is not needed.
    editable_entry(entry_id);
    repository_.delete_entry(company_id_, user_id_, entry_id);
    return overview();
}

// Pays off all or part of a payable or personal expense from one account. Every check comes before
// the single write at the end.
IncomeExpenseOverview IncomeExpenseService::reimburse_personal_expense(
    const ReimbursePersonalExpenseCommand& command)
{
    // Held before the debt is read; otherwise two parallel payments of 70.00 could both fit into
    // an open debt of 100.00.
    repository_.lock_entry(company_id_, command.entry_id);
    const IncomeExpenseEntrySummary entry
        = common::found_or(repository_.get_entry(company_id_, command.entry_id),
            QStringLiteral("Gider kaydı bulunamadı."));
    if (!is(entry.entry_type, kExpense)
        || !(is(entry.payment_channel, kChannelPayable)
            || is(entry.payment_channel, kChannelPersonal))) {
        throw BusinessRuleError("Yalnızca şahıs cebinden ödenmiş veya henüz ödenmemiş gider "
                                "borcu kapatılabilir.");
    }
    ReimbursePersonalExpenseCommand n = command;
    n.amount = checked_money(command.amount);
    if (n.amount <= 0) {
        throw ValidationError("Geri ödeme tutarı sıfırdan büyük olmalıdır.");
    }
    // Part payments are allowed: an expense of 100.00 with 60.00 already reimbursed takes at most
    // 40.00 more.
    if (n.amount > entry.personal_outstanding()) {
        throw BusinessRuleError("Geri ödeme tutarı kalan şahıs borcunu aşamaz.");
    }
    // Counts the accounts named, so that none is refused as well as two or three. The branches
    // below depend on exactly one being set.
    const int sources = int(command.cash_account_id.has_value())
        + int(command.bank_account_id.has_value()) + int(command.credit_card_id.has_value());
    if (sources != 1) {
        throw ValidationError(
            "Geri ödeme için yalnızca bir kasa, banka veya kredi kartı seçilmelidir.");
    }
    if (command.cash_account_id) {
        cash_repository_.lock_accounts(company_id_, { *command.cash_account_id });
        const cash::CashAccountSummary box = cash_.summary_of(*command.cash_account_id);
        if (!box.is_active) {
            throw BusinessRuleError("Pasif kasa geri ödemede kullanılamaz.");
        }
        // The amount is taken over without conversion, so the account must share the currency of
        // the debt.
        if (box.currency != entry.currency) {
            throw BusinessRuleError("Gider ile geri ödeme kasasının para birimi aynı olmalıdır.");
        }
        // Compared with the plain balance: a reimbursement is always a new payment, so there is no
        // older movement to give back.
        if (n.amount > box.balance) {
            throw BusinessRuleError("Seçilen kasa bakiyesi geri ödeme için yetersiz.");
        }
    } else if (command.bank_account_id) {
        if (!bank_) {
            throw BusinessRuleError("Banka ödeme altyapısı kullanılamıyor.");
        }
        bank_repository_->lock_accounts(company_id_, { *command.bank_account_id });
        const bank::BankAccountSummary account = bank_->summary_of(*command.bank_account_id);
        if (!account.is_active) {
            throw BusinessRuleError("Pasif banka hesabı geri ödemede kullanılamaz.");
        }
        if (account.currency != entry.currency) {
            throw BusinessRuleError("Gider ile geri ödeme bankasının para birimi aynı olmalıdır.");
        }
        if (n.amount > account.balance) {
            throw BusinessRuleError("Seçilen banka bakiyesi geri ödeme için yetersiz.");
        }
    } else {
        // With exactly one account named and neither box nor bank, credit_card_id is known to be
        // set here.
        if (!cards_) {
            throw BusinessRuleError("Kredi kartı ödeme altyapısı kullanılamıyor.");
        }
        card_repository_->lock_card(company_id_, *command.credit_card_id);
        const credit_cards::CreditCardSummary card = cards_->summary_of(*command.credit_card_id);
        if (!card.is_active) {
            throw BusinessRuleError("Pasif kredi kartı geri ödemede kullanılamaz.");
        }
        if (card.currency != entry.currency) {
            throw BusinessRuleError("Gider ile kredi kartının para birimi aynı olmalıdır.");
        }
        if (n.amount > card.available_limit) {
            throw BusinessRuleError("Seçilen kredi kartının kullanılabilir limiti yetersiz.");
        }
    }
    common::check_date(command.reimbursement_date, QStringLiteral("Geri ödeme tarihi"));
    n.reimbursement_date = common::with_assumed_offset(command.reimbursement_date);
    n.notes = cleaned(command.notes);
    // This one call raises the reimbursed amount and writes the movement, so nothing is posted
    // through cash_, bank_ or cards_. The currency of the entry is also that of the account, as
    // checked above.
    repository_.reimburse_personal_expense(company_id_, user_id_, n, entry.currency);
    return overview();
}

} // namespace erp::application::income_expense
