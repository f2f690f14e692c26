/*
 * Builds a price quote as one HTML string and prints it through Qt's rich-text engine to an A4
 * PDF. quote_pdf_html() joins letterhead, party boxes, price lines, totals and text sections in
 * page order; export_quote_pdf() lays that string out and writes it to disk. The small helpers
 * turn record texts into escaped fragments, so a text is escaped once on its way in and finished
 * fragments are then inserted as they are. No state is kept between calls, but building the HTML
 * does look on disk for the logo.
 */
#include "presentation/qt/catalog_quotes/quote_pdf.h"

#include "core/exceptions.h"
#include "presentation/qt/catalog_quotes/quote_detail_dialog.h"
#include "presentation/qt/catalog_quotes/quote_texts.h"
#include "presentation/qt/widgets/formatters.h"
#include "presentation/qt/widgets/screen_kit.h"

#include <QDir>
#include <QFileInfo>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextDocument>
#include <QUrl>

namespace erp::presentation {

namespace {

namespace ns = application::catalog_quotes;

// Held as UTF-8 bytes and read back with fromUtf8(); fromLatin1() would garble the Turkish letters
// and the dots.
const char* const kTagline
    = "Grafik tasarım · Dijital medya · Web ve sosyal medya yönetimi · Marka iletişimi";

QString esc(const QString& text)
{
    return html_escaped(text);
}

// Escaped, each line break kept as a break.
QString esc_lines(const QString& text)
{
    // Escaping comes first: done after the replacements, it would turn the inserted break tags
    // into visible text.
    QString lines = esc(text);
    // Windows breaks are folded to one newline first, so "a\r\nb" gives a single break and no
    // stray carriage return.
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lines.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    return lines;
}

// An invalid date gives an empty string, so the label in front of it is then printed alone.
QString date_text(const QDate& date)
{
    return date.toString(QStringLiteral("dd.MM.yyyy"));
}

// "a / b" of the two that are present.
std::optional<QString> joined(const std::optional<QString>& a, const std::optional<QString>& b)
{
    QStringList parts;
    // The order is kept and a blank part takes its slash with it: "X" and "12" give "X / 12", an
    // absent first part gives just "12".
    for (const std::optional<QString>& part : { a, b }) {
        if (part && !part->trimmed().isEmpty()) {
            parts.append(*part);
        }
    }
    // With both parts blank there is no value at all, so add_line() skips the line.
    return parts.isEmpty() ? std::nullopt
                           : std::optional<QString>(parts.join(QStringLiteral(" / ")));
}

// Takes plain text, escapes it and ends it with a break. An absent or blank text adds nothing, so
// optional fields leave no gaps in their box. Text that is already escaped must not be passed in,
// or its entities would show on the page.
void add_line(QString& html, const std::optional<QString>& text)
{
    if (text && !text->trimmed().isEmpty()) {
        html += esc(*text) + QStringLiteral("<br>");
    }
}

// Turns the stored path into a file URL for the image tag; no value means the letterhead is built
// without a logo.
std::optional<QString> logo_file(const std::optional<QString>& path)
{
    if (!path || path->trimmed().isEmpty()) {
        return std::nullopt;
    }
    QString expanded = path->trimmed();
    // Qt does not expand a tilde in a path. mid(1) keeps the slash, so "~/logo.png" becomes the
    // home folder followed by "/logo.png".
    if (expanded.startsWith(QLatin1Char('~'))) {
        expanded = QDir::homePath() + expanded.mid(1);
    }
    const QFileInfo file(expanded);
    // A missing file, or a path that names a folder, counts as no logo, so the quote is still
    // produced.
    if (!file.exists() || !file.isFile()) {
        return std::nullopt;
    }
    return QUrl::fromLocalFile(file.absoluteFilePath()).toString();
}

// A full-width rule `height` pixels high.
QString rule(int height, const char* colour)
{
    // An empty cell with a background colour draws the line. The 1pt font keeps the cell's text
    // height from making it thicker than asked.
    return QStringLiteral("<table width=\"100%\" cellspacing=\"0\" cellpadding=\"0\" "
                          "style=\"margin-top: 5px; margin-bottom: 4px;\"><tr><td height=\"%1\" "
                          "style=\"background-color: %2; font-size: 1pt;\"></td></tr></table>")
        .arg(QString::number(height), QString::fromLatin1(colour));
}

// A box of the document: a one-cell table with a thin border (with a blue bar on its left for
// the approval), since the layout engine draws borders on tables only.
QString section(const QString& body, bool approval = false)
{
    // The bar is a cell of its own, four pixels wide, before the content; an ordinary box leaves
    // its place empty and has one cell.
    const QString bar = approval
        ? QStringLiteral("<td width=\"4\" style=\"background-color: #0b57b7;\"></td>")
        : QString();
    // The body goes in as HTML, so callers escape the record texts before they get here.
    return QStringLiteral("<table width=\"100%\" cellspacing=\"0\" cellpadding=\"5\" border=\"1\" "
                          "style=\"margin-top: 5px; border-color: #dddddd; border-style: solid;\">"
                          "<tr>%1<td>%2</td></tr></table>")
        .arg(bar, body);
}

// Qt's rich text knows only a subset of CSS, so a rule added here may have no effect; table
// widths, cell alignment and the drawn lines are therefore set on the tables in the markup. The
// sheet is joined on with + and does not pass through arg().
const char* const kStyle = R"(
body { font-family: "Segoe UI", Arial, sans-serif; color: #151515; font-size: 8.5pt; }
.letterhead { border-bottom: 3px solid #111; padding-bottom: 4px; margin-bottom: 5px; }
.brand { font-size: 19pt; font-weight: 800; letter-spacing: 0.5px; }
.tagline { font-size: 8pt; color: #555; }
.box { border: 1px solid #ccc; padding: 5px; vertical-align: top; }
h2 { font-size: 14pt; margin-top: 7px; margin-bottom: 4px; }
table.lines { border-collapse: collapse; margin-top: 4px; }
table.lines th { background-color: #111; color: #ffffff; padding: 5px; text-align: left; }
table.lines td { border-bottom: 1px solid #ddd; padding: 5px; vertical-align: top; }
.scope { color: #555; font-size: 8.5pt; margin-top: 3px; }
.list-price { color: #888; font-size: 8pt; text-decoration: line-through; }
table.totals { border-collapse: collapse; margin-top: 5px; margin-left: 55%; }
table.totals td { padding: 3px; border-bottom: 1px solid #ddd; }
.grand td { font-size: 11pt; font-weight: bold; border-top: 2px solid #111; }
.section { margin-top: 5px; border: 1px solid #ddd; padding: 5px; }
.approval { border-left: 4px solid #0b57b7; }
.terms { font-size: 7pt; color: #333; line-height: 1.08; page-break-inside: avoid; }
.footer { font-size: 7pt; color: #666; }
)";

} // namespace

// Nothing is added up here: line amounts and totals are printed as the records give them, so they
// agree on the page only if they agree in the records.
QString quote_pdf_html(const ns::SalesQuoteDetails& details, const ns::CompanyQuoteProfile& company)
{
    const ns::SalesQuoteSummary& quote = details.quote;
    const QString& currency = quote.currency;
    // A blank trade name counts as absent. The letterhead then shows the legal name, which the
    // issuer box prints in either case.
    const QString brand = company.trade_name && !company.trade_name->trimmed().isEmpty()
        ? *company.trade_name
        : company.legal_name;
    QString html;
    // Ten lines reserve 8192 + 10 * 512 = 13312 characters. This only saves reallocations; a
    // longer document still grows the string.
    html.reserve(8192 + static_cast<qsizetype>(details.lines.size()) * 512);
    html += QStringLiteral("<html><head><meta charset=\"utf-8\"><style>")
        + QString::fromUtf8(kStyle) + QStringLiteral("</style></head><body>");

    // Letterhead.
    html += QStringLiteral("<div class=\"letterhead\"><table width=\"100%\" cellspacing=\"0\" "
                           "cellpadding=\"0\" border=\"0\"><tr>");
    // The image cell exists only when the file was found; otherwise the brand cell is alone in the
    // row and starts at the left edge.
    if (const std::optional<QString> logo = logo_file(company.logo_path)) {
        html += QStringLiteral("<td width=\"22%\" valign=\"middle\" style=\"padding-right: 8px;\">"
                               "<img src=\"%1\" width=\"72\"></td>")
                    .arg(esc(*logo));
    }
    html += QStringLiteral("<td valign=\"middle\"><div class=\"brand\">%1</div>"
                           "<div class=\"tagline\">%2</div></td></tr></table></div>")
                .arg(esc(brand), esc(QString::fromUtf8(kTagline)));
    // Takes the place of the letterhead's bottom border, which Qt does not draw on a div.
    html += rule(3, "#111");

    // Issuer, quote data and customer.
    QString issuer = esc(company.legal_name) + QStringLiteral("<br>");
    add_line(issuer, joined(company.tax_office, company.tax_number));
    add_line(issuer, company.phone);
    add_line(issuer, company.email);
    add_line(issuer, company.address);
    QString data;
    // With a label in front these texts are never blank, so add_line() prints all five lines even
    // where a value is empty.
    add_line(data, QStringLiteral("Teklif No: ") + quote.document_no);
    add_line(data, QStringLiteral("Tarih: ") + date_text(quote.quote_date));
    add_line(data, QStringLiteral("Son Geçerlilik: ") + date_text(quote.valid_until));
    add_line(data, QStringLiteral("Durum: ") + quote_status_label(quote.status));
    add_line(data, QStringLiteral("Revizyon: ") + QString::number(quote.revision_no));
    QString customer;
    add_line(customer, quote.party_name);
    // Tested here and not left to add_line(): the label alone would count as text and print
    // without a name.
    if (quote.party_authorized_person && !quote.party_authorized_person->trimmed().isEmpty()) {
        add_line(customer, QStringLiteral("Yetkili: ") + *quote.party_authorized_person);
    }
    add_line(customer, quote.party_phone);
    add_line(customer, quote.party_email);
    add_line(customer, joined(quote.party_tax_office, quote.party_tax_number));
    add_line(customer, quote.party_address);
    html += QStringLiteral(
        "<table width=\"100%\" cellspacing=\"8\" cellpadding=\"5\" border=\"1\" "
        "style=\"margin-top: 4px; border-color: #cccccc; border-style: solid;\"><tr>"
        "<td class=\"box\" width=\"55%\"><b>Teklif Veren</b><br>%1</td>"
        "<td class=\"box\" width=\"45%\"><b>Teklif Bilgileri</b><br>%2</td></tr>"
        "<tr><td class=\"box\" colspan=\"2\"><b>Müşteri</b><br>%3</td></tr></table>")
                .arg(issuer, data, customer);

    // Lines.
    html += QStringLiteral("<h2>FİYAT TEKLİFİ</h2><table class=\"lines\" width=\"100%\" "
                           "cellspacing=\"0\"><tr><th>Hizmet / Paket</th><th>Miktar</th>"
                           "<th>Birim</th><th>Birim Fiyat</th><th>Tutar</th></tr>");
    // With another value of price_display, the net price stands alone in its cell.
    const bool show_discount = quote.price_display == QLatin1String("show_discount");
    for (const ns::SalesQuoteLineSummary& line : details.lines) {
        QString description = esc(line.description);
        // The description is already escaped at this point, so the div added to it stays markup
        // while the texts inside cannot break the table.
        if (line.detail && !line.detail->isEmpty()) {
            description
                += QStringLiteral("<div class=\"scope\">%1</div>").arg(esc_lines(*line.detail));
        }
        QString unit_price;
        // The list price goes on a line of its own above the net price, struck through by its
        // class.
        if (show_discount) {
            unit_price = QStringLiteral("<span class=\"list-price\">%1</span><br>")
                             .arg(esc(money(line.list_unit_price, currency)));
        }
        unit_price += QStringLiteral("<b>%1</b>").arg(esc(money(line.net_unit_price, currency)));
        // One arg() call fills all five places in a single pass. With chained calls a description
        // containing "%2" would have that part replaced by the quantity.
        html += QStringLiteral("<tr><td>%1</td><td align=\"center\">%2</td><td align=\"center\">"
                               "%3</td><td align=\"right\" style=\"white-space: nowrap;\">%4</td>"
                               "<td align=\"right\" style=\"white-space: nowrap;\">%5</td></tr>")
                    .arg(description, esc(quantity(line.quantity)), esc(line.unit), unit_price,
                        esc(money(line.net_total, currency)));
    }
    // In the totals that follow, the percent sign of the VAT label is written as a character
    // entity, because arg() would read a literal "%20" as the place with number 20.
    html += QStringLiteral("</table>");

    // Totals.
    html += QStringLiteral(
        "<table class=\"totals\" align=\"right\" width=\"45%\" cellspacing=\"0\">"
        "<tr><td>Hizmet Bedeli</td><td align=\"right\" style=\"white-space: nowrap;\">%1</td></tr>"
        "<tr><td>&#37;20 KDV</td><td align=\"right\" style=\"white-space: nowrap;\">%2</td></tr>"
        "<tr><td colspan=\"2\" style=\"background-color: #111; font-size: 1pt;\" "
        "height=\"2\"></td></tr>"
        "<tr class=\"grand\"><td>Genel Toplam</td>"
        "<td align=\"right\" style=\"white-space: nowrap;\">%3</td></tr></table>"
        "<br clear=\"all\">")
                .arg(esc(money(quote.net_total(), currency)), esc(money(quote.vat_total, currency)),
                    esc(money(quote.grand_total, currency)));

    // Sections.
    html += section(QStringLiteral("<b>Ödeme Planı</b><br>") + esc_lines(quote.payment_plan));
    // One of the three is enough, so a quote with only an approval time gets a box with that line,
    // and a quote with none gets no empty box.
    if (quote.approval_channel || quote.approver_name || quote.approved_at) {
        QString approval;
        // Each field is tested again before it is dereferenced, since the outer test passes when
        // just one of them is set.
        if (quote.approval_channel) {
            add_line(approval, QStringLiteral("Onay Kanalı: ") + *quote.approval_channel);
        }
        if (quote.approver_name) {
            add_line(approval, QStringLiteral("Onaylayan: ") + *quote.approver_name);
        }
        if (quote.approved_at) {
            add_line(
                approval, QStringLiteral("Onay Tarihi: ") + approval_time_text(*quote.approved_at));
        }
        // The text consists of finished lines from add_line(), so it is not escaped again.
        html += section(QStringLiteral("<b>Müşteri Onayı</b><br>") + approval, true);
    }
    // An empty note drops its box, while the payment plan and the terms keep theirs, with the
    // heading alone if there is no text.
    if (quote.notes && !quote.notes->isEmpty()) {
        html += section(QStringLiteral("<b>Not</b><br>") + esc_lines(*quote.notes));
    }
    html += section(QStringLiteral("<div class=\"terms\"><b>Teklif Şartları</b><br>%1</div>")
                        .arg(esc_lines(quote.terms.value_or(QString()))));
    html += rule(1, "#aaa");
    html += QStringLiteral("<div class=\"footer\">Bu teklif %1 tarihine kadar geçerlidir. Fiyatlar "
                           "KDV hariç hazırlanmış ve KDV ayrıca gösterilmiştir.</div>")
                .arg(esc(date_text(quote.valid_until)));
    html += QStringLiteral("</body></html>");
    return html;
}

// Order matters: folder, file, layout, then commit. Failures are raised as exceptions, and one
// thrown before the commit lets the QSaveFile discard its temporary file as it goes out of scope.
void export_quote_pdf(const ns::SalesQuoteDetails& details, const ns::CompanyQuoteProfile& company,
    const QString& output_path)
{
    const QFileInfo target(output_path);
    // mkpath() makes missing parent folders too and also succeeds when the folder is already
    // there.
    if (!QDir().mkpath(target.absolutePath())) {
        throw core::ErpError(
            QStringLiteral("PDF klasörü oluşturulamadı: %1").arg(target.absolutePath()));
    }
    // Written beside the target and put in its place only when complete.
    QSaveFile file(target.absoluteFilePath());
    if (!file.open(QIODevice::WriteOnly)) {
        throw core::ErpError(QStringLiteral("Teklif PDF dosyası yazılamadı: %1 (%2)")
                                 .arg(target.absoluteFilePath(), file.errorString()));
    }
    {
        // The inner block ends the writer before the file is checked and committed, so nothing can
        // write to it afterwards. The writer only borrows the file, which is why the file is
        // declared outside.
        QPdfWriter writer(&file);
        writer.setTitle(QStringLiteral("Fiyat Teklifi %1").arg(details.quote.document_no));
        writer.setCreator(QStringLiteral("Velkordin ERP"));
        // Must be set before the page rectangle is read below, which is measured in pixels at this
        // resolution.
        writer.setResolution(96);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
            QMarginsF(8, 8, 8, 8), QPageLayout::Millimeter));
        QTextDocument document;
        document.setHtml(quote_pdf_html(details, company));
        // A4 is 210 by 297 mm; 8 mm off each side leaves 194 by 281 mm, about 733 by 1062 pixels
        // at 96 per inch. With a page size set, print() keeps this pagination; without one Qt
        // would lay out a copy with its own 2 cm margin and page numbers.
        document.setPageSize(writer.pageLayout().paintRectPixels(writer.resolution()).size());
        document.print(&writer);
    }
    // print() returns nothing, so a failed write, such as a full disk, shows up only in the file's
    // state. If an error is set, commit() is not reached and the target is not replaced.
    if (file.error() != QFileDevice::NoError || !file.commit()) {
        throw core::ErpError(QStringLiteral("Teklif PDF dosyası yazılamadı: %1 (%2)")
                                 .arg(target.absoluteFilePath(), file.errorString()));
    }
}

} // namespace erp::presentation
