/*
 * Gathers a file path, a type and a description, and hands them out as a command through data().
 * The path enters through choose_file alone, and file_chosen is the check that form_dialog
 * receives for saving.
 */
#include "presentation/qt/documents/document_dialog.h"

#include "presentation/qt/dialogs.h"
#include "presentation/qt/widgets/form_dialog.h"
#include "presentation/qt/widgets/screen_kit.h"
#include "presentation/qt/widgets/widget_builders.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace erp::presentation {

using application::backoffice::AddDocumentCommand;
using application::backoffice::kDocumentTypes;

DocumentDialog::DocumentDialog(QWidget* parent)
    : QDialog(parent)
{
    // The check reads path_, which is created further down, so it may run only once the dialog is
    // complete.
    const FormDialog frame = form_dialog(*this, QStringLiteral("Belge Arşivle"), {}, {},
        QStringLiteral("Kaydet"), 620, [this] { return file_chosen(); });
    resize(620, 360);

    path_ = new QLineEdit(this);
    path_->setReadOnly(true);
    auto* file_row = new QHBoxLayout;
    file_row->addWidget(path_, 1);
    QPushButton* choose = normal_button(
        QStringLiteral("Dosya Seç"), [this] { choose_file(); }, this);
    // Dialog buttons are auto-default, so Enter on this focused button would otherwise open the
    // file chooser.
    choose->setAutoDefault(false);
    file_row->addWidget(choose);
    type_ = new QComboBox(this);
    for (const char* label : kDocumentTypes) {
        type_->addItem(QString::fromUtf8(label));
    }
    description_ = description_edit(100, this);

    frame.form->addRow(QStringLiteral("Dosya:"), file_row);
    frame.form->addRow(QStringLiteral("Belge Türü:"), type_);
    frame.form->addRow(QStringLiteral("Açıklama:"), description_);
    choose->setFocus();
}

void DocumentDialog::choose_file()
{
    const QString chosen = dialogs().open_file(
        this, QStringLiteral("Arşivlenecek Dosyayı Seç"), {}, QStringLiteral("Tüm Dosyalar (*)"));
    // Cancelling the chooser returns an empty text and keeps the file chosen earlier.
    if (!chosen.isEmpty()) {
        path_->setText(chosen);
    }
}

bool DocumentDialog::file_chosen()
{
    // False keeps the dialog from being accepted without a file.
    if (path_->text().trimmed().isEmpty()) {
        dialogs().warning(this, QStringLiteral("Belgeler"), QStringLiteral("Bir dosya seçin."));
        return false;
    }
    return true;
}

AddDocumentCommand DocumentDialog::data() const
{
    return { .source_path = path_->text(),
        .document_type = type_->currentText(),
        .description = description_->toPlainText() };
}

} // namespace erp::presentation
