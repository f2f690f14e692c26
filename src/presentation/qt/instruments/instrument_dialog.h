#pragma once

#include "application/instruments/instrument_records.h"
#include "presentation/qt/instruments/instrument_forms.h"

#include <QDialog>
#include <QString>
#include <vector>

class QComboBox;
class QDateEdit;
class QDoubleSpinBox;
class QLineEdit;
class QPlainTextEdit;

namespace erp::presentation {

// "Yeni Alınan Çek" … "Yeni Verilen Senet": one new cheque or promissory note of the type it
// was opened for. It offers the active parties of the type's side, follows the chosen party's
// currency and asks for a bank only for cheques; it checks nothing beyond the party (the data
// source's rules decide the rest) and writes nothing: the page saves what data() gives.
class InstrumentDialog : public QDialog {
    Q_OBJECT

public:
    using InstrumentPartyOption = application::instruments::InstrumentPartyOption;

    InstrumentDialog(const QString& instrument_type,
        const std::vector<InstrumentPartyOption>& parties, QWidget* parent = nullptr);

    // The entered record; a ValidationError "Cari hesap seçilmedi." without a chosen party.
    InstrumentFormData data() const;

private:
    void party_changed();

    QString instrument_type_;
    std::vector<InstrumentPartyOption> parties_; // the eligible ones, in the list's order
    QComboBox* party_ = nullptr;
    QLineEdit* serial_no_ = nullptr;
    QDateEdit* issue_date_ = nullptr;
    QDateEdit* due_date_ = nullptr;
    QDoubleSpinBox* amount_ = nullptr;
    QComboBox* currency_ = nullptr;
    QLineEdit* bank_name_ = nullptr;
    QLineEdit* branch_name_ = nullptr;
    QLineEdit* account_no_ = nullptr;
    QPlainTextEdit* notes_ = nullptr;
};

} // namespace erp::presentation
