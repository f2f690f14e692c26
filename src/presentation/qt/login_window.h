#pragma once

#include "presentation/qt/login_attempt.h"
#include "presentation/qt/remembered_login.h"

#include <QDialog>
#include <functional>
#include <memory>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace erp::presentation {

// The modal login dialog. It decides nothing about credentials: the login callable answers.
class LoginWindow : public QDialog {
    Q_OBJECT

public:
    // User name and password as typed, and the chosen company (none on the first call).
    using LoginCallable = std::function<LoginAttempt(
        const QString& username, const QString& password, const std::optional<QUuid>& company_id)>;

    explicit LoginWindow(LoginCallable on_login, QWidget* parent = nullptr);
    LoginWindow(LoginCallable on_login, std::unique_ptr<RememberedLogin> remembered,
        QWidget* parent = nullptr);
    ~LoginWindow() override;

    // The entry text of a company in the choice: its name, " · " and its id's first 8 digits.
    static QString company_entry(const LoginCompanyChoice& company);

    QLineEdit* username_field() const { return username_; }
    QLineEdit* password_field() const { return password_; }
    QCheckBox* remember_box() const { return remember_; }
    QPushButton* login_button() const { return login_button_; }

    void submit();

private:
    void build();

    LoginCallable on_login_;
    std::unique_ptr<RememberedLogin> remembered_;
    QLineEdit* username_ = nullptr;
    QLineEdit* password_ = nullptr;
    QCheckBox* remember_ = nullptr;
    QPushButton* login_button_ = nullptr;
};

} // namespace erp::presentation
