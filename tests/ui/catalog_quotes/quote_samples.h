/*
 * Builds ready-made records in memory, so the tests need no database and agree on the same prices,
 * names and statuses. Small builders turn UTF-8 literals and decimal texts into one record each,
 * and the list functions and the full quote are put together from them. Nothing is shared between
 * calls: each call makes new records with new random ids. A test that compares ids must therefore
 * keep the records it got and not call the builder again.
 */
#pragma once

// Catalogue items, customers and quotes of the quote screens' tests, with long Turkish names.
#include "application/catalog_quotes/catalog_quote_records.h"
#include "application/parties/party_records.h"
#include "support/refusals.h"

#include <QDate>
#include <QUuid>
#include <vector>

namespace erp::testing::quotes {

namespace cq = application::catalog_quotes;

// The VAT rate is a fraction, so "0.2" means 20 %. The upper price is always twice the lower one:
// "18500" gives 37000, and the "0" of a manually priced item stays 0. Without a description the
// field is empty as an optional, not an empty text.
inline cq::ServiceCatalogItemSummary item(const char* code, const char* category, const char* name,
    const char* min_price, const char* currency = "TRY", const char* vat = "0.2",
    bool manual = false, bool active = true, const char* description = nullptr)
{
    return { .id = QUuid::createUuid(),
        .code = QString::fromUtf8(code),
        .category = QString::fromUtf8(category),
        .name = QString::fromUtf8(name),
        .description = description ? std::optional(QString::fromUtf8(description)) : std::nullopt,
        .min_price = dec(min_price),
        .max_price = dec(min_price) * 2,
        .unit = QStringLiteral("İş"),
        .currency = QString::fromLatin1(currency),
        .vat_rate = dec(vat),
        .billing_period = QStringLiteral("one_time"),
        .requires_manual_price = manual,
        .is_active = active };
}

// Tests address these entries by position, so new ones belong at the end. Index 3 is the manually
// priced item and index 4 the passive one, whose rate of 18.5 % falls exactly between two whole
// percentages.
inline std::vector<cq::ServiceCatalogItemSummary> catalogue()
{
    return {
        item("HZM-0101", "Grafik Tasarım", "Kurumsal Kimlik Paketi (Logo, Kartvizit, Antetli)",
            "18500", "TRY", "0.2", false, true, "Logo, üç alternatif, iki revizyon hakkı"),
        item("HZM-0102", "Grafik Tasarım", "Sosyal Medya Görsel Seti", "4250.5"),
        item("HZM-0201", "Dijital Pazarlama", "Google Ads Kampanya Yönetimi (Aylık)", "1200", "USD",
            "0.2"),
        item("HZM-0301", "Web Tasarım", "Kurumsal Web Sitesi Şablon Uyarlama", "0", "TRY", "0.2",
            true),
        item("HZM-0401", "Fotoğraf", "Ürün Fotoğraf Çekimi (Günlük)", "9800", "TRY", "0.185", false,
            false),
    };
}

inline application::parties::PartySummary party(
    const char* code, const char* name, bool active = true, bool deleted = false)
{
    return { .id = QUuid::createUuid(),
        .code = QString::fromUtf8(code),
        .party_type = QStringLiteral("customer"),
        .name = QString::fromUtf8(name),
        .balance = dec("0"),
        .is_active = active,
        .is_deleted = deleted };
}

// The order follows neither code nor name, so a list that relies on sorted input shows it. The
// last two are separate cases: one is passive but not deleted, the other deleted while still
// flagged active.
inline std::vector<application::parties::PartySummary> customers()
{
    return { party("CR-000003", "Zeytinburnu Çiçekçilik ve Peyzaj Hizmetleri Ltd. Şti."),
        party("CR-000001", "Ağaoğlu Gıda Sanayi ve Ticaret A.Ş."),
        party("CR-000002", "İstanbul Özel Eğitim Kurumları"),
        party("CR-000004", "Pasif Müşteri", false),
        party("CR-000005", "Silinmiş Müşteri", true, true) };
}

inline cq::SalesQuoteSummary quote(const char* no, int revision, const char* status,
    const QDate& date, const QDate& valid, const char* grand, const char* currency = "TRY",
    const char* party_name = "Ağaoğlu Gıda Sanayi ve Ticaret A.Ş.")
{
    const core::Decimal gross = dec(grand);
    // The grand total is taken as including 20 % VAT. Only the net is rounded and the VAT is the
    // remainder, so both always add up to the total: 1250.75 gives net 1042.29 and VAT 208.46.
    const core::Decimal net = gross.divide(dec("1.2"), 2);
    // The party id is random and matches no record of customers(), and the party code stays the
    // same whatever name is passed.
    return { .id = QUuid::createUuid(),
        .party_id = QUuid::createUuid(),
        .document_no = QString::fromUtf8(no),
        .revision_no = revision,
        .quote_date = date,
        .valid_until = valid,
        .party_code = QStringLiteral("CR-000001"),
        .party_name = QString::fromUtf8(party_name),
        .party_authorized_person = QStringLiteral("Şükrü Çağlayan"),
        .party_phone = QStringLiteral("0212 555 10 10"),
        .party_email = QStringLiteral("satinalma@agaoglu.com.tr"),
        .party_tax_office = QStringLiteral("Beşiktaş"),
        .party_tax_number = QStringLiteral("0123456789"),
        .status = QString::fromLatin1(status),
        .currency = QString::fromLatin1(currency),
        .subtotal = net,
        .discount_total = dec("0"),
        .vat_total = gross - net,
        .grand_total = gross,
        .payment_plan = QStringLiteral("%50 peşin, %50 teslimde"),
        .price_display = QStringLiteral("net_only"),
        .terms = QString::fromUtf8(cq::DEFAULT_TERMS) };
}

// A quote with two priced lines (one with a percentage discount carried as its amount).
inline cq::SalesQuoteDetails details(const char* status = "draft")
{
    // The total "0" is a placeholder; all four totals are set below from the lines.
    cq::SalesQuoteSummary head
        = quote("TKL-2026-0007", 2, status, QDate(2026, 3, 2), QDate(2026, 3, 9), "0");
    cq::SalesQuoteDetails d { .quote = head, .lines = {} };
    // 10 % of 18500 is 1850, which leaves 16650; 20 % VAT on that is 3330, together 19980. The
    // detail has a line break and markup characters on purpose, for output that goes through HTML.
    d.lines.push_back({ .id = QUuid::createUuid(),
        .line_no = 1,
        .item_code = QStringLiteral("HZM-0101"),
        .description = QStringLiteral("Kurumsal Kimlik Paketi (Logo, Kartvizit, Antetli)"),
        .detail = QStringLiteral("Logo & üç alternatif\n<İki revizyon hakkı>"),
        .quantity = dec("1"),
        .unit = QStringLiteral("Paket"),
        .list_unit_price = dec("18500"),
        .discount_percent = dec("10"),
        .discount_amount = dec("1850"),
        .net_unit_price = dec("16650"),
        .vat_rate = dec("0.2"),
        .list_total = dec("18500"),
        .net_total = dec("16650"),
        .vat_amount = dec("3330"),
        .gross_total = dec("19980") });
    // 3 × 1250.5 is 3751.5, with VAT of 750.3 that makes 4501.8. This line has no item code and no
    // detail, so it also covers a line typed by hand.
    d.lines.push_back({ .id = QUuid::createUuid(),
        .line_no = 2,
        .description = QStringLiteral("Ürün Çekimi — Şişe ve Ambalaj Görselleri"),
        .quantity = dec("3"),
        .unit = QStringLiteral("Adet"),
        .list_unit_price = dec("1250.5"),
        .discount_percent = dec("0"),
        .discount_amount = dec("0"),
        .net_unit_price = dec("1250.5"),
        .vat_rate = dec("0.2"),
        .list_total = dec("3751.5"),
        .net_total = dec("3751.5"),
        .vat_amount = dec("750.3"),
        .gross_total = dec("4501.8") });
    // Here the subtotal is the sum of the list totals before discount, 18500 + 3751.5. Less the
    // 1850 discount it is 20401.5, and with the VAT of both lines, 3330 + 750.3, it reaches
    // 24481.8. A change to a line must be carried into these four values by hand.
    d.quote.subtotal = dec("22251.5");
    d.quote.discount_total = dec("1850");
    d.quote.vat_total = dec("4080.3");
    d.quote.grand_total = dec("24481.8");
    d.quote.notes
        = QStringLiteral("Çekimler İstanbul stüdyomuzda yapılır; ulaşım < 50 km & dahil.");
    return d;
}

} // namespace erp::testing::quotes
