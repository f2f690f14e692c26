/*
 * Builds one form for income and expense entries alike and turns its state into form data. The
 * constructor fills all lists and rows, loads the entry of an edit, brings the labels up to date
 * and connects the change signals last. From then on channel_changed() shows the rows that the
 * chosen payment source needs, and the three account handlers keep the info labels in step with
 * their lists. The lists carry ids or codes as item data, and data() reads those, not the labels.
 */
#include "presentation/qt/income_expense/income_expense_entry_dialog.h"

#include "presentation/qt/income_expense/income_expense_texts.h"
#include "presentation/qt/widgets/form_dialog.h"
#include "presentation/qt/widgets/screen_kit.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

namespace erp::presentation {

namespace {

using namespace application::income_expense;

// One payment source. `code` becomes the item data and `label` the text; `income` tells whether an
// income entry may use the source too. An expense entry is offered every row of the table.
struct Channel {
    const char* code;
    const char* label;
    bool income;
};
// The order here is the order of the list, so the first row is what a new entry starts with. An
// income entry skips the three rows marked false and is left with cash, bank and barter.
constexpr Channel kChannels[] = {
    { kChannelCash, "Şirket kasasından / kasaya", true },
    { kChannelBank, "Şirket bankasından / bankaya", true },
    { kChannelCreditCard, "Kredi kartından ödendi", false },
    { kChannelPersonal, "Şahıs cebinden ödendi", false },
    { kChannelPayable, "Henüz ödenmedi (şirket borcu)", false },
    { kChannelBarter, "Takas / Mahsuplaşma", true },
};
constexpr const char* kCurrencies[] = { "TRY", "USD", "EUR" };

bool is(const QString& value, const char* code)
{
    return value == QLatin1String(code);
}

// Explains what the chosen source will do to the books. Only cash and bank word it by direction.
// The last text is for barter, and it also answers any code that no test above matched.
QString help_text(const QString& channel, bool income)
{
    if (is(channel, kChannelCash)) {
        return income ? QStringLiteral("Bu kayıt aynı anda kasaya giriş hareketi oluşturacaktır.")
                      : QStringLiteral("Bu kayıt aynı anda kasadan çıkış hareketi oluşturacaktır.");
    }
    if (is(channel, kChannelBank)) {
        return income ? QStringLiteral("Bu kayıt aynı anda seçilen banka hesabına giriş "
                                       "hareketini oluşturacaktır.")
                      : QStringLiteral("Bu kayıt aynı anda seçilen banka hesabından çıkış "
                                       "hareketini oluşturacaktır.");
    }
    if (is(channel, kChannelCreditCard)) {
        return QStringLiteral("Gider seçilen kredi kartından ödenir. Banka veya kasa bakiyesi "
                              "değişmez; kart borcu artar ve kullanılabilir limit azalır.");
    }
    if (is(channel, kChannelPersonal)) {
        return QStringLiteral("Bu gider şirket giderine yazılır; şirket kasası azalmaz. Tutar, "
                              "cebinden ödeyen kişiye şirket borcu olarak izlenir.");
    }
    if (is(channel, kChannelPayable)) {
        return QStringLiteral("Gider kaydedilir; henüz kasa çıkışı yapılmaz. Tutar, seçilen kişi "
                              "veya kuruma ödenecek şirket borcu olarak izlenir.");
    }
    return QStringLiteral("Takas veya mahsuplaşma finansal kayda girer; şirket kasasını "
                          "artırmaz ya da azaltmaz.");
}

QString balance_info(const QString& currency, const core::Decimal& balance)
{
    return QStringLiteral("Para birimi: %1 · Kullanılabilir bakiye: %2")
        .arg(currency, income_expense_money(balance, currency));
}

// Chooses the item carrying `id`; when the list has none, `kept` (the entry's stored item,
// which the lists no longer offer) is added at the end and chosen. Nothing happens for an
// entry without that id.
void choose(QComboBox* list, const std::optional<QUuid>& id, const QString& kept)
{
    if (!id) {
        return;
    }
    int index = list->findData(*id);
    if (index < 0) {
        // An account added this way has no record in the dialog's account vectors. find_by_id()
        // then finds nothing for it, and the info label says that the stored account is no longer
        // among the active ones.
        list->addItem(kept, *id);
        index = list->count() - 1;
    }
    list->setCurrentIndex(index);
}

// Null when the list has no current item or when no record has the id. The pointer goes into
// `records`, so it holds only as long as that vector is left unchanged.
template <typename Record>
const Record* find_by_id(const std::vector<Record>& records, const QVariant& id)
{
    if (!id.isValid()) {
        return nullptr;
    }
    const QUuid wanted = id.toUuid();
    const auto found = std::find_if(
        records.begin(), records.end(), [&](const Record& record) { return record.id == wanted; });
    return found == records.end() ? nullptr : &*found;
}

// An empty list has no current item and its data is an invalid variant; that becomes "none" here
// instead of a null id that would look like a choice.
std::optional<QUuid> chosen_id(const QComboBox* list)
{
    const QVariant id = list->currentData();
    return id.isValid() ? std::optional<QUuid>(id.toUuid()) : std::nullopt;
}

// Missing and empty parts are dropped before joining, so no separator is left dangling: "A", an
// empty text and "B" give "A · B".
QString joined(std::initializer_list<std::optional<QString>> parts)
{
    QStringList texts;
    for (const std::optional<QString>& part : parts) {
        if (part && !part->isEmpty()) {
            texts.append(*part);
        }
    }
    return texts.join(QStringLiteral(" · "));
}

} // namespace

// The categories are needed only to fill their list and are not kept. The three account vectors
// become members because the info labels look up balances and limits later; the body must read the
// members, as the parameters have been moved from.
IncomeExpenseEntryDialog::IncomeExpenseEntryDialog(const QString& entry_type,
    std::vector<IncomeExpenseCategorySummary> categories,
    std::vector<CashAccountSummary> cash_accounts, std::vector<BankAccountSummary> bank_accounts,
    std::vector<CreditCardSummary> credit_cards, QWidget* parent,
    const std::optional<IncomeExpenseEntrySummary>& entry)
    : QDialog(parent)
    , entry_type_(entry_type)
    , cash_accounts_(std::move(cash_accounts))
    , bank_accounts_(std::move(bank_accounts))
    , credit_cards_(std::move(credit_cards))
{
    const bool income = is(entry_type_, kIncome);
    QString title = income ? QStringLiteral("Gelir Kaydı") : QStringLiteral("Gider Kaydı");
    if (entry) {
        title += QStringLiteral(" Düzenle");
    }
    const FormDialog frame
        = form_dialog(*this, title, title, QString(), QStringLiteral("Kaydet"), 640);
    form_ = frame.form;
    help_ = new QLabel(this);
    help_->setObjectName(QStringLiteral("entryHelp"));
    help_->setTextFormat(Qt::PlainText);
    help_->setWordWrap(true);
    frame.layout->insertWidget(1, help_);

    date_ = now_date_time_edit(this);
    category_ = new QComboBox(this);
    for (const IncomeExpenseCategorySummary& category : categories) {
        category_->addItem(category_text(category.code, category.name), category.id);
    }
    channel_ = new QComboBox(this);
    for (const Channel& channel : kChannels) {
        if (income && !channel.income) {
            continue;
        }
        channel_->addItem(QString::fromUtf8(channel.label), QString::fromLatin1(channel.code));
    }
    cash_ = new QComboBox(this);
    for (const CashAccountSummary& box : cash_accounts_) {
        cash_->addItem(
            joined({ box.code, box.name, income_expense_money(box.balance, box.currency) }),
            box.id);
    }
    cash_info_ = new QLabel(this);
    cash_info_->setWordWrap(true);
    bank_ = new QComboBox(this);
    for (const BankAccountSummary& account : bank_accounts_) {
        bank_->addItem(account.display_name() + QStringLiteral(" · ")
                + income_expense_money(account.balance, account.currency),
            account.id);
    }
    bank_info_ = new QLabel(this);
    bank_info_->setWordWrap(true);
    card_ = new QComboBox(this);
    for (const CreditCardSummary& card : credit_cards_) {
        card_->addItem(card.display_name() + QStringLiteral(" · Kullanılabilir: ")
                + income_expense_money(card.available_limit, card.currency),
            card.id);
    }
    card_info_ = new QLabel(this);
    card_info_->setWordWrap(true);
    // Account and category texts can be long. With this policy the width follows the 36 characters
    // set here and not the longest item, so one long name does not stretch the dialog.
    for (QComboBox* list : { category_, cash_, bank_, card_ }) {
        list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        list->setMinimumContentsLength(36);
    }
    person_ = new QLineEdit(this);
    person_->setPlaceholderText(QStringLiteral("Örn. Ayşe, Mehmet veya tedarikçi adı"));
    person_->setMaxLength(160);
    currency_ = new QComboBox(this);
    for (const char* code : kCurrencies) {
        currency_->addItem(QString::fromLatin1(code), QString::fromLatin1(code));
    }
    amount_ = money_spin_box(0.01, 999999999999.99, 0.01, this);
    document_no_ = new QLineEdit(this);
    document_no_->setPlaceholderText(QStringLiteral("Fiş / makbuz / belge numarası"));
    document_no_->setMaxLength(50);
    description_ = description_edit(110, this);
    // Tab moves on to the next field instead of writing a tab into the text.
    description_->setTabChangesFocus(true);

    // Every row is added once, whatever the channel, and later only shown or hidden.
    // setRowVisible() finds a row by its field widget and takes the label along.
    form_->addRow(QStringLiteral("Tarih / Saat *"), date_);
    form_->addRow(QStringLiteral("Kategori *"), category_);
    form_->addRow(QStringLiteral("Ödeme Kaynağı *"), channel_);
    form_->addRow(QStringLiteral("Kasa *"), cash_);
    form_->addRow(QStringLiteral("Kasa Bilgisi"), cash_info_);
    form_->addRow(QStringLiteral("Banka Hesabı *"), bank_);
    form_->addRow(QStringLiteral("Banka Bilgisi"), bank_info_);
    form_->addRow(QStringLiteral("Kredi Kartı *"), card_);
    form_->addRow(QStringLiteral("Kart Limiti"), card_info_);
    form_->addRow(QStringLiteral("Cebinden Ödeyen *"), person_);
    form_->addRow(QStringLiteral("Para Birimi *"), currency_);
    form_->addRow(QStringLiteral("Tutar *"), amount_);
    form_->addRow(QStringLiteral("Belge No"), document_no_);
    form_->addRow(QStringLiteral("Açıklama"), description_);

    // Loading comes before the signals are connected, so setting the lists runs no handler on a
    // half-loaded form. The four calls below then bring labels and rows in line with the final
    // state; a new entry needs them as well, because filling the lists reached no handler either.
    if (entry) {
        load(*entry);
    }
    cash_changed();
    bank_changed();
    card_changed();
    channel_changed();
    connect(channel_, &QComboBox::currentIndexChanged, this, [this] { channel_changed(); });
    connect(cash_, &QComboBox::currentIndexChanged, this, [this] { cash_changed(); });
    connect(bank_, &QComboBox::currentIndexChanged, this, [this] { bank_changed(); });
    connect(card_, &QComboBox::currentIndexChanged, this, [this] { card_changed(); });
    date_->setFocus();
}

void IncomeExpenseEntryDialog::load(const IncomeExpenseEntrySummary& entry)
{
    // The instant as the page lists it: the computer's wall clock.
    stored_date_ = entry.entry_date;
    shown_date_ = entry.entry_date.toLocalTime();
    // The field may hold something other than what it was given, for example when its range cuts
    // the value. What it really holds is read back, since data() compares against exactly that to
    // see whether the user changed it.
    date_->setDateTime(shown_date_);
    shown_date_ = date_->dateTime();
    choose(category_, entry.category_id, category_text(entry.category_code, entry.category_name));
    const int channel = channel_->findData(entry.payment_channel);
    // Index -1 would leave the list without a choice, so a code the list does not have keeps the
    // current item.
    if (channel >= 0) {
        channel_->setCurrentIndex(channel);
    }
    choose(
        cash_, entry.cash_account_id, joined({ entry.cash_account_code, entry.cash_account_name }));
    // When the stored name is missing, an added item has an empty text but still carries the right
    // id, and the id is what data() returns.
    choose(bank_, entry.bank_account_id, entry.bank_account_name.value_or(QString()));
    choose(card_, entry.credit_card_id, entry.credit_card_name.value_or(QString()));
    const int currency = currency_->findData(entry.currency);
    if (currency >= 0) {
        currency_->setCurrentIndex(currency);
    }
    person_->setText(entry.paid_by_name.value_or(QString()));
    // The spin box works with doubles. The largest figure given to it above, 999999999999.99, has
    // 14 digits, which a double still keeps to the cent.
    amount_->setValue(entry.amount.to_double());
    document_no_->setText(entry.document_no.value_or(QString()));
    description_->setPlainText(entry.description.value_or(QString()));
}

QString IncomeExpenseEntryDialog::channel() const
{
    return channel_->currentData().toString();
}

// Rows are hidden, not cleared: a box or person chosen earlier is still there when the user
// switches the source back. Because hidden fields keep their values, data() has to pick by channel
// what it hands over.
void IncomeExpenseEntryDialog::channel_changed()
{
    const QString code = channel();
    const bool cash = is(code, kChannelCash);
    const bool bank = is(code, kChannelBank);
    const bool card = is(code, kChannelCreditCard);
    const bool personal = is(code, kChannelPersonal);
    const bool payable = is(code, kChannelPayable);
    form_->setRowVisible(cash_, cash);
    form_->setRowVisible(cash_info_, cash);
    form_->setRowVisible(bank_, bank);
    form_->setRowVisible(bank_info_, bank);
    form_->setRowVisible(card_, card);
    form_->setRowVisible(card_info_, card);
    form_->setRowVisible(person_, personal || payable);
    // A box, account or card brings its own currency, so the list is offered only for personal,
    // payable and barter entries. data() returns its choice even while it is hidden.
    form_->setRowVisible(currency_, !cash && !bank && !card);
    // One field serves two sources: the person who paid, or the one the company owes. Only its
    // label changes, so a name already typed stays when switching between them.
    if (auto* label = qobject_cast<QLabel*>(form_->labelForField(person_))) {
        label->setText(payable ? QStringLiteral("Borçlu Olunan Kişi / Kurum *")
                               : QStringLiteral("Cebinden Ödeyen *"));
    }
    help_->setText(help_text(code, is(entry_type_, kIncome)));
}

// Three cases, tested in this order: the list is empty, the chosen box is among the active ones,
// or it is the stored box that load() added. bank_changed() and card_changed() follow the same
// pattern.
void IncomeExpenseEntryDialog::cash_changed()
{
    if (cash_->count() == 0) {
        cash_info_->setText(QStringLiteral("Aktif kasa bulunamadı."));
    } else if (const CashAccountSummary* box = find_by_id(cash_accounts_, cash_->currentData())) {
        cash_info_->setText(balance_info(box->currency, box->balance));
    } else {
        cash_info_->setText(QStringLiteral("Kayıtlı kasa artık aktif kasalar arasında değil."));
    }
}

void IncomeExpenseEntryDialog::bank_changed()
{
    if (bank_->count() == 0) {
        bank_info_->setText(QStringLiteral("Aktif banka hesabı bulunamadı."));
    } else if (const BankAccountSummary* account
        = find_by_id(bank_accounts_, bank_->currentData())) {
        bank_info_->setText(balance_info(account->currency, account->balance));
    } else {
        bank_info_->setText(
            QStringLiteral("Kayıtlı banka hesabı artık aktif hesaplar arasında değil."));
    }
}

void IncomeExpenseEntryDialog::card_changed()
{
    if (card_->count() == 0) {
        card_info_->setText(QStringLiteral("Aktif kredi kartı bulunamadı."));
    } else if (const CreditCardSummary* card = find_by_id(credit_cards_, card_->currentData())) {
        // A card has no balance to show; its debt and what is left of its limit stand here
        // instead, both in the card's own currency.
        card_info_->setText(QStringLiteral("Kart borcu: %1 · Kullanılabilir limit: %2")
                                .arg(income_expense_money(card->outstanding_debt, card->currency),
                                    income_expense_money(card->available_limit, card->currency)));
    } else {
        card_info_->setText(
            QStringLiteral("Kayıtlı kredi kartı artık aktif kartlar arasında değil."));
    }
}

// If the user picks a box and then switches to bank, cash_account_id is empty and only
// bank_account_id is set, although the box is still chosen in its hidden list. The person is
// filtered in the same way.
IncomeExpenseEntryFormData IncomeExpenseEntryDialog::data() const
{
    const QString code = channel();
    const bool person = is(code, kChannelPersonal) || is(code, kChannelPayable);
    // Holds only for an edit, and compares values: a time changed and then set back to what was
    // shown counts as untouched, so the stored instant is returned.
    const bool untouched = stored_date_ && date_->dateTime() == shown_date_;
    // With no category in the list the id is a null QUuid. The account ids are instead left empty
    // when their list has no choice.
    return { .entry_type = entry_type_,
        .category_id = category_->currentData().toUuid(),
        .cash_account_id = is(code, kChannelCash) ? chosen_id(cash_) : std::nullopt,
        .bank_account_id = is(code, kChannelBank) ? chosen_id(bank_) : std::nullopt,
        .credit_card_id = is(code, kChannelCreditCard) ? chosen_id(card_) : std::nullopt,
        .entry_date = untouched ? *stored_date_ : wall_clock_time(*date_),
        .amount = spin_decimal(*amount_),
        .document_no = optional_text(document_no_->text()),
        .description = optional_text(description_->toPlainText()),
        .payment_channel = code,
        .currency = currency_->currentData().toString(),
        .paid_by_name = person ? optional_text(person_->text()) : std::nullopt };
}

} // namespace erp::presentation
