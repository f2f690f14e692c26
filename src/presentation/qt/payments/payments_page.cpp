#include "presentation/qt/payments/payments_page.h"

#include "presentation/qt/parties/party_texts.h"
#include "presentation/qt/parties/party_transaction_dialog.h"
#include "presentation/qt/widgets/button_column.h"
#include "presentation/qt/widgets/failure_guard.h"
#include "presentation/qt/widgets/form_dialog.h"
#include "presentation/qt/widgets/formatters.h"
#include "presentation/qt/widgets/screen_kit.h"
#include "presentation/qt/widgets/table_batch.h"
#include "presentation/qt/widgets/widget_builders.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <utility>

namespace erp::presentation {

namespace {

using application::income_expense::PersonalPayableTotal;
using application::parties::kCollectionMovement;
using application::parties::kPaymentMovement;
using application::parties::PartySummary;

const QString kTitle = QStringLiteral("Ödeme Merkezi");
const QString kMovementTitle = QStringLiteral("Cari Hareketi");
const QString kCollection = QString::fromLatin1(kCollectionMovement);
const QString kPayment = QString::fromLatin1(kPaymentMovement);

QTableWidget* tab_table(const QStringList& headers)
{
    QTableWidget* table = table_widget(headers, static_cast<int>(headers.size()) - 1);
    table->verticalHeader()->setDefaultSectionSize(42);
    return table;
}

// Fills `table` in one batch; `cells(row)` sets the row's cells.
void fill_table(QTableWidget* table, int rows, const std::function<void(int)>& cells)
{
    const TableBatch batch(table);
    table->clearContents();
    table->setRowCount(rows);
    for (int row = 0; row < rows; ++row) {
        cells(row);
    }
}

} // namespace

PaymentsPage::PaymentsPage(Callables callables, bool can_write, QWidget* parent)
    : QWidget(parent)
    , callables_(std::move(callables))
    , can_write_(can_write)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(12);

    const PageHeader header = page_header(kTitle,
        QStringLiteral("Müşteri alacaklarını, cari ödemelerini ve şahıs/tedarikçi borçlarını tek "
                       "ekrandan yönetin."));
    header.actions->addWidget(normal_button(QStringLiteral("Yenile"), [this] { refresh(); }));
    layout->addLayout(header.header);

    summary_ = new QLabel(this);
    summary_->setObjectName(QStringLiteral("heroValue"));
    summary_->setTextFormat(Qt::PlainText);
    summary_->setWordWrap(true);
    layout->addWidget(summary_);

    search_ = new QLineEdit(this);
    search_->setPlaceholderText(QStringLiteral("Cari kodu veya firma adı ara..."));
    search_->setClearButtonEnabled(true);
    connect(search_, &QLineEdit::textChanged, this, [this] { apply_search(); });
    layout->addWidget(search_);

    tabs_ = new QTabWidget(this);
    receivables_ = tab_table({ QStringLiteral("Cari Kodu"), QStringLiteral("Firma / Ünvan"),
        QStringLiteral("Tür"), QStringLiteral("Bakiye"), QStringLiteral("İşlem") });
    movements_ = tab_table({ QStringLiteral("Cari Kodu"), QStringLiteral("Firma / Ünvan"),
        QStringLiteral("Bakiye"), QStringLiteral("Tahsilat"), QStringLiteral("Ödeme") });
    debts_ = tab_table({ QStringLiteral("Alacaklı"), QStringLiteral("Açıklama"),
        QStringLiteral("Tutar"), QStringLiteral("İşlem") });
    button_column(receivables_, 4, QStringLiteral("Tahsilat Gir"), true, kCollection);
    button_column(movements_, 3, QStringLiteral("Tahsilat Gir"), true, kCollection);
    button_column(movements_, 4, QStringLiteral("Ödeme Gir"), false, kPayment);
    button_column(debts_, 3, QStringLiteral("Borcu Öde"), true, kPayment);
    tabs_->addTab(receivables_, QStringLiteral("Müşteriden Alacaklar"));
    tabs_->addTab(movements_, QStringLiteral("Cari Tahsilat / Ödeme"));
    tabs_->addTab(debts_, QStringLiteral("Şahıs / Tedarikçi Borçları"));
    layout->addWidget(tabs_, 1);

    refresh();
}

ButtonColumn* PaymentsPage::button_column(QTableWidget* table, int column, const QString& text,
    bool primary, const QString& transaction_type)
{
    auto* buttons = new ButtonColumn(table, column, text, primary,
        [this, table, transaction_type](int row) { post(table, row, transaction_type); });
    buttons->set_enabled(can_write_);
    return buttons;
}

void PaymentsPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous()) {
        QTimer::singleShot(0, this, [this] { refresh(); });
    }
}

void PaymentsPage::refresh()
{
    std::vector<PartySummary> parties;
    std::vector<PersonalPayableTotal> personal_payables;
    const Failure failure { .title = kTitle,
        .critical_lead = QStringLiteral("Bilgiler yüklenemedi.\n\n"),
        .every_failure_critical = true };
    const bool read = guarded(this, failure, [&] {
        parties = callables_.list_parties();
        personal_payables = callables_.list_personal_payables
            ? callables_.list_personal_payables()
            : callables_.get_overview().personal_payables;
    });
    if (!read) {
        return;
    }
    std::erase_if(parties, [](const PartySummary& p) { return !p.is_active || p.is_deleted; });
    parties_ = std::move(parties);
    fill(personal_payables);
}

