#include "presentation/qt/credit_cards/credit_card_management_dialog.h"

#include "core/exceptions.h"
#include "presentation/qt/credit_cards/credit_card_dialog.h"
#include "presentation/qt/dialogs.h"
#include "presentation/qt/widgets/formatters.h"
#include "presentation/qt/widgets/screen_kit.h"
#include "presentation/qt/widgets/widget_builders.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <exception>

namespace erp::presentation {

namespace {

const QString kTitle = QStringLiteral("Kredi Kartları");

} // namespace

QString CreditCardManagementDialog::money_text(const core::Decimal& value, const QString& currency)
{
    if (currency == QLatin1String("TRY")) {
        return amount_text(value, QStringLiteral("₺"));
    }
    if (currency == QLatin1String("USD")) {
        return amount_text(value, QStringLiteral("$"));
    }
    if (currency == QLatin1String("EUR")) {
        return amount_text(value, QStringLiteral("€"));
    }
    if (currency == QLatin1String("GBP")) {
        return amount_text(value, QStringLiteral("£"));
    }
    return amount_text(value, currency);
}

CreditCardManagementDialog::CreditCardManagementDialog(Callables callables, QWidget* parent)
    : QDialog(parent)
    , callables_(std::move(callables))
{
    setWindowTitle(kTitle);
    setModal(true);
    resize(1050, 560);
    auto* layout = new QVBoxLayout(this);

    auto* header = new QHBoxLayout;
    auto* titles = new QVBoxLayout;
    auto* heading = new QLabel(kTitle, this);
    heading->setTextFormat(Qt::PlainText);
    heading->setStyleSheet(QStringLiteral("font-size: 19pt; font-weight: 700;"));
    auto* line = new QLabel(
        QStringLiteral("Kart limitlerini, borçlarını ve karttan yapılan giderleri takip edin."),
        this);
    line->setTextFormat(Qt::PlainText);
    titles->addWidget(heading);
    titles->addWidget(line);
    header->addLayout(titles);
    header->addStretch(1);
    status_button_ = normal_button(
        QStringLiteral("Pasife Al"), [this] { toggle_active(); }, this);
    delete_button_ = normal_button(
        QStringLiteral("Kaldır"), [this] { delete_card(); }, this);
    auto* refresh_button = normal_button(
        QStringLiteral("Yenile"), [this] { refresh(); }, this);
    auto* create_button = primary_button(
        QStringLiteral("+ Yeni Kredi Kartı"), [this] { create_card(); }, this);
    for (QPushButton* button : { status_button_, delete_button_, refresh_button, create_button }) {
        // No button answers Enter: the dialog has no default action.
        button->setAutoDefault(false);
        header->addWidget(button);
    }
    status_button_->setEnabled(false);
    delete_button_->setEnabled(false);
    layout->addLayout(header);

    summary_ = new QLabel(this);
    summary_->setTextFormat(Qt::PlainText);
    summary_->setStyleSheet(QStringLiteral("font-size: 12pt; font-weight: 700; padding: 8px;"));
    layout->addWidget(summary_);

    table_
        = table_widget({ QStringLiteral("Banka"), QStringLiteral("Kart"), QStringLiteral("Son 4"),
                           QStringLiteral("Kart Sahibi"), QStringLiteral("Para Birimi"),
                           QStringLiteral("Limit"), QStringLiteral("Kart Borcu"),
                           QStringLiteral("Kullanılabilir Limit"), QStringLiteral("Durum") },
            1, this);
    table_->setSortingEnabled(false);
    connect(table_, &QTableWidget::itemSelectionChanged, this, [this] { update_buttons(); });
    layout->addWidget(table_, 1);

    footer_ = new QLabel(this);
    footer_->setTextFormat(Qt::PlainText);
    layout->addWidget(footer_);

    ready_ = read();
}

void CreditCardManagementDialog::refresh()
{
    read();
}

bool CreditCardManagementDialog::read()
{
    std::vector<CreditCardSummary> cards;
    try {
        cards = callables_.list_cards();
    } catch (const core::ErpError& error) {
        dialogs().warning(this, kTitle, error.message());
        return true;
    } catch (const std::exception&) {
        return false;
    }
    cards_ = std::move(cards);

    table_->clearContents();
    table_->setRowCount(static_cast<int>(cards_.size()));
    core::Decimal try_debt(0);
    for (int row = 0; row < static_cast<int>(cards_.size()); ++row) {
        const CreditCardSummary& card = cards_[static_cast<std::size_t>(row)];
        table_->setItem(row, 0, text_item(card.bank_name));
        table_->setItem(row, 1, text_item(card.card_name));
        table_->setItem(row, 2, text_item(QStringLiteral("**** ") + card.last_four));
        table_->setItem(row, 3, text_item(card.card_holder.value_or(QString())));
        table_->setItem(row, 4, text_item(card.currency));
        table_->setItem(row, 5, amount_item(money_text(card.credit_limit, card.currency)));
        table_->setItem(row, 6, amount_item(money_text(card.outstanding_debt, card.currency)));
        table_->setItem(row, 7, amount_item(money_text(card.available_limit, card.currency)));
        table_->setItem(
            row, 8, text_item(card.is_active ? QStringLiteral("Aktif") : QStringLiteral("Pasif")));
        set_row_id(table_, row, card.id);
        if (card.currency == QLatin1String("TRY")) {
            try_debt = try_debt + card.outstanding_debt;
        }
    }
    summary_->setText(QStringLiteral("%1 kart · Toplam TRY kart borcu: %2")
                          .arg(cards_.size())
                          .arg(money_text(try_debt, QStringLiteral("TRY"))));
    footer_->setText(QStringLiteral("Toplam %1 kredi kartı").arg(cards_.size()));
    table_->clearSelection();
    table_->setCurrentCell(-1, -1);
    update_buttons();
    return true;
}

std::optional<CreditCardManagementDialog::CreditCardSummary>
CreditCardManagementDialog::selected() const
{
    if (table_->selectedItems().isEmpty()) {
        return std::nullopt;
    }
    const std::optional<QUuid> id = selected_id(table_);
    if (!id) {
        return std::nullopt;
    }
    for (const CreditCardSummary& card : cards_) {
        if (card.id == *id) {
            return card;
        }
    }
    return std::nullopt;
}

void CreditCardManagementDialog::update_buttons()
{
    const std::optional<CreditCardSummary> card = selected();
    status_button_->setEnabled(card.has_value());
    delete_button_->setEnabled(card.has_value());
    if (card) {
        status_button_->setText(
            card->is_active ? QStringLiteral("Pasife Al") : QStringLiteral("Aktifleştir"));
    }
}

void CreditCardManagementDialog::create_card()
{
    CreditCardDialog dialog(this);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    const CreditCardFormData form = dialog.data();
    if (attempt_action(this, kTitle, [&] { callables_.create_card(form); })) {
        refresh();
    }
}

void CreditCardManagementDialog::toggle_active()
{
    const std::optional<CreditCardSummary> card = selected();
    if (!card) {
        return;
    }
    if (attempt_action(this, kTitle, [&] { callables_.set_active(card->id, !card->is_active); })) {
        refresh();
    }
}

void CreditCardManagementDialog::delete_card()
{
    const std::optional<CreditCardSummary> card = selected();
    if (!card) {
        return;
    }
    const bool yes = dialogs().question(this, QStringLiteral("Kartı Kaldır"),
        QStringLiteral("'%1' kaldırılsın mı?\n\nKart borcu sıfır olmalıdır; geçmiş hareketler "
                       "korunur.")
            .arg(card->display_name()));
    if (!yes) {
        return;
    }
    if (attempt_action(this, kTitle, [&] { callables_.delete_card(card->id); })) {
        refresh();
    }
}

void open_credit_card_management(
    const CreditCardManagementDialog::Callables& callables, QWidget* parent)
{
    CreditCardManagementDialog dialog(callables, parent);
    if (dialog.ready()) {
        dialog.exec();
    }
}

} // namespace erp::presentation
