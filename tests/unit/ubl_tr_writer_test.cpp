// The UBL-TR writer: its refusals, the document parsed back element by element, number
// formats, units, persons, line discounts, escaping, and the proposed file name.
#include "application/invoices/invoice_pricing.h"
#include "application/invoices/ubl_tr_writer.h"
#include "support/refusals.h"

#include <QXmlStreamReader>
#include <algorithm>
#include <gtest/gtest.h>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// The UBL 2.1 schema namespaces' OASIS URN prefix, as the document must carry it.
const QString kUblSchemaPrefix = QStringLiteral("urn:oasis:names:spec"
                                                "ification:ubl:schema:xsd:");

namespace invoices = erp::application::invoices;
using erp::core::Decimal;
using erp::testing::dec;
using invoices::build_ubl_tr_invoice;
using invoices::EInvoiceDraft;
using invoices::InvoiceDetails;
using invoices::InvoiceLineRow;

InvoiceLineRow line(int no, const char* name, const char* quantity, const char* price,
    const char* discount, const char* vat)
{
    const invoices::InvoiceLineAmounts amounts
        = invoices::line_amounts(dec(quantity), dec(price), dec(discount), dec(vat));
    return InvoiceLineRow { .line_no = no,
        .product_code = QStringLiteral("P-%1").arg(no),
        .product_name = QString::fromUtf8(name),
        .warehouse_code = QStringLiteral("D1"),
        .warehouse_name = QStringLiteral("Ana"),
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

// Three lines at 20, 10 and 20 % (the last written at another scale), one with a discount, and
// texts that need escaping.
InvoiceDetails small_invoice()
{
    InvoiceDetails details;
    details.lines = {
        line(1, "Kalem & Silgi", "2.5", "33.3333", "10", "20"),
        line(2, "Defter <A4>", "1", "100", "0", "10"),
        line(3, "Zımba \"Büyük\"", "1", "1200", "0", "20.0000"),
    };
    Decimal subtotal;
    Decimal discount;
    Decimal vat;
    Decimal total;
    for (const InvoiceLineRow& row : details.lines) {
        subtotal += row.gross_amount;
        discount += row.discount_amount;
        vat += row.vat_amount;
        total += row.line_total;
    }
    details.invoice = invoices::InvoiceSummary { .id = QUuid::createUuid(),
        .invoice_type = QStringLiteral("sales"),
        .document_no = QStringLiteral("F&<1>"),
        .invoice_date = QDate(2026, 3, 5),
        .due_date = QDate(2026, 4, 5),
        .party_id = QUuid::createUuid(),
        .party_code = QStringLiteral("M-1"),
        .party_name = QStringLiteral("Ayşe Nur Öz&Demir"),
        .currency = QStringLiteral("TRY"),
        .line_count = 3,
        .subtotal = subtotal,
        .discount_total = discount,
        .vat_total = vat,
        .grand_total = total,
        .paid_total = dec("0.00"),
        .status = QStringLiteral("posted") };
    details.notes = QStringLiteral("Teslim <hemen> & 'ödeme'");
    details.party_tax_number = QStringLiteral("1234567890");
    return details;
}

EInvoiceDraft draft_of(const InvoiceDetails& details,
    const std::optional<QString>& tax_office = QStringLiteral("Kadıköy"),
    const QString& scenario = QStringLiteral("TICARIFATURA"))
{
    return build_ubl_tr_invoice(details, QStringLiteral("Velkordin & Ortakları"),
        QStringLiteral("123 456 7890"), tax_office, QStringLiteral("TR-11122233344"), scenario);
}

// Every element as "<indent><name>[ attr=value]=<text>" with two blanks per level, the text
// only for elements without children.
std::vector<std::string> elements(const QByteArray& xml)
{
    std::vector<std::string> out;
    QXmlStreamReader reader(xml);
    int depth = -1;
    std::vector<std::size_t> open;
    QString text;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            ++depth;
            std::string entry = std::string(static_cast<std::size_t>(depth) * 2, ' ')
                + reader.qualifiedName().toString().toStdString();
            for (const QXmlStreamAttribute& attribute : reader.attributes()) {
                entry += " " + attribute.qualifiedName().toString().toStdString() + "="
                    + attribute.value().toString().toStdString();
            }
            out.push_back(entry);
            open.push_back(out.size() - 1);
            text.clear();
        } else if (reader.isCharacters() && !reader.isWhitespace()) {
            text += reader.text();
        } else if (reader.isEndElement()) {
            const std::size_t index = open.back();
            open.pop_back();
            if (index + 1 == out.size()) {
                out[index] += "=" + text.toStdString();
            }
            text.clear();
            --depth;
        }
    }
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    return out;
}

