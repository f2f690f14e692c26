#pragma once

#include "application/backoffice/reminder_records.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QUuid>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QApplication;
class QMenu;
class QSystemTrayIcon;
class QTimer;

namespace erp::infrastructure::api {
class ErpApiClient;
}

namespace erp::presentation {

class MainWindow;

// Whether `offered` is a newer version than `current`: both split at "." into integers and
// compared part by part, a prefix being the smaller ("0.12.10" > "0.12.9" > "0.12"). No value
// when a part of either is not an integer.
std::optional<bool> is_newer_version(const QString& offered, const QString& current);

// The client-update address under the central server's address: blanks and trailing "/"
// removed, then "/client-update/latest".
QString client_update_address(const QString& api_url);

// Central mode's reminders and update notices while the program runs: every minute the
// company's due reminders, every hour the server's client-update address, both first two
// seconds after the start; where the desktop has a system tray, an icon with "Velkordin
// ERP'yi Aç" and "Tamamen Çık", and the main window hiding instead of closing. A check that
// fails for any reason ends silently and runs again at its next turn.
class BackgroundNotifications : public QObject {
    Q_OBJECT

public:
    using CompleteReminder = std::function<void(const QUuid&)>;

    // Seams for tests; every empty member takes the desktop's own.
    struct Environment {
        std::function<QDateTime()> now; // local date-time with zone
        std::optional<bool> system_tray; // whether the desktop offers a tray
        std::function<void(const QUrl&)> open_url; // the desktop's handler for addresses
        std::function<void(const QString& title, const QString& message)> show_balloon;
    };

    static constexpr int kReminderIntervalMs = 60'000;
    static constexpr int kUpdateIntervalMs = 3'600'000;
    static constexpr int kFirstCheckDelayMs = 2'000;

    // Owned by `app`. `window`, `client` and `complete_reminder` (the write-checked completion
    // of the central adapters) serve for the whole run.
    BackgroundNotifications(QApplication& app, MainWindow& window,
        infrastructure::api::ErpApiClient& client, CompleteReminder complete_reminder,
        const QString& api_url, Environment environment = {});
    ~BackgroundNotifications() override;

    // The two checks the timers run.
    void check_reminders();
    void check_for_update();

    // Shows the main window in its normal state, raised and active.
    void show_window();
    // Lets the main window close, then ends the program.
    void exit_application();

    QSystemTrayIcon* tray_icon() const { return tray_.get(); }
    QMenu* tray_menu() const { return menu_.get(); }
    const QString& update_address() const { return update_address_; }

Q_SIGNALS:
    // Each list a reminder check read, before its boxes: the session's dashboards show it
    // instead of reading it again.
    void reminders_read(
        const std::vector<erp::application::backoffice::ReminderSummary>& reminders);

private:
    void make_tray_icon();
    void balloon(const QString& title, const QString& message);

    QApplication& app_;
    MainWindow& window_;
    infrastructure::api::ErpApiClient& client_;
    CompleteReminder complete_reminder_;
    QString update_address_;
    Environment environment_;
    QHash<QUuid, QDateTime> last_alerts_;
    QString announced_version_;
    std::unique_ptr<QMenu> menu_;
    std::unique_ptr<QSystemTrayIcon> tray_;
    bool quit_on_last_window_closed_ = true;
    QTimer* reminder_timer_ = nullptr;
    QTimer* update_timer_ = nullptr;
};

} // namespace erp::presentation