void PaymentsPage::fill(const std::vector<PersonalPayableTotal>& personal_payables)
{
    core::Decimal receivable;
    core::Decimal payable;
    core::Decimal personal;
    std::vector<int> owing;
    std::vector<int> owed;
    for (int index = 0; index < static_cast<int>(parties_.size()); ++index) {
        const core::Decimal& balance = parties_[static_cast<std::size_t>(index)].balance;
        if (balance > 0) {
            receivable += balance;
            owing.push_back(index);
        } else if (balance < 0) {
            payable -= balance;
            owed.push_back(index);
        }
    }
    for (const PersonalPayableTotal& debt : personal_payables) {
        personal += debt.amount;
    }
    summary_->setText(
        QStringLiteral("Cari alacak: %1   •   Cari borç: %2   •   Şahıs/tedarikçi borcu: %3")
            .arg(money(receivable), money(payable), money(personal)));

    // Each party row keeps its party's position in the list in its first cell.
    const auto party_cell = [this](QTableWidget* table, int row, int index) {
        const PartySummary& party = parties_[static_cast<std::size_t>(index)];
        QTableWidgetItem* code = text_item(party.code);
        code->setData(Qt::UserRole, party.id);
        code->setData(Qt::UserRole + 1, index);
        table->setItem(row, 0, code);
    };
    fill_table(receivables_, static_cast<int>(owing.size()), [&](int row) {
        const int index = owing[static_cast<std::size_t>(row)];
        const PartySummary& party = parties_[static_cast<std::size_t>(index)];
        party_cell(receivables_, row, index);
        receivables_->setItem(row, 1, text_item(party.name));
        receivables_->setItem(row, 2, text_item(party_type_label(party.party_type)));
        receivables_->setItem(row, 3, amount_item(money(party.balance)));
        receivables_->setItem(row, 4, ButtonColumn::button_cell());
    });
    fill_table(movements_, static_cast<int>(parties_.size()), [&](int row) {
        const PartySummary& party = parties_[static_cast<std::size_t>(row)];
        party_cell(movements_, row, row);
        movements_->setItem(row, 1, text_item(party.name));
        movements_->setItem(row, 2, amount_item(money(party.balance)));
        movements_->setItem(row, 3, ButtonColumn::button_cell());
        movements_->setItem(row, 4, ButtonColumn::button_cell());
    });
    const int party_debts = static_cast<int>(owed.size());
    fill_table(debts_, party_debts + static_cast<int>(personal_payables.size()), [&](int row) {
        if (row < party_debts) {
            const int index = owed[static_cast<std::size_t>(row)];
            const PartySummary& party = parties_[static_cast<std::size_t>(index)];
            QTableWidgetItem* name = text_item(party.name);
            name->setData(Qt::UserRole, party.id);
            name->setData(Qt::UserRole + 1, index);
            debts_->setItem(row, 0, name);
            debts_->setItem(row, 1, text_item(QStringLiteral("Cari tedarikçi borcu")));
            debts_->setItem(row, 2, amount_item(money(-party.balance)));
            debts_->setItem(row, 3, ButtonColumn::button_cell());
            return;
        }
        const PersonalPayableTotal& debt
            = personal_payables[static_cast<std::size_t>(row - party_debts)];
        debts_->setItem(row, 0, text_item(debt.paid_by_name));
        debts_->setItem(row, 1, text_item(QStringLiteral("Şahıs cebinden yapılan harcama")));
        debts_->setItem(row, 2, amount_item(money(debt.amount, debt.currency)));
        debts_->setItem(row, 3, text_item(QStringLiteral("Gelir/Gider ekranından kapatılır")));
    });
    apply_search();
}

// A row stays when the search occurs in its text cells joined by blanks; a button cell has
// no text and is never searched.
void PaymentsPage::apply_search()
{
    const QString key = search_key(search_->text());
    for (QTableWidget* table : { receivables_, movements_, debts_ }) {
        for (int row = 0; row < table->rowCount(); ++row) {
            QStringList texts;
            for (int column = 0; column < table->columnCount(); ++column) {
                const QTableWidgetItem* item = table->item(row, column);
                if (item && !ButtonColumn::has_button(*table, row, column)) {
                    texts.append(item->text());
                }
            }
            table->setRowHidden(row, !matches_search(key, texts));
        }
    }
}

void PaymentsPage::post(QTableWidget* table, int row, const QString& transaction_type)
{
    const QTableWidgetItem* first = table->item(row, 0);
    if (!first || !first->data(Qt::UserRole + 1).isValid()) {
        return;
    }
    const PartySummary party = parties_.at(first->data(Qt::UserRole + 1).toULongLong());
    const Failure failure = Failure::operation(kMovementTitle);
    std::vector<application::cash::CashAccountSummary> boxes;
    std::vector<application::bank::BankAccountSummary> banks;
    if (!guarded(this, failure, [&] {
            boxes = callables_.list_cash_accounts();
            banks = callables_.list_bank_accounts();
        })) {
        return;
    }
    PartyTransactionDialog dialog(
        party.code, party.name, transaction_type, QStringLiteral("TRY"), boxes, banks, this);
    const bool saved
        = submit_form(dialog, this, failure, [&](const PartyTransactionFormData& form) {
              callables_.add_party_transaction(party.id, form);
          });
    if (saved) {
        refresh();
    }
}

} // namespace erp::presentation
