#include "application/invoices/ubl_tr_writer.h"

#include "application/common/file_names.h"
#include "application/invoices/invoice_pricing.h"
#include "core/exceptions.h"

#include <QBuffer>
#include <QXmlStreamWriter>
#include <algorithm>
#include <initializer_list>
#include <map>
#include <stdexcept>
#include <vector>

namespace erp::application::invoices {

namespace {

using core::Decimal;

// The UBL 2.1 schema namespaces, all under one OASIS URN prefix.
const QString kUblSchemaPrefix = QStringLiteral("urn:oasis:names:spec"
                                                "ification:ubl:schema:xsd:");
const QString kInvoiceNamespace = kUblSchemaPrefix + QStringLiteral("Invoice-2");
const QString kAggregateNamespace
    = kUblSchemaPrefix + QStringLiteral("CommonAggregateComponents-2");
const QString kBasicNamespace = kUblSchemaPrefix + QStringLiteral("CommonBasicComponents-2");

[[noreturn]] void refuse(const QString& text)
{
    throw std::invalid_argument(text.toStdString());
}

// The digits of a trimmed identifier; refused unless they are 10 (VKN) or 11 (TCKN).
QString identifier_digits(const QString& value, const QString& label)
{
    QString digits;
    for (const QChar c : value.trimmed()) {
        if (c >= u'0' && c <= u'9') {
            digits += c;
        }
    }
    if (digits.size() != 10 && digits.size() != 11) {
        refuse(label + QStringLiteral(" 10 haneli VKN veya 11 haneli TCKN olmalıdır."));
    }
    return digits;
}

// Characters XML 1.0 cannot carry at all (most C0 controls, lone surrogates, U+FFFE/U+FFFF)
// are left out, so that the document stays well-formed whatever a stored text holds.
QString xml_text(const QString& text)
{
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            result += c;
            result += text[++i];
            continue;
        }
        const char16_t u = c.unicode();
        const bool allowed = u == 0x09 || u == 0x0A || u == 0x0D || (u >= 0x20 && u < 0xD800)
            || (u >= 0xE000 && u < 0xFFFE);
        if (allowed) {
            result += c;
        }
    }
    return result;
}

// A unit as written, folded for the look-up: blanks and dots dropped, the Turkish letters as
// their Latin base letters, upper case ("Metreküp" -> "METREKUP", "Kg." -> "KG", "m²" -> "M2").
QString folded_unit(const QString& stored)
{
    QString folded;
    for (const QChar c : stored) {
        switch (c.unicode()) {
        case u'ı':
        case u'İ':
            folded += u'I';
            break;
        case u'ş':
        case u'Ş':
            folded += u'S';
            break;
        case u'ğ':
        case u'Ğ':
            folded += u'G';
            break;
        case u'ü':
        case u'Ü':
            folded += u'U';
            break;
        case u'ö':
        case u'Ö':
            folded += u'O';
            break;
        case u'ç':
        case u'Ç':
            folded += u'C';
            break;
        case u'²':
            folded += u'2';
            break;
        case u'³':
            folded += u'3';
            break;
        case u'.':
            break;
        default:
            if (!c.isSpace()) {
                folded += c.toUpper();
            }
        }
    }
    return folded;
}

// The UN/ECE Recommendation 20 code of a stored unit: the Turkish names and abbreviations in
// common use, and the codes themselves, matched on their folded form. No value for a unit
// outside the table.
std::optional<QString> unit_code_of(const QString& stored)
{
    struct Unit {
        const char* code;
        std::initializer_list<const char*> names; // folded
    };
    static const std::map<QString, QString> codes = [] {
        const Unit units[] = {
            { "C62", { "ADET", "AD", "ADT", "TANE", "PARCA" } },
            { "BX", { "KUTU", "KOLI" } },
            { "SET", { "SET", "TAKIM" } },
            { "PA", { "PAKET", "PK", "PKT" } },
            { "PR", { "CIFT" } },
            { "HUR", { "SAAT", "SA" } },
            { "DAY", { "GUN" } },
            { "WEE", { "HAFTA" } },
            { "MON", { "AY" } },
            { "ANN", { "YIL" } },
            { "MTR", { "METRE", "MT", "M" } },
            { "CMT", { "SANTIMETRE", "CM" } },
            { "MMT", { "MILIMETRE", "MM" } },
            { "KTM", { "KILOMETRE", "KM" } },
            { "MTK", { "METREKARE", "M2" } },
            { "MTQ", { "METREKUP", "M3" } },
            { "KGM", { "KILOGRAM", "KILO", "KG" } },
            { "GRM", { "GRAM", "GR", "G" } },
            { "MGM", { "MILIGRAM", "MG" } },
            { "TNE", { "TON" } },
            { "LTR", { "LITRE", "LT", "L" } },
            { "MLT", { "MILILITRE", "ML" } },
        };
        std::map<QString, QString> table;
        for (const Unit& unit : units) {
            const QString code = QString::fromLatin1(unit.code);
            table.emplace(code, code);
            for (const char* name : unit.names) {
                table.emplace(QString::fromLatin1(name), code);
            }
        }
        return table;
    }();
    const auto found = codes.find(folded_unit(stored));
    if (found == codes.end()) {
        return std::nullopt;
    }
    return found->second;
}

