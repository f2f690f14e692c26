/*
 * Builds the program around one login: the constructor prepares database, client and theme,
 * start() runs the login window, and a successful login stores authenticated_user_ and company_id_
 * before a start-up road opens the main window. Rights checks and page factories read that state
 * later, so neither road may run before a login. Both modes fill one PageCallables, which
 * page_factories turns into pages. In central mode the client must outlive the window, the
 * notifications and the background reads, which fixes the order of teardown.
 */
#include "presentation/qt/application.h"

#include "application/backoffice/backoffice_service.h"
#include "application/identity/authentication_service.h"
#include "application/identity/login_unit_of_work.h"
#include "core/authorization.h"
#include "core/config.h"
#include "core/exceptions.h"
#include "core/security.h"
#include "infrastructure/api/curl_transport.h"
#include "infrastructure/api/erp_api_client.h"
#include "infrastructure/background_backup.h"
#include "infrastructure/backup_manager.h"
#include "infrastructure/bootstrap/company_bootstrap.h"
#include "infrastructure/database/database_errors.h"
#include "infrastructure/database/session.h"
#include "infrastructure/repositories/backoffice_repository.h"
#include "infrastructure/repositories/user_repository.h"
#include "presentation/qt/adapters/local_page_callables.h"
#include "presentation/qt/adapters/remote_page_callables.h"
#include "presentation/qt/adapters/shared_remote.h"
#include "presentation/qt/background_notifications.h"
#include "presentation/qt/bank/bank_page.h"
#include "presentation/qt/calendar/calendar_page.h"
#include "presentation/qt/cash/cash_page.h"
#include "presentation/qt/catalog_quotes/quote_page.h"
#include "presentation/qt/catalog_quotes/service_catalog_page.h"
#include "presentation/qt/dashboard/dashboard_page.h"
#include "presentation/qt/documents/documents_page.h"
#include "presentation/qt/dialogs.h"
#include "presentation/qt/employees/employee_page.h"
#include "presentation/qt/income_expense/income_expense_page.h"
#include "presentation/qt/instruments/instrument_page.h"
#include "presentation/qt/invoices/invoice_page.h"
#include "presentation/qt/jobs/job_page.h"
#include "presentation/qt/jobs/process_page.h"
#include "presentation/qt/login_window.h"
#include "presentation/qt/module_titles.h"
#include "presentation/qt/orders/order_page.h"
#include "presentation/qt/orders/sales_page.h"
#include "presentation/qt/parties/party_page.h"
#include "presentation/qt/payments/payments_page.h"
#include "presentation/qt/reminder_feed.h"
#include "presentation/qt/reports/reports_page.h"
#include "presentation/qt/responsive_window_manager.h"
#include "presentation/qt/settings/central_settings_page.h"
#include "presentation/qt/settings/settings_page.h"
#include "presentation/qt/stock/stock_page.h"
#include "presentation/qt/theme_manager.h"
#include "presentation/qt/themes.h"
#include "presentation/qt/widgets/background_read.h"

#include <QDir>
#include <QLabel>
#include <QMetaObject>
#include <QStatusBar>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <stdexcept>

