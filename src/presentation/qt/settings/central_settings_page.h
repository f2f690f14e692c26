#pragma once

#include "presentation/qt/settings/company_fields.h"
#include "presentation/qt/settings/settings_callables.h"

#include <QWidget>
#include <optional>
#include <vector>

class QPushButton;

namespace erp::presentation {

class BackgroundRead;

template <typename Record> class RecordList;

// The page "Ayarlar" of central mode: the company profile and the program's theme as the
// server keeps them, and the company's users, on one page. Its write flag guards only the
// save; the user actions meet the write check of their callables.
class CentralSettingsPage : public QWidget {
    Q_OBJECT

public:
    using CompanySettings = application::backoffice::CompanySettings;
    using UpdateCompanySettingsCommand = application::backoffice::UpdateCompanySettingsCommand;
    using RoleSummary = application::backoffice::RoleSummary;
    using UserSummary = application::backoffice::UserSummary;

    using Callables = CentralSettingsPageCallables;

    CentralSettingsPage(Callables callables, bool can_write, QWidget* parent = nullptr);

    // Re-reads settings, roles and users; runs once after construction, from "Yenile" and
    // after a user was created, activated or deactivated.
    void refresh();

private:
    void save_settings();
    void new_user();
    void toggle_user_active();
    void reset_user_password();
    UpdateCompanySettingsCommand command() const;

    Callables callables_;
    BackgroundRead* reader_ = nullptr; // the page's reads, off the window's thread
    std::optional<CompanySettings> stored_; // the settings last read
    std::vector<RoleSummary> roles_;
    CompanyFields company_;
    RecordList<UserSummary>* users_ = nullptr;
};

} // namespace erp::presentation
