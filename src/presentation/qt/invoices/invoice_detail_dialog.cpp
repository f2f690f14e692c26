/*
 * Builds the read-only window for one stored invoice, from top to bottom: a card of facts, the
 * table of lines, then the note beside the totals. Everything is drawn once in the constructor
 * from the details passed in, and nothing is read or refreshed later. The amounts are the stored
 * ones, formatted in the invoice's own currency and not calculated again. The free functions make
 * the two cards, and the constructor puts them in order through the base dialog's add_widget and
 * add_table.
 */
#include "presentation/qt/invoices/invoice_detail_dialog.h"

#include "presentation/qt/invoices/invoice_dialog.h"
#include "presentation/qt/widgets/formatters.h"
#include "presentation/qt/widgets/money_text.h"
#include "presentation/qt/widgets/quantity_text.h"
#include "presentation/qt/widgets/text_labels.h"
#include "presentation/qt/widgets/widget_builders.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QVBoxLayout>

namespace erp::presentation {

namespace {

using application::invoices::InvoiceDetails;
using application::invoices::InvoiceLineRow;
using application::invoices::InvoiceSummary;

// An invalid date gives an empty text, as QDate::toString does.
QString date_text(const QDate& date)
{
    return date.toString(QStringLiteral("dd.MM.yyyy"));
}

// Six facts, three to a row, each a faint caption over its bold value.
QFrame* facts_card(const InvoiceSummary& invoice)
{
    const Card card = card_widget();
    auto* grid = new QGridLayout;
    card.layout->addLayout(grid);
    // The order here is the order on screen, filled row by row: the first three facts form the
    // upper row, the last three the lower one. A missing due date shows a dash, so its cell is not
    // left blank.
    const std::pair<QString, QString> facts[] = {
        { QStringLiteral("Cari Hesap"),
            invoice.party_code + QStringLiteral(" · ") + invoice.party_name },
        { QStringLiteral("Fatura Tarihi"), date_text(invoice.invoice_date) },
        { QStringLiteral("Vade Tarihi"),
            invoice.due_date ? date_text(*invoice.due_date) : QStringLiteral("—") },
        { QStringLiteral("Para Birimi"), invoice.currency },
        { QStringLiteral("Durum"), InvoiceDetailDialog::status_text(invoice.status) },
        { QStringLiteral("Satır Sayısı"), QString::number(invoice.line_count) },
    };
    // The 6 must match the number of entries in facts; a seventh fact would not appear until it is
    // raised.
    for (int index = 0; index < 6; ++index) {
        // Each group of three facts takes two grid rows, captions above values, and the integer
        // division comes first. Index 4 gives 4 / 3 * 2 = 2 and column 1, so its caption is in row
        // 2 and its value in row 3.
        const int row = index / 3 * 2;
        const int column = index % 3;
        QLabel* caption = plain_label(facts[index].first, card.frame);
        caption->setStyleSheet(QStringLiteral("opacity: 0.75;"));
        QLabel* value = plain_label(facts[index].second, card.frame);
        value->setStyleSheet(QStringLiteral("font-weight: 700;"));
        // A long account name wraps within its third of the card and does not widen the window.
        value->setWordWrap(true);
        grid->addWidget(caption, row, column);
        grid->addWidget(value, row + 1, column);
        // Equal stretch keeps the three columns sharing the width evenly; setting it again for the
        // second group changes nothing.
        grid->setColumnStretch(column, 1);
    }
    return card.frame;
}

QFrame* totals_card(const InvoiceSummary& invoice)
{
    const Card card = card_widget();
    auto* grid = new QGridLayout;
    card.layout->addLayout(grid);
    // These are the totals stored with the invoice. They are not summed from the lines here, so
    // the card shows what was recorded.
    const std::pair<QString, core::Decimal> totals[] = {
        { QStringLiteral("Ara Toplam"), invoice.subtotal },
        { QStringLiteral("İndirim"), invoice.discount_total },
        { QStringLiteral("KDV"), invoice.vat_total },
        { QStringLiteral("Genel Toplam"), invoice.grand_total },
    };
    for (int row = 0; row < 4; ++row) {
        grid->addWidget(plain_label(totals[row].first, card.frame), row, 0);
        QLabel* value = plain_label(
            money_text(totals[row].second, invoice.currency, MoneyStyle::Symbol), card.frame);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Row 3 is the grand total, the last entry of totals. Reordering the entries means
        // changing this index too.
        if (row == 3) {
            value->setStyleSheet(QStringLiteral("font-size: 16pt; font-weight: 800;"));
        }
        grid->addWidget(value, row, 1);
    }
    grid->setHorizontalSpacing(24);
    return card.frame;
}

} // namespace

// Shared with the facts card and the status column of the invoice page, so that both word a status
// the same way.
QString InvoiceDetailDialog::status_text(const QString& status)
{
    return status == QLatin1String(application::invoices::kPostedStatus) ? QStringLiteral("İşlendi")
                                                                         : status;
}

InvoiceDetailDialog::InvoiceDetailDialog(const InvoiceDetails& details, QWidget* parent)
    : DetailDialog(InvoiceDialog::type_title(details.invoice.invoice_type) + QStringLiteral(" - ")
            + details.invoice.document_no,
        { 1050, 650 },
        InvoiceDialog::type_title(details.invoice.invoice_type) + QStringLiteral(" · ")
            + details.invoice.document_no,
        parent)
{
    const InvoiceSummary& invoice = details.invoice;
    // The minimum is smaller than the opening size handed to the base class, so the user can
    // shrink the window down to it.
    setMinimumSize(850, 520);
    layout()->setContentsMargins(16, 16, 16, 16);
    layout()->setSpacing(12);
    add_widget(facts_card(invoice));

    // The currency is captured by value, so each column function that copies this one carries its
    // own currency and does not depend on the details reference. Two decimals are the default; the
    // unit price column asks for four.
    const auto money = [currency = invoice.currency](const core::Decimal& value, int decimals = 2) {
        return money_text(value, currency, MoneyStyle::Symbol, decimals);
    };
    // One entry per column: the heading, the function that turns a line into its text, and a flag
    // set on the columns that hold figures.
    add_table<InvoiceLineRow>(
        {
            { QStringLiteral("Sıra"),
                [](const InvoiceLineRow& line) { return QString::number(line.line_no); }, true },
            { QStringLiteral("Stok Kodu"),
                [](const InvoiceLineRow& line) { return line.product_code; } },
            { QStringLiteral("Ürün"),
                [](const InvoiceLineRow& line) { return line.product_name; } },
            { QStringLiteral("Depo"),
                [](const InvoiceLineRow& line) {
                    return line.warehouse_code + QStringLiteral(" · ") + line.warehouse_name;
                } },
            { QStringLiteral("Miktar"),
                [](const InvoiceLineRow& line) { return quantity_text(line.quantity); }, true },
            { QStringLiteral("Birim"), [](const InvoiceLineRow& line) { return line.unit_code; } },
            { QStringLiteral("Birim Fiyat"),
                [money](const InvoiceLineRow& line) { return money(line.unit_price, 4); }, true },
            { QStringLiteral("İndirim"),
                [](const InvoiceLineRow& line) { return percent(line.discount_rate); }, true },
            { QStringLiteral("KDV"),
                [](const InvoiceLineRow& line) { return percent(line.vat_rate); }, true },
            { QStringLiteral("Net"),
                [money](const InvoiceLineRow& line) { return money(line.net_amount); }, true },
            { QStringLiteral("Satır Toplamı"),
                [money](const InvoiceLineRow& line) { return money(line.line_total); }, true },
        },
        2, details.lines);

    auto* bottom = new QWidget(this);
    auto* row = new QHBoxLayout(bottom);
    row->setContentsMargins(0, 0, 0, 0);
    // An invoice without a note shows "Not: —".
    QLabel* note = plain_label(
        QStringLiteral("Not: ") + details.notes.value_or(QStringLiteral("—")), bottom);
    note->setWordWrap(true);
    note->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The note takes all spare width, which leaves the totals card at the right edge at its
    // natural size.
    row->addWidget(note, 1);
    row->addWidget(totals_card(invoice));
    add_widget(bottom);
}

} // namespace erp::presentation
