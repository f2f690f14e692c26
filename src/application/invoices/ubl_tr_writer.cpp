#include "application/invoices/ubl_tr_writer.h"

#include "application/common/file_names.h"
#include "application/invoices/invoice_pricing.h"

#include <QBuffer>
#include <QXmlStreamWriter>
#include <map>
#include <stdexcept>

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

// The UN/ECE Recommendation 20 code of a stored unit, looked up without regard to case or
// surrounding blanks; a unit outside the table is written as stored.
QString unit_code_of(const QString& stored)
{
    static const std::map<QString, QString> codes {
        { QStringLiteral("ADET"), QStringLiteral("C62") },
        { QStringLiteral("KG"), QStringLiteral("KGM") },
        { QStringLiteral("LT"), QStringLiteral("LTR") },
        { QStringLiteral("M"), QStringLiteral("MTR") },
        { QStringLiteral("SAAT"), QStringLiteral("HUR") },
        { QStringLiteral("GÜN"), QStringLiteral("DAY") },
        { QStringLiteral("AY"), QStringLiteral("MON") },
        { QStringLiteral("PAKET"), QStringLiteral("PA") },
        { QStringLiteral("KUTU"), QStringLiteral("BX") },
    };
    const auto found = codes.find(stored.trimmed().toUpper());
    return found == codes.end() ? stored : found->second;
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
        attribute("unitCode", xml_text(unit_code_of(unit_code)));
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
        const std::optional<QString>& tax_office)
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
        end();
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
    doc.party("cac:AccountingSupplierParty", seller_name, seller, seller_tax_office);
    doc.party("cac:AccountingCustomerParty", invoice.party_name, buyer, std::nullopt);

    doc.start("cac:TaxTotal");
    doc.amount("cbc:TaxAmount", invoice.vat_total);
    for (const auto& [rate, group] : groups) {
        doc.tax_subtotal(group.taxable, group.tax, rate);
    }
    doc.end();

    const Decimal tax_exclusive = invoice.subtotal - invoice.discount_total;
    doc.start("cac:LegalMonetaryTotal");
    doc.amount("cbc:LineExtensionAmount", line_extension);
    doc.amount("cbc:TaxExclusiveAmount", tax_exclusive);
    doc.amount("cbc:TaxInclusiveAmount", invoice.grand_total);
    doc.amount("cbc:PayableAmount", invoice.grand_total);
    doc.end();

    for (const InvoiceLineRow& line : details.lines) {
        doc.start("cac:InvoiceLine");
        doc.text("cbc:ID", QString::number(line.line_no));
        doc.quantity(line.quantity, line.unit_code);
        doc.amount("cbc:LineExtensionAmount", line.net_amount);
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
