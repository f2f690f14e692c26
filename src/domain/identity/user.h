#pragma once

#include <QDateTime>
#include <QString>
#include <QUuid>
#include <optional>

namespace erp::domain::identity {

// The identity entity: a mutable record that the login changes and saves back.
// Every time is UTC; `now` defaults to the current time so tests can pass their own.
struct User {
    static constexpr int kMaxFailedLogins = 5;
    static constexpr int kLockMinutes = 15;

    User(QString username, QString password_hash, QString display_name);

    QString username;
    QString password_hash;
    QString display_name;
    QUuid id = QUuid::createUuid();
    bool is_active = true;
    int failed_login_count = 0;
    std::optional<QDateTime> locked_until;
    std::optional<QDateTime> last_login_at;

    // Active and not locked; the lock ends at the instant `locked_until`.
    bool can_login(const QDateTime& now = QDateTime::currentDateTimeUtc()) const;
    // Counts one failure; the `max_attempts`-th locks for `lock_minutes` and restarts the count.
    void register_failed_login(int max_attempts = kMaxFailedLogins, int lock_minutes = kLockMinutes,
        const QDateTime& now = QDateTime::currentDateTimeUtc());
    void register_successful_login(const QDateTime& now = QDateTime::currentDateTimeUtc());
};

} // namespace erp::domain::identity
