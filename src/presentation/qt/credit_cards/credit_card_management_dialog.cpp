/*
 * Runs the credit card window: a summary line, a table of cards and buttons that call the given
 * callables. All data enters through read(), which fills list_ and then works out the summary from
 * the list's records. The constructor reads once and keeps the outcome in ready_, which
 * open_credit_card_management() checks before running the window. The actions work on the selected
 * card and read everything again after a success.
 */
#include "presentation/qt/credit_cards/credit_card_management_dialog.h"

#include "presentation/qt/credit_cards/credit_card_dialog.h"
#include "presentation/qt/credit_cards/credit_card_texts.h"
#include "presentation/qt/dialogs.h"
#include "presentation/qt/widgets/account_page.h"
#include "presentation/qt/widgets/form_dialog.h"
#include "presentation/qt/widgets/money_text.h"
#include "presentation/qt/widgets/widget_builders.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace erp::presentation {

using application::credit_cards::CreditCardSummary;

namespace {

const QString kTitle = QStringLiteral("Kredi Kartları");
// Built from kTitle, so it must stay below it: constants in one source file are initialized in the
// order they are written.
const Failure kFailure = Failure::quiet(kTitle);

std::vector<Column<CreditCardSummary>> columns()
{
    using Card = CreditCardSummary;
    // Makes a column getter from a pointer to one of the card's amount fields, so the three money
    // columns share one formatting rule: each amount is shown in its own card's currency.
    const auto amount = [](core::Decimal Card::*field) {
        return [field](const Card& card) { return card_money(card.*field, card.currency); };
    };
    return {
        { QStringLiteral("Banka"), [](const Card& c) { return c.bank_name; } },
        { QStringLiteral("Kart"), [](const Card& c) { return c.card_name; } },
        { QStringLiteral("Son 4"),
            [](const Card& c) { return QStringLiteral("**** ") + c.last_four; } },
        { QStringLiteral("Kart Sahibi"),
            [](const Card& c) { return c.card_holder.value_or(QString()); } },
        { QStringLiteral("Para Birimi"), [](const Card& c) { return c.currency; } },
        { QStringLiteral("Limit"), amount(&Card::credit_limit), true },
        { QStringLiteral("Kart Borcu"), amount(&Card::outstanding_debt), true },
        { QStringLiteral("Kullanılabilir Limit"), amount(&Card::available_limit), true },
        { QStringLiteral("Durum"),
            [](const Card& c) {
                return c.is_active ? QStringLiteral("Aktif") : QStringLiteral("Pasif");
            } },
    };
}

} // namespace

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
    actions_ = new PageActions<CreditCardSummary>(this);
    add_status_actions(
        *actions_, header, [this] { toggle_active(); }, [this] { delete_card(); });
    header->addWidget(normal_button(QStringLiteral("Yenile"), [this] { refresh(); }));
    actions_->add(header,
        { .text = QStringLiteral("+ Yeni Kredi Kartı"),
            .run = [this] { create_card(); },
            .primary = true });
    layout->addLayout(header);
    // No button answers Enter: the dialog has no default action.
    for (QPushButton* button : findChildren<QPushButton*>()) {
        // Qt turns autoDefault on for push buttons inside a dialog. The loop reaches only buttons
        // that are already children of the dialog, so it has to follow the filling of the header;
        // a button added later would answer Enter again.
        button->setAutoDefault(false);
    }

    summary_ = new QLabel(this);
    summary_->setObjectName(QStringLiteral("cardSummary"));
    summary_->setTextFormat(Qt::PlainText);
    summary_->setStyleSheet(QStringLiteral("font-size: 12pt; font-weight: 700; padding: 8px;"));
    layout->addWidget(summary_);

    list_ = new RecordList<CreditCardSummary>(columns(), 1, this);
    list_->on_selection([this](const CreditCardSummary* card) { actions_->update(card); });
    layout->addWidget(list_->table(), 1);

    footer_ = new QLabel(this);
    footer_->setTextFormat(Qt::PlainText);
    layout->addWidget(footer_);
    // The shown rows are ignored and only the total is used, as this window adds no search or
    // filter.
    list_->set_footer(footer_, [](const std::vector<const CreditCardSummary*>&, std::size_t all) {
        return QStringLiteral("Toplam %1 kredi kartı").arg(all);
    });

    // Stays at the end because read() writes to both list_ and summary_.
    ready_ = read();
}

void CreditCardManagementDialog::refresh()
{
    // The result is dropped on purpose of ready_: that flag describes only the first read, and a
    // later failure does not close the window.
    read();
}

bool CreditCardManagementDialog::read()
{
    // When list_cards() throws, fill() is not reached, so the earlier rows stay. The early return
    // below leaves the summary alone too, and the two keep matching.
    const CallOutcome outcome
        = guarded_call(this, kFailure, [&] { list_->fill(callables_.list_cards()); });
    if (outcome != CallOutcome::Done) {
        return outcome == CallOutcome::Refused;
    }
    // TRY cards only, without conversion.
    core::Decimal try_debt(0);
    for (const CreditCardSummary& card : list_->records()) {
        if (card.currency == QLatin1String("TRY")) {
            try_debt = try_debt + card.outstanding_debt;
        }
    }
    // The count covers all cards but the debt only those in TRY: with debts of 1000 TRY, 500 TRY
    // and 200 USD it names 3 cards and a debt of 1500 TRY.
    summary_->setText(QStringLiteral("%1 kart · Toplam TRY kart borcu: %2")
                          .arg(list_->records().size())
                          .arg(card_money(try_debt, QStringLiteral("TRY"))));
    return true;
}

void CreditCardManagementDialog::create_card()
{
    CreditCardDialog dialog(this);
    // The summary that create_card returns is not used; the new card appears through the read that
    // follows.
    if (submit_form(dialog, this, kFailure,
            [&](const CreditCardFormData& form) { callables_.create_card(form); })) {
        refresh();
    }
}

void CreditCardManagementDialog::toggle_active()
{
    const CreditCardSummary* card = list_->selected();
    // The null test comes first, so nothing is called without a selection. card points to a record
    // of list_ and must not be used after refresh() has refilled it.
    if (card
        && guarded(this, kFailure, [&] { callables_.set_active(card->id, !card->is_active); })) {
        refresh();
    }
}

void CreditCardManagementDialog::delete_card()
{
    const CreditCardSummary* card = list_->selected();
    if (!card) {
        return;
    }
    // Copied before the question appears, so the removal does not depend on the row staying in
    // place while the user answers.
    const QUuid id = card->id;
    // The removal is called only after a yes. The zero debt condition is just stated in the text;
    // the callable has to enforce it.
    if (dialogs().question(this, QStringLiteral("Kartı Kaldır"),
            QStringLiteral("'%1' kaldırılsın mı?\n\nKart borcu sıfır olmalıdır; geçmiş hareketler "
                           "korunur.")
                .arg(card->display_name()))
        && guarded(this, kFailure, [&] { callables_.delete_card(id); })) {
        refresh();
    }
}

void open_credit_card_management(
    const CreditCardManagementDialog::Callables& callables, QWidget* parent)
{
    CreditCardManagementDialog dialog(callables, parent);
    // A refused first read still counts as ready, so the window then opens with an empty table
    // after the warning.
    if (dialog.ready()) {
        dialog.exec();
    }
}

} // namespace erp::presentation
