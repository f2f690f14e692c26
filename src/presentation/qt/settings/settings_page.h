#pragma once

#include "infrastructure/backup_manager.h"
#include "presentation/qt/settings/settings_callables.h"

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
    using RoleSummary = application::backoffice::RoleSummary;
    using UserSummary = application::backoffice::UserSummary;

    using Callables = SettingsPageCallables;

    // The page takes and restores dumps through `backup_manager` with the files the user chose.
    SettingsPage(Callables callables, infrastructure::DatabaseBackupManager backup_manager,
        QWidget* parent = nullptr);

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
    CompanySettingsFormData form_data() const;
    void reload_users();
    void fill_users();
    void update_user_buttons();
    const UserSummary* selected_user() const;
    QString backup_folder() const;

    Callables callables_;
    infrastructure::DatabaseBackupManager backup_manager_;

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