std::vector<std::string> tax_scheme(int depth)
{
    const std::string pad(static_cast<std::size_t>(depth) * 2, ' ');
    return { pad + "cac:TaxScheme", pad + "  cbc:Name=KDV", pad + "  cbc:TaxTypeCode=0015" };
}

std::vector<std::string> subtotal(
    int depth, const char* taxable, const char* tax, const char* percent)
{
    const std::string pad(static_cast<std::size_t>(depth) * 2, ' ');
    std::vector<std::string> out { pad + "cac:TaxSubtotal",
        pad + "  cbc:TaxableAmount currencyID=TRY=" + taxable,
        pad + "  cbc:TaxAmount currencyID=TRY=" + tax, pad + "  cbc:Percent=" + percent,
        pad + "  cac:TaxCategory" };
    for (const std::string& entry : tax_scheme(depth + 2)) {
        out.push_back(entry);
    }
    return out;
}

void append(std::vector<std::string>& to, const std::vector<std::string>& more)
{
    to.insert(to.end(), more.begin(), more.end());
}

// A line's discount: factor, amount and base.
struct Allowance {
    const char* factor;
    const char* amount;
    const char* base;
};

std::vector<std::string> invoice_line(const char* id, const char* quantity, const char* net,
    const char* vat, const char* percent, const char* price, const char* name,
    std::optional<Allowance> allowance = std::nullopt)
{
    std::vector<std::string> out { "  cac:InvoiceLine", std::string("    cbc:ID=") + id,
        std::string("    cbc:InvoicedQuantity unitCode=C62=") + quantity,
        std::string("    cbc:LineExtensionAmount currencyID=TRY=") + net };
    if (allowance) {
        append(out,
            { "    cac:AllowanceCharge", "      cbc:ChargeIndicator=false",
                std::string("      cbc:MultiplierFactorNumeric=") + allowance->factor,
                std::string("      cbc:Amount currencyID=TRY=") + allowance->amount,
                std::string("      cbc:BaseAmount currencyID=TRY=") + allowance->base });
    }
    append(out, { "    cac:TaxTotal", std::string("      cbc:TaxAmount currencyID=TRY=") + vat });
    append(out, subtotal(3, net, vat, percent));
    append(out,
        { "    cac:Item", std::string("      cbc:Name=") + name, "    cac:Price",
            std::string("      cbc:PriceAmount currencyID=TRY=") + price });
    return out;
}

