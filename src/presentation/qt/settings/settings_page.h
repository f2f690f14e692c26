#pragma once

#include "presentation/qt/settings/company_fields.h"
#include "presentation/qt/settings/settings_callables.h"
#include "presentation/qt/widgets/page_actions.h"
#include "presentation/qt/widgets/record_list.h"

#include <QUuid>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

class QLineEdit;
class QPushButton;
class QTabWidget;

namespace erp::presentation {

class BackgroundRead;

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

private:
    QWidget* build_company_tab();
    QWidget* build_users_tab();
    QWidget* build_backup_tab();
    void fill_settings(const CompanySettings& settings);
    CompanySettingsFormData form_data() const;
    void fill_users(std::vector<UserSummary> users);

    Callables callables_;
    BackgroundRead* reader_ = nullptr; // the page's reads, off the window's thread
    std::vector<RoleSummary> roles_;

    CompanyFields company_;
    QLineEdit* logo_path_ = nullptr;
    QLineEdit* storage_path_ = nullptr;
    RecordList<UserSummary>* users_ = nullptr;
    PageActions<UserSummary>* user_actions_ = nullptr;
};

} // namespace erp::presentation