namespace erp::presentation {

namespace api = infrastructure::api;
namespace db = infrastructure::database;
using application::identity::AuthenticatedUser;

namespace {

const QString kWrongCredentials = QStringLiteral("Kullanıcı adı veya parola hatalı.");
const QString kConnectionActive = QStringLiteral("Merkezi ERP bağlantısı aktif");
const QString kSessionEnded = QStringLiteral(
    "Merkezi ERP oturumu sona erdi; yeniden giriş için \"Yeniden Giriş Yap\" düğmesini kullanın.");
const QString kOtherSession
    = QStringLiteral("Bu pencere başka bir kullanıcı ve şirketle açıldı; farklı bir kullanıcıyla "
                     "çalışmak için programı kapatıp yeniden açın.");

// The server's company choice as the login window offers it.
LoginAttempt company_choice(const infrastructure::api::ApiLoginResult& result)
{
    // Used by the first login and by the later sign-in alike. Only id and name are carried over,
    // in the server's order; the chosen id comes back as the company_id of the next attempt.
    std::vector<LoginCompanyChoice> companies;
    companies.reserve(result.companies.size());
    for (const infrastructure::api::ApiCompanyChoice& company : result.companies) {
        companies.push_back({ company.id, company.name });
    }
    return LoginAttempt::choose_company(std::move(companies));
}
const QString kNoDatabase = QStringLiteral(
    "PostgreSQL bağlantısı kurulamadı. .env ve veritabanı hizmetini kontrol edin.");

PageFactory empty(const QString& title)
{
    return [title] { return empty_page(title); };
}

// A page over its area's callables, or the module's empty page where the mode has none;
// `prepare`, when given, runs first each time the page is built (a failure is the main
// window's open-failure box).
template <typename Page, typename Callables>
PageFactory page_over(const std::optional<Callables>& callables, const QString& title,
    std::function<void()> prepare = {})
{
    if (!callables) {
        return empty(title);
    }
    // The factory owns copies of the callables and of `prepare`, so it stays valid after the
    // PageCallables it was made from is gone. The test is needed because calling an empty
    // std::function throws std::bad_function_call. If `prepare` throws, no page is created.
    return [callables = *callables, prepare = std::move(prepare)] {
        if (prepare) {
            prepare();
        }
        return new Page(callables);
    };
}

} // namespace

QWidget* empty_page(const QString& title)
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* heading = new QLabel(title, page);
    heading->setObjectName(QStringLiteral("pageTitle"));
    // Without this QLabel guesses the format, and a title that looks like markup would be rendered
    // as rich text.
    heading->setTextFormat(Qt::PlainText);
    layout->addWidget(heading);
    // The stretch takes up the spare height, so the heading stays at the top.
    layout->addStretch(1);
    return page;
}

QWidget* central_migration_page()
{
    return new QWidget;
}

QSet<QString> central_modules()
{
    using namespace module_titles;
    // Must agree with remote_page_factories: the two titles left out here, kInstruments and
    // kSales, are the modules whose factories are replaced there by the blank page.
    return { kDashboard, kParties, kJobs, kQuotes, kServiceCatalog, kProcesses, kIncomeExpense,
        kPayments, kFinance, kInvoices, kStock, kPurchase, kEmployees, kReports, kDocuments,
        kCalendar, kSettings };
}

QtApplication::QtApplication(QApplication& app)
    : QtApplication(app, core::get_settings())
{
}

// `settings` is kept by reference, so the caller's object must live as long as this one. `http`
// matters in central mode only.
QtApplication::QtApplication(
    QApplication& app, const core::Settings& settings, std::shared_ptr<api::HttpTransport> http)
    : app_(app)
    , settings_(settings)
{
    responsive_windows_ = new ResponsiveWindowManager(&app_);
    app_.installEventFilter(responsive_windows_);
    database_ = std::make_unique<db::Database>(settings_);
    central_api_enabled_ = settings_.central_api_enabled;
    if (central_api_enabled_) {
        if (!http) {
            http = std::make_shared<api::CurlTransport>(settings_.api_ca_file.isEmpty()
                    ? std::nullopt
                    : std::optional<QString>(settings_.api_ca_file));
        }
        // A configuration the client refuses does not escape the constructor. The message is kept,
        // api_client_ stays null while central_api_enabled_ stays true, and start() shows the
        // message instead of the login window.
        try {
            // The answer limit is widened to 64 bits before it is multiplied: a setting of 2048
            // gives 2048 * 1024 * 1024 = 2147483648 bytes, one more than a 32-bit int can hold.
            api_client_ = std::make_unique<api::ErpApiClient>(settings_.api_url,
                settings_.api_timeout_seconds, api::JsonTransport {}, std::move(http),
                std::int64_t { settings_.api_max_answer_mb } * 1024 * 1024);
        } catch (const std::invalid_argument& error) {
            central_api_configuration_error_ = QString::fromUtf8(error.what());
        }
    }
    // Starts with a fixed theme so that the login window has one; the company's saved theme
    // replaces it after the login, through apply_theme.
    theme_manager_ = new ThemeManager(&app_, QStringLiteral("corporate"), &app_);
    connect(theme_manager_, &ThemeManager::themeChanged, this,
        [this](const ThemeDefinition& theme) { on_theme_changed(theme); });
}

QtApplication::~QtApplication()
{
    // The notifications use the window and the client; the pages use the client.
    delete background_notifications_.data();
    // Destroying the window destroys its pages, so no page can start another read while
    // finish_background_reads waits for those already running. Swapping the two steps would let a
    // worker reach a client that is already gone. database_ needs no line here: as a member it is
    // destroyed after this body has ended.
    main_window_.reset();
    // A page's read still on a worker uses the client or the database.
    finish_background_reads();
    api_client_.reset();
    // The filter belongs to the application and can outlive this object, so it has to be taken off
    // explicitly.
    app_.removeEventFilter(responsive_windows_);
}

