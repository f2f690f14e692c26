// Cash boxes, bank accounts, company credit cards, customer and supplier accounts, income and
// expense.
#include "infrastructure/api/endpoint_support.h"

namespace erp::infrastructure::api {

using namespace endpoints;

namespace {

namespace malformed {
// Each text travels with an answer and its reader into summary_list or parse_summary. The texts
// differ by operation, not just by layout: fetching a statement, posting a movement and making a
// transfer all read cash statements, yet carry kCashStatement, kCashMovement and kCashTransfer, so
// the message tells which request got the bad answer.
const QString kCashList = QStringLiteral("Merkezi ERP kasa listesi geçersiz.");
const QString kCashAnswer = QStringLiteral("Merkezi ERP kasa yanıtı geçersiz.");
const QString kCashStatement = QStringLiteral("Merkezi ERP kasa ekstresi geçersiz.");
const QString kCashMovement = QStringLiteral("Merkezi ERP kasa hareketi yanıtı geçersiz.");
const QString kCashTransfer = QStringLiteral("Merkezi ERP virman yanıtı geçersiz.");
const QString kBankList = QStringLiteral("Merkezi ERP banka listesi geçersiz.");
const QString kBankAnswer = QStringLiteral("Merkezi ERP banka yanıtı geçersiz.");
const QString kBankStatement = QStringLiteral("Merkezi ERP banka ekstresi geçersiz.");
const QString kBankMovement = QStringLiteral("Merkezi ERP banka hareketi yanıtı geçersiz.");
const QString kBankTransfer = QStringLiteral("Merkezi ERP banka transferi yanıtı geçersiz.");
const QString kCardList = QStringLiteral("Merkezi ERP kredi kartı listesi geçersiz.");
const QString kCardAnswer = QStringLiteral("Merkezi ERP kredi kartı yanıtı geçersiz.");
const QString kPartyList = QStringLiteral("Merkezi ERP cari listesi geçersiz.");
const QString kPartyAnswer = QStringLiteral("Merkezi ERP cari yanıtı geçersiz.");
// Shared by the calls that fetch a card, add a contact and delete a contact. Posting a movement
// reads the same card layout but reports kPartyMovement instead.
const QString kPartyCard = QStringLiteral("Merkezi ERP cari detayı geçersiz.");
const QString kPartyMovement = QStringLiteral("Merkezi ERP cari hareketi geçersiz.");
const QString kCategoryList = QStringLiteral("Merkezi ERP gelir/gider kategori listesi geçersiz.");
const QString kCategoryAnswer = QStringLiteral("Merkezi ERP gelir/gider kategori yanıtı geçersiz.");
// Used for the plain fetch alone. Creating, editing, deleting and reimbursing an entry return the
// same overview layout, and each has its own text below.
const QString kOverview = QStringLiteral("Merkezi ERP gelir/gider özeti geçersiz.");
const QString kEntryCreated = QStringLiteral("Merkezi ERP gelir/gider kayıt yanıtı geçersiz.");
const QString kEntryUpdated = QStringLiteral("Merkezi ERP gelir/gider düzenleme yanıtı geçersiz.");
const QString kEntryDeleted = QStringLiteral("Merkezi ERP gelir/gider silme yanıtı geçersiz.");
const QString kReimbursement = QStringLiteral("Merkezi ERP geri ödeme yanıtı geçersiz.");
} // namespace malformed

// ---- Readers ----

// The arrays that each kind of answer reads element by element.
constexpr StreamedArrays kStatementArrays = { "transactions" };
// A dotted name reaches one level down, because a transfer answer holds two statements with a
// transactions array in each. The parts before the dot must stay equal to the keys that
// read_transfer looks up.
constexpr StreamedArrays kTransferArrays = { "source.transactions", "target.transactions" };
// Goes with every call whose answer is read by read_party_card, the writes included. A further
// array on the card needs its name here and a matching read there.
constexpr StreamedArrays kPartyCardArrays = { "transactions", "contacts" };
// Lists personal_payables too, although read_overview accepts an overview without it.
constexpr StreamedArrays kOverviewArrays = { "entries", "totals", "personal_payables" };

// Serves three places: the rows of the account list, the single account that a create or an active
// switch returns, and the account object inside a statement. A key added here is therefore
// expected in all three.
cash::CashAccountSummary read_cash_account(const Json& item)
{
    // Designated initialisers must follow the member order of the struct, so a new field goes at
    // the matching position or the code does not compile. A member left out here does not stop the
    // build; it just keeps its default. The totals and the balance are taken as received, with
    // nothing added up on this side.
    return { .id = read_uuid(item, "id"),
        .code = read_text(item, "code"),
        .name = read_text(item, "name"),
        .currency = read_text(item, "currency"),
        .opening_balance = read_decimal(item, "opening_balance"),
        .total_inflow = read_decimal(item, "total_inflow"),
        .total_outflow = read_decimal(item, "total_outflow"),
        .balance = read_decimal(item, "balance"),
        .is_active = read_bool(item, "is_active") };
}

// Turns one movement into a statement row. Money in and money out are two separate columns, and
// running_balance arrives with the row, so the rows can be shown without summing the ones before
// them.
cash::CashTransactionRow read_cash_row(const Json& item)
{
    // The document number, the description and the counter account name go through the optional
    // readers, since a movement may have none of them. The counter account is given by name only,
    // so a row cannot be used to open the other account.
    return { .id = read_uuid(item, "id"),
        .transaction_date = read_qdatetime(item, "transaction_date"),
        .transaction_type = read_text(item, "transaction_type"),
        .document_no = read_optional_text(item, "document_no"),
        .description = read_optional_text(item, "description"),
        .inflow = read_decimal(item, "inflow"),
        .outflow = read_decimal(item, "outflow"),
        .running_balance = read_decimal(item, "running_balance"),
        .currency = read_text(item, "currency"),
        .counter_cash_account_name = read_optional_text(item, "counter_cash_account_name") };
}

// Builds the statement that a fetch, a posted movement and both halves of a cash transfer have in
// common. It looks up its keys relative to the view it is given, which is what lets read_transfer
// hand it a nested object.
cash::CashAccountDetails read_cash_statement(AnswerView answer)
{
    const Json& account = read_object(answer, "account");
    // The account object and the transactions array are dealt with before the first field is read,
    // so an answer of the wrong overall shape is turned down before any row is converted.
    check_objects(answer, "transactions");
    return { .account = read_cash_account(account),
        .transactions = read_objects(answer, "transactions", read_cash_row) };
}

// A bank account has no code or name of its own: bank_name and iban are the required texts that
// identify it, while branch and account number may be missing.
bank::BankAccountSummary read_bank_account(const Json& item)
{
    // Fees have their own total beside inflow and outflow. All four figures and the balance are
    // kept as sent, so a screen that wants them combined has to do so itself.
    return { .id = read_uuid(item, "id"),
        .bank_name = read_text(item, "bank_name"),
        .bank_branch = read_optional_text(item, "bank_branch"),
        .account_number = read_optional_text(item, "account_number"),
        .iban = read_text(item, "iban"),
        .currency = read_text(item, "currency"),
        .opening_balance = read_decimal(item, "opening_balance"),
        .total_inflow = read_decimal(item, "total_inflow"),
        .total_outflow = read_decimal(item, "total_outflow"),
        .total_fees = read_decimal(item, "total_fees"),
        .balance = read_decimal(item, "balance"),
        .is_active = read_bool(item, "is_active") };
}

// Differs from a cash row in two ways: it has a reference_no in place of a document_no, and it has
// a fee column.
bank::BankTransactionRow read_bank_row(const Json& item)
{
    // The fee stays apart from outflow. A row sent with outflow 1000 and fee_amount 5 is kept as
    // 1000 and 5, never merged into 1005.
    return { .id = read_uuid(item, "id"),
        .transaction_date = read_qdatetime(item, "transaction_date"),
        .transaction_type = read_text(item, "transaction_type"),
        .reference_no = read_optional_text(item, "reference_no"),
        .description = read_optional_text(item, "description"),
        .inflow = read_decimal(item, "inflow"),
        .outflow = read_decimal(item, "outflow"),
        .fee_amount = read_decimal(item, "fee_amount"),
        .running_balance = read_decimal(item, "running_balance"),
        .currency = read_text(item, "currency"),
        .counter_bank_account_name = read_optional_text(item, "counter_bank_account_name") };
}

// Follows the same steps as read_cash_statement and can likewise be applied to a whole answer or
// to one half of a transfer.
bank::BankAccountDetails read_bank_statement(AnswerView answer)
{
    const Json& account = read_object(answer, "account");
    // Comes before the return so that the array is checked ahead of the account fields and the
    // rows.
    check_objects(answer, "transactions");
    return { .account = read_bank_account(account),
        .transactions = read_objects(answer, "transactions", read_bank_row) };
}

// {"source": statement, "target": statement}
template <typename Reader> auto read_transfer(AnswerView answer, Reader&& read_statement)
{
    // Both halves are looked up before either is read, so an answer without a target fails before
    // any work is spent on the source.
    const Json& source = read_object(answer, "source");
    const Json& target = read_object(answer, "target");
    // The view is narrowed to one half, and the statement reader then finds account and
    // transactions as if they stood at the top level. Source comes first in the pair and target
    // second; both have the same type, so the compiler would not notice a swap. The order in which
    // the two arguments are evaluated is not fixed by the language, so neither read may depend on
    // the other.
    return std::make_pair(
        read_statement(answer.within(source)), read_statement(answer.within(target)));
}

// Used for the list and for the card that a create or an active switch returns. There is no
// statement reader for cards; the totals in this summary are what is read about charges and
// payments.
credit_cards::CreditCardSummary read_credit_card(const Json& item)
{
    // last_four is read as text, which keeps leading zeros: "0042" stays "0042", where a number
    // would become 42. The outstanding debt and the available limit are received values and are
    // not derived from the limit, charges and payments next to them.
    return { .id = read_uuid(item, "id"),
        .bank_name = read_text(item, "bank_name"),
        .card_name = read_text(item, "card_name"),
        .last_four = read_text(item, "last_four"),
        .card_holder = read_optional_text(item, "card_holder"),
        .currency = read_text(item, "currency"),
        .credit_limit = read_decimal(item, "credit_limit"),
        .opening_debt = read_decimal(item, "opening_debt"),
        .total_charges = read_decimal(item, "total_charges"),
        .total_payments = read_decimal(item, "total_payments"),
        .outstanding_debt = read_decimal(item, "outstanding_debt"),
        .available_limit = read_decimal(item, "available_limit"),
        .is_active = read_bool(item, "is_active") };
}

// Reads a party from a list item, from the answer to a write, and from the top level of a full
// card, where read_party_card passes the whole answer. Its keys must therefore exist in all of
// these layouts.
parties::PartySummary read_party(const Json& item)
{
    // is_active and is_deleted are independent flags. A party can be switched off without being
    // deleted, so code that filters parties has to look at both.
    return { .id = read_uuid(item, "id"),
        .code = read_text(item, "code"),
        .party_type = read_text(item, "party_type"),
        .name = read_text(item, "name"),
        .legal_name = read_optional_text(item, "legal_name"),
        .authorized_person = read_optional_text(item, "authorized_person"),
        .phone = read_optional_text(item, "phone"),
        .email = read_optional_text(item, "email"),
        .tax_number = read_optional_text(item, "tax_number"),
        .balance = read_decimal(item, "balance"),
        .is_active = read_bool(item, "is_active"),
        .is_deleted = read_bool(item, "is_deleted") };
}

// Unlike cash and bank rows, a party row has no id, so a caller cannot address a single movement
// through it. Amounts come as debit and credit columns.
parties::PartyTransactionRow read_party_row(const Json& item)
{
    // The currency belongs to the row, not to the card, so rows of one party may differ in
    // currency and should not be added up without looking at it.
    return { .transaction_date = read_qdatetime(item, "transaction_date"),
        .document_type = read_text(item, "document_type"),
        .document_no = read_optional_text(item, "document_no"),
        .description = read_optional_text(item, "description"),
        .debit = read_decimal(item, "debit"),
        .credit = read_decimal(item, "credit"),
        .running_balance = read_decimal(item, "running_balance"),
        .currency = read_text(item, "currency") };
}

// The id read here is what delete_party_contact needs as its contact_id. Name is the only text a
// contact must have.
parties::PartyContactSummary read_contact(const Json& item)
{
    return { .id = read_uuid(item, "id"),
        .name = read_text(item, "name"),
        .title = read_optional_text(item, "title"),
        .phone = read_optional_text(item, "phone"),
        .email = read_optional_text(item, "email"),
        .is_primary = read_bool(item, "is_primary") };
}

// The party keys at the top level, the card keys beside them, then the statement and contacts.
parties::PartyDetails read_party_card(AnswerView answer)
{
    // Both arrays are checked before the party fields, so a card without its statement or contacts
    // is refused before anything is converted.
    check_objects(answer, "transactions");
    check_objects(answer, "contacts");
    // The party keys lie at the top level of the card and not under an object of their own, so the
    // whole answer goes to the list reader. That keeps the rules for required and optional keys
    // the same in the list and on the card.
    const parties::PartySummary party = read_party(answer);
    // The card is filled by assignment, so nothing enforces completeness. A field added to
    // PartySummary and read_party reaches the card only if a copy line is added below as well.
    parties::PartyDetails card;
    card.id = party.id;
    card.code = party.code;
    card.party_type = party.party_type;
    card.name = party.name;
    card.legal_name = party.legal_name;
    card.authorized_person = party.authorized_person;
    card.phone = party.phone;
    card.email = party.email;
    card.tax_number = party.tax_number;
    card.balance = party.balance;
    card.is_active = party.is_active;
    card.is_deleted = party.is_deleted;
    // From here on come the keys that the list does not read. These five texts are optional;
    // risk_limit and default_currency after them are read as required.
    card.tax_office = read_optional_text(answer, "tax_office");
    card.national_id = read_optional_text(answer, "national_id");
    card.iban = read_optional_text(answer, "iban");
    card.address = read_optional_text(answer, "address");
    card.notes = read_optional_text(answer, "notes");
    card.risk_limit = read_decimal(answer, "risk_limit");
    card.default_currency = read_text(answer, "default_currency");
    // The rows are converted last, after the party and card fields, so a bad field at the top
    // level ends the read before a long statement is walked.
    card.transactions = read_objects(answer, "transactions", read_party_row);
    card.contacts = read_objects(answer, "contacts", read_contact);
    return card;
}

// The same reader serves the category list and the answer to creating one. category_type stays
// plain text and is not checked against known values here.
income_expense::IncomeExpenseCategorySummary read_category(const Json& item)
{
    return { .id = read_uuid(item, "id"),
        .code = read_text(item, "code"),
        .name = read_text(item, "name"),
        .category_type = read_text(item, "category_type") };
}

// One row of the overview. It repeats the code and name of the category and the names of the
// accounts beside their ids, so the row can be shown without another request.
income_expense::IncomeExpenseEntrySummary read_entry(const Json& item)
{
    // The cash account, bank account and credit card are all optional, so a row may have none of
    // them. The payment_channel text is required and remains to tell how the entry was paid.
    // reimbursed_amount stands beside amount as a figure of its own; amount is not reduced by it.
    return { .id = read_uuid(item, "id"),
        .entry_date = read_qdatetime(item, "entry_date"),
        .entry_type = read_text(item, "entry_type"),
        .category_id = read_uuid(item, "category_id"),
        .category_code = read_text(item, "category_code"),
        .category_name = read_text(item, "category_name"),
        .cash_account_id = read_optional_uuid(item, "cash_account_id"),
        .cash_account_code = read_optional_text(item, "cash_account_code"),
        .cash_account_name = read_optional_text(item, "cash_account_name"),
        .document_no = read_optional_text(item, "document_no"),
        .description = read_optional_text(item, "description"),
        .amount = read_decimal(item, "amount"),
        .currency = read_text(item, "currency"),
        .payment_channel = read_text(item, "payment_channel"),
        .paid_by_name = read_optional_text(item, "paid_by_name"),
        .reimbursed_amount = read_decimal(item, "reimbursed_amount"),
        .source_type = read_optional_text(item, "source_type"),
        .bank_account_id = read_optional_uuid(item, "bank_account_id"),
        .bank_account_name = read_optional_text(item, "bank_account_name"),
        .credit_card_id = read_optional_uuid(item, "credit_card_id"),
        .credit_card_name = read_optional_text(item, "credit_card_name") };
}

// One total holds the income and expense of a single currency. Entries in two currencies thus need
// two totals, and no conversion takes place here.
income_expense::IncomeExpenseCurrencyTotal read_currency_total(const Json& item)
{
    return { .currency = read_text(item, "currency"),
        .total_income = read_decimal(item, "total_income"),
        .total_expense = read_decimal(item, "total_expense") };
}

// The key of such a total is the name together with the currency, so the same person may appear
// more than once. The name is required here, while on an entry it is optional.
income_expense::PersonalPayableTotal read_personal_payable(const Json& item)
{
    return { .paid_by_name = read_text(item, "paid_by_name"),
        .currency = read_text(item, "currency"),
        .amount = read_decimal(item, "amount") };
}

// Reads the answer of all five overview calls. Each write returns the complete overview, so a
// caller replaces what it shows and does not patch single rows.
income_expense::IncomeExpenseOverview read_overview(AnswerView answer)
{
    // entries and totals are read as required arrays. personal_payables uses the optional reader,
    // so an answer without it is still accepted.
    return { .entries = read_objects(answer, "entries", read_entry),
        .totals = read_objects(answer, "totals", read_currency_total),
        .personal_payables
        = read_optional_objects(answer, "personal_payables", read_personal_payable) };
}

// ---- Bodies ----

Json party_card_body(const auto& command)
{
    // Creating and updating share this body, so both command types must have every member named
    // here. The party id is not among the keys, as an update puts it in the path. The active flag
    // is, which means an update sends it too and must hold the current value if it is not meant to
    // change.
    return object({ { "code", encode(command.code) }, { "party_type", encode(command.party_type) },
        { "name", encode(command.name) }, { "legal_name", encode(command.legal_name) },
        { "authorized_person", encode(command.authorized_person) },
        { "phone", encode(command.phone) }, { "email", encode(command.email) },
        { "tax_office", encode(command.tax_office) }, { "tax_number", encode(command.tax_number) },
        { "national_id", encode(command.national_id) }, { "iban", encode(command.iban) },
        { "address", encode(command.address) }, { "notes", encode(command.notes) },
        { "risk_limit", encode(command.risk_limit) },
        { "default_currency", encode(command.default_currency) },
        { "is_active", encode(command.is_active) } });
}

// Works for the create and the update command alike, provided both keep the same member names. The
// id of the edited entry goes in the path.
Json entry_body(const auto& command)
{
    // The three account keys are present in each request, with id_or_none covering the ones not
    // chosen. The reimbursed amount and source type that read_entry reads are not sent, so an edit
    // cannot set them through this body.
    return object({ { "entry_type", encode(command.entry_type) },
        { "category_id", encode(command.category_id) },
        { "cash_account_id", id_or_none(command.cash_account_id) },
        { "bank_account_id", id_or_none(command.bank_account_id) },
        { "credit_card_id", id_or_none(command.credit_card_id) },
        { "entry_date", encode(command.entry_date) }, { "amount", encode(command.amount) },
        { "document_no", encode(command.document_no) },
        { "description", encode(command.description) },
        { "payment_channel", encode(command.payment_channel) },
        { "currency", encode(command.currency) },
        { "paid_by_name", encode(command.paid_by_name) } });
}

} // namespace

// ---- Cash boxes ----

std::vector<cash::CashAccountSummary> ErpApiClient::list_cash_accounts()
{
    // The reader is applied to the items one at a time, so read_cash_account needs to know nothing
    // about the list around it.
    return summary_list(get(*this, QStringLiteral("/v1/cash/accounts"), kItems),
        malformed::kCashList, read_cash_account);
}

// The command has no id to send; the caller learns the new id from the returned summary, which
// also saves it a reload of the list.
cash::CashAccountSummary ErpApiClient::create_cash_account(
    const cash::CreateCashAccountCommand& command)
{
    // Of the money figures only the opening balance is sent. Inflow, outflow and balance exist
    // solely in the answer.
    const Json body = object({ { "code", encode(command.code) }, { "name", encode(command.name) },
        { "currency", encode(command.currency) },
        { "opening_balance", encode(command.opening_balance) },
        { "is_active", encode(command.is_active) } });
    return parse_summary(call(*this, "POST", QStringLiteral("/v1/cash/accounts"), body),
        malformed::kCashAnswer, read_cash_account);
}

// Returns the account together with its movements, so the summary and the rows come from the same
// answer and belong together.
cash::CashAccountDetails ErpApiClient::cash_account_details(const QUuid& cash_account_id)
{
    return parse_summary(get(*this, path("/v1/cash/accounts/", cash_account_id), kStatementArrays),
        malformed::kCashStatement, read_cash_statement);
}

// Changes the flag alone, through its own sub-path, and leaves name, currency and opening balance
// out of the request.
cash::CashAccountSummary ErpApiClient::set_cash_account_active(
    const QUuid& cash_account_id, bool is_active)
{
    // The answer is the full account, so the caller can replace its row with the returned one.
    return parse_summary(
        call(*this, "PATCH", path("/v1/cash/accounts/", cash_account_id, "/active"),
            active_flag(is_active)),
        malformed::kCashAnswer, read_cash_account);
}

void ErpApiClient::delete_cash_account(const QUuid& cash_account_id)
{
    // The answer is dropped and nothing is returned, so the caller has to remove the account from
    // its own list or load the list again.
    call(*this, "DELETE", path("/v1/cash/accounts/", cash_account_id));
}

// The account id is taken from the command and put in the path, not in the body. What comes back
// is the whole statement, so the caller gets the new running balances and has no need to work them
// out.
cash::CashAccountDetails ErpApiClient::add_cash_transaction(
    const cash::CreateCashTransactionCommand& command)
{
    // party_id, source_type and source_id stay on the desktop.
    const Json body = object({ { "transaction_type", encode(command.transaction_type) },
        { "transaction_date", encode(command.transaction_date) },
        { "amount", encode(command.amount) }, { "document_no", encode(command.document_no) },
        { "description", encode(command.description) } });
    // Because the answer is a full statement and not a single row, the call has to name
    // kStatementArrays as the fetch does.
    return parse_summary(
        call(*this, "POST", path("/v1/cash/accounts/", command.cash_account_id, "/transactions"),
            body, kStatementArrays),
        malformed::kCashMovement, read_cash_statement);
}

// One request covers both sides. The returned pair holds the source statement first and the target
// statement second, so both screens can be refreshed from it.
std::pair<cash::CashAccountDetails, cash::CashAccountDetails> ErpApiClient::transfer_cash(
    const cash::CreateCashTransferCommand& command)
{
    // Only the target goes in the body; the source is part of the path. Date, amount, document
    // number and description are sent once and so apply to the transfer as a whole.
    const Json body = object({ { "target_cash_account_id", encode(command.target_cash_account_id) },
        { "transaction_date", encode(command.transaction_date) },
        { "amount", encode(command.amount) }, { "document_no", encode(command.document_no) },
        { "description", encode(command.description) } });
    // read_transfer needs to be told which statement reader to use, while parse_summary expects a
    // reader with one argument. The lambda closes that gap by fixing read_cash_statement.
    return parse_summary(
        call(*this, "POST",
            path("/v1/cash/accounts/", command.source_cash_account_id, "/transfers"), body,
            kTransferArrays),
        malformed::kCashTransfer,
        [](AnswerView answer) { return read_transfer(answer, read_cash_statement); });
}

// ---- Bank accounts ----

std::vector<bank::BankAccountSummary> ErpApiClient::list_bank_accounts()
{
    return summary_list(get(*this, QStringLiteral("/v1/bank/accounts"), kItems),
        malformed::kBankList, read_bank_account);
}

bank::BankAccountSummary ErpApiClient::create_bank_account(
    const bank::CreateBankAccountCommand& command)
{
    // The body matches the editable part of read_bank_account. Totals, fees and balance are left
    // out, since they are read from the answer.
    const Json body = object({ { "bank_name", encode(command.bank_name) },
        { "bank_branch", encode(command.bank_branch) },
        { "account_number", encode(command.account_number) }, { "iban", encode(command.iban) },
        { "currency", encode(command.currency) },
        { "opening_balance", encode(command.opening_balance) },
        { "is_active", encode(command.is_active) } });
    return parse_summary(call(*this, "POST", QStringLiteral("/v1/bank/accounts"), body),
        malformed::kBankAnswer, read_bank_account);
}

bank::BankAccountDetails ErpApiClient::bank_account_details(const QUuid& bank_account_id)
{
    // The same path without a suffix serves delete_bank_account; the HTTP method alone tells the
    // two apart.
    return parse_summary(get(*this, path("/v1/bank/accounts/", bank_account_id), kStatementArrays),
        malformed::kBankStatement, read_bank_statement);
}

bank::BankAccountSummary ErpApiClient::set_bank_account_active(
    const QUuid& bank_account_id, bool is_active)
{
    // Only the flag is sent, and the complete account comes back, with its totals.
    return parse_summary(
        call(*this, "PATCH", path("/v1/bank/accounts/", bank_account_id, "/active"),
            active_flag(is_active)),
        malformed::kBankAnswer, read_bank_account);
}

void ErpApiClient::delete_bank_account(const QUuid& bank_account_id)
{
    // As nothing is read from the answer, a caller that shows the account must drop it on its own
    // side.
    call(*this, "DELETE", path("/v1/bank/accounts/", bank_account_id));
}

bank::BankAccountDetails ErpApiClient::add_bank_transaction(
    const bank::CreateBankTransactionCommand& command)
{
    // party_id, source_type and source_id stay on the desktop.
    const Json body = object({ { "transaction_type", encode(command.transaction_type) },
        { "transaction_date", encode(command.transaction_date) },
        { "amount", encode(command.amount) }, { "fee_amount", encode(command.fee_amount) },
        { "reference_no", encode(command.reference_no) },
        { "description", encode(command.description) } });
    // The statement replaces the one the caller holds. It includes the new movement and the
    // balances that follow from it.
    return parse_summary(
        call(*this, "POST", path("/v1/bank/accounts/", command.bank_account_id, "/transactions"),
            body, kStatementArrays),
        malformed::kBankMovement, read_bank_statement);
}

// Works like transfer_cash, with a fee added and reference_no in place of document_no.
std::pair<bank::BankAccountDetails, bank::BankAccountDetails> ErpApiClient::transfer_bank(
    const bank::CreateBankTransferCommand& command)
{
    // The fee is a key of its own and is not folded into the amount: moving 1000 with a fee of 5
    // is sent as 1000 and 5. Which side bears it is not stated in this request.
    const Json body = object({ { "target_bank_account_id", encode(command.target_bank_account_id) },
        { "transaction_date", encode(command.transaction_date) },
        { "amount", encode(command.amount) }, { "fee_amount", encode(command.fee_amount) },
        { "reference_no", encode(command.reference_no) },
        { "description", encode(command.description) } });
    // The fixed read_bank_statement reads both halves. The paths in kTransferArrays fit because
    // cash and bank transfers use the same source and target layout.
    return parse_summary(
        call(*this, "POST",
            path("/v1/bank/accounts/", command.source_bank_account_id, "/transfers"), body,
            kTransferArrays),
        malformed::kBankTransfer,
        [](AnswerView answer) { return read_transfer(answer, read_bank_statement); });
}

// ---- Company credit cards ----

std::vector<credit_cards::CreditCardSummary> ErpApiClient::list_credit_cards()
{
    return summary_list(get(*this, QStringLiteral("/v1/credit-cards"), kItems),
        malformed::kCardList, read_credit_card);
}

credit_cards::CreditCardSummary ErpApiClient::create_credit_card(
    const credit_cards::CreateCreditCardCommand& command)
{
    // The last four digits go out as the text the caller gave, without a length or digit check at
    // this point. The opening debt is sent, while the outstanding debt and available limit come
    // back in the answer.
    const Json body = object({ { "bank_name", encode(command.bank_name) },
        { "card_name", encode(command.card_name) }, { "last_four", encode(command.last_four) },
        { "card_holder", encode(command.card_holder) }, { "currency", encode(command.currency) },
        { "credit_limit", encode(command.credit_limit) },
        { "opening_debt", encode(command.opening_debt) },
        { "is_active", encode(command.is_active) } });
    return parse_summary(call(*this, "POST", QStringLiteral("/v1/credit-cards"), body),
        malformed::kCardAnswer, read_credit_card);
}

credit_cards::CreditCardSummary ErpApiClient::set_credit_card_active(
    const QUuid& credit_card_id, bool is_active)
{
    // The answer is the whole card, so its debt and available limit are refreshed along with the
    // flag.
    return parse_summary(call(*this, "PATCH", path("/v1/credit-cards/", credit_card_id, "/active"),
                             active_flag(is_active)),
        malformed::kCardAnswer, read_credit_card);
}

void ErpApiClient::delete_credit_card(const QUuid& credit_card_id)
{
    call(*this, "DELETE", path("/v1/credit-cards/", credit_card_id));
}

// ---- Customer and supplier accounts ----

std::vector<parties::PartySummary> ErpApiClient::list_parties(bool include_deleted)
{
    // The parameter is left out when deleted parties are not wanted; false is never sent. The
    // plain path therefore relies on the server's default.
    const QString target = include_deleted ? QStringLiteral("/v1/parties?include_deleted=true")
                                           : QStringLiteral("/v1/parties");
    return summary_list(get(*this, target, kItems), malformed::kPartyList, read_party);
}

// The result is the summary and not the full card. Tax office, address, notes and the like are
// sent but have to be fetched with party_details to be read back.
parties::PartySummary ErpApiClient::create_party(const parties::CreatePartyCommand& command)
{
    return parse_summary(
        call(*this, "POST", QStringLiteral("/v1/parties"), party_card_body(command)),
        malformed::kPartyAnswer, read_party);
}

parties::PartyDetails ErpApiClient::party_details(const QUuid& party_id)
{
    // Fetches the statement and the contacts in one answer, so a card needs a single request.
    return parse_summary(get(*this, path("/v1/parties/", party_id), kPartyCardArrays),
        malformed::kPartyCard, read_party_card);
}

// Sends the complete card and not a list of changes. The command should be filled from the current
// card first, because a value left blank in it is sent as blank too.
parties::PartySummary ErpApiClient::update_party(const parties::UpdatePartyCommand& command)
{
    return parse_summary(
        call(*this, "PUT", path("/v1/parties/", command.party_id), party_card_body(command)),
        malformed::kPartyAnswer, read_party);
}

parties::PartySummary ErpApiClient::set_party_active(const QUuid& party_id, bool is_active)
{
    // Useful where just the flag changes, since update_party would need all the other fields as
    // well.
    return parse_summary(
        call(*this, "PATCH", path("/v1/parties/", party_id, "/active"), active_flag(is_active)),
        malformed::kPartyAnswer, read_party);
}

void ErpApiClient::delete_party(const QUuid& party_id)
{
    call(*this, "DELETE", path("/v1/parties/", party_id));
}

parties::PartySummary ErpApiClient::restore_party(const QUuid& party_id)
{
    // The counterpart of delete_party. It has no body to send, and unlike the delete it returns
    // the party, so the caller can put the row back with its current flags.
    return parse_summary(call(*this, "POST", path("/v1/parties/", party_id, "/restore")),
        malformed::kPartyAnswer, read_party);
}

parties::PartyDetails ErpApiClient::add_party_contact(
    const parties::CreatePartyContactCommand& command)
{
    // The party id is in the path. The contact has no id yet; it appears in the contact list of
    // the returned card.
    const Json body = object({ { "name", encode(command.name) }, { "title", encode(command.title) },
        { "phone", encode(command.phone) }, { "email", encode(command.email) },
        { "is_primary", encode(command.is_primary) } });
    // The whole card comes back, not just the new contact, so other contacts are refreshed too,
    // for instance their is_primary flags.
    return parse_summary(call(*this, "POST", path("/v1/parties/", command.party_id, "/contacts"),
                             body, kPartyCardArrays),
        malformed::kPartyCard, read_party_card);
}

parties::PartyDetails ErpApiClient::delete_party_contact(
    const QUuid& party_id, const QUuid& contact_id)
{
    // path takes one id and a fixed suffix, so the second id is appended by hand. The result has
    // the form /v1/parties/<party id>/contacts/<contact id>; the suffix must keep its closing
    // slash or the id would run into the word before it.
    const QString target = path("/v1/parties/", party_id, "/contacts/") + uuid_text(contact_id);
    // nullopt stands for the absent body and is needed so that the array names land in the last
    // parameter. Unlike the deletes that return nothing, this one gives back the party's card.
    return parse_summary(call(*this, "DELETE", target, std::nullopt, kPartyCardArrays),
        malformed::kPartyCard, read_party_card);
}

// The cash and bank accounts are not part of the command and are handed in separately, next to it.
parties::PartyDetails ErpApiClient::add_party_transaction(
    const parties::CreatePartyTransactionCommand& command,
    const std::optional<QUuid>& cash_account_id, const std::optional<QUuid>& bank_account_id)
{
    // Both account keys are written in every case, with id_or_none handling a missing id. The
    // function does not insist on exactly one of them, so the choice is up to the caller.
    const Json body = object({ { "transaction_type", encode(command.transaction_type) },
        { "transaction_date", encode(command.transaction_date) },
        { "amount", encode(command.amount) }, { "document_no", encode(command.document_no) },
        { "description", encode(command.description) }, { "due_date", encode(command.due_date) },
        { "currency", encode(command.currency) },
        { "cash_account_id", id_or_none(cash_account_id) },
        { "bank_account_id", id_or_none(bank_account_id) } });
    return parse_summary(
        call(*this, "POST", path("/v1/parties/", command.party_id, "/transactions"), body,
            kPartyCardArrays),
        malformed::kPartyMovement, read_party_card);
}

// ---- Income and expense ----

std::vector<income_expense::IncomeExpenseCategorySummary>
ErpApiClient::list_income_expense_categories()
{
    return summary_list(get(*this, QStringLiteral("/v1/income-expense/categories"), kItems),
        malformed::kCategoryList, read_category);
}

income_expense::IncomeExpenseCategorySummary ErpApiClient::create_income_expense_category(
    const income_expense::CreateIncomeExpenseCategoryCommand& command)
{
    // code, name and type are all that a category has besides its id, so the returned summary
    // repeats them and adds the id.
    const Json body = object({ { "code", encode(command.code) }, { "name", encode(command.name) },
        { "category_type", encode(command.category_type) } });
    return parse_summary(call(*this, "POST", QStringLiteral("/v1/income-expense/categories"), body),
        malformed::kCategoryAnswer, read_category);
}

income_expense::IncomeExpenseOverview ErpApiClient::income_expense_overview()
{
    // A plain fetch without parameters: no period or filter can be passed, so any narrowing
    // happens after the overview has been read.
    return parse_summary(get(*this, QStringLiteral("/v1/income-expense/overview"), kOverviewArrays),
        malformed::kOverview, read_overview);
}

income_expense::IncomeExpenseOverview ErpApiClient::create_income_expense_entry(
    const income_expense::CreateIncomeExpenseEntryCommand& command)
{
    // The caller gets the full overview and not the new entry alone, so the currency totals and
    // personal payables match the entry list.
    return parse_summary(call(*this, "POST", QStringLiteral("/v1/income-expense/entries"),
                             entry_body(command), kOverviewArrays),
        malformed::kEntryCreated, read_overview);
}

income_expense::IncomeExpenseOverview ErpApiClient::update_income_expense_entry(
    const income_expense::UpdateIncomeExpenseEntryCommand& command)
{
    // The entry id goes in the path, and the body is the full set of values, as for a new entry.
    // Fields that should stay the same must be filled in too.
    return parse_summary(call(*this, "PUT", path("/v1/income-expense/entries/", command.entry_id),
                             entry_body(command), kOverviewArrays),
        malformed::kEntryUpdated, read_overview);
}

income_expense::IncomeExpenseOverview ErpApiClient::delete_income_expense_entry(
    const QUuid& entry_id)
{
    // Here the answer to a delete matters, because removing an entry also affects the totals. The
    // nullopt marks the missing body and keeps kOverviewArrays in its place.
    return parse_summary(call(*this, "DELETE", path("/v1/income-expense/entries/", entry_id),
                             std::nullopt, kOverviewArrays),
        malformed::kEntryDeleted, read_overview);
}

// Records a repayment against an existing entry, whose id goes in the path. The three account ids
// tell where the money comes from.
income_expense::IncomeExpenseOverview ErpApiClient::reimburse_personal_expense(
    const income_expense::ReimbursePersonalExpenseCommand& command)
{
    // The amount is given by the caller and not taken from the entry. For an entry of 500 a
    // command with 200 sends 200; no remaining sum is worked out here.
    const Json body = object({ { "cash_account_id", id_or_none(command.cash_account_id) },
        { "bank_account_id", id_or_none(command.bank_account_id) },
        { "credit_card_id", id_or_none(command.credit_card_id) },
        { "reimbursement_date", encode(command.reimbursement_date) },
        { "amount", encode(command.amount) }, { "notes", encode(command.notes) } });
    // The repayment is no separate object in the result. It shows in the fresh overview, where an
    // entry has its reimbursed_amount and a person their payable total.
    return parse_summary(
        call(*this, "POST",
            path("/v1/income-expense/entries/", command.entry_id, "/reimbursements"), body,
            kOverviewArrays),
        malformed::kReimbursement, read_overview);
}

} // namespace erp::infrastructure::api