TEST(UblTrWriterTest, WritesTheDocumentElementByElement)
{
    const InvoiceDetails details = small_invoice();
    const EInvoiceDraft draft = draft_of(details);
    const std::string uuid = draft.uuid.toString(QUuid::WithoutBraces).toStdString();
    EXPECT_EQ(draft.uuid.version(), QUuid::Random);
    EXPECT_EQ(draft.document_no, QStringLiteral("F&<1>"));

    // Line 1: 2.5 x 33.3333 = 83.33, less 8.33 = 75.00, VAT 15.00. Line 2: 100.00, VAT 10.00.
    // Line 3: 1200.00, VAT 240.00. The 20 % group holds lines 1 and 3 whatever their scale.
    std::vector<std::string> expected { "Invoice", "  cbc:UBLVersionID=2.1",
        "  cbc:CustomizationID=TR1.2", "  cbc:ProfileID=TICARIFATURA", "  cbc:ID=F&<1>",
        "  cbc:CopyIndicator=false", "  cbc:UUID=" + uuid, "  cbc:IssueDate=2026-03-05",
        "  cbc:InvoiceTypeCode=SATIS", "  cbc:Note=Teslim <hemen> & 'ödeme'",
        "  cbc:DocumentCurrencyCode=TRY", "  cbc:LineCountNumeric=3",
        "  cac:AccountingSupplierParty", "    cac:Party", "      cac:PartyIdentification",
        "        cbc:ID schemeID=VKN=1234567890", "      cac:PartyName",
        "        cbc:Name=Velkordin & Ortakları", "      cac:PartyTaxScheme",
        "        cac:TaxScheme", "          cbc:Name=Kadıköy" };
    append(expected,
        { "  cac:AccountingCustomerParty", "    cac:Party", "      cac:PartyIdentification",
            "        cbc:ID schemeID=TCKN=11122233344", "      cac:PartyName",
            "        cbc:Name=Ayşe Nur Öz&Demir", "      cac:Person",
            "        cbc:FirstName=Ayşe Nur", "        cbc:FamilyName=Öz&Demir", "  cac:TaxTotal",
            "    cbc:TaxAmount currencyID=TRY=265.00" });
    append(expected, subtotal(2, "100.00", "10.00", "10.00"));
    append(expected, subtotal(2, "1275.00", "255.00", "20.00"));
    append(expected,
        { "  cac:LegalMonetaryTotal", "    cbc:LineExtensionAmount currencyID=TRY=1375.00",
            "    cbc:TaxExclusiveAmount currencyID=TRY=1375.00",
            "    cbc:TaxInclusiveAmount currencyID=TRY=1640.00",
            "    cbc:PayableAmount currencyID=TRY=1640.00" });
    append(expected,
        invoice_line("1", "2.5000", "75.00", "15.00", "20.00", "33.3333", "Kalem & Silgi",
            Allowance { "0.1", "8.33", "83.33" }));
    append(expected,
        invoice_line("2", "1.0000", "100.00", "10.00", "10.00", "100.0000", "Defter <A4>"));
    append(expected,
        invoice_line("3", "1.0000", "1200.00", "240.00", "20.00", "1200.0000", "Zımba \"Büyük\""));
    EXPECT_EQ(elements(draft.xml), expected);
}

TEST(UblTrWriterTest, SerialisesWithTheDeclarationNamespacesIndentAndEscapes)
{
    const EInvoiceDraft draft = draft_of(small_invoice());
    const QString xml = QString::fromUtf8(draft.xml);
    EXPECT_TRUE(xml.startsWith(QStringLiteral("<?xml version='1.0' encoding='utf-8'?>\n"
                                              "<Invoice xmlns=\"%1Invoice-2\""
                                              " xmlns:cac=\"%1CommonAggregateComponents-2\""
                                              " xmlns:cbc=\"%1CommonBasicComponents-2\">\n"
                                              "  <cbc:UBLVersionID>2.1</cbc:UBLVersionID>\n")
                                   .arg(kUblSchemaPrefix)))
        << xml.left(400).toStdString();
    EXPECT_TRUE(xml.endsWith(QStringLiteral("  </cac:InvoiceLine>\n</Invoice>")));
    EXPECT_TRUE(xml.contains(QStringLiteral("\n  <cbc:ID>F&amp;&lt;1&gt;</cbc:ID>\n")));
    EXPECT_TRUE(xml.contains(QStringLiteral("\n      <cbc:Name>Kalem &amp; Silgi</cbc:Name>\n")));
    EXPECT_EQ(xml.count(QStringLiteral("xmlns")), 3);

    // Every element is in its namespace; the attributes in none.
    QXmlStreamReader reader(draft.xml);
    int checked = 0;
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement) {
            continue;
        }
        const QString prefix = reader.prefix().toString();
        const QString uri = reader.namespaceUri().toString();
        if (prefix.isEmpty()) {
            EXPECT_EQ(reader.name(), QStringLiteral("Invoice"));
            EXPECT_EQ(uri, kUblSchemaPrefix + QStringLiteral("Invoice-2"));
        } else {
            EXPECT_TRUE(uri.endsWith(prefix == QLatin1String("cac")
                    ? QStringLiteral("CommonAggregateComponents-2")
                    : QStringLiteral("CommonBasicComponents-2")))
                << prefix.toStdString();
        }
        for (const QXmlStreamAttribute& attribute : reader.attributes()) {
            EXPECT_TRUE(attribute.namespaceUri().isEmpty());
        }
        ++checked;
    }
    EXPECT_FALSE(reader.hasError());
    EXPECT_GT(checked, 50);
}