// The code of every line's unit, in line order; refused, naming the unit, at the first one
// without a code, which the unit-code rule of the document would not accept.
std::vector<QString> line_unit_codes(const std::vector<InvoiceLineRow>& lines)
{
    std::vector<QString> codes;
    codes.reserve(lines.size());
    for (const InvoiceLineRow& line : lines) {
        std::optional<QString> code = unit_code_of(line.unit_code);
        if (!code) {
            throw core::BusinessRuleError(QStringLiteral("“") + line.unit_code.trimmed()
                + QStringLiteral("” birimi için e-fatura birim kodu bulunamadı."));
        }
        codes.push_back(std::move(*code));
    }
    return codes;
}

struct PersonName {
    QString first;
    QString family;
};

// A party identified by a national id (TCKN) is a person, whose first and family names the
// document must both carry: the last word of the name is the family name, the words before it
// the first name. A name of one word (or none) is refused rather than written as both names,
// which would state a family name nobody gave; the account's name is to be completed instead.
std::optional<PersonName> person_name(
    const QString& name, const QString& digits, const QString& whose)
{
    if (digits.size() != 11) {
        return std::nullopt;
    }
    const QString words = xml_text(name).simplified();
    const qsizetype last_blank = words.lastIndexOf(u' ');
    if (last_blank < 0) {
        throw core::BusinessRuleError(QStringLiteral("11 haneli TCKN taşıyan ") + whose
            + QStringLiteral(" adı ve soyadı birlikte yazılmalıdır: “") + name.trimmed()
            + QStringLiteral("”."));
    }
    return PersonName { .first = words.left(last_blank), .family = words.mid(last_blank + 1) };
}

// A rate in percent as the factor it multiplies its base by, without trailing zeros:
// 10 -> "0.1", 12.5 -> "0.125", 100 -> "1".
QString factor_of_percent(const Decimal& percent)
{
    QString text = percent.divide(100, std::max(percent.scale(), 0) + 2).to_string();
    if (text.contains(u'.')) {
        while (text.endsWith(u'0')) {
            text.chop(1);
        }
        if (text.endsWith(u'.')) {
            text.chop(1);
        }
    }
    return text;
}

QString fixed(const Decimal& value, int scale)
{
    return value.quantize(scale, core::Rounding::HalfEven).to_string();
}

class Document {
public:
    Document(QBuffer& buffer, QString currency)
        : writer_(&buffer)
        , currency_(std::move(currency))
    {
        writer_.setAutoFormatting(true);
        writer_.setAutoFormattingIndent(2);
    }

