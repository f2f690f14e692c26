/*
 * Builds invoice records in memory, so that screen tests can fill pages and dialogs without a
 * database. Amounts are passed as text and turned into exact decimals by dec(). details() puts the
 * others together: it takes its lines from line_row(), its head from summary(), and then adds up
 * the totals from the lines. Records that have an id get a new random one at each call, so a test
 * that compares ids must keep the record it made.
 */
#pragma once

// Invoice records for the screen tests: summaries, details, the choices of a new invoice.
#include "application/backoffice/company_settings.h"
#include "application/invoices/invoice_pricing.h"
#include "application/invoices/invoice_records.h"
#include "support/refusals.h"

#include <QDate>
#include <QString>
#include <QUuid>
#include <vector>

namespace erp::testing::invoice_samples {

namespace invoices = application::invoices;

// The given total serves as both subtotal and grand total, with discount and VAT at zero, so the
// record adds up whatever amount is passed. The party code is derived from the number: "SF-2"
// gives "C-SF-2". Type and currency are read as Latin-1, since they are plain codes, while number
// and name may hold Turkish letters and are read as UTF-8.
inline invoices::InvoiceSummary summary(const char* type, const char* number, const char* party,
    const char* total, const char* currency = "TRY", QDate date = QDate(2026, 3, 5))
{
    return { .id = QUuid::createUuid(),
        .invoice_type = QString::fromLatin1(type),
        .document_no = QString::fromUtf8(number),
        .invoice_date = date,
        .party_id = QUuid::createUuid(),
        .party_code = QStringLiteral("C-") + QString::fromUtf8(number),
        .party_name = QString::fromUtf8(party),
        .currency = QString::fromLatin1(currency),
        .line_count = 2,
        .subtotal = dec(total),
        .discount_total = dec("0"),
        .vat_total = dec("0"),
        .grand_total = dec(total),
        .paid_total = dec("0"),
        .status = QStringLiteral("posted") };
}

// The amounts come from the application's own line_amounts(), so a sample line cannot disagree
// with the pricing rules. For 2.5 x 1000 with 10 % discount and 20 % VAT: gross 2500, discount
// 250, net 2250, VAT 450, total 2700.
inline invoices::InvoiceLineRow line_row(int line_no, const char* product, const char* quantity,
    const char* price, const char* discount, const char* vat)
{
    const invoices::InvoiceLineAmounts amounts
        = invoices::line_amounts(dec(quantity), dec(price), dec(discount), dec(vat));
    return { .line_no = line_no,
        .product_code = QStringLiteral("STK-%1").arg(line_no),
        .product_name = QString::fromUtf8(product),
        .warehouse_code = QStringLiteral("D1"),
        .warehouse_name = QStringLiteral("Merkez Depo"),
        .unit_code = QStringLiteral("ADET"),
        .quantity = dec(quantity),
        .unit_price = dec(price),
        .discount_rate = dec(discount),
        .vat_rate = dec(vat),
        .gross_amount = amounts.gross_amount,
        .discount_amount = amounts.discount_amount,
        .net_amount = amounts.net_amount,
        .vat_amount = amounts.vat_amount,
        .line_total = amounts.line_total };
}

// A stored sales invoice of two lines, its totals summed from them.
inline invoices::InvoiceDetails details(
    const char* type = "sales", const char* number = "SF-2026-001")
{
    invoices::InvoiceDetails details;
    details.lines = { line_row(1, "Kurumsal Kimlik Tasarım Paketi", "2.5", "1000", "10", "20"),
        line_row(2, "Baskı Hizmeti", "1000", "1.25", "0", "10") };
    // The total passed here is just a filler, as the loop below works out the real ones.
    details.invoice = summary(type, number, "Anadolu Yaratıcı Ajans Hizmetleri", "0");
    details.invoice.line_count = 2;
    details.invoice.subtotal = details.invoice.discount_total = details.invoice.vat_total
        = details.invoice.grand_total = dec("0");
    // With the lines above: subtotal 2500 + 1250 = 3750, discount 250, VAT 450 + 125 = 575, grand
    // total 2700 + 1375 = 4075. Whoever adds lines to the result has to sum again.
    for (const invoices::InvoiceLineRow& row : details.lines) {
        details.invoice.subtotal += row.gross_amount;
        details.invoice.discount_total += row.discount_amount;
        details.invoice.vat_total += row.vat_amount;
        details.invoice.grand_total += row.line_total;
    }
    // Thirty days after the default invoice date of summary().
    details.invoice.due_date = QDate(2026, 4, 4);
    details.notes = QStringLiteral("Teslimde ödenecek.");
    details.party_tax_number = QStringLiteral("1234567890");
    return details;
}

// Everything is fixed except the document folder, which a test can point elsewhere. The default is
// a relative path and so depends on the working directory.
inline application::backoffice::CompanySettings company(
    const QString& storage = QStringLiteral("storage/documents"))
{
    application::backoffice::CompanySettings settings;
    settings.legal_name = QStringLiteral("Velkordin Reklam ve Tasarım Ltd. Şti.");
    settings.trade_name = QStringLiteral("Velkordin Ajans");
    settings.tax_office = QStringLiteral("Kadıköy");
    settings.tax_number = QStringLiteral("9876543210");
    settings.default_currency = QStringLiteral("TRY");
    settings.theme = QStringLiteral("light");
    settings.document_storage_path = storage;
    return settings;
}

// The currency comes before the type, so a single extra argument sets the currency, as in "USD"
// for a foreign customer.
inline invoices::InvoicePartyOption party(
    const char* code, const char* name, const char* currency = "TRY", const char* type = "customer")
{
    return { .id = QUuid::createUuid(),
        .code = QString::fromUtf8(code),
        .name = QString::fromUtf8(name),
        .party_type = QString::fromLatin1(type),
        .currency = QString::fromLatin1(currency) };
}

// The prices and the rate are all plain text, so the compiler does not notice if they change
// places: purchase price first, then sales price, then VAT rate.
inline invoices::InvoiceProductOption product(const char* code, const char* name,
    const char* purchase, const char* sales, const char* vat, const char* unit = "ADET")
{
    return { .id = QUuid::createUuid(),
        .code = QString::fromUtf8(code),
        .name = QString::fromUtf8(name),
        .unit_code = QString::fromUtf8(unit),
        .product_type = QStringLiteral("stock"),
        .purchase_price = dec(purchase),
        .sales_price = dec(sales),
        .vat_rate = dec(vat) };
}

inline invoices::InvoiceWarehouseOption warehouse(const char* code, const char* name)
{
    return {
        .id = QUuid::createUuid(), .code = QString::fromUtf8(code), .name = QString::fromUtf8(name)
    };
}

} // namespace erp::testing::invoice_samples