TEST(UblTrWriterTest, LeavesOutNoteAndTaxOfficeAndFormatsNumbers)
{
    InvoiceDetails details = small_invoice();
    details.notes.reset();
    details.lines = { line(1, "Çay", "1", "10", "0", "18.005"), line(2, "Su", "2", "5", "0", "0") };
    details.invoice.subtotal = dec("20.00");
    details.invoice.discount_total = dec("0.00");
    details.invoice.vat_total = details.lines[0].vat_amount;
    details.invoice.grand_total = dec("20.00") + details.lines[0].vat_amount;
    details.invoice.currency = QStringLiteral("EUR");
    const QString xml
        = QString::fromUtf8(draft_of(details, std::nullopt, QStringLiteral("  temelfatura ")).xml);
    EXPECT_FALSE(xml.contains(QStringLiteral("cbc:Note")));
    EXPECT_FALSE(xml.contains(QStringLiteral("PartyTaxScheme")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<cbc:ProfileID>TEMELFATURA</cbc:ProfileID>")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<cbc:Percent>0.00</cbc:Percent>")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<cbc:Percent>18.00</cbc:Percent>")));
    EXPECT_LT(xml.indexOf(QStringLiteral("<cbc:Percent>0.00")),
        xml.indexOf(QStringLiteral("<cbc:Percent>18.00")));
    EXPECT_TRUE(xml.contains(
        QStringLiteral("<cbc:PayableAmount currencyID=\"EUR\">21.80</cbc:PayableAmount>")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<cbc:InvoicedQuantity unitCode=\"C62\">2.0000<")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<cbc:LineCountNumeric>2</cbc:LineCountNumeric>")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<cbc:PriceAmount currencyID=\"EUR\">5.0000<")));

    // A blank tax office is none; a blank scenario is the commercial one.
    const QString blank = QString::fromUtf8(draft_of(details, QString(), QStringLiteral(" ")).xml);
    EXPECT_FALSE(blank.contains(QStringLiteral("PartyTaxScheme")));
    EXPECT_TRUE(blank.contains(QStringLiteral("<cbc:ProfileID>TICARIFATURA</cbc:ProfileID>")));
}

