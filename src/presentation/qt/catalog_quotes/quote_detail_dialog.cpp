#include "presentation/qt/catalog_quotes/quote_detail_dialog.h"

#include "presentation/qt/catalog_quotes/quote_texts.h"
#include "presentation/qt/widgets/formatters.h"
#include "presentation/qt/widgets/screen_kit.h"
#include "presentation/qt/widgets/table_batch.h"

#include <QFormLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTimeZone>

namespace erp::presentation {

namespace {

namespace ns = application::catalog_quotes;

QLabel* plain(const QString& text)
{
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

QPlainTextEdit* read_only_text(const QString& text, int max_height)
{
    QPlainTextEdit* edit = description_edit(max_height);
    edit->setPlainText(text);
    edit->setReadOnly(true);
    return edit;
}

} // namespace

QString approval_time_text(const QDateTime& at)
{
    const bool zoned = at.timeSpec() != Qt::LocalTime;
    return (zoned ? at.toLocalTime() : at).toString(QStringLiteral("dd.MM.yyyy HH:mm"));
}

QuoteDetailDialog::QuoteDetailDialog(const ns::SalesQuoteDetails& details, QWidget* parent)
    : DetailDialog(QStringLiteral("Fiyat Teklifi · %1 · Revizyon %2")
                       .arg(details.quote.document_no, QString::number(details.quote.revision_no)),
        { 980, 720 },
        QStringLiteral("%1 · Revizyon %2 · %3")
            .arg(details.quote.document_no, QString::number(details.quote.revision_no),
                details.quote.party_name),
        parent)
{
    const ns::SalesQuoteSummary& quote = details.quote;
    heading()->setStyleSheet(QStringLiteral("font-size: 18pt; font-weight: 700;"));

    auto* head = new QWidget;
    auto* form = new QFormLayout(head);
    form->setContentsMargins(0, 0, 0, 0);
    form->addRow(QStringLiteral("Müşteri:"), plain(quote.party_code + " · " + quote.party_name));
    form->addRow(QStringLiteral("Revizyon:"), plain(QString::number(quote.revision_no)));
    form->addRow(QStringLiteral("Teklif Tarihi:"),
        plain(quote.quote_date.toString(QStringLiteral("dd.MM.yyyy"))));
    form->addRow(QStringLiteral("Son Geçerlilik:"),
        plain(quote.valid_until.toString(QStringLiteral("dd.MM.yyyy"))));
    form->addRow(QStringLiteral("Durum:"), plain(quote_status_label(quote.status)));
    form->addRow(QStringLiteral("Ödeme Planı:"), plain(quote.payment_plan));
    if (quote.approval_channel) {
        form->addRow(QStringLiteral("Onay Kanalı:"), plain(*quote.approval_channel));
    }
    if (quote.approver_name) {
        form->addRow(QStringLiteral("Onaylayan:"), plain(*quote.approver_name));
    }
    if (quote.approved_at) {
        form->addRow(QStringLiteral("Onay Tarihi:"), plain(approval_time_text(*quote.approved_at)));
    }
    add_widget(head);

    const QString& currency = quote.currency;
    QTableWidget* table = add_table(
        { QStringLiteral("Kod"), QStringLiteral("Hizmet"), QStringLiteral("Miktar"),
            QStringLiteral("Birim"), QStringLiteral("Liste"), QStringLiteral("İndirim"),
            QStringLiteral("KDV Hariç"), QStringLiteral("KDV"), QStringLiteral("Toplam") },
        1, static_cast<int>(details.lines.size()));
    table->setObjectName(QStringLiteral("dataTable"));
    {
        const TableBatch batch(table);
        for (int row = 0; row < static_cast<int>(details.lines.size()); ++row) {
            const ns::SalesQuoteLineSummary& line = details.lines[static_cast<std::size_t>(row)];
            QString discount = QStringLiteral("-");
            if (line.discount_amount > 0) {
                discount = money(line.discount_amount, currency);
            } else if (line.discount_percent > 0) {
                discount = percent(line.discount_percent);
            }
            table->setItem(row, 0, text_item(line.item_code.value_or(QStringLiteral("ÖZEL"))));
            table->setItem(row, 1, text_item(line.description));
            table->setItem(row, 2, amount_item(quantity(line.quantity)));
            table->setItem(row, 3, text_item(line.unit));
            table->setItem(row, 4, amount_item(money(line.list_total, currency)));
            table->setItem(row, 5, amount_item(discount));
            table->setItem(row, 6, amount_item(money(line.net_total, currency)));
            table->setItem(row, 7, amount_item(money(line.vat_amount, currency)));
            table->setItem(row, 8, amount_item(money(line.gross_total, currency)));
        }
    }

    QLabel* totals
        = plain(QStringLiteral("Liste Toplamı: %1   |   İndirim: %2   |   Hizmet Bedeli: "
                               "%3   |   KDV: %4   |   Genel Toplam: %5")
                    .arg(money(quote.subtotal, currency), money(quote.discount_total, currency),
                        money(quote.net_total(), currency), money(quote.vat_total, currency),
                        money(quote.grand_total, currency)));
    totals->setStyleSheet(QStringLiteral("font-size: 12pt; font-weight: 700;"));
    add_widget(totals);
    if (quote.notes) {
        add_widget(plain(QStringLiteral("Not:")));
        add_widget(read_only_text(*quote.notes, 70));
    }
    if (quote.terms) {
        add_widget(plain(QStringLiteral("Teklif Şartları:")));
        add_widget(read_only_text(*quote.terms, 130));
    }
}

} // namespace erp::presentation
