/*
 * Builds the form for paying back what is still owed on one entry and turns the input into form
 * data. The constructor fills three source lists from the accounts it is given, keeping those in
 * the entry's currency. The source combo then decides which of the three rows is visible, and
 * data() reads the id from that same list. So the channel code returned by source() drives both
 * what is seen and what is handed over. Nothing is saved here; the caller reads data() and passes
 * it on.
 */
#include "presentation/qt/income_expense/personal_expense_reimbursement_dialog.h"

#include "presentation/qt/income_expense/income_expense_texts.h"
#include "presentation/qt/widgets/code_labels.h"
#include "presentation/qt/widgets/form_dialog.h"
#include "presentation/qt/widgets/screen_kit.h"
#include "presentation/qt/widgets/text_labels.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace erp::presentation {

namespace {

using namespace application::income_expense;

// source_changed() and data() compare the selected source with these same codes, so a source added
// here also needs a list, a row and a branch in both.
const CodeLabels kSources {
    { kChannelCash, "Kasadan ödeme" },
    { kChannelBank, "Bankadan ödeme" },
    { kChannelCreditCard, "Kredi kartından ödeme" },
};

// An empty list has no current item, so its data is an invalid QVariant. That becomes nullopt
// here, where a bare toUuid() would give a null id that looks like a choice.
std::optional<QUuid> chosen_id(const QComboBox* list)
{
    const QVariant id = list->currentData();
    return id.isValid() ? std::optional<QUuid>(id.toUuid()) : std::nullopt;
}

QComboBox* source_list(QWidget* parent)
{
    auto* list = new QComboBox(parent);
    // The width follows the 34 characters set below instead of the longest item, so a long account
    // name with its balance does not stretch the dialog.
    list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    list->setMinimumContentsLength(34);
    return list;
}

} // namespace

PersonalExpenseReimbursementDialog::PersonalExpenseReimbursementDialog(
    const IncomeExpenseEntrySummary& entry, const std::vector<CashAccountSummary>& cash_accounts,
    const std::vector<BankAccountSummary>& bank_accounts,
    const std::vector<CreditCardSummary>& credit_cards, QWidget* parent)
    : QDialog(parent)
{
    // What is still owed, not the entry's full amount; it feeds both the text at the top and the
    // amount field.
    const core::Decimal remaining = entry.personal_outstanding();
    const QString& currency = entry.currency;
    const QString creditor = entry.paid_by_name && !entry.paid_by_name->isEmpty()
        ? *entry.paid_by_name
        : QStringLiteral("—");
    const FormDialog frame = form_dialog(*this, QStringLiteral("Şirket Borcunu Öde"), QString(),
        QString(), QStringLiteral("Borcu Öde"), 560);
    frame.layout->insertWidget(
        0, text_label(QStringLiteral("Bekleyen Şirket Borcunu Öde"), 17, 700, false, this));
    // Both values go into one arg() call, which replaces them in a single pass. With two chained
    // calls, a "%2" inside the creditor's name would be taken for the second placeholder.
    QLabel* owed = plain_label(QStringLiteral("Alacaklı: %1 · Kalan borç: %2")
                                   .arg(creditor, income_expense_money(remaining, currency)),
        this);
    owed->setWordWrap(true);
    frame.layout->insertWidget(1, owed);
    form_ = frame.form;

    source_ = new QComboBox(this);
    kSources.fill_combo(source_);
    cash_ = source_list(this);
    for (const CashAccountSummary& box : cash_accounts) {
        // Nothing is converted between currencies here, so a box in another currency is not
        // offered. If none matches, the list stays empty and data() gives no cash account id.
        if (box.currency == currency) {
            cash_->addItem(
                QStringLiteral("%1 · %2 · %3")
                    .arg(box.code, box.name, income_expense_money(box.balance, box.currency)),
                box.id);
        }
    }
    bank_ = source_list(this);
    for (const BankAccountSummary& account : bank_accounts) {
        if (account.currency == currency && account.is_active) {
            bank_->addItem(account.display_name() + QStringLiteral(" · ")
                    + income_expense_money(account.balance, account.currency),
                account.id);
        }
    }
    card_ = source_list(this);
    for (const CreditCardSummary& card : credit_cards) {
        if (card.currency == currency && card.is_active) {
            card_->addItem(card.display_name() + QStringLiteral(" · Kullanılabilir: ")
                    + income_expense_money(card.available_limit, card.currency),
                card.id);
        }
    }
    date_ = now_date_time_edit(this);
    // QDoubleSpinBox works with double, so the decimal debt is converted for the field, and data()
    // turns the entered number back with spin_decimal().
    const double most = remaining.to_double();
    amount_ = money_spin_box(0.01, most, most, this);
    amount_->setGroupSeparatorShown(false); // this amount is shown without grouping
    notes_ = new QLineEdit(this);
    notes_->setPlaceholderText(QStringLiteral("Örn. Ayşe'ye gider geri ödemesi"));

    form_->addRow(QStringLiteral("Ödeme Kaynağı *"), source_);
    form_->addRow(QStringLiteral("Ödeme Kasası *"), cash_);
    form_->addRow(QStringLiteral("Ödeme Bankası *"), bank_);
    form_->addRow(QStringLiteral("Ödeme Kredi Kartı *"), card_);
    form_->addRow(QStringLiteral("Tarih / Saat *"), date_);
    form_->addRow(QStringLiteral("Ödenecek Tutar *"), amount_);
    form_->addRow(QStringLiteral("Açıklama"), notes_);

    // Called once by hand because the source list was filled before the signal was connected;
    // otherwise all three source rows would show at first. It must follow the addRow() calls,
    // since setRowVisible() finds a row by its field in the form.
    source_changed();
    connect(source_, &QComboBox::currentIndexChanged, this, [this] { source_changed(); });
    source_->setFocus();
}

QString PersonalExpenseReimbursementDialog::source() const
{
    return source_->currentData().toString();
}

void PersonalExpenseReimbursementDialog::source_changed()
{
    const QString code = source();
    // Hiding by row takes the label away together with the field. The hidden lists keep their
    // selection, so switching back shows the earlier choice.
    form_->setRowVisible(cash_, code == QLatin1String(kChannelCash));
    form_->setRowVisible(bank_, code == QLatin1String(kChannelBank));
    form_->setRowVisible(card_, code == QLatin1String(kChannelCreditCard));
}

PersonalExpenseReimbursementFormData PersonalExpenseReimbursementDialog::data() const
{
    const QString code = source();
    // Hidden lists still have a current item, so an id is taken only from the list that matches
    // the source. With the bank chosen, the cash and card ids are nullopt even if those lists have
    // entries; at most one id is ever set.
    return { .cash_account_id
        = code == QLatin1String(kChannelCash) ? chosen_id(cash_) : std::nullopt,
        .bank_account_id = code == QLatin1String(kChannelBank) ? chosen_id(bank_) : std::nullopt,
        .credit_card_id
        = code == QLatin1String(kChannelCreditCard) ? chosen_id(card_) : std::nullopt,
        .reimbursement_date = wall_clock_time(*date_),
        .amount = spin_decimal(*amount_),
        .notes = optional_text(notes_->text()) };
}

} // namespace erp::presentation