TEST(UblTrWriterTest, WritesUnitsAsRecommendation20CodesAndRefusesOthers)
{
    const std::pair<const char*, const char*> rows[] = {
        { "ADET", "C62" },
        { "Ad.", "C62" },
        { "C62", "C62" },
        { " Kutu ", "BX" },
        { "Koli", "BX" },
        { "KOLİ", "BX" },
        { "Takım", "SET" },
        { "TAKIM", "SET" },
        { "set", "SET" },
        { "paket", "PA" },
        { "Çift", "PR" },
        { "ÇİFT", "PR" },
        { "SAAT", "HUR" },
        { "GÜN", "DAY" },
        { "gün", "DAY" },
        { "Hafta", "WEE" },
        { "AY", "MON" },
        { "Yıl", "ANN" },
        { "YIL", "ANN" },
        { "M", "MTR" },
        { "metre", "MTR" },
        { "cm", "CMT" },
        { "Metrekare", "MTK" },
        { "m²", "MTK" },
        { "M2", "MTK" },
        { "Metreküp", "MTQ" },
        { "m³", "MTQ" },
        { "KG", "KGM" },
        { "Kg.", "KGM" },
        { "kilogram", "KGM" },
        { "gr", "GRM" },
        { "Ton", "TNE" },
        { "LT", "LTR" },
        { "Litre", "LTR" },
        { "ml", "MLT" },
        { "top", nullptr },
        { "Proje", nullptr },
        { "", nullptr },
    };
    InvoiceDetails details = small_invoice();
    for (const auto& [stored, written] : rows) {
        SCOPED_TRACE(stored);
        details.lines[0].unit_code = QString::fromUtf8(stored);
        if (!written) {
            EXPECT_EQ(erp::testing::refusal_of([&] { draft_of(details); }),
                erp::testing::rule(
                    (std::string("“") + QString::fromUtf8(stored).trimmed().toStdString()
                        + "” birimi için e-fatura birim kodu bulunamadı.")
                        .c_str()));
            continue;
        }
        const std::vector<std::string> parsed = elements(draft_of(details).xml);
        EXPECT_NE(std::find(parsed.begin(), parsed.end(),
                      std::string("    cbc:InvoicedQuantity unitCode=") + written + "=2.5000"),
            parsed.end());
    }
}

// Each line's discount is its allowance, base less amount being its extension amount, and the
// document's sums add the lines up without counting the discounts again.
TEST(UblTrWriterTest, WritesLineDiscountsAsAllowancesThatAddUp)
{
    struct Case {
        const char* quantity;
        const char* price;
        const char* rate;
        const char* factor; // nullptr: no allowance
        const char* amount;
        const char* base;
        const char* net;
    };
    const Case cases[] = {
        { "1", "1250", "10", "0.1", "125.00", "1250.00", "1125.00" },
        { "3", "19.99", "12.5", "0.125", "7.50", "59.97", "52.47" },
        { "2.5", "33.3333", "7.3333", "0.073333", "6.11", "83.33", "77.22" },
        { "4", "25", "100", "1", "100.00", "100.00", "0.00" },
        { "1", "10", "0.01", nullptr, nullptr, nullptr, "10.00" }, // rounds to no discount
        { "2", "40", "0", nullptr, nullptr, nullptr, "80.00" },
    };
    InvoiceDetails details = small_invoice();
    details.lines.clear();
    details.invoice.subtotal = details.invoice.discount_total = details.invoice.vat_total
        = details.invoice.grand_total = Decimal(0);
    for (const Case& c : cases) {
        details.lines.push_back(line(static_cast<int>(details.lines.size()) + 1, "Hizmet",
            c.quantity, c.price, c.rate, "20"));
        const InvoiceLineRow& row = details.lines.back();
        details.invoice.subtotal += row.gross_amount;
        details.invoice.discount_total += row.discount_amount;
        details.invoice.vat_total += row.vat_amount;
        details.invoice.grand_total += row.line_total;
    }
    const std::vector<std::string> parsed = elements(draft_of(details).xml);

    // Each line's elements from its extension amount to its tax total.
    std::vector<std::vector<std::string>> lines;
    for (auto it = parsed.begin(); it != parsed.end(); ++it) {
        if (it->starts_with("    cbc:InvoicedQuantity")) {
            auto& part = lines.emplace_back();
            for (auto at = it + 1; at != parsed.end() && *at != "    cac:TaxTotal"; ++at) {
                part.push_back(*at);
            }
        }
    }
    ASSERT_EQ(lines.size(), std::size(cases));
    Decimal sum;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.rate);
        std::vector<std::string> expected {
            std::string("    cbc:LineExtensionAmount currencyID=TRY=") + c.net
        };
        if (c.factor) {
            append(expected,
                { "    cac:AllowanceCharge", "      cbc:ChargeIndicator=false",
                    std::string("      cbc:MultiplierFactorNumeric=") + c.factor,
                    std::string("      cbc:Amount currencyID=TRY=") + c.amount,
                    std::string("      cbc:BaseAmount currencyID=TRY=") + c.base });
            EXPECT_EQ(dec(c.base) - dec(c.amount), dec(c.net));
        }
        EXPECT_EQ(lines[i], expected);
        sum += dec(c.net);
    }
    const std::string total = "currencyID=TRY=" + sum.quantize(2).to_std_string();
    EXPECT_EQ(total, "currencyID=TRY=1344.69");
    for (const char* name : { "LineExtensionAmount", "TaxExclusiveAmount" }) {
        EXPECT_NE(
            std::find(parsed.begin(), parsed.end(), std::string("    cbc:") + name + " " + total),
            parsed.end())
            << name;
    }
    EXPECT_EQ(std::count_if(parsed.begin(), parsed.end(),
                  [](const std::string& entry) {
                      return entry.find("AllowanceTotalAmount") != std::string::npos
                          || entry.starts_with("  cac:AllowanceCharge");
                  }),
        0)
        << "no allowance on the whole document";
}

