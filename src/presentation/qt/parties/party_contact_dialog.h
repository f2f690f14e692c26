#pragma once

#include "presentation/qt/parties/party_forms.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;

namespace erp::presentation {

// "İlgili Kişi Ekle": one contact person of a card. It checks the name and that a phone or an
// e-mail is given before it closes, and calls nothing; contacts are only added, never edited.
class PartyContactDialog : public QDialog {
    Q_OBJECT

public:
    explicit PartyContactDialog(QWidget* parent = nullptr);

    // The contact as typed; what the caller saves once the dialog was accepted.
    PartyContactFormData data() const;

private:
    bool check();

    QLineEdit* name_ = nullptr;
    QLineEdit* title_ = nullptr;
    QLineEdit* phone_ = nullptr;
    QLineEdit* email_ = nullptr;
    QCheckBox* primary_ = nullptr;
};

} // namespace erp::presentation
