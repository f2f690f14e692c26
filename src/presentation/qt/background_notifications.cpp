/*
 * Timers drive two checks that use the same API client: one walks the reminders, the other
 * compares the version the server offers with the program's own. Both announce a find with a tray
 * balloon, then ask with a box and act on the answer at once. What was already announced is kept
 * in memory only, so a restart announces it again. The tray is optional: without an icon the
 * balloons are dropped, the boxes still appear, and the application's quit setting stays
 * untouched.
 */
#include "presentation/qt/background_notifications.h"

#include "core/version.h"
#include "infrastructure/api/api_json.h"
#include "infrastructure/api/erp_api_client.h"
#include "presentation/qt/dialogs.h"
#include "presentation/qt/main_window.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QMenu>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QTimer>
#include <algorithm>
#include <vector>

namespace erp::presentation {

namespace api = infrastructure::api;

namespace {

const QString kReminderTitle = QStringLiteral("İş Hatırlatması");
const QString kReminderDefaultDetail
    = QStringLiteral("Tamamlayana kadar saatte bir yeniden hatırlatılacak.");
// Counted from the turn that last showed the reminder, not from its due time: after 3599 seconds
// it is still held back, after 3600 it is shown again.
constexpr qint64 kRealertSeconds = 3600;
constexpr double kUpdateTimeoutSeconds = 8.0;

// One unreadable part voids the whole version instead of being skipped: "1.4" gives {1, 4}, while
// "1.4-beta", "1." and an empty text give no value, because "4-beta" and an empty part are not
// integers.
std::optional<std::vector<qint64>> version_parts(const QString& version)
{
    std::vector<qint64> parts;
    for (const QString& part : version.split(QLatin1Char('.'))) {
        bool ok = false;
        const qint64 value = part.toLongLong(&ok);
        if (!ok) {
            return std::nullopt;
        }
        parts.push_back(value);
    }
    return parts;
}

// A string as it is, a number as its JSON text; anything else (or nothing) is empty.
QString text_field(const api::Json& answer, const char* key, bool numbers)
{
    // The answer must already be known to be an object; check_for_update() tests that before its
    // first call.
    const auto found = answer.find(key);
    if (found == answer.end()) {
        return {};
    }
    if (found->is_string()) {
        return QString::fromStdString(found->get<std::string>()).trimmed();
    }
    if (numbers && found->is_number()) {
        return QString::fromStdString(found->dump());
    }
    return {};
}

// Only an https address with a host is handed to the desktop.
bool is_https_address(const QUrl& url)
{
    // QUrl keeps the scheme in lower case, so "HTTPS" passes as well. The host is tested on its
    // own because an address can be valid without one.
    return url.isValid() && url.scheme() == QLatin1String("https") && !url.host().isEmpty();
}

} // namespace

std::optional<bool> is_newer_version(const QString& offered, const QString& current)
{
    const auto mine = version_parts(current);
    const auto theirs = version_parts(offered);
    if (!mine || !theirs) {
        return std::nullopt;
    }
    // The running version stands first, so true means "mine is smaller than theirs"; two equal
    // lists give false and the same version is not announced.
    return std::lexicographical_compare(mine->begin(), mine->end(), theirs->begin(), theirs->end());
}

QString client_update_address(const QString& api_url)
{
    QString base = api_url.trimmed();
    // Trimming comes first, since a blank after the last "/" would hide it from this loop. Several
    // slashes go one by one: "/api//" ends up as "/api" before the path is added.
    while (base.endsWith(QLatin1Char('/'))) {
        base.chop(1);
    }
    return base + QStringLiteral("/client-update/latest");
}

BackgroundNotifications::BackgroundNotifications(QApplication& app, MainWindow& window,
    api::ErpApiClient& client, CompleteReminder complete_reminder, const QString& api_url,
    Environment environment)
    : QObject(&app)
    , app_(app)
    , window_(window)
    , client_(client)
    , complete_reminder_(std::move(complete_reminder))
    , update_address_(client_update_address(api_url))
    , environment_(std::move(environment))
{
    if (!environment_.now) {
        environment_.now = [] { return QDateTime::currentDateTime(); };
    }
    if (!environment_.open_url) {
        environment_.open_url = [](const QUrl& url) { QDesktopServices::openUrl(url); };
    }
    // A value given in the environment wins over the desktop's own answer.
    if (environment_.system_tray.value_or(QSystemTrayIcon::isSystemTrayAvailable())) {
        make_tray_icon();
    }

    reminder_timer_ = new QTimer(this);
    reminder_timer_->setObjectName(QStringLiteral("reminderTimer"));
    reminder_timer_->setInterval(kReminderIntervalMs);
    connect(reminder_timer_, &QTimer::timeout, this, [this] { check_reminders(); });
    reminder_timer_->start();

    update_timer_ = new QTimer(this);
    update_timer_->setObjectName(QStringLiteral("updateTimer"));
    update_timer_->setInterval(kUpdateIntervalMs);
    connect(update_timer_, &QTimer::timeout, this, [this] { check_for_update(); });
    update_timer_->start();

    // The repeating timers fire only after a full interval, which would put the first update check
    // an hour after the start. This single shot covers the beginning; its reminder check runs once
    // the update check has returned, so an update question is answered before any reminder box
    // opens.
    auto* first = new QTimer(this);
    first->setObjectName(QStringLiteral("firstCheckTimer"));
    first->setSingleShot(true);
    first->setInterval(kFirstCheckDelayMs);
    connect(first, &QTimer::timeout, this, [this] {
        check_for_update();
        check_reminders();
    });
    first->start();
}

BackgroundNotifications::~BackgroundNotifications()
{
    // Only make_tray_icon() changes the quit setting, so it is put back only if an icon was made;
    // otherwise the member still holds its initial value, not the application's.
    if (tray_) {
        app_.setQuitOnLastWindowClosed(quit_on_last_window_closed_);
    }
}

void BackgroundNotifications::make_tray_icon()
{
    menu_ = std::make_unique<QMenu>();
    connect(menu_->addAction(QStringLiteral("Velkordin ERP'yi Aç")), &QAction::triggered, this,
        [this] { show_window(); });
    menu_->addSeparator();
    connect(menu_->addAction(QStringLiteral("Tamamen Çık")), &QAction::triggered, this,
        [this] { exit_application(); });

    // The window's icon (the program's); a plain one where the program has none, so the tray
    // never holds an invisible entry.
    const QIcon icon = window_.windowIcon().isNull()
        ? QApplication::style()->standardIcon(QStyle::SP_ComputerIcon)
        : window_.windowIcon();
    tray_ = std::make_unique<QSystemTrayIcon>(icon);
    tray_->setToolTip(window_.windowTitle());
    // The icon does not take ownership of the menu. The menu is declared before the icon in the
    // class, so the icon is destroyed first and never points to a dead menu.
    tray_->setContextMenu(menu_.get());
    // The reason is ignored: whatever kind of activation is reported brings the window up.
    connect(tray_.get(), &QSystemTrayIcon::activated, this,
        [this](QSystemTrayIcon::ActivationReason) { show_window(); });
    tray_->show();
    // Done only here, once the icon is shown: a window that hides on closing needs the tray as its
    // way back.
    window_.enable_close_to_tray();
    // A box closing while the window sits in the tray must not end the program; only
    // "Tamamen Çık" does.
    quit_on_last_window_closed_ = QApplication::quitOnLastWindowClosed();
    app_.setQuitOnLastWindowClosed(false);
}

void BackgroundNotifications::balloon(const QString& title, const QString& message)
{
    // This test comes before the replacement function as well, so that function is not called
    // either when there is no tray icon.
    if (!tray_) {
        return;
    }
    if (environment_.show_balloon) {
        environment_.show_balloon(title, message);
        return;
    }
    tray_->showMessage(title, message, QSystemTrayIcon::Information, 15'000);
}

void BackgroundNotifications::show_window()
{
    window_.showNormal();
    window_.raise();
    window_.activateWindow();
}

void BackgroundNotifications::exit_application()
{
    window_.exit_application();
    // With a tray icon, closing the last window no longer ends the program, so the quit has to be
    // explicit. The window goes first so that it really closes instead of hiding in the tray.
    QApplication::quit();
}

void BackgroundNotifications::check_reminders()
{
    try {
        // One time serves the whole turn. Reminders further down the list are judged by it and
        // stamped with it, even if earlier boxes stayed open for a while.
        const QDateTime now = environment_.now();
        const std::vector<application::backoffice::ReminderSummary> reminders
            = client_.list_reminders();
        Q_EMIT reminders_read(reminders);
        for (const auto& reminder : reminders) {
            // Completed reminders and those still in the future are passed over; one due exactly
            // now is shown.
            if (reminder.completed_at || reminder.due_at > now) {
                continue;
            }
            const auto last = last_alerts_.constFind(reminder.id);
            if (last != last_alerts_.cend() && last->secsTo(now) < kRealertSeconds) {
                continue;
            }
            // Stamped before the box opens, so another check that runs while the box is still open
            // finds the entry and does not ask about the same reminder twice.
            last_alerts_.insert(reminder.id, now);
            balloon(kReminderTitle, reminder.title);

            const QString notes = reminder.notes.value_or(QString()).trimmed();
            // Notes starting with "auto_job:" are not meant for reading, so they are treated like
            // empty ones and the box shows the default detail.
            const bool machine_notes
                = notes.isEmpty() || notes.startsWith(QLatin1String("auto_job:"));
            const bool done = dialogs().confirm(&window_,
                Confirmation { .icon = MessageIcon::Information,
                    .title = kReminderTitle,
                    .text = QStringLiteral("Yapılacak iş:\n") + reminder.title
                        + QStringLiteral("\n\nBu işlemi tamamladınız mı?"),
                    .informative_text = machine_notes ? kReminderDefaultDetail : notes,
                    .accept_text = QStringLiteral("Tamamladım"),
                    .reject_text = QStringLiteral("1 Saat Sonra Tekrar Hatırlat") });
            if (done) {
                // The stamp is removed only after the completion went through. If it throws, the
                // stamp stays and this reminder comes back after the hour, while those further
                // down the list are reached at the next turn.
                complete_reminder_(reminder.id);
                last_alerts_.remove(reminder.id);
            }
        }
    } catch (...) {
        // Unreachable server, ended session, refused completion: the next turn tries again.
    }
}

void BackgroundNotifications::check_for_update()
{
    try {
        api::HttpRequest request { QStringLiteral("GET"), update_address_, {}, std::nullopt,
            kUpdateTimeoutSeconds, true };
        const api::HttpResponse response = client_.execute_raw_request(request);
        if (response.status < 200 || response.status >= 300) {
            return;
        }
        // The last argument turns parse exceptions off: a body that is not JSON gives a discarded
        // value, which the object test below rejects along with arrays and plain values.
        const api::Json answer = api::Json::parse(response.body.constData(),
            response.body.constData() + response.body.size(), nullptr, false);
        if (!answer.is_object()) {
            return;
        }
        const QString version = text_field(answer, "version", true);
        // Cheap way out for the hourly repeat: a version already announced in this run is not
        // offered again, even if the user chose to wait.
        if (version.isEmpty() || version == announced_version_) {
            return;
        }
        // A version that cannot be read as integers counts as not newer, so it is dropped without
        // a notice.
        if (!is_newer_version(version, QString::fromLatin1(core::kVersion)).value_or(false)) {
            return;
        }
        // Remembered before the balloon and the box, so a check that runs while the question is
        // open stops at the comparison above.
        announced_version_ = version;

        QString title = text_field(answer, "title", false);
        if (title.isEmpty()) {
            title = QStringLiteral("Velkordin ERP ") + version;
        }
        const QString message = text_field(answer, "message", false);
        balloon(QStringLiteral("Yeni Velkordin ERP Sürümü"),
            message.isEmpty() ? version + QStringLiteral(" sürümü hazır.") : message);
        const bool download = dialogs().confirm(&window_,
            Confirmation { .icon = MessageIcon::Information,
                .title = QStringLiteral("Yeni Sürüm Var"),
                .text = title,
                .informative_text
                = message.isEmpty() ? QStringLiteral("Yeni güncelleme hazır.") : message,
                .accept_text = QStringLiteral("Güncellemeyi İndir"),
                .reject_text = QStringLiteral("Daha Sonra") });
        if (!download) {
            return;
        }
        // Strict mode makes a malformed address invalid instead of repairing it. A missing field
        // gives an empty address, which is invalid too, and then nothing is opened.
        const QUrl url(text_field(answer, "download_url", false), QUrl::StrictMode);
        if (is_https_address(url)) {
            environment_.open_url(url);
        }
    } catch (...) {
        // Unreachable, refused or unreadable: the next hour tries again.
    }
}

} // namespace erp::presentation
