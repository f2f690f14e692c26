#pragma once

#include "application/backoffice/document_records.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;

namespace erp::presentation {

// "Belge Arşivle": the file to archive, its type and a description. Saving needs a chosen
// file; whether it can be archived is the archive's to say.
class DocumentDialog : public QDialog {
    Q_OBJECT

public:
    explicit DocumentDialog(QWidget* parent = nullptr);

    // The chosen path, the chosen type's label and the description as typed.
    application::backoffice::AddDocumentCommand data() const;

private:
    void choose_file();
    bool file_chosen();

    QLineEdit* path_ = nullptr;
    QComboBox* type_ = nullptr;
    QPlainTextEdit* description_ = nullptr;
};

} // namespace erp::presentation
