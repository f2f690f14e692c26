/*
 * Shows who owes the company, which parties can be collected from or paid, and what the company
 * owes to suppliers and persons, and posts movements from buttons in the rows. refresh() gives the
 * reader a job that reads, filters, totals and keys the records, and show_read() puts the finished
 * result into the widgets. A row's button leads to post(), which finds the party among the records
 * of the movements list, asks for the movement with PartyTransactionDialog and reads everything
 * again once it is saved. The three tabs share one search field.
 */
#include "presentation/qt/payments/payments_page.h"

#include "presentation/qt/parties/party_texts.h"
#include "presentation/qt/parties/party_transaction_dialog.h"
#include "presentation/qt/widgets/background_read.h"
#include "presentation/qt/widgets/button_column.h"
#include "presentation/qt/widgets/failure_guard.h"
#include "presentation/qt/widgets/form_dialog.h"
#include "presentation/qt/widgets/formatters.h"
#include "presentation/qt/widgets/record_list.h"
#include "presentation/qt/widgets/refresh_on_show.h"
#include "presentation/qt/widgets/text_labels.h"
#include "presentation/qt/widgets/widget_builders.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

namespace erp::presentation {

using application::income_expense::PersonalPayableTotal;
using application::parties::kCollectionMovement;
using application::parties::kPaymentMovement;
using application::parties::PartySummary;

// A supplier card's debt (its party's id, a payment button) or a person's (no id, no button).
struct PaymentsPage::DebtRow {
    QUuid id {};
    QString creditor;
    QString description;
    // Already formatted, because a person's debt is written with its own currency while a party's
    // balance comes without one.
    QString amount;
    bool party = false;
};

namespace {

const QString kTitle = QStringLiteral("Ödeme Merkezi");
const QString kMovementTitle = QStringLiteral("Cari Hareketi");
const QString kCollection = QString::fromLatin1(kCollectionMovement);
const QString kPayment = QString::fromLatin1(kPaymentMovement);

// Every text cell of a tab is searched; a button cell has no text.
Column<PartySummary> code_column()
{
    return { .header = QStringLiteral("Cari Kodu"),
        .text = [](const PartySummary& p) { return p.code; },
        .searched = true };
}

Column<PartySummary> name_column()
{
    return { .header = QStringLiteral("Firma / Ünvan"),
        .text = [](const PartySummary& p) { return p.name; },
        .searched = true };
}

Column<PartySummary> balance_column()
{
    return { .header = QStringLiteral("Bakiye"),
        .text = [](const PartySummary& p) { return money(p.balance); },
        .amount = true,
        .searched = true };
}

// The condition is true for any record, so a party with a zero balance can still be collected from
// or paid.
Column<PartySummary> button_on_every_row(const QString& header)
{
    return { .header = header, .text = {}, .button = [](const PartySummary&) { return true; } };
}

// A tab's list, its last column taking the spare width, its rows tall enough for a button.
template <typename Record>
RecordList<Record>* tab_list(
    std::vector<Column<Record>> columns, QLineEdit* search, QWidget* parent)
{
    // Counted before the columns are moved into the list, as the vector's size can't be relied on
    // afterwards.
    const int last = static_cast<int>(columns.size()) - 1;
    auto* list = new RecordList<Record>(std::move(columns), last, parent);
    list->table()->verticalHeader()->setDefaultSectionSize(42);
    list->set_search(search);
    return list;
}

} // namespace

PaymentsPage::PaymentsPage(Callables callables, bool can_write, QWidget* parent)
    : QWidget(parent)
    , callables_(std::move(callables))
    , can_write_(can_write)
{
    QVBoxLayout* layout = page_layout(this, 12);

    const PageHeader header = page_header(kTitle,
        QStringLiteral("Müşteri alacaklarını, cari ödemelerini ve şahıs/tedarikçi borçlarını tek "
                       "ekrandan yönetin."));
    header.actions->addWidget(normal_button(QStringLiteral("Yenile"), [this] { refresh(); }));
    layout->addLayout(header.header);

    summary_ = new QLabel(this);
    summary_->setObjectName(QStringLiteral("heroValue"));
    // Plain text keeps the label from reading any part of the line as markup.
    summary_->setTextFormat(Qt::PlainText);
    summary_->setWordWrap(true);
    layout->addWidget(summary_);

    // One search for the three tabs.
    search_ = new QLineEdit(this);
    search_->setPlaceholderText(QStringLiteral("Cari kodu veya firma adı ara..."));
    search_->setClearButtonEnabled(true);
    layout->addWidget(search_);

    tabs_ = new QTabWidget(this);
    // The order of the columns is tied to the numbers passed to button_column() below; a column
    // added or moved here changes those numbers too.
    receivables_ = tab_list<PartySummary>(
        { code_column(), name_column(),
            { .header = QStringLiteral("Tür"),
                .text = [](const PartySummary& p) { return party_type_label(p.party_type); },
                .searched = true },
            balance_column(), button_on_every_row(QStringLiteral("İşlem")) },
        search_, tabs_);
    movements_ = tab_list<PartySummary>({ code_column(), name_column(), balance_column(),
                                            button_on_every_row(QStringLiteral("Tahsilat")),
                                            button_on_every_row(QStringLiteral("Ödeme")) },
        search_, tabs_);
    debts_ = tab_list<DebtRow>(
        { { .header = QStringLiteral("Alacaklı"),
              .text = [](const DebtRow& d) { return d.creditor; },
              .searched = true },
            { .header = QStringLiteral("Açıklama"),
                .text = [](const DebtRow& d) { return d.description; },
                .searched = true },
            { .header = QStringLiteral("Tutar"),
                .text = [](const DebtRow& d) { return d.amount; },
                .amount = true,
                .searched = true },
            // A party's debt is paid here; a person's is closed on the income and expense page.
            { .header = QStringLiteral("İşlem"),
                .text =
                    [](const DebtRow& d) {
                        return d.party ? QString()
                                       : QStringLiteral("Gelir/Gider ekranından kapatılır");
                    },
                .searched = true,
                .button = [](const DebtRow& d) { return d.party; } } },
        search_, tabs_);
    // Columns count from 0. The receivables have code, name, type and balance before their button,
    // hence 4; the movements have no type column, so their two buttons are 3 and 4. The debts have
    // three text columns and the button at 3.
    button_column(receivables_->table(), 4, QStringLiteral("Tahsilat Gir"), true, kCollection);
    button_column(movements_->table(), 3, QStringLiteral("Tahsilat Gir"), true, kCollection);
    button_column(movements_->table(), 4, QStringLiteral("Ödeme Gir"), false, kPayment);
    button_column(debts_->table(), 3, QStringLiteral("Borcu Öde"), true, kPayment);
    tabs_->addTab(receivables_->table(), QStringLiteral("Müşteriden Alacaklar"));
    tabs_->addTab(movements_->table(), QStringLiteral("Cari Tahsilat / Ödeme"));
    tabs_->addTab(debts_->table(), QStringLiteral("Şahıs / Tedarikçi Borçları"));
    layout->addWidget(tabs_, 1);

    // Every show the application makes reads the figures again.
    reader_ = new BackgroundRead(this,
        Failure { .title = kTitle,
            .critical_lead = QStringLiteral("Bilgiler yüklenemedi.\n\n"),
            .every_failure_critical = true });
    // Created last, when the lists and the reader that refresh() uses exist. The constructor does
    // not read by itself; the first figures come with the first show.
    new RefreshOnShow(this, [this] { refresh(); });
}

void PaymentsPage::button_column(QTableView* view, int column, const QString& text, bool primary,
    const QString& transaction_type)
{
    // The view and the type are captured by value because the click comes long after this call,
    // when the reference parameter may no longer refer to anything. The type fixes what the button
    // posts, so one row can hold a collection and a payment button.
    auto* buttons = new ButtonColumn(view, column, text, primary,
        [this, view, transaction_type](int row) { post(view, row, transaction_type); });
    // Without the right to write, the buttons are disabled while the lists and figures stay
    // readable.
    buttons->set_enabled(can_write_);
}

// What one read shows, made beside the window: the summary line and the three lists with
// their search keys.
struct PaymentsPage::Shown {
    QString summary;
    KeyedRecords<PartySummary> owing;
    KeyedRecords<PartySummary> parties;
    KeyedRecords<DebtRow> debts;
};

void PaymentsPage::refresh()
{
    // The job captures copies of the callables and the lists' keyers, so it does not reach into
    // the page or its widgets from the reader's thread. A new input for the job should be captured
    // the same way, not read through the page.
    reader_->run(
        [parties = callables_.list_parties, personal = callables_.list_personal_payables,
            overview = callables_.get_overview, owing_keys = receivables_->keyer(),
            party_keys = movements_->keyer(), debt_keys = debts_->keyer()] {
            auto read = parties();
            // An empty std::function tests false, so without the short read the payables are taken
            // out of the full overview.
            const std::vector<PersonalPayableTotal> payables
                = personal ? personal() : overview().personal_payables;
            // Done before the totals, so a passive or deleted card counts in neither the summary
            // nor a list, whatever its balance.
            std::erase_if(
                read, [](const PartySummary& p) { return !p.is_active || p.is_deleted; });
            core::Decimal receivable;
            core::Decimal payable;
            core::Decimal personal_total;
            std::vector<PartySummary> owing;
            std::vector<DebtRow> debts;
            for (const PartySummary& party : read) {
                // A positive balance is owed to the company, a negative one by it. Balances of
                // 500, -200 and 0 give a receivable of 500 and a payable of 200, with one row in
                // the first tab, one in the debts and all three parties in the middle tab.
                if (party.balance > 0) {
                    receivable += party.balance;
                    owing.push_back(party);
                } else if (party.balance < 0) {
                    // Subtracting the negative balance adds its size, so payable grows as a
                    // positive figure; the row's amount drops the sign in the same way.
                    payable -= party.balance;
                    debts.push_back({ .id = party.id,
                        .creditor = party.name,
                        .description = QStringLiteral("Cari tedarikçi borcu"),
                        .amount = money(-party.balance),
                        .party = true });
                }
            }
            for (const PersonalPayableTotal& debt : payables) {
                personal_total += debt.amount;
                // The id and the party flag keep their defaults here, and the flag is what makes
                // the row show the hint text in place of a payment button.
                debts.push_back({ .creditor = debt.paid_by_name,
                    .description = QStringLiteral("Şahıs cebinden yapılan harcama"),
                    .amount = money(debt.amount, debt.currency) });
            }
            // A narrow page breaks the line between its figures, never before an amount.
            QString summary = unbroken_pieces(
                { QStringLiteral("Cari alacak: ") + money(receivable),
                    QStringLiteral("Cari borç: ") + money(payable),
                    QStringLiteral("Şahıs/tedarikçi borcu: ") + money(personal_total) },
                QStringLiteral("   •   "));
            // The party list is moved only now, after the loop that walked it. The owing rows are
            // copies and the debt rows hold their own values, so neither depends on it any more.
            return Shown { std::move(summary), owing_keys(std::move(owing)),
                party_keys(std::move(read)), debt_keys(std::move(debts)) };
        },
        [this](Shown shown) { show_read(std::move(shown)); });
}

void PaymentsPage::show_read(Shown shown)
{
    // The summary and the three lists come from the same read and are replaced together, so the
    // totals agree with the rows below them.
    summary_->setText(shown.summary);
    receivables_->fill_keyed(std::move(shown.owing));
    movements_->fill_keyed(std::move(shown.parties));
    debts_->fill_keyed(std::move(shown.debts));
}

void PaymentsPage::post(const QTableView* view, int row, const QString& transaction_type)
{
    // The row's party by the id its list keeps in the row's first cell.
    const QVariant id = view->model()->index(row, 0).data(Qt::UserRole);
    // The movements list holds all active parties, and the party rows of the other two tabs were
    // picked from the same read, so this one lookup serves the buttons of all three tabs.
    const std::vector<PartySummary>& parties = movements_->records();
    const auto found = std::find_if(parties.begin(), parties.end(),
        [&id](const PartySummary& p) { return id.isValid() && p.id == id.toUuid(); });
    // A row whose id matches no party in the list ends here, before any account is read or a
    // dialog opens.
    if (found == parties.end()) {
        return;
    }
    // A copy, because a read that finishes while the dialog is open replaces the list's records,
    // and a reference or iterator into them would then dangle.
    const PartySummary party = *found;
    const Failure failure = Failure::warning(kMovementTitle);
    std::vector<application::cash::CashAccountSummary> boxes;
    std::vector<application::bank::BankAccountSummary> banks;
    // The accounts are read anew for each click, so the dialog offers current balances. If either
    // read fails, the failure is reported under the movement's title and no dialog opens.
    if (!guarded(this, failure, [&] {
            boxes = callables_.list_cash_accounts();
            banks = callables_.list_bank_accounts();
        })) {
        return;
    }
    // Opens in lira, the currency the balances here are shown in. The user can still change it,
    // and both account lists are passed in full so that the dialog can offer those of the new
    // currency.
    PartyTransactionDialog dialog(
        party.code, party.name, transaction_type, QStringLiteral("TRY"), boxes, banks, this);
    // The form goes out under the id of the party copied above, even if the list has changed
    // since. The returned summary is ignored, because the refresh reads the balances again.
    const bool saved
        = submit_form(dialog, this, failure, [&](const PartyTransactionFormData& form) {
              callables_.add_party_transaction(party.id, form);
          });
    if (saved) {
        // Runs only after a saved movement; a cancelled dialog leaves the figures as they were.
        // One movement can shift a party between the tabs, for example a balance of 300 after a
        // collection of 300 leaves the receivables, so all the lists are rebuilt.
        refresh();
    }
}

} // namespace erp::presentation