bool QtApplication::start()
{
    if (central_api_configuration_error_) {
        dialogs().critical(nullptr, QStringLiteral("Merkezi ERP Yapılandırması"),
            *central_api_configuration_error_);
        return false;
    }
    LoginWindow window([this](const QString& username, const QString& password,
                           const std::optional<QUuid>& company_id) {
        return login(username, password, company_id);
    });
    // An accepted dialog is not enough: both start-up roads dereference authenticated_user_, so it
    // must be set as well. Closing the login window ends the start with false and no message.
    if (window.exec() != QDialog::Accepted || !authenticated_user_) {
        return false;
    }
    if (central_api_enabled_) {
        // Errors thrown on either road, such as a failed read of the company settings, are not
        // caught here and reach the caller of start().
        start_central_application();
    } else {
        start_local_application();
    }
    return true;
}

LoginAttempt QtApplication::login(
    const QString& username, const QString& password, const std::optional<QUuid>& company_id)
{
    if (central_api_enabled_) {
        return central_api_login(username, password, company_id);
    }
    // Local mode does not use `company_id`; the company comes from ensure_default_company. It is
    // called only after service.login has returned, so a refused login, which leaves by exception,
    // never gets that far.
    try {
        std::optional<QUuid> company;
        AuthenticatedUser user = application::identity::run_login_committing_failure<db::Session>(
            [this](auto&& body) { database_->run(body); },
            [&](db::Session& session) {
                infrastructure::repositories::SqlUserRepository users(session);
                const core::BcryptPasswordHasher hasher;
                application::identity::AuthenticationService service(users, hasher);
                AuthenticatedUser signed_in
                    = service.login(application::identity::LoginCommand { username, password });
                company = infrastructure::bootstrap::ensure_default_company(session);
                // A signed-in user's bookkeeping (the last login, the failed attempts put back
                // to none) does not wait for the server's disk: right after the day's dump has
                // written its file, a flush to disk waits behind it for a tenth of a second or
                // more. A refused attempt is still committed to disk before it is answered.
                session.exec("SET LOCAL synchronous_commit = off");
                return signed_in;
            });
        // The members are set only after the unit of work has returned. If it fails, the user and
        // company held before the attempt remain unchanged.
        authenticated_user_ = std::move(user);
        company_id_ = company;
        return LoginAttempt::success();
    } catch (const core::AuthenticationError&) {
        // The exception's own text is dropped, so the login window shows the same sentence
        // whatever reason the service had for refusing.
        return LoginAttempt::failure(kWrongCredentials);
    } catch (const db::ConnectionFailure&) {
        return LoginAttempt::failure(kNoDatabase);
    } catch (const db::DatabaseError&) {
        // Refused credentials, missing tables and the like.
        return LoginAttempt::failure(kNoDatabase);
    }
}

LoginAttempt QtApplication::central_api_login(
    const QString& username, const QString& password, const std::optional<QUuid>& company_id)
{
    // There is no client after a configuration error; the stored reason is then the answer, with
    // the general no-session text as fallback.
    if (!api_client_) {
        return LoginAttempt::failure(
            central_api_configuration_error_.value_or(api::texts::kNoSession));
    }
    try {
        const api::ApiLoginResult result = api_client_->login(username, password, company_id);
        // Nothing is stored at this point. The login counts only when a later attempt, made with a
        // company id, gets past this check.
        if (result.requires_company_selection) {
            return company_choice(result);
        }
        // The login result alone does not fill the user; a second request fetches the session's
        // user, company and roles. If it fails, authenticated_user_ and company_id_ stay as they
        // were. Permissions are left empty because the rights checks of this class go by
        // role_codes.
        const api::ApiSessionContext context = api_client_->session_context();
        authenticated_user_ = AuthenticatedUser { .user_id = context.user_id,
            .username = context.username,
            .display_name = context.display_name,
            .permissions = {},
            .role_codes = context.role_codes };
        company_id_ = context.company_id;
        return LoginAttempt::success();
    } catch (const api::ErpApiError& error) {
        // The server's detail text or the client's own sentence.
        return LoginAttempt::failure(error.message());
    }
}

