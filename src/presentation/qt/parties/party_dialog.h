#pragma once

#include "presentation/qt/parties/party_forms.h"

#include <QDialog>
#include <QString>
#include <QStringList>
#include <optional>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QPlainTextEdit;

namespace erp::presentation {

// The code a new card is offered: "CR-" and one more than the highest number of the codes of
// the form "CR-<digits>" (trimmed, any case), at least six digits; "CR-000001" without one.
QString suggest_next_party_code(const QStringList& codes);

// What the card dialog opens with: the card to edit, or for a new card the proposed code.
struct PartyDialogOptions {
    std::optional<PartyFormData> initial_data {};
    QString suggested_code {};
};

// "Cari Kartı": one customer or supplier card, new or edited. It checks what was typed before
// it closes (the first fault is shown and its field gets the focus, everything typed stays)
// and calls nothing; the area checks again when the caller saves the record. Used by the
// party page and the quote dialog.
//
//   PartyDialog dialog(this, { .suggested_code = suggest_next_party_code(codes) });
class PartyDialog : public QDialog {
    Q_OBJECT

public:
    explicit PartyDialog(QWidget* parent = nullptr, const PartyDialogOptions& options = {});

    // The card as typed; what the caller saves once the dialog was accepted.
    PartyFormData data() const;

private:
    void fill(const PartyFormData& card);
    // The checks of "Kaydet": the first fault is shown and its field focused.
    bool check();

    QLineEdit* code_ = nullptr;
    QComboBox* type_ = nullptr;
    QLineEdit* name_ = nullptr;
    QLineEdit* legal_name_ = nullptr;
    QLineEdit* authorized_person_ = nullptr;
    QCheckBox* active_ = nullptr;
    QLineEdit* phone_ = nullptr;
    QLineEdit* email_ = nullptr;
    QLineEdit* tax_office_ = nullptr;
    QLineEdit* tax_number_ = nullptr;
    QLineEdit* national_id_ = nullptr;
    QLineEdit* iban_ = nullptr;
    QComboBox* currency_ = nullptr;
    QDoubleSpinBox* risk_limit_ = nullptr;
    QPlainTextEdit* address_ = nullptr;
    QPlainTextEdit* notes_ = nullptr;
};

} // namespace erp::presentation
