#pragma once

#include "application/backoffice/reminder_records.h"
#include "application/common/lookup_option.h"

#include <QDialog>
#include <vector>

class QComboBox;
class QDateTimeEdit;
class QDoubleSpinBox;
class QLineEdit;
class QPlainTextEdit;

namespace erp::presentation {

// "Yeni Görev / Hatırlatma": a task or reminder with its type, title, due time, optional amount,
// currency, linked party and note. Saving needs a title; every other rule is the back office's.
class ReminderDialog : public QDialog {
    Q_OBJECT

public:
    explicit ReminderDialog(
        const std::vector<application::common::LookupOption>& parties, QWidget* parent = nullptr);
    // `show_amount`: whether the user may see money (the finance right); without it there is no
    // "Tutar:" row and the reminder carries no amount, as the pages show none to that user.
    ReminderDialog(const std::vector<application::common::LookupOption>& parties, bool show_amount,
        QWidget* parent = nullptr);

    // The reminder as entered: no amount when the amount is 0, the due time zone-less.
    application::backoffice::CreateReminderCommand data() const;

private:
    bool title_given();

    QComboBox* type_ = nullptr;
    QLineEdit* title_ = nullptr;
    QDateTimeEdit* due_at_ = nullptr;
    QDoubleSpinBox* amount_ = nullptr;
    QComboBox* currency_ = nullptr;
    QComboBox* party_ = nullptr;
    QPlainTextEdit* notes_ = nullptr;
};

} // namespace erp::presentation
