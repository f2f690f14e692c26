/*
 * Turns a stored invoice into an XML file from the two tax identifiers and the scenario entered in
 * a form. The save button runs save(), which builds the document, asks for a path and writes the
 * bytes; a refusal, a cancelled file choice or a write error returns false, so the user can
 * correct the entries and try again. written_path_ is set only after the write succeeded.
 */
#include "presentation/qt/invoices/einvoice_dialog.h"

#include "application/invoices/ubl_tr_writer.h"
#include "presentation/qt/dialogs.h"
#include "presentation/qt/widgets/error_display.h"
#include "presentation/qt/widgets/form_dialog.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSaveFile>
#include <optional>
#include <stdexcept>

namespace erp::presentation {

namespace {

using application::invoices::EInvoiceDraft;

const QString kTitle = QStringLiteral("e-Fatura");

// Writes `bytes` to `path`, creating its missing folders. The bytes go to a temporary file
// beside it, which replaces `path` only once everything was written: a failure half way leaves
// an earlier file as it was and no half-written one. The failure's text, or nothing.
std::optional<QString> write_whole_file(const QString& path, const QByteArray& bytes)
{
    const QFileInfo target(path);
    // mkpath() also succeeds when the folder already exists, so only a real failure ends here.
    if (!QDir().mkpath(target.absolutePath())) {
        return QStringLiteral("Klasör oluşturulamadı: ") + target.absolutePath();
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return file.errorString();
    }
    // write() returns -1 or a smaller count on failure; both differ from the full size. The error
    // text is taken before cancelWriting(), so that it still describes the failed write.
    if (file.write(bytes) != bytes.size()) {
        const QString error = file.errorString();
        file.cancelWriting();
        return error;
    }
    // The target is replaced only in this call, so its result must be checked: buffered data can
    // still fail to reach the disk after every write() looked successful.
    if (!file.commit()) {
        return file.errorString();
    }
    return std::nullopt;
}

} // namespace

// The invoice and the settings are copied into members because save() needs them later, when the
// caller's objects may be gone.
EInvoiceDialog::EInvoiceDialog(
    const InvoiceDetails& details, const CompanySettings& settings, QWidget* parent)
    : QDialog(parent)
    , details_(details)
    , settings_(settings)
{
    const FormDialog frame
        = form_dialog(*this, QStringLiteral("e-Fatura Hazırla · ") + details.invoice.document_no,
            QString(), QString(), QStringLiteral("XML Kaydet"), 620, [this] { return save(); });
    resize(700, 430);
    setMinimumSize(620, 360);
    QFormLayout* form = frame.form;

    // Both identifiers are proposed from stored data but stay editable; save() uses the text in
    // the boxes, and an edit does not change the stored settings or party.
    seller_id_ = new QLineEdit(settings.tax_number.value_or(QString()), this);
    seller_id_->setPlaceholderText(QStringLiteral("Firma VKN/TCKN"));
    buyer_id_ = new QLineEdit(details.party_tax_number.value_or(QString()), this);
    buyer_id_->setPlaceholderText(QStringLiteral("Müşteri VKN/TCKN"));
    // The first scenario added is the initial choice. Each row carries the code that save() passes
    // on, so the labels can change freely.
    scenario_ = new QComboBox(this);
    scenario_->addItem(QStringLiteral("Ticari Fatura"),
        QString::fromLatin1(application::invoices::kCommercialScenario));
    scenario_->addItem(
        QStringLiteral("Temel Fatura"), QString::fromLatin1(application::invoices::kBasicScenario));
    auto* info = new QPlainTextEdit(this);
    info->setReadOnly(true);
    info->setPlainText(QStringLiteral(
        "Bu XML dosyası GİB Portalı veya yetkili özel entegratör üzerinden gönderilmelidir. "
        "Program bu aşamada GİB'e kendiliğinden gönderim yapmaz."));
    info->setTabChangesFocus(true);

    form->addRow(QStringLiteral("Firma VKN/TCKN *"), seller_id_);
    form->addRow(QStringLiteral("Müşteri VKN/TCKN *"), buyer_id_);
    form->addRow(QStringLiteral("Senaryo *"), scenario_);
    form->addRow(QStringLiteral("Bilgi"), info);

    seller_id_->setFocus();
}

QString EInvoiceDialog::proposed_folder(const QString& document_storage_path)
{
    const QString path = document_storage_path.trimmed();
    if (path.isEmpty()) {
        return QDir::currentPath();
    }
    if (path == u'~') {
        return QDir::homePath();
    }
    // Only the tilde is dropped, keeping the slash: with the home folder /home/user, "~/Faturalar"
    // becomes "/home/user/Faturalar". A form such as "~other/x" is returned unchanged.
    if (path.startsWith(QStringLiteral("~/"))) {
        return QDir::homePath() + path.mid(1);
    }
    return path;
}

bool EInvoiceDialog::save()
{
    // Declared outside the try block because the file name and the bytes are taken from it further
    // down; every failing path returns before it is read.
    std::optional<EInvoiceDraft> draft;
    try {
        // A trade name that is missing or only blanks falls back to the legal name.
        const QString seller_name
            = settings_.trade_name && !settings_.trade_name->trimmed().isEmpty()
            ? *settings_.trade_name
            : settings_.legal_name;
        draft
            = application::invoices::build_ubl_tr_invoice(details_, seller_name, seller_id_->text(),
                settings_.tax_office, buyer_id_->text(), scenario_->currentData().toString());
    } catch (const std::invalid_argument& refused) {
        // std::invalid_argument is caught before its base std::exception, so a refused entry
        // appears as a warning with the builder's own text while other errors go to show_error().
        dialogs().warning(this, kTitle, QString::fromUtf8(refused.what()));
        return false;
    } catch (const std::exception& error) {
        show_error(this, kTitle, error);
        return false;
    }

    // filePath() joins folder and name with a separator: "/srv/docs" and "a.xml" propose
    // "/srv/docs/a.xml".
    const QString proposal = QDir(proposed_folder(settings_.document_storage_path))
                                 .filePath(application::invoices::e_invoice_file_name(*draft));
    const QString path = dialogs().save_file(this, QStringLiteral("e-Fatura XML dosyasını kaydet"),
        proposal, QStringLiteral("XML Dosyası (*.xml)"));
    // An empty path means the file choice was cancelled; no message is shown, and the entries stay
    // as they are.
    if (path.isEmpty()) {
        return false;
    }
    if (const std::optional<QString> failure = write_whole_file(path, draft->xml)) {
        dialogs().critical(this, kTitle, QStringLiteral("XML dosyası kaydedilemedi:\n") + *failure);
        return false;
    }
    written_path_ = path;
    dialogs().information(this, kTitle,
        QStringLiteral("UBL-TR XML dosyası hazırlandı. GİB Portalı veya özel entegratör "
                       "üzerinden gönderebilirsiniz."));
    return true;
}

} // namespace erp::presentation
