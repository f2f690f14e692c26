/*
 * Builds the entry form for one manual movement and turns what was entered into a
 * PartyTransactionFormData. The type is fixed at construction and decides the texts and, through
 * settles(), whether the source, cash and bank fields exist; without them those pointers stay
 * null. A change of currency refills both account lists and then applies the source choice, which
 * shows one of the two rows. The check on "Kaydet" and data() read the same visible list, and the
 * caller takes data() after the dialog was accepted.
 */
#include "presentation/qt/parties/party_transaction_dialog.h"

#include "application/parties/party_records.h"
#include "presentation/qt/dialogs.h"
#include "presentation/qt/widgets/date_fields.h"
#include "presentation/qt/widgets/form_dialog.h"
#include "presentation/qt/widgets/formatters.h"
#include "presentation/qt/widgets/money_text.h"
#include "presentation/qt/widgets/screen_kit.h"
#include "presentation/qt/widgets/text_labels.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTimeEdit>
#include <QVBoxLayout>
#include <algorithm>

namespace erp::presentation {

namespace {

using namespace application::parties;

// These two values are the item data of the source list. cash_source() compares the data and not
// the label, so "Kasa" and "Banka" can be reworded without touching the logic.
const QString kCashSource = QStringLiteral("cash");
const QString kBankSource = QStringLiteral("bank");
// The order is the order of the currency list, and its first entry is the fallback for a currency
// that is not among them.
constexpr const char* kCurrencies[] = { "TRY", "USD", "EUR", "XAU" };

struct MovementTexts {
    QString title;
    QString help;
};

// A type outside the four known codes still gets a neutral title and help text. settles() is false
// for it, so such a dialog opens without account fields.
MovementTexts movement_texts(const QString& type)
{
    if (type == QLatin1String(kDebitMovement)) {
        return { QStringLiteral("Borçlandırma"),
            QStringLiteral("Borçlandırma, carinin size olan borcunu artırır.") };
    }
    if (type == QLatin1String(kCreditMovement)) {
        return { QStringLiteral("Alacaklandırma"),
            QStringLiteral("Alacaklandırma, carinin sizden olan alacağını artırır veya mevcut "
                           "borcunu azaltır.") };
    }
    if (type == QLatin1String(kCollectionMovement)) {
        return { QStringLiteral("Tahsilat"),
            QStringLiteral("Tahsilat, cari borcunu azaltır ve seçilen kasa veya bankaya aynı "
                           "anda giriş kaydeder.") };
    }
    if (type == QLatin1String(kPaymentMovement)) {
        return { QStringLiteral("Ödeme"),
            QStringLiteral("Ödeme, tedarikçi bakiyesini azaltır ve seçilen kasa veya bankadan "
                           "aynı anda çıkış kaydeder.") };
    }
    return { QStringLiteral("Cari Hareketi"), QStringLiteral("Cari hesap hareketi oluşturur.") };
}

// "1.234,50 TRY": an offered account's balance.
QString balance_text(const core::Decimal& balance, const QString& currency)
{
    return money_text(balance, currency, MoneyStyle::CodeAfter);
}

// Returns copies in the order given, so the dialog does not depend on the caller's vectors after
// construction.
template <typename Account> std::vector<Account> active_only(const std::vector<Account>& accounts)
{
    std::vector<Account> active;
    for (const Account& account : accounts) {
        if (account.is_active) {
            active.push_back(account);
        }
    }
    return active;
}

// Refills `list` with the accounts of `currency`, `entry` naming each; without one the single
// id-less `none_text`, and the list disabled. The first entry is selected.
template <typename Account, typename Entry>
void fill_accounts(QComboBox* list, const std::vector<Account>& accounts, const QString& currency,
    Entry entry, const QString& none_text)
{
    list->clear();
    for (const Account& account : accounts) {
        if (account.currency == currency) {
            // The id travels as the item's data; data() later reads it back as the chosen account.
            list->addItem(entry(account), account.id);
        }
    }
    // The count has to be read before the placeholder goes in. Afterwards it would be 1, and a
    // list without accounts would look selectable.
    list->setEnabled(list->count() > 0);
    if (list->count() == 0) {
        // This entry has no data, so currentData() is invalid while it is selected. check() and
        // data() recognise a missing account by exactly that.
        list->addItem(none_text);
    }
    list->setCurrentIndex(0);
    // Wide enough for its longest entry (with the style's padding and arrow), so the dialog
    // grows rather than cut a balance; measured in the font the design gives the list.
    list->ensurePolished();
    int widest = 0;
    for (int index = 0; index < list->count(); ++index) {
        widest = std::max(widest, list->fontMetrics().horizontalAdvance(list->itemText(index)));
    }
    // The floor of 330 holds until the text is wider than 266 pixels: 200 + 64 = 264 gives 330,
    // while 400 + 64 gives 464.
    list->setMinimumWidth(std::max(330, widest + 64));
}

} // namespace

PartyTransactionDialog::PartyTransactionDialog(const QString& party_code, const QString& party_name,
    const QString& transaction_type, const QString& currency,
    const std::vector<CashAccountSummary>& cash_accounts,
    const std::vector<BankAccountSummary>& bank_accounts, QWidget* parent)
    : QDialog(parent)
    , transaction_type_(transaction_type)
    , cash_accounts_(active_only(cash_accounts))
    , bank_accounts_(active_only(bank_accounts))
{
    const MovementTexts texts = movement_texts(transaction_type);
    FormDialog frame = form_dialog(*this, texts.title + QStringLiteral(" — ") + party_code,
        QString(), QString(), QStringLiteral("Kaydet"), 580, [this] { return check(); });
    QVBoxLayout* layout = frame.layout;
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(14);
    // At least 580 pixels wide, and never narrower than its form (an account list widens with
    // its longest entry).
    layout->setSizeConstraint(QLayout::SetMinimumSize);
    // The three labels go in above the form and push it down, which is why its position is looked
    // up further on and not assumed.
    layout->insertWidget(0, text_label(texts.title, 18, 700));
    layout->insertWidget(1, muted_label(party_code + QStringLiteral(" — ") + party_name, 10));
    QLabel* help = text_label(texts.help, 9, 400, true);
    help->setStyleSheet(help->styleSheet()
        + QStringLiteral(" padding: 10px; background-color: rgba(80, 120, 180, 20);"));
    help->setMinimumWidth(580 - 2 * 20); // the dialog's least width, beside its margins
    layout->insertWidget(2, help);

    // The frame's form inside the group "Hareket Bilgileri", in the form's place.
    form_ = frame.form;
    // The index must be taken before the form is removed, since a removed item has none. The group
    // then goes in at that same index.
    const int at = layout->indexOf(form_);
    layout->removeItem(form_);
    // QWidget::setLayout() refuses a layout that still belongs to another layout, so the form has
    // to be without a parent before the group takes it.
    form_->setParent(nullptr);
    auto* group = new QGroupBox(QStringLiteral("Hareket Bilgileri"));
    group->setLayout(form_);
    form_->setSpacing(10);
    form_->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    layout->insertWidget(at, group);
    for (QAbstractButton* button : frame.buttons->buttons()) {
        button->setMinimumHeight(38);
    }

    // The lower bound keeps zero and negative amounts out. Whether the money raises or lowers the
    // balance follows from the movement type, not from a sign.
    amount_ = money_spin_box(0.01, 999999999999.99, 0.01);
    // The arrows move by 100; a typed amount is not tied to that step.
    amount_->setSingleStep(100);
    form_->addRow(QStringLiteral("Tutar *"), amount_);

    currency_ = new QComboBox;
    for (const char* code : kCurrencies) {
        currency_->addItem(QString::fromLatin1(code), QString::fromLatin1(code));
    }
    // findData() answers -1 for a currency that is not offered, so "GBP" would open the dialog on
    // the first entry, TRY.
    const int given = currency_->findData(currency);
    currency_->setCurrentIndex(given >= 0 ? given : 0);
    form_->addRow(QStringLiteral("Para Birimi"), currency_);

    // For a debit or credit these fields are never made, so code that uses source_, cash_ or bank_
    // must ask settles() first.
    if (settles()) {
        source_ = new QComboBox;
        source_->addItem(QStringLiteral("Kasa"), kCashSource);
        source_->addItem(QStringLiteral("Banka"), kBankSource);
        cash_ = new QComboBox;
        bank_ = new QComboBox;
        cash_->setMinimumWidth(330);
        bank_->setMinimumWidth(330);
        form_->addRow(QStringLiteral("Para Kaynağı *"), source_);
        form_->addRow(QStringLiteral("Kasa *"), cash_);
        form_->addRow(QStringLiteral("Banka Hesabı *"), bank_);
        // Connected after the entries are in and both account lists are made. The first addItem()
        // already changes the current index and would otherwise call source_changed() with cash_
        // and bank_ still null.
        connect(source_, &QComboBox::currentIndexChanged, this, [this] { source_changed(); });
    }

    // Read once, so that the date, the time and the proposed due date come from the same moment,
    // even around midnight.
    const QDateTime now = screen_now();
    date_ = calendar_date_edit(now.date());
    form_->addRow(QStringLiteral("Tarih"), date_);
    time_ = new QTimeEdit(now.time());
    time_->setDisplayFormat(QStringLiteral("HH:mm"));
    form_->addRow(QStringLiteral("Saat"), time_);
    document_no_ = new QLineEdit;
    document_no_->setPlaceholderText(QStringLiteral("Örn. THS-000001"));
    document_no_->setMaxLength(50);
    form_->addRow(QStringLiteral("Belge No"), document_no_);
    description_ = new QLineEdit;
    description_->setPlaceholderText(QStringLiteral("Hareket açıklaması"));
    description_->setMaxLength(500);
    form_->addRow(QStringLiteral("Açıklama"), description_);
    use_due_date_ = new QCheckBox(QStringLiteral("Vade tarihi kullan"));
    due_date_ = calendar_date_edit(now.date());
    // Starts disabled to match the unticked box; from then on the toggled signal keeps the two in
    // step.
    due_date_->setEnabled(false);
    connect(use_due_date_, &QCheckBox::toggled, due_date_, &QWidget::setEnabled);
    form_->addRow(use_due_date_, due_date_);

    connect(currency_, &QComboBox::currentIndexChanged, this, [this] { currency_changed(); });
    // The starting currency was selected before the signal was connected, so the first suffix and
    // the first account lists need this direct call. It also hides the row of the source not
    // chosen.
    currency_changed();
    amount_->setFocus();
}

bool PartyTransactionDialog::settles() const
{
    return transaction_type_ == QLatin1String(kCollectionMovement)
        || transaction_type_ == QLatin1String(kPaymentMovement);
}

QString PartyTransactionDialog::currency() const
{
    return currency_->currentData().toString();
}

void PartyTransactionDialog::currency_changed()
{
    const QString code = currency();
    amount_->setSuffix(QStringLiteral(" ") + code);
    if (!settles()) {
        return;
    }
    // Both lists are refilled, the hidden one too, so a later change of source needs no refill. An
    // account chosen earlier is dropped, and the first one of the new currency is selected.
    fill_accounts(
        cash_, cash_accounts_, code,
        [](const CashAccountSummary& box) {
            // The three-argument arg() replaces the markers in one pass, so a name that itself
            // contains "%3" is not taken for a marker.
            return QStringLiteral("%1 — %2 (Bakiye: %3)")
                .arg(box.code, box.name, balance_text(box.balance, box.currency));
        },
        QStringLiteral("%1 para biriminde aktif kasa bulunamadı").arg(code));
    fill_accounts(
        bank_, bank_accounts_, code,
        [](const BankAccountSummary& account) {
            return QStringLiteral("%1 (Bakiye: %2)")
                .arg(account.display_name(), balance_text(account.balance, account.currency));
        },
        QStringLiteral("%1 para biriminde aktif banka hesabı bulunamadı").arg(code));
    // On the first call both rows are still visible, and this hides one of them. On later calls it
    // repeats the current choice.
    source_changed();
}

bool PartyTransactionDialog::cash_source() const
{
    // Needs source_, so it may be called only where settles() is true.
    return source_->currentData().toString() == kCashSource;
}

void PartyTransactionDialog::source_changed()
{
    const bool cash = cash_source();
    // setRowVisible() takes the label along with its field. The hidden list keeps its selection,
    // but check() and data() do not read it.
    form_->setRowVisible(cash_, cash);
    form_->setRowVisible(bank_, !cash);
}

bool PartyTransactionDialog::check()
{
    // settles() stands first because the lists are null without it. Only the visible list counts:
    // with a TRY cash box but no TRY bank account, "Kasa" passes and "Banka" is stopped with the
    // warning.
    if (settles() && !(cash_source() ? cash_ : bank_)->currentData().isValid()) {
        dialogs().warning(this, QStringLiteral("Hesap Seçimi"),
            QStringLiteral("İşlemin para birimine uygun aktif bir kasa veya banka hesabı seçin."));
        return false;
    }
    return true;
}

PartyTransactionFormData PartyTransactionDialog::data() const
{
    // At most one of the two gets a value, the one that matches the chosen source. For a debit or
    // credit both stay empty.
    std::optional<QUuid> cash_account;
    std::optional<QUuid> bank_account;
    if (settles()) {
        const QVariant chosen = (cash_source() ? cash_ : bank_)->currentData();
        if (chosen.isValid()) {
            (cash_source() ? cash_account : bank_account) = chosen.toUuid();
        }
    }
    const QDate day = date_->date();
    // Rebuilt from hour and minute because the field was filled with the current time and still
    // carries seconds it does not show: 14:35:48 becomes 14:35:00.
    const QTime time(time_->time().hour(), time_->time().minute());
    // The local wall clock with the offset the local zone has at that moment.
    const int offset = QDateTime(day, time, Qt::LocalTime).offsetFromUtc();
    // The offset is that of the chosen day, not of today, so in a zone with summer time a January
    // date entered in July gets the winter offset. The due date field holds a date even when
    // unused, so the tick box decides whether it is passed on.
    return PartyTransactionFormData { .transaction_type = transaction_type_,
        .transaction_date = QDateTime(day, time, Qt::OffsetFromUTC, offset),
        .amount = spin_decimal(*amount_),
        .document_no = optional_text(document_no_->text()),
        .description = optional_text(description_->text()),
        .due_date
        = use_due_date_->isChecked() ? std::optional<QDate>(due_date_->date()) : std::nullopt,
        .currency = currency(),
        .cash_account_id = cash_account,
        .bank_account_id = bank_account };
}

} // namespace erp::presentation
