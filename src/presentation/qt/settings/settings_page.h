#pragma once

#include "application/backoffice/company_settings.h"
#include "application/backoffice/user_records.h"
#include "infrastructure/backup_manager.h"

#include <QDateTime>
#include <QUuid>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace erp::presentation {

// The page "Ayarlar" of local mode: the company's settings and the program's theme, the users
// of the company, and database backups through the backup manager. It knows only its callables
// and the manager; every failure is shown through show_error under the action's title.
class SettingsPage : public QWidget {
    Q_OBJECT

public:
    using CompanySettings = application::backoffice::CompanySettings;
    using UpdateCompanySettingsCommand = application::backoffice::UpdateCompanySettingsCommand;
    using RoleSummary = application::backoffice::RoleSummary;
    using UserSummary = application::backoffice::UserSummary;
    using CreateUserCommand = application::backoffice::CreateUserCommand;

    using GetSettings = std::function<CompanySettings()>;
    using UpdateSettings = std::function<CompanySettings(const UpdateCompanySettingsCommand&)>;
    using ApplyTheme = std::function<void(const QString&)>;
    using ListRoles = std::function<std::vector<RoleSummary>()>;
    using ListUsers = std::function<std::vector<UserSummary>()>;
    using CreateUser = std::function<UserSummary(const CreateUserCommand&)>;
    using SetUserActive = std::function<UserSummary(const QUuid&, bool)>;
    using ResetPassword = std::function<UserSummary(const QUuid&, const QString&)>;
    // Runs the user dialog over the roles; the command when it was accepted. By default the
    // modal UserDialog.
    using AskNewUser = std::function<std::optional<CreateUserCommand>(
        const std::vector<RoleSummary>& roles, QWidget* parent)>;

    SettingsPage(GetSettings get_settings, UpdateSettings update_settings, ApplyTheme apply_theme,
        ListRoles list_roles, ListUsers list_users, CreateUser create_user,
        SetUserActive set_user_active, ResetPassword reset_password,
        infrastructure::DatabaseBackupManager backup_manager, QWidget* parent = nullptr);

    // Re-reads settings, roles and users; runs once after construction and from "Yenile".
    void refresh();

    // The actions of the page's buttons.
    void save_settings();
    void choose_logo();
    void new_user();
    void toggle_user_active();
    void reset_user_password();
    void create_backup();
    void restore_backup();

    // The user dialog's seam; tests answer it without a modal loop.
    void set_user_dialog(AskNewUser ask) { ask_new_user_ = std::move(ask); }

    // The clock of the proposed dump name; by default the computer's.
    void set_clock(std::function<QDateTime()> now) { now_ = std::move(now); }

    const std::vector<RoleSummary>& roles() const { return roles_; }
    const std::vector<UserSummary>& users() const { return users_; }

    QTabWidget* tabs() const { return tabs_; }
    QLineEdit* legal_name_field() const { return legal_name_; }
    QLineEdit* trade_name_field() const { return trade_name_; }
    QLineEdit* tax_office_field() const { return tax_office_; }
    QLineEdit* tax_number_field() const { return tax_number_; }
    QLineEdit* mersis_number_field() const { return mersis_number_; }
    QLineEdit* phone_field() const { return phone_; }
    QLineEdit* email_field() const { return email_; }
    QPlainTextEdit* address_field() const { return address_; }
    QLineEdit* logo_path_field() const { return logo_path_; }
    QComboBox* currency_choice() const { return currency_; }
    QComboBox* theme_choice() const { return theme_; }
    QLineEdit* storage_path_field() const { return storage_path_; }
    QTableWidget* user_table() const { return user_table_; }
    QPushButton* toggle_active_button() const { return toggle_active_; }
    QPushButton* reset_password_button() const { return reset_password_button_; }

private:
    QWidget* build_company_tab();
    QWidget* build_users_tab();
    QWidget* build_backup_tab();
    void fill_settings(const CompanySettings& settings);
    UpdateCompanySettingsCommand form_command() const;
    void reload_users();
    void fill_users();
    void update_user_buttons();
    const UserSummary* selected_user() const;
    QString backup_folder() const;

    GetSettings get_settings_;
    UpdateSettings update_settings_;
    ApplyTheme apply_theme_;
    ListRoles list_roles_;
    ListUsers list_users_;
    CreateUser create_user_;
    SetUserActive set_user_active_;
    ResetPassword reset_password_;
    infrastructure::DatabaseBackupManager backup_manager_;
    AskNewUser ask_new_user_;
    std::function<QDateTime()> now_;

    std::vector<RoleSummary> roles_;
    std::vector<UserSummary> users_;

    QTabWidget* tabs_ = nullptr;
    QLineEdit* legal_name_ = nullptr;
    QLineEdit* trade_name_ = nullptr;
    QLineEdit* tax_office_ = nullptr;
    QLineEdit* tax_number_ = nullptr;
    QLineEdit* mersis_number_ = nullptr;
    QLineEdit* phone_ = nullptr;
    QLineEdit* email_ = nullptr;
    QPlainTextEdit* address_ = nullptr;
    QLineEdit* logo_path_ = nullptr;
    QComboBox* currency_ = nullptr;
    QComboBox* theme_ = nullptr;
    QLineEdit* storage_path_ = nullptr;
    QTableWidget* user_table_ = nullptr;
    QPushButton* toggle_active_ = nullptr;
    QPushButton* reset_password_button_ = nullptr;
};

} // namespace erp::presentation
