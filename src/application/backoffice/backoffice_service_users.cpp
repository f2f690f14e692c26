// Role and user operations of BackofficeService.
#include "application/backoffice/backoffice_service.h"
#include "application/backoffice/password_policy.h"
#include "application/common/checks.h"
#include "application/common/normalize.h"
#include "application/common/password_hasher.h"
#include "core/exceptions.h"
#include "core/security.h"

namespace erp::application::backoffice {

namespace {

// The refusal in create_user spells this number out, so the two must be changed together.
constexpr qsizetype kMinimumUsernameLength = 3;
// The widths of the users columns.
constexpr qsizetype kUsernameWidth = 80;
constexpr qsizetype kDisplayNameWidth = 160;
constexpr qsizetype kEmailWidth = 255;

} // namespace

const common::PasswordHasher& BackofficeService::password_hasher()
{
    // The bcrypt hasher is made on first use and then kept; one that is already set is used as it
    // is. The returned reference is valid only while password_hasher_ holds that object.
    if (!password_hasher_) {
        password_hasher_ = std::make_shared<const core::BcryptPasswordHasher>();
    }
    return *password_hasher_;
}

void BackofficeService::initialize_admin()
{
    // Only asks for the default roles; this method itself creates no user.
    repository_.ensure_default_roles(company_id_, user_id_);
}

std::vector<RoleSummary> BackofficeService::list_roles()
{
    return repository_.list_roles(company_id_);
}

std::vector<UserSummary> BackofficeService::list_users()
{
    return repository_.list_users(company_id_);
}

UserSummary BackofficeService::create_user(const CreateUserCommand& command)
{
    CreateUserCommand normalized = command;
    // Lower-cased before the length checks and storage, so "Ayse" and "ayse" are one user name.
    normalized.username = common::lower_code(command.username);
    normalized.display_name = common::cleaned(command.display_name).value_or(QString());
    if (common::character_count(normalized.username) < kMinimumUsernameLength) {
        throw core::ValidationError("Kullanıcı adı en az 3 karakter olmalıdır.");
    }
    common::check_max_chars(normalized.username, kUsernameWidth,
        common::max_chars_text(QStringLiteral("Kullanıcı adı"), kUsernameWidth));
    if (normalized.display_name.isEmpty()) {
        throw core::ValidationError("Görünen ad zorunludur.");
    }
    common::check_max_chars(normalized.display_name, kDisplayNameWidth,
        common::max_chars_text(QStringLiteral("Görünen ad"), kDisplayNameWidth));
    // The password is judged and later hashed exactly as typed. Trimming it in only one of those
    // places would let the policy approve a different text from the one stored.
    check_password_policy(command.password);
    if (!command.role_id) {
        throw core::ValidationError("Kullanıcı için bir rol seçilmelidir.");
    }
    normalized.email = _clean(command.email);
    common::check_max_chars(normalized.email, kEmailWidth,
        common::max_chars_text(QStringLiteral("E-posta"), kEmailWidth));
    // Hashing comes after every check because bcrypt is slow by design, so refused input does not
    // pay for it.
    const QString password_hash = password_hasher().hash(command.password);
    return repository_.create_user(company_id_, user_id_, normalized, password_hash);
}

UserSummary BackofficeService::set_user_active(const QUuid& target_user_id, bool is_active)
{
    // Keeps users from shutting themselves out of the session they are working in. Deactivating
    // someone else passes, and so does activating any account, one's own included.
    if (target_user_id == user_id_ && !is_active) {
        throw core::BusinessRuleError("Aktif oturum kullanıcısı pasif yapılamaz.");
    }
    auto user = repository_.set_user_active(company_id_, user_id_, target_user_id, is_active);
    // No value means that the company has no such user, so nothing was changed.
    if (!user) {
        throw core::NotFoundError("Kullanıcı bulunamadı.");
    }
    return *user;
}

UserSummary BackofficeService::reset_user_password(
    const QUuid& target_user_id, const QString& new_password)
{
    // The same policy as for a new user, applied before the slow hash. An unknown user shows up
    // only after hashing, when the repository returns no value.
    check_password_policy(new_password);
    const QString password_hash = password_hasher().hash(new_password);
    auto user
        = repository_.reset_user_password(company_id_, user_id_, target_user_id, password_hash);
    if (!user) {
        throw core::NotFoundError("Kullanıcı bulunamadı.");
    }
    return *user;
}

} // namespace erp::application::backoffice
