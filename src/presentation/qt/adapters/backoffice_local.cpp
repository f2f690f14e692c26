#include "presentation/qt/adapters/backoffice_local.h"

#include "application/backoffice/backoffice_service.h"
#include "core/exceptions.h"
#include "infrastructure/database/database.h"
#include "infrastructure/database/database_errors.h"
#include "infrastructure/database/session.h"
#include "infrastructure/repositories/backoffice_repository.h"
#include "presentation/qt/application.h"

#include <utility>

namespace erp::presentation {

namespace db = infrastructure::database;
using application::backoffice::BackofficeService;
using application::backoffice::CompanySettings;
using application::backoffice::CreateUserCommand;
using application::backoffice::RoleSummary;
using application::backoffice::UpdateCompanySettingsCommand;
using application::backoffice::UserSummary;
using infrastructure::repositories::SqlBackofficeRepository;

namespace {

const char* const kUserTaken = "Kullanıcı adı veya e-posta daha önce kullanılmış.";

} // namespace

BackofficeLocal::BackofficeLocal(const QtApplication& root,
    std::shared_ptr<const application::common::PasswordHasher> password_hasher)
    : root_(root)
    , password_hasher_(std::move(password_hasher))
{
}

CompanySettings BackofficeLocal::get_company_settings() const
{
    const auto [company_id, user_id] = root_.require_context();
    return root_.database().run([&](db::Session& session) {
        SqlBackofficeRepository repository(session);
        return BackofficeService(repository, company_id, user_id).get_company_settings();
    });
}

CompanySettings BackofficeLocal::update_company_settings(
    const UpdateCompanySettingsCommand& command) const
{
    root_.require_write_access();
    const auto [company_id, user_id] = root_.require_context();
    return root_.database().run([&](db::Session& session) {
        SqlBackofficeRepository repository(session);
        return BackofficeService(repository, company_id, user_id).update_company_settings(command);
    });
}

std::vector<RoleSummary> BackofficeLocal::list_roles() const
{
    const auto [company_id, user_id] = root_.require_context();
    return root_.database().run([&](db::Session& session) {
        SqlBackofficeRepository repository(session);
        BackofficeService service(repository, company_id, user_id);
        service.initialize_admin();
        return service.list_roles();
    });
}

std::vector<UserSummary> BackofficeLocal::list_users() const
{
    const auto [company_id, user_id] = root_.require_context();
    return root_.database().run([&](db::Session& session) {
        SqlBackofficeRepository repository(session);
        BackofficeService service(repository, company_id, user_id);
        service.initialize_admin();
        return service.list_users();
    });
}

UserSummary BackofficeLocal::create_user(const CreateUserCommand& command) const
{
    root_.require_write_access();
    const auto [company_id, user_id] = root_.require_context();
    try {
        return root_.database().run([&](db::Session& session) {
            SqlBackofficeRepository repository(session);
            return BackofficeService(repository, company_id, user_id, password_hasher_)
                .create_user(command);
        });
    } catch (const db::DatabaseError& error) {
        if (!error.sqlstate().starts_with("23")) { // integrity violations only
            throw;
        }
        throw core::BusinessRuleError(kUserTaken);
    }
}

UserSummary BackofficeLocal::set_user_active(const QUuid& target_user_id, bool is_active) const
{
    root_.require_write_access();
    const auto [company_id, user_id] = root_.require_context();
    return root_.database().run([&](db::Session& session) {
        SqlBackofficeRepository repository(session);
        return BackofficeService(repository, company_id, user_id)
            .set_user_active(target_user_id, is_active);
    });
}

UserSummary BackofficeLocal::reset_user_password(
    const QUuid& target_user_id, const QString& new_password) const
{
    root_.require_write_access();
    const auto [company_id, user_id] = root_.require_context();
    return root_.database().run([&](db::Session& session) {
        SqlBackofficeRepository repository(session);
        return BackofficeService(repository, company_id, user_id, password_hasher_)
            .reset_user_password(target_user_id, new_password);
    });
}

} // namespace erp::presentation
