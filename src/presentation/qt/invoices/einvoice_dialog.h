#pragma once

#include "application/backoffice/company_settings.h"
#include "application/invoices/invoice_records.h"

#include <QDialog>
#include <QString>

class QComboBox;
class QLineEdit;

namespace erp::presentation {

// "e-Fatura Hazırla": a stored sales invoice as a UBL-TR XML file. The document is the
// engine's (build_ubl_tr_invoice); the dialog asks for the two tax identifiers and the
// scenario, proposes the engine's file name in the company's document folder and writes the
// bytes through a temporary file that replaces the chosen one only when it is complete. It
// sends nothing anywhere and stores nothing in the database.
class EInvoiceDialog : public QDialog {
    Q_OBJECT

public:
    using InvoiceDetails = application::invoices::InvoiceDetails;
    using CompanySettings = application::backoffice::CompanySettings;

    EInvoiceDialog(
        const InvoiceDetails& details, const CompanySettings& settings, QWidget* parent = nullptr);

    // The file written, once the dialog was accepted.
    const QString& written_path() const { return written_path_; }

    // The folder a file is proposed in: the company's storage path with a leading "~" as the
    // home folder; the working directory when the setting is empty.
    static QString proposed_folder(const QString& document_storage_path);

private:
    // Writes the file; true once it is written (a refusal or failure was shown otherwise).
    bool save();

    InvoiceDetails details_;
    CompanySettings settings_;
    QLineEdit* seller_id_ = nullptr;
    QLineEdit* buyer_id_ = nullptr;
    QComboBox* scenario_ = nullptr;
    QString written_path_;
};

} // namespace erp::presentation
