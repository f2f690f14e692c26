/*
 * Keeps the login state of a user: a failure raises a counter that ends in a timed lock, a success
 * clears both, and can_login reads the result. Callers pass the time in, and saving is left to
 * them.
 */
#include "domain/identity/user.h"

#include <utility>

namespace erp::domain::identity {

User::User(QString username, QString password_hash, QString display_name)
    : username(std::move(username))
    , password_hash(std::move(password_hash))
    , display_name(std::move(display_name))
{
}

bool User::can_login(const QDateTime& now) const
{
    return is_active && (!locked_until || *locked_until <= now);
}

void User::register_failed_login(int max_attempts, int lock_minutes, const QDateTime& now)
{
    failed_login_count += 1;
    if (failed_login_count >= max_attempts) {
        // With the defaults a fifth failure at 10:00 locks until 10:15. The cast comes before the
        // multiplication, so a large lock_minutes cannot overflow int.
        locked_until = now.toUTC().addSecs(static_cast<qint64>(lock_minutes) * 60);
        failed_login_count = 0;
    }
}

void User::register_successful_login(const QDateTime& now)
{
    failed_login_count = 0;
    locked_until.reset();
    last_login_at = now.toUTC();
}

} // namespace erp::domain::identity
