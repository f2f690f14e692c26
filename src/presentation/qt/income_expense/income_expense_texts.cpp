/*
 * Builds the Turkish words for amounts, for categories and for where an entry's money came from or
 * went to. The payment text is picked by a chain of early returns: whether the entry is editable
 * comes first, then its channel, and what matches no branch ends as a cash box. No state is kept
 * between calls.
 */
#include "presentation/qt/income_expense/income_expense_texts.h"

#include "presentation/qt/widgets/money_text.h"

#include <QStringList>

namespace erp::presentation {

using namespace application::income_expense;

namespace {

const QString kDot = QStringLiteral(" · ");

bool is(const QString& value, const char* code)
{
    return value == QLatin1String(code);
}

} // namespace

QString income_expense_money(const core::Decimal& value, const QString& currency)
{
    return money_text(value, currency, MoneyStyle::Gold);
}

QString payment_source_text(const IncomeExpenseEntrySummary& entry)
{
    // Tested before the channel, so an entry that is not editable shows these words even when it
    // carries a bank or card channel.
    if (!entry.is_editable()) {
        return QStringLiteral("Otomatik kayıt");
    }
    const QString& channel = entry.payment_channel;
    if (is(channel, kChannelPersonal)) {
        return QStringLiteral("Şahıs cebinden");
    }
    if (is(channel, kChannelPayable)) {
        return QStringLiteral("Henüz ödenmedi");
    }
    if (is(channel, kChannelBarter)) {
        return QStringLiteral("Takas / Mahsuplaşma");
    }
    if (is(channel, kChannelBank)) {
        // A missing name and an empty one both end as the general word "Banka hesabı".
        const QString name = entry.bank_account_name.value_or(QString());
        return QStringLiteral("Banka · ")
            + (name.isEmpty() ? QStringLiteral("Banka hesabı") : name);
    }
    if (is(channel, kChannelCreditCard)) {
        const QString name = entry.credit_card_name.value_or(QString());
        return QStringLiteral("Kredi kartı · ") + (name.isEmpty() ? QStringLiteral("Kart") : name);
    }
    // Any channel not matched above lands here, not just cash. Empty parts are skipped so no stray
    // dot appears: code "K1" without a name gives "K1", and neither gives "Kasa".
    QStringList parts;
    for (const std::optional<QString>& part :
        { entry.cash_account_code, entry.cash_account_name }) {
        if (part && !part->isEmpty()) {
            parts.append(*part);
        }
    }
    return parts.isEmpty() ? QStringLiteral("Kasa") : parts.join(kDot);
}

QString category_text(const QString& code, const QString& name)
{
    return code + kDot + name;
}

} // namespace erp::presentation
