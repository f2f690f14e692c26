#pragma once

#include "presentation/qt/widgets/page_actions.h"
#include "presentation/qt/widgets/record_list.h"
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
// of the company, and database backups. It knows only its callables; every failure is shown
// as "İşlem tamamlanamadı: …" (or the refusal's own text) under the action's title.
class SettingsPage : public QWidget {
    Q_OBJECT

public:
    using CompanySettings = application::backoffice::CompanySettings;
    using RoleSummary = application::backoffice::RoleSummary;
    using UserSummary = application::backoffice::UserSummary;

    using Callables = SettingsPageCallables;

    explicit SettingsPage(Callables callables, QWidget* parent = nullptr);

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
    const std::vector<UserSummary>& users() const { return users_->records(); }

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
    QTableWidget* user_table() const { return users_->table(); }
    QPushButton* toggle_active_button() const { return toggle_active_; }
    QPushButton* reset_password_button() const { return reset_password_button_; }

private:
    QWidget* build_company_tab();
    QWidget* build_users_tab();
    QWidget* build_backup_tab();
    void fill_settings(const CompanySettings& settings);
    CompanySettingsFormData form_data() const;
    void fill_users(std::vector<UserSummary> users);

    Callables callables_;
    std::vector<RoleSummary> roles_;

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
    RecordList<UserSummary>* users_ = nullptr;
    PageActions<UserSummary>* user_actions_ = nullptr;
    QPushButton* toggle_active_ = nullptr;
    QPushButton* reset_password_button_ = nullptr;
};

} // namespace erp::presentation
