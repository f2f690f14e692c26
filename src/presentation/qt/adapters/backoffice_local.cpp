/*
 * Binds the settings page's callables to the back office service, and in a second step the backup
 * callables to a dump manager. The service callables capture their adapter by value, so they can
 * run after the factory has returned; a call turns a form into a command where there is one and
 * passes a service member to read, write or create. The role and user lists take a longer path,
 * because each runs two service calls on one session.
 */
#include "presentation/qt/adapters/backoffice_local.h"

#include "application/backoffice/backoffice_service.h"
#include "infrastructure/repositories/backoffice_repository.h"
#include "presentation/qt/adapters/backoffice_commands.h"

#include <QDir>
#include <functional>
#include <utility>

namespace erp::presentation::adapters {

using namespace application::backoffice;
using infrastructure::database::Session;
using infrastructure::repositories::SqlBackofficeRepository;

namespace {

// A rule that lives in storage: the unique keys uq_users_username and uq_users_email (over all
// companies); the back office checks neither before it writes.
const TakenKeys kUserTaken { QStringLiteral("Kullanıcı adı veya e-posta daha önce kullanılmış."),
    { "uq_users_username", "uq_users_email" } };

// The default roles (and the ADMIN link of "admin") first, then the list, in one unit of work.
template <typename Member> auto seeded_list(const LocalAdapter& local, Member member)
{
    // Both captures are copies, since the returned lambda outlives the arguments it was built
    // from.
    return [local, member] {
        return local.read([member](Session& session, const Actor& actor) {
            SqlBackofficeRepository repository(session);
            BackofficeService service(repository, actor.company_id, actor.user_id);
            // Has to run before the list, on the same service and session, so that the list
            // already shows the roles it adds.
            service.initialize_admin();
            return std::invoke(member, service);
        });
    };
}

} // namespace

SettingsPageCallables settings_local_callables(
    const LocalAdapter& local, std::function<void(const QString&)> apply_theme)
{
    const auto office = local.over<SqlBackofficeRepository, BackofficeService>();
    return {
        .get_settings = [office] { return office.read(&BackofficeService::get_company_settings); },
        .update_settings =
            [office](const CompanySettingsFormData& form) {
                return office.write(&BackofficeService::update_company_settings, to_command(form));
            },
        .apply_theme = std::move(apply_theme),
        .list_roles = seeded_list(local, &BackofficeService::list_roles),
        .list_users = seeded_list(local, &BackofficeService::list_users),
        .create_user =
            [office](const UserFormData& form) {
                // This is the one form here that sets a username, so it is the one call that
                // carries kUserTaken.
                return office.create(kUserTaken, &BackofficeService::create_user, to_command(form));
            },
        .set_user_active =
            [office](const QUuid& id, bool active) {
                return office.write(&BackofficeService::set_user_active, id, active);
            },
        .reset_password =
            [office](const QUuid& id, const QString& password) {
                return office.write(&BackofficeService::reset_user_password, id, password);
            },
    };
}

// Works on its own copy of the set and returns it; members other than the four backup ones pass
// through unchanged.
SettingsPageCallables with_backups(
    SettingsPageCallables callables, infrastructure::DatabaseBackupManager manager)
{
    using infrastructure::DatabaseBackupManager;
    // Worked out at each call, not stored, so a later change of the working directory moves the
    // folder as well.
    const auto folder = [] {
        return QDir::current().absoluteFilePath(DatabaseBackupManager::kDefaultFolder);
    };
    callables.propose_backup = [folder](const QDateTime& at) {
        // mkpath creates missing parents and accepts a folder that already exists; merely
        // proposing a path therefore already touches the disk.
        QDir().mkpath(folder());
        return QDir(folder()).filePath(DatabaseBackupManager::automatic_file_name(at));
    };
    callables.backup_folder = folder;
    callables.create_backup
        = [manager](const QString& target) { return manager.create_backup(target); };
    callables.restore_backup = [manager](const QString& source) { manager.restore_backup(source); };
    return callables;
}

} // namespace erp::presentation::adapters
