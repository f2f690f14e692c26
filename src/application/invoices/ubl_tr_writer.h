#pragma once

#include "application/invoices/invoice_records.h"

#include <QByteArray>
#include <QString>
#include <QUuid>
#include <optional>

// The UBL-TR e-invoice document of a saved sales invoice (UBL 2.1 Invoice, customisation
// TR1.2), its elements in the order of the UBL 2.1 schema and its units as UN/ECE
// Recommendation 20 codes. Unsigned and without addresses: not ready for the portal on its own.
// Pure: reads nothing but its arguments, keeps nothing, writes no file.
namespace erp::application::invoices {

struct EInvoiceDraft {
    QUuid uuid; // version 4, new for every call, also written into the document
    QString document_no;
    QByteArray xml; // the whole document, UTF-8

    friend bool operator==(const EInvoiceDraft&, const EInvoiceDraft&) = default;
};

inline constexpr const char* kCommercialScenario = "TICARIFATURA";
inline constexpr const char* kBasicScenario = "TEMELFATURA";

// Throws std::invalid_argument with the Turkish sentence (UTF-8 in what()) for an invoice
// that is not a sale, a seller or buyer identifier that has neither 10 nor 11 digits, or a
// scenario other than TICARIFATURA or TEMELFATURA. Then core::BusinessRuleError for what the
// stored records cannot give the document: a party with an 11-digit national id whose name is
// not a first and a family name, or a line unit without a Recommendation 20 code (named).
// Nothing is built before every check has passed.
EInvoiceDraft build_ubl_tr_invoice(const InvoiceDetails& details, const QString& seller_name,
    const QString& seller_identifier, const std::optional<QString>& seller_tax_office,
    const QString& buyer_identifier,
    const QString& scenario = QString::fromLatin1(kCommercialScenario));

// The proposed file name of a draft, "EFATURA_<document number>_<uuid>.xml". The number part
// is made safe for any file system: folder separators, characters that file systems refuse,
// control and format characters and runs of dots become "_", so the name never leaves its
// folder. The XML keeps the number as typed.
QString e_invoice_file_name(const EInvoiceDraft& draft);

} // namespace erp::application::invoices