    void start(const char* name) { writer_.writeStartElement(QLatin1String(name)); }
    void end() { writer_.writeEndElement(); }
    void attribute(const char* name, const QString& value)
    {
        writer_.writeAttribute(QLatin1String(name), value);
    }
    void text(const char* name, const QString& value)
    {
        writer_.writeTextElement(QLatin1String(name), xml_text(value));
    }
    void amount(const char* name, const Decimal& value, int scale = 2)
    {
        start(name);
        attribute("currencyID", currency_);
        writer_.writeCharacters(fixed(value, scale));
        end();
    }
    void quantity(const Decimal& value, const QString& unit_code)
    {
        start("cbc:InvoicedQuantity");
        attribute("unitCode", unit_code);
        writer_.writeCharacters(fixed(value, 4));
        end();
    }
    // The VAT scheme of a tax category.
    void tax_scheme()
    {
        start("cac:TaxScheme");
        text("cbc:Name", QStringLiteral("KDV"));
        text("cbc:TaxTypeCode", QStringLiteral("0015"));
        end();
    }
    void tax_subtotal(const Decimal& taxable, const Decimal& tax, const Decimal& rate)
    {
        start("cac:TaxSubtotal");
        amount("cbc:TaxableAmount", taxable);
        amount("cbc:TaxAmount", tax);
        text("cbc:Percent", fixed(rate, 2));
        start("cac:TaxCategory");
        tax_scheme();
        end();
        end();
    }
    void party(const char* role, const QString& name, const QString& digits,
        const std::optional<QString>& tax_office, const std::optional<PersonName>& person)
    {
        start(role);
        start("cac:Party");
        start("cac:PartyIdentification");
        start("cbc:ID");
        attribute("schemeID", digits.size() == 10 ? QStringLiteral("VKN") : QStringLiteral("TCKN"));
        writer_.writeCharacters(digits);
        end();
        end();
        start("cac:PartyName");
        text("cbc:Name", name);
        end();
        // UBL-TR keeps the tax office as the name of the party's tax scheme.
        if (tax_office && !tax_office->isEmpty()) {
            start("cac:PartyTaxScheme");
            start("cac:TaxScheme");
            text("cbc:Name", *tax_office);
            end();
            end();
        }
        // After the tax scheme, as the schema orders a party's parts.
        if (person) {
            start("cac:Person");
            text("cbc:FirstName", person->first);
            text("cbc:FamilyName", person->family);
            end();
        }
        end();
        end();
    }
    // A line's discount as its allowance: base - amount = the line's extension amount.
    void line_allowance(const InvoiceLineRow& line)
    {
        start("cac:AllowanceCharge");
        text("cbc:ChargeIndicator", QStringLiteral("false"));
        if (!line.discount_rate.is_zero()) {
            text("cbc:MultiplierFactorNumeric", factor_of_percent(line.discount_rate));
        }
        amount("cbc:Amount", line.discount_amount);
        amount("cbc:BaseAmount", line.gross_amount);
        end();
    }

    QXmlStreamWriter& writer() { return writer_; }

private:
    QXmlStreamWriter writer_;
    QString currency_;
};

struct VatGroup {
    Decimal taxable;
    Decimal tax;
};

} // namespace