void QtApplication::start_central_application()
{
    // Needs the session that the login opened on the client. The theme is applied before the
    // window exists, so on_theme_changed skips it and the window is built with the theme already
    // in place.
    const application::backoffice::CompanySettings company_settings
        = api_client_->company_settings();
    apply_theme(company_settings.theme);
    main_window_ = std::make_unique<MainWindow>(authenticated_user_->display_name,
        remote_page_factories(), !has_write_access(), role_codes(), central_modules());
    main_window_->show_connection_state(kConnectionActive);
    // The client may be used off the window's thread; the window hears of the end on its own.
    api_client_->on_session_ended([this] {
        if (QThread::currentThread() == thread()) {
            on_session_ended();
        } else {
            // Widgets may be touched only on the window's thread. The queued call hands the work
            // over without blocking the worker, and Qt drops it if this object is destroyed first.
            QMetaObject::invokeMethod(this, [this] { on_session_ended(); }, Qt::QueuedConnection);
        }
    });
    main_window_->showMaximized();
    start_background_notifications();
}

void QtApplication::on_session_ended()
{
    // A queued notice can arrive late. If the session ends on a worker and the user has signed in
    // again before the event loop delivers the notice, has_session() is true and the status bar
    // must not report an end.
    if (!main_window_ || (api_client_ && api_client_->has_session())) {
        return; // signed in again meanwhile
    }
    main_window_->show_connection_state(kSessionEnded);
    main_window_->offer_sign_in([this] { sign_in_again(); });
}

void QtApplication::sign_in_again()
{
    LoginWindow window(
        [this](const QString& username, const QString& password,
            const std::optional<QUuid>& company_id) {
            return central_sign_in_again(username, password, company_id);
        },
        main_window_.get());
    // The session is checked again after the dialog, since it may have ended between the accepted
    // login and this line; the offer to sign in then stays.
    if (window.exec() == QDialog::Accepted && api_client_->has_session()) {
        main_window_->show_connection_state(kConnectionActive);
        main_window_->offer_sign_in({});
    }
}

LoginAttempt QtApplication::central_sign_in_again(
    const QString& username, const QString& password, const std::optional<QUuid>& company_id)
{
    try {
        const api::ApiLoginResult result = api_client_->login(username, password, company_id);
        if (result.requires_company_selection) {
            return company_choice(result);
        }
        const api::ApiSessionContext context = api_client_->session_context();
        // The window, its pages and its rights belong to the user and company of the start.
        if (!authenticated_user_ || context.user_id != authenticated_user_->user_id
            || context.company_id != company_id_) {
            // The login has already succeeded on the server by now, so the client holds a session
            // of the other user or company. It is dropped before the refusal, or the open pages
            // would go on working under that session.
            api_client_->clear_session();
            return LoginAttempt::failure(kOtherSession);
        }
        return LoginAttempt::success();
    } catch (const api::ErpApiError& error) {
        return LoginAttempt::failure(error.message());
    }
}

BackgroundNotifications* QtApplication::background_notifications() const
{
    return background_notifications_.data();
}

void QtApplication::start_background_notifications()
{
    // Makes the call harmless in local mode, where there is no client, and on a second call.
    // background_notifications_ is a QPointer, so it reads as null again if the application
    // deletes the object first.
    if (!main_window_ || !api_client_ || background_notifications_) {
        return;
    }
    background_notifications_ = new BackgroundNotifications(app_, *main_window_, *api_client_,
        adapters::remote_complete_reminder(remote_adapter()), settings_.api_url);
    // Their minute read is the dashboards' too.
    connect(background_notifications_, &BackgroundNotifications::reminders_read,
        reminder_feed(true), &ReminderFeed::publish);
}

// `read_elsewhere` counts only on the call that creates the feed; later calls get the existing one
// whatever they pass. In central mode remote_page_factories makes it before the notifications
// connect to it, and both pass true.
ReminderFeed* QtApplication::reminder_feed(bool read_elsewhere)
{
    if (!reminder_feed_) {
        reminder_feed_ = new ReminderFeed(read_elsewhere, this);
    }
    return reminder_feed_;
}

