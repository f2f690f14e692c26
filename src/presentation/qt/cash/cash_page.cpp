#include "presentation/qt/cash/cash_page.h"

#include "core/exceptions.h"
#include "presentation/qt/cash/cash_account_dialog.h"
#include "presentation/qt/cash/cash_detail_dialog.h"
#include "presentation/qt/cash/cash_transaction_dialog.h"
#include "presentation/qt/cash/cash_transfer_dialog.h"
#include "presentation/qt/dialogs.h"
#include "presentation/qt/widgets/formatters.h"
#include "presentation/qt/widgets/screen_kit.h"
#include "presentation/qt/widgets/widget_builders.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <map>

namespace erp::presentation {

namespace {

const QString kTitle = QStringLiteral("Kasa");
const QString kTransferTitle = QStringLiteral("Virman");
constexpr int kSearchColumns = 3; // code, name, currency

} // namespace

QString CashPage::money_text(const core::Decimal& value, const QString& currency)
{
    if (currency == QLatin1String("XAU")) {
        return amount_text(value, QString(), QStringLiteral(" gr"));
    }
    return currency_money_text(value, currency);
}

CashPage::CashPage(Callables callables, QWidget* parent)
    : QWidget(parent)
    , callables_(std::move(callables))
{
    QVBoxLayout* layout = account_page_layout(this);

    const PageHeader header = page_header(QStringLiteral("Kasa Yönetimi"),
        QStringLiteral("TL, USD, EUR ve altın kasalarını; giriş, çıkış, devir ve virman "
                       "hareketleriyle yönetin."));
    actions_ = account_actions(QStringLiteral("Giriş"), QStringLiteral("Çıkış"),
        QStringLiteral("Virman"),
        { .details = [this] { show_details(); },
            .inflow = [this] { add_transaction(QString::fromLatin1(application::cash::kInflow)); },
            .outflow
            = [this] { add_transaction(QString::fromLatin1(application::cash::kOutflow)); },
            .transfer = [this] { transfer(); },
            .toggle_active = [this] { toggle_active(); },
            .remove = [this] { delete_account(); } });
    add_account_actions(header.actions, actions_);
    header.actions->addWidget(
        primary_button(QStringLiteral("+ Yeni Kasa"), [this] { create_account(); }));
    layout->addLayout(header.header);

    list_ = add_account_list(this, layout, QStringLiteral("Kasa kodu veya adı ara..."),
        { QStringLiteral("Kod"), QStringLiteral("Kasa Adı"), QStringLiteral("Para Birimi"),
            QStringLiteral("Devir"), QStringLiteral("Toplam Giriş"), QStringLiteral("Toplam Çıkış"),
            QStringLiteral("Bakiye"), QStringLiteral("Durum") },
        1, QStringLiteral("0 kasa"),
        { .search = [this] { apply_search(); },
            .refresh = [this] { refresh(); },
            .selection_changed = [this] { update_buttons(); },
            .open = [this] { show_details(); } });

    QTimer::singleShot(0, this, [this] { refresh(); });
}

void CashPage::refresh()
{
    std::vector<CashAccountSummary> accounts;
    if (!attempt_read(this, kTitle, QStringLiteral("Kasa kayıtları yüklenemedi:"),
            [&] { accounts = callables_.list_accounts(); })) {
        return;
    }
    accounts_ = std::move(accounts);

    QTableWidget* table = list_.table;
    table->clearContents();
    table->setRowCount(static_cast<int>(accounts_.size()));
    for (int row = 0; row < static_cast<int>(accounts_.size()); ++row) {
        const CashAccountSummary& account = accounts_[static_cast<std::size_t>(row)];
        table->setItem(row, 0, text_item(account.code));
        table->setItem(row, 1, text_item(account.name));
        table->setItem(row, 2, text_item(account.currency));
        table->setItem(row, 3, amount_item(money_text(account.opening_balance, account.currency)));
        table->setItem(row, 4, amount_item(money_text(account.total_inflow, account.currency)));
        table->setItem(row, 5, amount_item(money_text(account.total_outflow, account.currency)));
        table->setItem(row, 6, amount_item(money_text(account.balance, account.currency)));
        table->setItem(row, 7,
            text_item(account.is_active ? QStringLiteral("Aktif") : QStringLiteral("Pasif")));
        set_row_id(table, row, account.id);
    }
    table->clearSelection();
    table->setCurrentCell(-1, -1);
    apply_search();
}

void CashPage::apply_search()
{
    const int visible = filter_rows(list_.table, list_.search->text(), kSearchColumns);
    std::map<QString, core::Decimal> totals; // ordered by currency code
    for (int row = 0; row < list_.table->rowCount(); ++row) {
        if (!list_.table->isRowHidden(row)) {
            const CashAccountSummary& account = accounts_[static_cast<std::size_t>(row)];
            totals[account.currency] = totals[account.currency] + account.balance;
        }
    }
    QString footer = QStringLiteral("%1 kasa").arg(visible);
    if (visible > 0) {
        QStringList entries;
        for (const auto& [currency, total] : totals) {
            entries.append(currency + QStringLiteral(": ") + money_text(total, currency));
        }
        footer += QStringLiteral(" · ") + entries.join(QStringLiteral(" · "));
    }
    list_.footer->setText(footer);
    update_buttons();
}

std::optional<CashPage::CashAccountSummary> CashPage::selected() const
{
    return record_with_id(accounts_, selected_row_id(list_.table));
}

void CashPage::update_buttons()
{
    const std::optional<CashAccountSummary> account = selected();
    update_account_actions(
        actions_, account ? std::optional<bool>(account->is_active) : std::nullopt);
}

void CashPage::create_account()
{
    CashAccountDialog dialog(this);
    submit_dialog(
        dialog, this, kTitle,
        [&](const CashAccountFormData& form) { callables_.create_account(form); },
        [this] { refresh(); }, QStringLiteral("Kasa kartı başarıyla oluşturuldu."));
}

void CashPage::add_transaction(const QString& type)
{
    const std::optional<CashAccountSummary> account = selected();
    if (!account) {
        return;
    }
    CashTransactionDialog dialog(type, account->name, account->currency, this);
    submit_dialog(
        dialog, this, kTitle,
        [&](const CashTransactionFormData& form) { callables_.add_transaction(account->id, form); },
        [this] { refresh(); }, QStringLiteral("Kasa hareketi başarıyla kaydedildi."));
}

void CashPage::transfer()
{
    const std::optional<CashAccountSummary> source = selected();
    if (!source) {
        return;
    }
    const std::vector<CashAccountSummary> targets = transfer_targets(accounts_, *source);
    if (targets.empty()) {
        dialogs().information(this, kTransferTitle,
            QStringLiteral("Aynı para biriminde başka aktif kasa bulunamadı."));
        return;
    }
    CashTransferDialog dialog(*source, targets, this);
    submit_dialog(
        dialog, this, kTransferTitle,
        [&](const CashTransferFormData& form) { callables_.transfer(source->id, form); },
        [this] { refresh(); }, QStringLiteral("Virman işlemi başarıyla kaydedildi."));
}

void CashPage::show_details()
{
    show_statement<CashDetailDialog>(this, kTitle, selected(), callables_.get_details);
}

void CashPage::toggle_active()
{
    const std::optional<CashAccountSummary> account = selected();
    if (!account) {
        return;
    }
    act_and_refresh(
        this, kTitle, [&] { callables_.set_active(account->id, !account->is_active); },
        [this] { refresh(); });
}

void CashPage::delete_account()
{
    const std::optional<CashAccountSummary> account = selected();
    if (!account) {
        return;
    }
    confirm_act_and_refresh(
        this, QStringLiteral("Kasayı Kaldır"),
        QStringLiteral("'%1' kasası kaldırılsın mı?\n\nBakiyesi sıfır olmalıdır; geçmiş "
                       "hareketler denetim için korunur.")
            .arg(account->name),
        kTitle, [&] { callables_.delete_account(account->id); }, [this] { refresh(); });
}

} // namespace erp::presentation