EInvoiceDraft build_ubl_tr_invoice(const InvoiceDetails& details, const QString& seller_name,
    const QString& seller_identifier, const std::optional<QString>& seller_tax_office,
    const QString& buyer_identifier, const QString& scenario)
{
    const InvoiceSummary& invoice = details.invoice;
    if (invoice.invoice_type != QLatin1String(kSalesInvoice)) {
        refuse(QStringLiteral("e-Fatura gönderimi için satış faturası seçilmelidir."));
    }
    const QString seller = identifier_digits(seller_identifier, QStringLiteral("Firma VKN/TCKN"));
    const QString buyer = identifier_digits(buyer_identifier, QStringLiteral("Müşteri VKN/TCKN"));
    QString profile = scenario.trimmed().toUpper();
    if (profile.isEmpty()) {
        profile = QString::fromLatin1(kCommercialScenario);
    }
    if (profile != QLatin1String(kCommercialScenario) && profile != QLatin1String(kBasicScenario)) {
        refuse(QStringLiteral("Senaryo Ticari veya Temel olmalıdır."));
    }
    const std::optional<PersonName> seller_person
        = person_name(seller_name, seller, QStringLiteral("firmanın"));
    const std::optional<PersonName> buyer_person
        = person_name(invoice.party_name, buyer, QStringLiteral("müşterinin"));
    const std::vector<QString> unit_codes = line_unit_codes(details.lines);

    const QUuid uuid = QUuid::createUuid();

    // Lines grouped by the value of their rate, whatever its written scale, ascending.
    std::map<Decimal, VatGroup> groups;
    Decimal line_extension = Decimal(0).quantize(2);
    for (const InvoiceLineRow& line : details.lines) {
        VatGroup& group = groups[line.vat_rate];
        group.taxable += line.net_amount;
        group.tax += line.vat_amount;
        line_extension += line.net_amount;
    }

    QByteArray body;
    QBuffer buffer(&body);
    buffer.open(QIODevice::WriteOnly);
    Document doc(buffer, invoice.currency);

    doc.start("Invoice");
    doc.attribute("xmlns", kInvoiceNamespace);
    doc.attribute("xmlns:cac", kAggregateNamespace);
    doc.attribute("xmlns:cbc", kBasicNamespace);
    doc.text("cbc:UBLVersionID", QStringLiteral("2.1"));
    doc.text("cbc:CustomizationID", QStringLiteral("TR1.2"));
    doc.text("cbc:ProfileID", profile);
    doc.text("cbc:ID", invoice.document_no);
    doc.text("cbc:CopyIndicator", QStringLiteral("false"));
    doc.text("cbc:UUID", uuid.toString(QUuid::WithoutBraces));
    doc.text("cbc:IssueDate", invoice.invoice_date.toString(Qt::ISODate));
    doc.text("cbc:InvoiceTypeCode", QStringLiteral("SATIS"));
    // The order of the UBL 2.1 schema: notes, currency, then the number of lines.
    if (details.notes) {
        doc.text("cbc:Note", *details.notes);
    }
    doc.text("cbc:DocumentCurrencyCode", invoice.currency);
    doc.text("cbc:LineCountNumeric", QString::number(details.lines.size()));
    doc.party("cac:AccountingSupplierParty", seller_name, seller, seller_tax_office, seller_person);
    doc.party("cac:AccountingCustomerParty", invoice.party_name, buyer, std::nullopt, buyer_person);

    doc.start("cac:TaxTotal");
    doc.amount("cbc:TaxAmount", invoice.vat_total);
    for (const auto& [rate, group] : groups) {
        doc.tax_subtotal(group.taxable, group.tax, rate);
    }
    doc.end();

    // The line discounts are the lines' own allowances, already taken off each line's extension
    // amount; AllowanceTotalAmount counts allowances on the whole document only, of which an
    // invoice has none, so it is left out (it would take the discounts off a second time).
    const Decimal tax_exclusive = invoice.subtotal - invoice.discount_total;
    doc.start("cac:LegalMonetaryTotal");
    doc.amount("cbc:LineExtensionAmount", line_extension);
    doc.amount("cbc:TaxExclusiveAmount", tax_exclusive);
    doc.amount("cbc:TaxInclusiveAmount", invoice.grand_total);
    doc.amount("cbc:PayableAmount", invoice.grand_total);
    doc.end();

    for (std::size_t i = 0; i < details.lines.size(); ++i) {
        const InvoiceLineRow& line = details.lines[i];
        doc.start("cac:InvoiceLine");
        doc.text("cbc:ID", QString::number(line.line_no));
        doc.quantity(line.quantity, unit_codes[i]);
        doc.amount("cbc:LineExtensionAmount", line.net_amount);
        if (!line.discount_amount.is_zero()) {
            doc.line_allowance(line);
        }
        doc.start("cac:TaxTotal");
        doc.amount("cbc:TaxAmount", line.vat_amount);
        doc.tax_subtotal(line.net_amount, line.vat_amount, line.vat_rate);
        doc.end();
        doc.start("cac:Item");
        doc.text("cbc:Name", line.product_name);
        doc.end();
        doc.start("cac:Price");
        doc.amount("cbc:PriceAmount", line.unit_price, 4);
        doc.end();
        doc.end();
    }
    doc.end(); // no line feed after the root's closing tag
    buffer.close();

    // The declaration in its own form, then the root on the next line.
    while (body.startsWith('\n')) {
        body.remove(0, 1);
    }
    const QByteArray bytes = QByteArrayLiteral("<?xml version='1.0' encoding='utf-8'?>\n") + body;

    return EInvoiceDraft { .uuid = uuid, .document_no = invoice.document_no, .xml = bytes };
}

QString e_invoice_file_name(const EInvoiceDraft& draft)
{
    const QString part = common::file_name_characters(draft.document_no);
    // A run of dots becomes one "_", so "." and ".." never appear as a path step.
    QString safe;
    for (qsizetype i = 0; i < part.size(); ++i) {
        const bool dot = part[i] == u'.';
        const bool after_dot = i > 0 && part[i - 1] == u'.';
        const bool before_dot = i + 1 < part.size() && part[i + 1] == u'.';
        if (dot && (after_dot || before_dot)) {
            if (!after_dot) {
                safe += u'_';
            }
            continue;
        }
        safe += part[i];
    }
    return QStringLiteral("EFATURA_") + safe + u'_' + draft.uuid.toString(QUuid::WithoutBraces)
        + QStringLiteral(".xml");
}

} // namespace erp::application::invoices
