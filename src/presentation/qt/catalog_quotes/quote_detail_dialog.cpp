/*
 * Lays out one stored quote for reading, from top to bottom in the constructor: a form with the
 * head data, the table of priced lines, a line of totals, then the note and the terms. Rows and
 * blocks for optional values appear only when the value is there. Amounts are taken from the quote
 * and its lines and formatted in the quote's currency; the table is not summed to get the totals.
 * The small helpers keep stored text literal and uneditable.
 */
#include "presentation/qt/catalog_quotes/quote_detail_dialog.h"

#include "presentation/qt/catalog_quotes/quote_texts.h"
#include "presentation/qt/widgets/formatters.h"
#include "presentation/qt/widgets/screen_kit.h"
#include "presentation/qt/widgets/text_labels.h"

#include <QFormLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTimeZone>

namespace erp::presentation {

namespace {

namespace ns = application::catalog_quotes;

QLabel* plain(const QString& text)
{
    auto* label = new QLabel(text);
    // QLabel guesses the format by default and would render text that looks like markup; with this
    // a name such as "<b>Ada</b>" shows its characters as stored.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

QPlainTextEdit* read_only_text(const QString& text, int max_height)
{
    // Height is capped and longer text scrolls inside the box, so a long note cannot push the
    // dialog apart. Read-only still lets the user select and copy.
    QPlainTextEdit* edit = description_edit(max_height);
    edit->setPlainText(text);
    edit->setReadOnly(true);
    return edit;
}

} // namespace

QString approval_time_text(const QDateTime& at)
{
    return date_time_text(at);
}

// Title and heading are passed to the base class before the body runs. Their multi-argument arg()
// fills all places in one pass, so a "%1" inside a party name stays as it is.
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
    // Becomes the layout of head at once, so the labels created without a parent belong to head as
    // soon as their rows are added.
    auto* form = new QFormLayout(head);
    // Drops the layout's own margins, which would indent these rows inside head.
    form->setContentsMargins(0, 0, 0, 0);
    form->addRow(QStringLiteral("Müşteri:"), plain(quote.party_code + " · " + quote.party_name));
    form->addRow(QStringLiteral("Revizyon:"), plain(QString::number(quote.revision_no)));
    form->addRow(QStringLiteral("Teklif Tarihi:"),
        plain(quote.quote_date.toString(QStringLiteral("dd.MM.yyyy"))));
    form->addRow(QStringLiteral("Son Geçerlilik:"),
        plain(quote.valid_until.toString(QStringLiteral("dd.MM.yyyy"))));
    form->addRow(QStringLiteral("Durum:"), plain(quote_status_label(quote.status)));
    form->addRow(QStringLiteral("Ödeme Planı:"), plain(quote.payment_plan));
    // The three approval values are tested one by one, not through the status, so a quote that has
    // only some of them shows just those rows.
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

    // The lines are formatted with the quote's currency. Although this is a reference, the column
    // lambdas capture it by value and so own a copy, which keeps them usable after the caller's
    // details are gone.
    const QString& currency = quote.currency;
    using Line = ns::SalesQuoteLineSummary;
    add_table<Line>(
        {
            { QStringLiteral("Kod"),
                [](const Line& line) { return line.item_code.value_or(QStringLiteral("ÖZEL")); } },
            { QStringLiteral("Hizmet"), [](const Line& line) { return line.description; } },
            { QStringLiteral("Miktar"), [](const Line& line) { return quantity(line.quantity); },
                true },
            { QStringLiteral("Birim"), [](const Line& line) { return line.unit; } },
            { QStringLiteral("Liste"),
                [currency](const Line& line) { return money(line.list_total, currency); }, true },
            { QStringLiteral("İndirim"),
                [currency](const Line& line) {
                    // One discount is shown per line, and the amount takes precedence over the
                    // percentage. An amount of 50 with 10 percent shows the 50 as money; an amount
                    // of 0 with 10 percent shows the percentage; with both at zero the cell is
                    // "-".
                    if (line.discount_amount > 0) {
                        return money(line.discount_amount, currency);
                    }
                    if (line.discount_percent > 0) {
                        return percent(line.discount_percent);
                    }
                    return QStringLiteral("-");
                },
                true },
            { QStringLiteral("KDV Hariç"),
                [currency](const Line& line) { return money(line.net_total, currency); }, true },
            { QStringLiteral("KDV"),
                [currency](const Line& line) { return money(line.vat_amount, currency); }, true },
            { QStringLiteral("Toplam"),
                [currency](const Line& line) { return money(line.gross_total, currency); }, true },
        },
        1, details.lines);

    // A narrow dialog breaks the line between two figures, never inside one.
    QLabel* totals = plain(unbroken_pieces(
        { QStringLiteral("Liste Toplamı: ") + money(quote.subtotal, currency),
            QStringLiteral("İndirim: ") + money(quote.discount_total, currency),
            QStringLiteral("Hizmet Bedeli: ") + money(quote.net_total(), currency),
            QStringLiteral("KDV: ") + money(quote.vat_total, currency),
            QStringLiteral("Genel Toplam: ") + money(quote.grand_total, currency) },
        QStringLiteral("   |   ")));
    totals->setStyleSheet(QStringLiteral("font-size: 12pt; font-weight: 700;"));
    add_widget(totals);
    // Heading and box are added together or not at all. The test is for a value, not for text, so
    // a stored empty note would still show both.
    if (quote.notes) {
        add_widget(plain(QStringLiteral("Not:")));
        add_widget(read_only_text(*quote.notes, 70));
    }
    // Same pattern as the note, with a taller box of 130 against 70.
    if (quote.terms) {
        add_widget(plain(QStringLiteral("Teklif Şartları:")));
        add_widget(read_only_text(*quote.terms, 130));
    }
}

} // namespace erp::presentation