// A party with a national id is a person: the last word of its name is the family name.
TEST(UblTrWriterTest, WritesAPersonForANationalId)
{
    struct Case {
        const char* name;
        const char* identifier;
        std::vector<std::string> person; // empty: no person
    };
    const std::vector<Case> cases {
        { "Ayşe Nur Yılmaz", "11122233344",
            { "      cac:Person", "        cbc:FirstName=Ayşe Nur",
                "        cbc:FamilyName=Yılmaz" } },
        { "  Ali \t  Veli  ", "111 222 333 44",
            { "      cac:Person", "        cbc:FirstName=Ali", "        cbc:FamilyName=Veli" } },
        { "Tek", "1112223334", {} },
        { "Ayşe Nur Yılmaz", "1112223334", {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const bool seller : { false, true }) {
            InvoiceDetails details = small_invoice();
            const QString name = QString::fromUtf8(c.name);
            const QString identifier = QString::fromLatin1(c.identifier);
            const QString other = QStringLiteral("9876543210");
            if (!seller) {
                details.invoice.party_name = name;
            }
            const std::vector<std::string> parsed = elements(build_ubl_tr_invoice(details,
                seller ? name : QStringLiteral("Firma"), seller ? identifier : other,
                QStringLiteral("Kadıköy"), seller ? other : identifier)
                                                                 .xml);
            // The party's block, from its identification to its closing.
            const char* role
                = seller ? "  cac:AccountingSupplierParty" : "  cac:AccountingCustomerParty";
            auto from = std::find(parsed.begin(), parsed.end(), role);
            ASSERT_NE(from, parsed.end());
            auto to = std::find_if(from + 1, parsed.end(),
                [](const std::string& entry) { return !entry.starts_with("   "); });
            std::vector<std::string> person;
            for (auto at = from; at != to; ++at) {
                if (at->starts_with("      cac:Person") || at->starts_with("        cbc:F")) {
                    person.push_back(*at);
                }
            }
            EXPECT_EQ(person, c.person) << (seller ? "seller" : "buyer");
            if (!person.empty()) {
                // After the tax scheme (the seller's) and last in the party.
                EXPECT_EQ(*(to - 3), "      cac:Person") << (seller ? "seller" : "buyer");
            }
        }
    }
}

TEST(UblTrWriterTest, StaysWellFormedWhateverAStoredTextHolds)
{
    InvoiceDetails details = small_invoice();
    details.lines[0].product_name
        = QStringLiteral("Kalem") + QChar(0x01) + QStringLiteral("\tMavi");
    details.notes = QStringLiteral("satır 1\nsatır 2 ]]> ✓ 𝄞");
    const std::vector<std::string> parsed = elements(draft_of(details).xml);
    EXPECT_NE(std::find(parsed.begin(), parsed.end(), "      cbc:Name=Kalem\tMavi"), parsed.end());
    EXPECT_NE(std::find(parsed.begin(), parsed.end(), "  cbc:Note=satır 1\nsatır 2 ]]> ✓ 𝄞"),
        parsed.end());
}

TEST(UblTrWriterTest, RefusesInTheOrderOfItsChecks)
{
    struct Case {
        const char* name;
        QString invoice_type;
        QString seller;
        QString buyer;
        QString scenario;
        const char* message; // nullptr: accepted
    };
    const QString vkn = QStringLiteral("1234567890");
    const std::vector<Case> cases {
        { "purchase", QStringLiteral("purchase"), QStringLiteral("1"), QStringLiteral("1"),
            QStringLiteral("X"), "e-Fatura gönderimi için satış faturası seçilmelidir." },
        { "seller nine digits", QStringLiteral("sales"), QStringLiteral("123456789"),
            QStringLiteral("1"), QStringLiteral("X"),
            "Firma VKN/TCKN 10 haneli VKN veya 11 haneli TCKN olmalıdır." },
        { "buyer twelve digits", QStringLiteral("sales"), vkn, QStringLiteral("123456789012"),
            QStringLiteral("X"), "Müşteri VKN/TCKN 10 haneli VKN veya 11 haneli TCKN olmalıdır." },
        { "buyer empty", QStringLiteral("sales"), vkn, QString(), QString(),
            "Müşteri VKN/TCKN 10 haneli VKN veya 11 haneli TCKN olmalıdır." },
        { "scenario", QStringLiteral("sales"), vkn, vkn, QStringLiteral("IHRACAT"),
            "Senaryo Ticari veya Temel olmalıdır." },
        { "letters dropped", QStringLiteral("sales"), QStringLiteral(" 12-345.678 90 "),
            QStringLiteral("TCKN: 111 222 333 44"), QStringLiteral(""), nullptr },
    };
    for (const Case& c : cases) {
        InvoiceDetails details = small_invoice();
        details.invoice.invoice_type = c.invoice_type;
        std::string message;
        try {
            build_ubl_tr_invoice(
                details, QStringLiteral("S"), c.seller, std::nullopt, c.buyer, c.scenario);
        } catch (const std::invalid_argument& error) {
            message = error.what();
        }
        EXPECT_EQ(message, c.message ? c.message : "") << c.name;
    }
}

// What the stored records cannot give the document is refused after the input checks.
TEST(UblTrWriterTest, RefusesAPersonWithoutFamilyNameAndAUnitWithoutCode)
{
    using erp::testing::Refusal;
    using erp::testing::rule;
    struct Case {
        const char* name;
        QString seller_name;
        QString seller;
        QString buyer_name;
        QString buyer;
        QString unit;
        std::optional<Refusal> refusal;
    };
    const QString vkn = QStringLiteral("1234567890");
    const QString tckn = QStringLiteral("11122233344");
    const QString person = QStringLiteral("Ayşe Yılmaz");
    const QString unit = QStringLiteral("ADET");
    const std::vector<Case> cases {
        { "buyer one word", person, vkn, QStringLiteral(" Ayşe "), tckn, unit,
            rule(
                "11 haneli TCKN taşıyan müşterinin adı ve soyadı birlikte yazılmalıdır: “Ayşe”.") },
        { "buyer blank", person, vkn, QStringLiteral("  "), tckn, unit,
            rule("11 haneli TCKN taşıyan müşterinin adı ve soyadı birlikte yazılmalıdır: “”.") },
        { "seller one word", QStringLiteral("Velkordin"), tckn, person, tckn, unit,
            rule("11 haneli TCKN taşıyan firmanın adı ve soyadı birlikte yazılmalıdır: "
                 "“Velkordin”.") },
        { "seller before unit", QStringLiteral("Velkordin"), tckn, person, vkn,
            QStringLiteral("Proje"),
            rule("11 haneli TCKN taşıyan firmanın adı ve soyadı birlikte yazılmalıdır: "
                 "“Velkordin”.") },
        { "unit", person, tckn, QStringLiteral("Anadolu"), vkn, QStringLiteral(" Proje "),
            rule("“Proje” birimi için e-fatura birim kodu bulunamadı.") },
        { "one word with a tax number", QStringLiteral("Velkordin"), vkn, QStringLiteral("Anadolu"),
            vkn, unit, std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InvoiceDetails details = small_invoice();
        details.invoice.party_name = c.buyer_name;
        details.lines[2].unit_code = c.unit;
        EXPECT_EQ(erp::testing::refusal_of([&] {
            build_ubl_tr_invoice(details, c.seller_name, c.seller, std::nullopt, c.buyer);
        }),
            c.refusal);
    }

    // An identifier refusal comes first.
    InvoiceDetails details = small_invoice();
    details.invoice.party_name = QStringLiteral("Ayşe");
    details.lines[0].unit_code = QStringLiteral("top");
    EXPECT_THROW(build_ubl_tr_invoice(
                     details, QStringLiteral("S"), vkn, std::nullopt, QStringLiteral("123")),
        std::invalid_argument);
}

TEST(UblTrWriterTest, EveryCallDrawsANewUuidAndFileName)
{
    const InvoiceDetails details = small_invoice();
    const EInvoiceDraft first = draft_of(details);
    const EInvoiceDraft second = draft_of(details);
    EXPECT_NE(first.uuid, second.uuid);
    EXPECT_NE(invoices::e_invoice_file_name(first), invoices::e_invoice_file_name(second));
    EXPECT_TRUE(QString::fromUtf8(first.xml).contains(
        QStringLiteral("<cbc:UUID>") + first.uuid.toString(QUuid::WithoutBraces) + "</cbc:UUID>"));
}

TEST(UblTrWriterTest, FileNameKeepsTheNumberInsideItsFolder)
{
    const QUuid uuid = QUuid::fromString(QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e"));
    const QString tail = QStringLiteral("_0f8fad5b-d9cb-469f-a165-70867728950e.xml");
    const std::vector<std::pair<QString, QString>> cases {
        { QStringLiteral("FTR2026-001"), QStringLiteral("FTR2026-001") },
        { QStringLiteral("F.2026.1"), QStringLiteral("F.2026.1") },
        { QStringLiteral("../../etc/x"), QStringLiteral("____etc_x") },
        { QStringLiteral("a\\b:c*d?e\"f<g>h|i"), QStringLiteral("a_b_c_d_e_f_g_h_i") },
        { QStringLiteral("x...y"), QStringLiteral("x_y") },
        { QStringLiteral("t\tn\n"), QStringLiteral("t_n_") },
        { QStringLiteral("Şube-Ç/1"), QStringLiteral("Şube-Ç_1") },
        { QStringLiteral("F1") + QChar(0x202E) + QStringLiteral("lmx.exe"),
            QStringLiteral("F1_lmx.exe") },
    };
    for (const auto& [number, safe] : cases) {
        const EInvoiceDraft draft { .uuid = uuid, .document_no = number, .xml = {} };
        const QString name = invoices::e_invoice_file_name(draft);
        EXPECT_EQ(name, QStringLiteral("EFATURA_") + safe + tail) << number.toStdString();
        EXPECT_FALSE(name.contains(u'/'));
        EXPECT_FALSE(name.contains(QStringLiteral("..")));
    }
}

} // namespace
