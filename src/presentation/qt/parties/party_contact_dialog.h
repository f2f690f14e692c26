#pragma once

#include "presentation/qt/parties/party_forms.h"

#include <QDialog>
#include <optional>

class QCheckBox;
class QLineEdit;

namespace erp::presentation {

// "İlgili Kişi Ekle": one contact person of a card. It checks the name and that a phone or an
// e-mail is given before it closes, and calls nothing; contacts are only added, never edited.
class PartyContactDialog : public QDialog {
    Q_OBJECT

public:
    explicit PartyContactDialog(QWidget* parent = nullptr);

    // The record of the last successful save; no value before one.
    const std::optional<PartyContactFormData>& result_data() const { return result_; }
    PartyContactFormData data() const { return result_.value_or(PartyContactFormData {}); }

private:
    bool check();

    QLineEdit* name_ = nullptr;
    QLineEdit* title_ = nullptr;
    QLineEdit* phone_ = nullptr;
    QLineEdit* email_ = nullptr;
    QCheckBox* primary_ = nullptr;
    std::optional<PartyContactFormData> result_;
};

} // namespace erp::presentation