void QtApplication::start_local_application()
{
    // Throws when there is no login, before the database is touched.
    const auto [company_id, user_id] = require_context();
    application::backoffice::CompanySettings company_settings;
    database_->run([&](db::Session& session) {
        infrastructure::repositories::SqlBackofficeRepository repository(session);
        application::backoffice::BackofficeService service(repository, company_id, user_id);
        // The order matters: the roles are read after initialize_admin, in the same session, so
        // role changes made there are included. They must also be loaded before the window is
        // built, because the page factories copy the rights.
        service.initialize_admin();
        refresh_authenticated_roles(session);
        company_settings = service.get_company_settings();
    });

    apply_theme(company_settings.theme);

    main_window_ = std::make_unique<MainWindow>(authenticated_user_->display_name,
        local_page_factories(), !has_write_access(), role_codes());
    main_window_->showMaximized();
    start_background_notifications(); // nothing in local mode: there is no client

    // The day's dump runs beside the window. It starts from the event loop once the window's
    // first page has had its first read (queued before it), so that the login's reads do not
    // share the server and the machine with it. Only a backup folder that cannot be made
    // stops it; the tool failing is a line in the status bar.
    daily_backup_ = std::make_unique<infrastructure::BackgroundBackup>(
        infrastructure::DatabaseBackupManager(QDir::currentPath()));
    connect(
        daily_backup_.get(), &infrastructure::BackgroundBackup::finished, this,
        [this](bool succeeded, const QString& text) {
            // Only the first line of the text fits the status bar: "dump failed\nexit code 1" is
            // shown as "dump failed".
            if (main_window_) {
                main_window_->statusBar()->showMessage(succeeded
                        ? QStringLiteral("Günlük veritabanı yedeği alındı.")
                        : text.section(QLatin1Char('\n'), 0, 0));
            }
        },
        Qt::QueuedConnection);
    // The backup object is the timer's context, so the call is dropped if that object is destroyed
    // before the event loop gets to it.
    QTimer::singleShot(0, daily_backup_.get(),
        [backup = daily_backup_.get()] { backup->start_daily(); });
}

adapters::LocalAdapter QtApplication::local_adapter()
{
    // Both checks look at this object when they are called, not when the adapter is made, so they
    // see the roles and company of that moment. Because they capture `this`, the adapter and the
    // pages built on it must not outlive this object.
    return adapters::LocalAdapter(
        *database_, [this] { require_write_access(); }, [this] { return require_context(); });
}

PageFactories page_factories(const adapters::PageCallables& callables)
{
    using namespace module_titles;
    PageFactories f;
    // Each factory copies what it needs from `callables`, rights included. A page opened later
    // therefore gets the rights as they were when the factories were made, even if the roles have
    // been reloaded since.
    f.dashboard_page_factory = callables.dashboard
        ? PageFactory([dashboard = *callables.dashboard, rights = callables.rights,
                          session = callables.reminder_feed] {
              return new DashboardPage(
                  dashboard, rights.financial_access, rights.write_access, session.data());
          })
        : empty(kDashboard);
    f.party_page_factory = page_over<PartyPage>(callables.parties, kParties);
    f.cash_page_factory = page_over<CashPage>(callables.cash, kFinance);
    f.bank_page_factory = page_over<BankPage>(callables.bank, kFinance);
    f.instrument_page_factory = page_over<InstrumentPage>(callables.instruments, kInstruments);
    f.income_expense_page_factory
        = page_over<IncomeExpensePage>(callables.income_expense, kIncomeExpense);
    f.payments_page_factory = callables.payments
        ? PageFactory([payments = *callables.payments, rights = callables.rights] {
              return new PaymentsPage(payments, rights.write_access);
          })
        : empty(kPayments);
    // The only module with a preparation step. Where stock_defaults is an empty function, the page
    // is built directly.
    f.stock_page_factory = page_over<StockPage>(callables.stock, kStock, callables.stock_defaults);
    f.invoice_page_factory = page_over<InvoicePage>(callables.invoices, kInvoices);
    f.purchase_page_factory = callables.purchase
        ? PageFactory([purchase = *callables.purchase] {
              return new OrderPage(QStringLiteral("purchase"), purchase);
          })
        : empty(kPurchase);
    f.sales_page_factory = page_over<SalesPage>(callables.sales, kSales);
    f.employee_page_factory = page_over<EmployeePage>(callables.employees, kEmployees);
    f.reports_page_factory = page_over<ReportsPage>(callables.reports, kReports);
    f.documents_page_factory = page_over<DocumentsPage>(callables.documents, kDocuments);
    f.calendar_page_factory = callables.calendar
        ? PageFactory([calendar = *callables.calendar, rights = callables.rights] {
              return new CalendarPage(calendar, rights.financial_access);
          })
        : empty(kCalendar);
    // The central settings win when present; otherwise the local settings page is used, and if
    // that has no callables either, the empty page.
    f.settings_page_factory = callables.central_settings
        ? PageFactory([settings = *callables.central_settings, rights = callables.rights] {
              return new CentralSettingsPage(settings, rights.write_access);
          })
        : page_over<SettingsPage>(callables.settings, kSettings);
    f.quote_page_factory = page_over<QuotePage>(callables.quotes, kQuotes);
    f.job_page_factory = callables.jobs
        ? PageFactory([jobs = *callables.jobs, rights = callables.rights] {
              return new JobPage(jobs, rights.financial_access);
          })
        : empty(kJobs);
    f.process_page_factory = [] { return new ProcessPage; };
    f.service_catalog_page_factory
        = page_over<ServiceCatalogPage>(callables.service_catalog, kServiceCatalog);
    return f;
}

