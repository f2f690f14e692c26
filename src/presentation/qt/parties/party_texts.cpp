/*
 * Turns the party area's codes, flags and records into the words and form data the screens use.
 * Document types and party types have a label table apiece, and the label functions look the code
 * up there. Both display name overloads go through one helper, so a summary row and an account
 * card name the same party alike. Apart from these constant tables nothing is kept between calls.
 */
#include "presentation/qt/parties/party_texts.h"

#include "presentation/qt/widgets/money_text.h"

namespace erp::presentation {

namespace {

using namespace application::parties;

const CodeLabels kDocumentLabels {
    { kManualDebitDocument, "Borçlandırma" },
    { kManualCreditDocument, "Alacaklandırma" },
    { kCollectionDocument, "Tahsilat" },
    { kPaymentDocument, "Ödeme" },
    { kSalesInvoiceDocument, "Satış Faturası" },
    { kPurchaseInvoiceDocument, "Alış Faturası" },
    { kJobSaleDocument, "İş Bedeli" },
    { kJobCollectionDocument, "İş Tahsilatı / Mahsup" },
};

// A legal name that is present but empty counts as missing: with legal_name "" and name "Yıldız"
// the result is "Yıldız", not a blank.
QString display_name(const std::optional<QString>& legal_name, const QString& name)
{
    return legal_name && !legal_name->isEmpty() ? *legal_name : name;
}

} // namespace

QString party_money(const core::Decimal& value, const QString& currency)
{
    return money_text(value, currency, MoneyStyle::GoldPrefix);
}

const CodeLabels& party_type_labels()
{
    // Built on the first call and kept until the program ends, so a caller may hold on to the
    // returned reference.
    static const CodeLabels labels {
        { "customer", "Müşteri" },
        { "supplier", "Tedarikçi" },
        { "both", "Müşteri + Tedarikçi" },
    };
    return labels;
}

QString party_type_label(const QString& party_type)
{
    return party_type_labels().label_of(party_type);
}

QString party_status_text(bool is_active, bool is_deleted)
{
    // Deletion is tested first, so a removed card reads "Silinmiş" even while its active flag is
    // still set.
    if (is_deleted) {
        return QStringLiteral("Silinmiş");
    }
    return is_active ? QStringLiteral("Aktif") : QStringLiteral("Pasif");
}

QString party_display_name(const PartySummary& party)
{
    return display_name(party.legal_name, party.name);
}

QString party_display_name(const PartyDetails& party)
{
    return display_name(party.legal_name, party.name);
}

QString party_document_label(const QString& document_type)
{
    return kDocumentLabels.label_of(document_type);
}

PartyFormData party_form(const PartyDetails& details)
{
    // The designated initialisers must stay in the order in which PartyFormData declares its
    // fields. A field left out would take its default, and the form would open without the stored
    // value.
    return { .code = details.code,
        .party_type = details.party_type,
        .name = details.name,
        .legal_name = details.legal_name,
        .authorized_person = details.authorized_person,
        .phone = details.phone,
        .email = details.email,
        .tax_office = details.tax_office,
        .tax_number = details.tax_number,
        .national_id = details.national_id,
        .iban = details.iban,
        .address = details.address,
        .notes = details.notes,
        .risk_limit = details.risk_limit,
        .default_currency = details.default_currency,
        .is_active = details.is_active };
}

} // namespace erp::presentation
