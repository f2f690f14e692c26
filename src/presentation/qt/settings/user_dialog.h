#pragma once

#include "application/backoffice/user_records.h"
#include "presentation/qt/settings/settings_forms.h"

#include <QDialog>
#include <vector>

class QComboBox;
class QLineEdit;

namespace erp::presentation {

// Collects a new user of the company: user name, display name, e-mail, a first password and
// one role. It checks only that the three required fields are filled; the rules on names,
// passwords and roles belong to whoever creates the user.
class UserDialog : public QDialog {
    Q_OBJECT

public:
    explicit UserDialog(
        std::vector<application::backoffice::RoleSummary> roles, QWidget* parent = nullptr);

    // The texts exactly as typed; the chosen role's id, or none for "Rol seçilmedi".
    UserFormData data() const;

    // "Kaydet": closes as accepted when the required fields are filled, else warns.
    void submit();

private:
    bool check();

    std::vector<application::backoffice::RoleSummary> roles_;
    QLineEdit* username_ = nullptr;
    QLineEdit* display_name_ = nullptr;
    QLineEdit* email_ = nullptr;
    QLineEdit* password_ = nullptr;
    QComboBox* role_ = nullptr;
};

} // namespace erp::presentation