PageFactories QtApplication::local_page_factories()
{
    adapters::PageCallables callables = adapters::local_page_callables(
        local_adapter(), [this](const QString& theme) { apply_theme(theme); },
        [this] { return has_financial_access(); });
    // The rights are fixed here for the pages that take them as plain flags, whereas the function
    // passed above asks for financial access anew on each call.
    callables.rights
        = { .financial_access = has_financial_access(), .write_access = has_write_access() };
    callables.reminder_feed = reminder_feed(false);
    return page_factories(callables);
}

adapters::RemoteAdapter QtApplication::remote_adapter()
{
    // Dereferences the client, so it may be called only in central mode with a valid
    // configuration.
    return adapters::RemoteAdapter(*api_client_, [this] { require_write_access(); });
}

PageFactories QtApplication::remote_page_factories()
{
    adapters::PageCallables callables = adapters::remote_page_callables(
        remote_adapter(), [this](const QString& theme) { apply_theme(theme); });
    callables.rights = { .financial_access = has_financial_access(),
        .write_access = has_write_access() };
    callables.reminder_feed = reminder_feed(true);
    // The replacements must come after page_factories, which fills every field and would overwrite
    // them.
    PageFactories f = page_factories(callables);
    // Modules central mode does not offer.
    f.instrument_page_factory = central_migration_page;
    f.sales_page_factory = central_migration_page;
    return f;
}

void QtApplication::apply_theme(const QString& theme)
{
    // The stored value is not passed on as it stands: it is parsed, mapped to its design theme and
    // turned back into a value. The window follows through themeChanged and on_theme_changed.
    theme_manager_->set_theme(theme_value(design_theme_for(theme_from_value(theme))));
}

void QtApplication::on_theme_changed(const ThemeDefinition&)
{
    if (main_window_) {
        main_window_->apply_theme_profile(theme_manager_->theme_name());
    }
}

void QtApplication::refresh_authenticated_roles(db::Session& session)
{
    // Without a user or company there is nothing to look up, and the roles stay as they are.
    // Otherwise the set is replaced as a whole, so a role withdrawn in the database disappears
    // here too.
    if (!authenticated_user_ || !company_id_) {
        return;
    }
    infrastructure::repositories::SqlUserRepository users(session);
    const std::vector<QString> codes
        = users.list_role_codes(authenticated_user_->user_id, *company_id_);
    authenticated_user_->role_codes = QSet<QString>(codes.begin(), codes.end());
}

QStringList QtApplication::role_codes() const
{
    // The codes come out of a QSet, so their order is arbitrary and may differ between runs.
    return authenticated_user_ ? QStringList(
               authenticated_user_->role_codes.begin(), authenticated_user_->role_codes.end())
                               : QStringList {};
}

bool QtApplication::has_write_access() const
{
    // Without a login the answer is false, and the role rules are not consulted.
    return authenticated_user_ && core::has_write_access(role_codes());
}

bool QtApplication::has_financial_access() const
{
    return authenticated_user_ && core::has_financial_access(role_codes());
}

void QtApplication::require_write_access() const
{
    core::require_write_access(role_codes());
}

std::pair<QUuid, QUuid> QtApplication::require_context() const
{
    if (!company_id_ || !authenticated_user_) {
        throw std::runtime_error("Aktif şirket veya kullanıcı oturumu bulunamadı.");
    }
    return { *company_id_, authenticated_user_->user_id };
}

} // namespace erp::presentation
