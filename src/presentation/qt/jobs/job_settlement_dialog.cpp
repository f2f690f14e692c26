/*
 * Collects one collection for a job and hands it out as a command. The constructor narrows the
 * given accounts to those that fit the job, builds the fields and fills the account list, which is
 * rebuilt whenever the channel changes. The channel code steers the rest: fill_accounts() offers
 * accounts by it, check() demands an account by it, and data() decides by it which id field is
 * set.
 */
#include "presentation/qt/jobs/job_settlement_dialog.h"

#include "presentation/qt/dialogs.h"
#include "presentation/qt/jobs/job_vocabulary.h"
#include "presentation/qt/widgets/date_fields.h"
#include "presentation/qt/widgets/form_dialog.h"
#include "presentation/qt/widgets/formatters.h"
#include "presentation/qt/widgets/screen_kit.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <utility>

namespace erp::presentation {

using application::bank::BankAccountSummary;
using application::cash::CashAccountSummary;
namespace jobs = application::jobs;

namespace {

const QString kTitle = QStringLiteral("İş Tahsilatı");

QLineEdit* read_only_line(const QString& text, QWidget* parent)
{
    auto* line = new QLineEdit(text, parent);
    line->setReadOnly(true);
    line->setCursorPosition(0);
    return line;
}

// Keeps the active accounts in the given currency, in the order received. The result holds copies,
// so the dialog does not depend on the caller's vectors staying alive.
template <typename Account>
std::vector<Account> usable(const std::vector<Account>& accounts, const QString& currency)
{
    std::vector<Account> kept;
    for (const Account& account : accounts) {
        if (account.is_active && account.currency == currency) {
            kept.push_back(account);
        }
    }
    return kept;
}

} // namespace

// job_ is declared before the two account lists and so is initialised first. The lists must read
// job_.currency, because the parameter has already been moved from; reordering the members would
// break this.
JobSettlementDialog::JobSettlementDialog(jobs::JobSummary job,
    const std::vector<CashAccountSummary>& cash_accounts,
    const std::vector<BankAccountSummary>& bank_accounts, QWidget* parent)
    : QDialog(parent)
    , job_(std::move(job))
    , cash_accounts_(usable(cash_accounts, job_.currency))
    , bank_accounts_(usable(bank_accounts, job_.currency))
{
    const FormDialog frame = form_dialog(*this, job_.job_no + QStringLiteral(" · Tahsilat Gir"), {},
        {}, QStringLiteral("Tahsilatı Kaydet"), 520, [this] { return check(); });

    const core::Decimal remaining = job_.remaining_amount();
    // A remainder below zero would turn the range upside down, so the limit stops at 0. With 250
    // remaining the field starts at 250 and goes no higher; with -40 it can hold only 0, which
    // check() refuses.
    const double most = std::max(0.0, remaining.to_double());
    amount_ = money_spin_box(0, most, most, this);
    date_ = calendar_date_edit(screen_now().date(), this);
    channel_ = new QComboBox(this);
    CHANNELS.fill_combo(channel_);
    account_ = new QComboBox(this);
    reference_ = new QLineEdit(this);
    reference_->setMaxLength(static_cast<int>(jobs::kReferenceNoMaxChars));
    reference_->setPlaceholderText(QStringLiteral("Dekont, makbuz veya açıklama numarası"));
    notes_ = description_edit(80, this);
    notes_->setPlaceholderText(QStringLiteral("Tahsilatla ilgili not"));

    frame.form->addRow(QStringLiteral("İş:"),
        read_only_line(job_.job_no + QStringLiteral(" · ") + job_.title, this));
    frame.form->addRow(
        QStringLiteral("Kalan Tutar:"), read_only_line(money(remaining, job_.currency), this));
    frame.form->addRow(QStringLiteral("Tahsilat Tutarı:"), amount_);
    frame.form->addRow(QStringLiteral("Tarih:"), date_);
    frame.form->addRow(QStringLiteral("Tahsilat Şekli:"), channel_);
    frame.form->addRow(QStringLiteral("Hesap:"), account_);
    frame.form->addRow(QStringLiteral("Belge / Referans:"), reference_);
    frame.form->addRow(QStringLiteral("Not:"), notes_);

    // The channel list was filled before the signal was connected, so the first account list has
    // to be built by hand.
    fill_accounts();
    connect(channel_, &QComboBox::currentIndexChanged, this, [this] { fill_accounts(); });
    amount_->setFocus();
    amount_->selectAll();
}

QString JobSettlementDialog::channel() const
{
    return channel_->currentData().toString();
}

// Rebuilds the account list for the current channel. Boxes and bank accounts carry their id as
// item data; the placeholder of the other channels carries none, and data() relies on that to tell
// that no account is meant.
void JobSettlementDialog::fill_accounts()
{
    account_->clear();
    const QString code = channel();
    if (code == QLatin1String(jobs::kChannelCash)) {
        for (const CashAccountSummary& box : cash_accounts_) {
            account_->addItem(box.code + QStringLiteral(" · ") + box.name, box.id);
        }
        account_->setEnabled(true);
    } else if (code == QLatin1String(jobs::kChannelBank)) {
        for (const BankAccountSummary& account : bank_accounts_) {
            account_->addItem(account.display_name(), account.id);
        }
        account_->setEnabled(true);
    } else {
        account_->addItem(QStringLiteral("Hesap kullanılmayacak"));
        account_->setEnabled(false);
    }
    // A cash or bank channel without a usable account leaves the list empty, hence the index -1;
    // check() catches that case by the count.
    account_->setCurrentIndex(account_->count() > 0 ? 0 : -1);
}

bool JobSettlementDialog::check()
{
    // The field's range includes 0, so a positive amount has to be demanded here.
    if (spin_decimal(*amount_) <= core::Decimal(0)) {
        dialogs().warning(this, kTitle, QString::fromUtf8(jobs::kSettlementNotPositiveText));
        return false;
    }
    const QString code = channel();
    const bool cash = code == QLatin1String(jobs::kChannelCash);
    // Only cash and bank need an account. For the other channels the list holds its placeholder,
    // so an empty list always means that no active account in the job's currency was given.
    if ((cash || code == QLatin1String(jobs::kChannelBank)) && account_->count() == 0) {
        dialogs().warning(this, kTitle,
            QStringLiteral("Önce %1 bölümünden aktif bir %2 hesabı oluşturun.")
                .arg(cash ? QStringLiteral("Kasa") : QStringLiteral("Banka"), job_.currency));
        return false;
    }
    return true;
}

jobs::RecordJobSettlementCommand JobSettlementDialog::data() const
{
    const QString code = channel();
    std::optional<QUuid> account;
    // The placeholder and an empty list both give an invalid value, which leaves the account unset
    // instead of becoming a null id.
    if (account_->currentData().isValid()) {
        account = account_->currentData().toUuid();
    }
    // Noon UTC keeps the chosen day in most time zones: 5 March 12:00 UTC is 15:00 on the same day
    // at UTC+3. At most one of the two account ids is filled, the one that matches the channel.
    return { .job_id = job_.id,
        .settlement_date = QDateTime(date_->date(), QTime(12, 0), Qt::UTC),
        .amount = spin_decimal(*amount_),
        .channel = code,
        .cash_account_id = code == QLatin1String(jobs::kChannelCash) ? account : std::nullopt,
        .bank_account_id = code == QLatin1String(jobs::kChannelBank) ? account : std::nullopt,
        .reference_no = reference_->text(),
        .notes = notes_->toPlainText() };
}

} // namespace erp::presentation
