/*
 * Builds the main window's frame once and then moves between pages by module title. The sidebar
 * gets a button for each module the roles allow, and open_module opens a module only if it has
 * such a button, so the role check made while building also guards later navigation. Pages come
 * from the injected factories and stay in pages_, which is keyed by title. What the sidebar shows
 * follows from active_category_ and theme_key_: methods change one of these and then call
 * apply_navigation_profile. The builders must run before that call, because it uses the widgets
 * they create.
 */
#include "presentation/qt/main_window.h"

#include "core/authorization.h"
#include "core/config.h"
#include "presentation/qt/dashboard/dashboard_page.h"
#include "presentation/qt/dialogs.h"
#include "presentation/qt/module_titles.h"
#include "presentation/qt/read_only_mode.h"
#include "presentation/qt/release_notes.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStatusBar>
#include <QVBoxLayout>
#include <memory>
#include <utility>

namespace erp::presentation {

using namespace module_titles;

namespace {

// Takes the title arrays whatever their length (one has 8 entries, the other 11). The titles are
// narrow literals with Turkish letters, hence the explicit UTF-8 decoding.
QStringList to_list(const auto& titles)
{
    QStringList result;
    for (const char* title : titles) {
        result.append(QString::fromUtf8(title));
    }
    return result;
}

} // namespace

// The table is made on the first call and lives until the program ends, so the reference stays
// valid. Its order is the order of the top-bar buttons and of the sidebar groups. The headings are
// written out because QString::toUpper ignores the locale: "Finans" would become "FINANS" instead
// of "FİNANS". A heading is also the key that active_category_ is compared with.
const std::vector<ModuleCategory>& module_categories()
{
    static const std::vector<ModuleCategory> categories {
        { QStringLiteral("Müşteri ve İş"), QStringLiteral("MÜŞTERİ VE İŞ"),
            { kParties, kJobs, kQuotes, kServiceCatalog, kProcesses } },
        { QStringLiteral("Finans"), QStringLiteral("FİNANS"),
            { kIncomeExpense, kPayments, kFinance, kInstruments, kInvoices } },
        { QStringLiteral("Operasyon"), QStringLiteral("OPERASYON"), { kStock, kPurchase, kSales } },
        { QStringLiteral("Yönetim"), QStringLiteral("YÖNETİM"),
            { kEmployees, kReports, kDocuments, kCalendar, kSettings } },
    };
    return categories;
}

// The members are set before the body runs because the builders read them: the top bar needs the
// display name, the sidebar the roles and the read-only flag, the dashboard its factory.
MainWindow::MainWindow(const QString& display_name, PageFactories factories, bool read_only,
    QStringList role_codes, std::optional<QSet<QString>> available_modules_override,
    QWidget* parent)
    : QMainWindow(parent)
    , display_name_(display_name)
    , factories_(std::move(factories))
    , read_only_(read_only)
    , role_codes_(std::move(role_codes))
    , available_modules_override_(std::move(available_modules_override))
{
    setWindowTitle(core::get_settings().app_name);
    resize(1440, 900);

    // The theme is read from a property of the application object. If it is missing or empty,
    // "corporate" applies, which has no branch of its own in apply_navigation_profile and so gets
    // the default width and brand text.
    const QVariant theme = qApp->property("erpTheme");
    theme_key_ = theme.isValid() && !theme.toString().isEmpty() ? theme.toString()
                                                                : QStringLiteral("corporate");

    auto* shell = new QWidget(this);
    shell->setObjectName(QStringLiteral("appShell"));
    auto* shell_layout = new QVBoxLayout(shell);
    shell_layout->setContentsMargins(0, 0, 0, 0);
    shell_layout->setSpacing(0);
    shell_layout->addWidget(build_top_bar());

    auto* body = new QWidget(shell);
    body->setObjectName(QStringLiteral("workspaceBody"));
    auto* body_layout = new QHBoxLayout(body);
    body_layout->setContentsMargins(0, 0, 0, 0);
    body_layout->setSpacing(0);
    body_layout->addWidget(build_sidebar());
    content_ = new QStackedWidget(body);
    content_->setObjectName(QStringLiteral("contentArea"));
    body_layout->addWidget(content_, 1);
    shell_layout->addWidget(body, 1);
    setCentralWidget(shell);

    // The dashboard is built at once, unlike the module pages, and goes into the stack without a
    // scroll area. Its entry in pages_ is what show_dashboard and rebuild_dashboard look up later.
    QWidget* dashboard = build_dashboard();
    content_->addWidget(dashboard);
    pages_.insert(kDashboard, dashboard);
    content_->setCurrentWidget(dashboard);

    // No category is open yet, so this hides the sidebar and the window starts with the dashboard
    // alone.
    apply_navigation_profile();
    statusBar()->showMessage(QStringLiteral("Hazır"));

    connection_state_ = new QLabel(statusBar());
    connection_state_->setObjectName(QStringLiteral("connectionState"));
    connection_state_->setTextFormat(Qt::PlainText);
    connection_state_->hide();
    statusBar()->addPermanentWidget(connection_state_);
    // The status bar is the button's parent but does not lay it out yet; offer_sign_in adds it
    // when there is something to offer.
    sign_in_button_ = new QPushButton(QStringLiteral("Yeniden Giriş Yap"), statusBar());
    sign_in_button_->setObjectName(QStringLiteral("primary"));
    sign_in_button_->setCursor(Qt::PointingHandCursor);
    sign_in_button_->hide();
    connect(sign_in_button_, &QPushButton::clicked, this, [this] {
        if (sign_in_) {
            // Replacing sign_in_ destroys the function it held, along with its captures. The copy
            // keeps them alive until the call returns.
            const auto sign_in = sign_in_; // the call may take the offer back
            sign_in();
        }
    });
}

void MainWindow::show_connection_state(const QString& text)
{
    connection_state_->setText(text);
    connection_state_->setVisible(!text.isEmpty());
}

QString MainWindow::connection_state() const
{
    return connection_state_->text();
}

// Removing the button first also keeps a second offer from adding it twice. removeWidget hides the
// widget without deleting it, so the same button is used again and needs an explicit show().
void MainWindow::offer_sign_in(std::function<void()> sign_in)
{
    sign_in_ = std::move(sign_in);
    // The status bar is as tall as its tallest widget, hidden or not: the button is in it only
    // while it is offered.
    statusBar()->removeWidget(sign_in_button_);
    if (sign_in_) {
        statusBar()->addPermanentWidget(sign_in_button_);
        sign_in_button_->show();
    }
}

QWidget* MainWindow::build_top_bar()
{
    // QFrames, so the themes' QFrame#workspaceTopbar and QFrame#sidebar rules paint them.
    auto* bar = new QFrame(this);
    bar->setObjectName(QStringLiteral("workspaceTopbar"));
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(18, 10, 18, 10);
    layout->setSpacing(8);

    auto* toggle = new QPushButton(QStringLiteral("☰"), bar);
    toggle->setObjectName(QStringLiteral("shellMenuToggle"));
    toggle->setToolTip(QStringLiteral("Menüyü aç / kapat"));
    toggle->setFixedSize(38, 38);
    connect(toggle, &QPushButton::clicked, this, [this] { toggle_menu(); });
    layout->addWidget(toggle);

    top_brand_ = new QLabel(QStringLiteral("VELKORDIN MEDYA"), bar);
    top_brand_->setObjectName(QStringLiteral("workspaceBrand"));
    layout->addWidget(top_brand_);

    auto* search = new QLineEdit(bar);
    search->setObjectName(QStringLiteral("workspaceSearch"));
    search->setPlaceholderText(QStringLiteral("Müşteri, iş, fatura veya belge ara…"));
    search->setMaximumWidth(320);
    connect(search, &QLineEdit::returnPressed, this, [this] { open_module(kParties); });
    layout->addWidget(search, 1);
    // The search is capped in width; what is left keeps the buttons together on the right.
    layout->addStretch(1);

    // The dot marks unread release notes. It is decided once, while the bar is built, and goes
    // away when the dialog has been closed.
    release_button_ = new QPushButton(
        has_unread_release() ? QStringLiteral("Yenilikler •") : QStringLiteral("Yenilikler"), bar);
    release_button_->setToolTip(QStringLiteral("Sürüm notlarını ve son değişiklikleri göster"));
    connect(release_button_, &QPushButton::clicked, this, [this] {
        ReleaseNotesDialog dialog(this);
        dialog.exec();
        release_button_->setText(QStringLiteral("Yenilikler"));
    });
    layout->addWidget(release_button_);

    for (const ModuleCategory& category : module_categories()) {
        auto* button = new QPushButton(category.title, bar);
        button->setObjectName(QStringLiteral("workspaceCategory"));
        button->setCursor(Qt::PointingHandCursor);
        // The lambda carries the category's title, not its heading; open_category translates one
        // into the other.
        connect(button, &QPushButton::clicked, this,
            [this, title = category.title] { open_category(title); });
        layout->addWidget(button);
    }

    // The first two characters in capitals stand for the user: "depo" gives "DE". A shorter name
    // gives what it has, an empty one an empty chip.
    auto* chip = new QLabel(display_name_.left(2).toUpper(), bar);
    chip->setObjectName(QStringLiteral("userChip"));
    chip->setTextFormat(Qt::PlainText);
    chip->setFixedSize(36, 36);
    chip->setAlignment(Qt::AlignCenter);
    // Tool tips render markup: the name goes in escaped, inside markup of our own.
    chip->setToolTip(QStringLiteral("<span>%1</span>").arg(display_name_.toHtmlEscaped()));
    layout->addWidget(chip);
    return bar;
}

// An override that holds titles replaces both built-in lists; a missing or empty one falls back to
// them, 8 + 11 = 19 titles. The roles then narrow the result. The set carries no order, which does
// no harm because build_sidebar walks the categories. "Ana Panel" is among the 19 but in no
// category, so it gets no sidebar button.
QSet<QString> MainWindow::allowed_modules() const
{
    QStringList available;
    if (available_modules_override_ && !available_modules_override_->isEmpty()) {
        available
            = QStringList(available_modules_override_->begin(), available_modules_override_->end());
    } else {
        available = to_list(ALWAYS_VISIBLE_MODULES) + to_list(ENABLED_OPTIONAL_MODULES);
    }
    return core::visible_modules_for_roles(role_codes_, available);
}

// Creates the buttons of all categories together and records each with its heading, so that
// changing category later only shows and hides widgets. The roles are evaluated here, once per
// window.
QWidget* MainWindow::build_sidebar()
{
    sidebar_ = new QFrame(this);
    sidebar_->setObjectName(QStringLiteral("sidebar"));
    sidebar_->setFixedWidth(226);
    auto* layout = new QVBoxLayout(sidebar_);
    layout->setContentsMargins(12, 18, 12, 18);
    layout->setSpacing(6);

    auto* brand = new QLabel(QStringLiteral("VELKORDIN MEDYA ERP"), sidebar_);
    brand->setObjectName(QStringLiteral("navBrand"));
    layout->addWidget(brand);

    home_button_ = new QPushButton(QStringLiteral("← Ana Menü"), sidebar_);
    home_button_->setCursor(Qt::PointingHandCursor);
    home_button_->setStyleSheet(QStringLiteral(
        "QPushButton { text-align: left; padding: 10px 12px; background: #1d4ed8; color: white;"
        " border-radius: 6px; } QPushButton:hover { background: #2563eb; }"));
    connect(home_button_, &QPushButton::clicked, this, [this] { show_dashboard(); });
    layout->addWidget(home_button_);

    // The badge is not recorded in sidebar_entries_, so it stays visible whichever category is
    // open, like the brand and the session line.
    if (!core::get_settings().is_production()) {
        auto* badge = new QLabel(QStringLiteral("GELİŞTİRME / TEST"), sidebar_);
        badge->setAlignment(Qt::AlignCenter);
        badge->setStyleSheet(QStringLiteral("background: #b91c1c; color: white; font-weight: 800;"
                                            " padding: 7px; border-radius: 4px;"));
        layout->addWidget(badge);
    }

    const QSet<QString> allowed = allowed_modules();
    for (const ModuleCategory& category : module_categories()) {
        QStringList visible;
        for (const QString& title : category.modules) {
            // Read-only mode drops the settings module even when the roles allow it. Without a
            // button, open_module refuses it too.
            if (allowed.contains(title) && !(read_only_ && title == kSettings)) {
                visible.append(title);
            }
        }
        // A category with no permitted module gets no heading, and is therefore missing from
        // sidebar_headings() as well.
        if (visible.isEmpty()) {
            continue;
        }
        auto* heading = new QLabel(category.heading, sidebar_);
        heading->setObjectName(QStringLiteral("navSection"));
        layout->addWidget(heading);
        sidebar_entries_.push_back({ heading, category.heading });
        for (const QString& title : visible) {
            auto* button = new QPushButton(title, sidebar_);
            button->setObjectName(QStringLiteral("sidebarModule"));
            button->setProperty("moduleTitle", title);
            button->setCursor(Qt::PointingHandCursor);
            // The title is captured by value, since the list it comes from ends with this loop
            // pass.
            connect(button, &QPushButton::clicked, this, [this, title] { open_module(title); });
            layout->addWidget(button);
            sidebar_entries_.push_back({ button, category.heading });
            module_buttons_.insert(title, button);
            sidebar_order_.append(title);
        }
    }

    layout->addStretch(1);
    auto* session = new QLabel(QStringLiteral("Oturum: ") + display_name_, sidebar_);
    session->setTextFormat(Qt::PlainText);
    session->setWordWrap(true);
    layout->addWidget(session);
    return sidebar_;
}

// Used by the constructor and by rebuild_dashboard, so a replacement dashboard gets the same
// signal connection and read-only treatment as the first. A page of another type is accepted, but
// without the connection.
QWidget* MainWindow::build_dashboard()
{
    QWidget* dashboard = factories_.dashboard_page_factory();
    if (auto* page = qobject_cast<DashboardPage*>(dashboard)) {
        // open_module offers only the modules the user sees.
        connect(page, &DashboardPage::module_requested, this, &MainWindow::open_module);
    }
    if (read_only_) {
        apply_read_only_mode(dashboard);
    }
    return dashboard;
}

// Derives widths, brand text and visibility from theme_key_ and active_category_ alone, so it can
// be called again at any time. "fintech" gives a width of 202, "modern" 214, any other key 226.
void MainWindow::apply_navigation_profile()
{
    int width = 226;
    if (theme_key_ == QLatin1String("fintech")) {
        width = 202;
    } else if (theme_key_ == QLatin1String("modern")) {
        width = 214;
    }
    sidebar_->setFixedWidth(width);
    top_brand_->setText(theme_key_ == QLatin1String("minimal") ? QStringLiteral("Menü")
                                                               : QStringLiteral("VELKORDIN MEDYA"));

    // With no open category the whole sidebar is hidden. The entries keep their old visibility,
    // which is set anew when a category opens.
    if (active_category_.isEmpty()) {
        home_button_->hide();
        sidebar_->hide();
        return;
    }
    for (const SidebarEntry& entry : sidebar_entries_) {
        entry.widget->setVisible(entry.heading == active_category_);
    }
    home_button_->show();
    sidebar_->show();
}

// Looks the category up by title and stores its heading: "Finans" sets active_category_ to
// "FİNANS". An unknown title changes nothing.
void MainWindow::open_category(const QString& title)
{
    for (const ModuleCategory& category : module_categories()) {
        if (category.title == title) {
            active_category_ = category.heading;
            apply_navigation_profile();
            statusBar()->showMessage(title + QStringLiteral(" menüsü açık"));
            return;
        }
    }
}

void MainWindow::toggle_menu()
{
    // isVisibleTo(this) tells whether the sidebar would show if the window did, so the answer is
    // right even while the window itself is hidden. Opening starts with the first category, not
    // the one open before.
    active_category_ = sidebar_->isVisibleTo(this) ? QString() : QStringLiteral("MÜŞTERİ VE İŞ");
    apply_navigation_profile();
}

// Clearing the category first makes apply_navigation_profile hide the sidebar and the home button.
void MainWindow::show_dashboard()
{
    active_category_.clear();
    apply_navigation_profile();
    content_->setCurrentWidget(pages_.value(kDashboard));
    statusBar()->showMessage(QStringLiteral("Ana menü hazır"));
}

// Maps a title to its factory; an unknown title yields an empty one, which open_module checks for.
// The entry for "Finans" builds one page from two factories and captures this, so it must be
// called while the window exists.
PageFactory MainWindow::factory_for(const QString& title) const
{
    const QHash<QString, PageFactory> table {
        { kParties, factories_.party_page_factory },
        { kIncomeExpense, factories_.income_expense_page_factory },
        { kPayments, factories_.payments_page_factory },
        { kFinance,
            [this] {
                return static_cast<QWidget*>(
                    new FinancePage(factories_.cash_page_factory, factories_.bank_page_factory));
            } },
        { kInstruments, factories_.instrument_page_factory },
        { kInvoices, factories_.invoice_page_factory },
        { kStock, factories_.stock_page_factory },
        { kPurchase, factories_.purchase_page_factory },
        { kSales, factories_.sales_page_factory },
        { kEmployees, factories_.employee_page_factory },
        { kReports, factories_.reports_page_factory },
        { kDocuments, factories_.documents_page_factory },
        { kCalendar, factories_.calendar_page_factory },
        { kSettings, factories_.settings_page_factory },
        { kServiceCatalog, factories_.service_catalog_page_factory },
        { kQuotes, factories_.quote_page_factory },
        { kJobs, factories_.job_page_factory },
        { kProcesses, factories_.process_page_factory },
    };
    return table.value(title);
}

void MainWindow::open_module(const QString& title)
{
    if (title == kDashboard) {
        show_dashboard();
        return;
    }
    // A title without a button was withheld by the roles or by read-only mode, or is unknown. It
    // is ignored without a message, also when the dashboard asks for it.
    if (!module_buttons_.contains(title)) {
        return;
    }
    if (QWidget* shown = pages_.value(title)) {
        content_->setCurrentWidget(shown);
        statusBar()->showMessage(title + QStringLiteral(" açık"));
        return;
    }
    QWidget* shown = nullptr;
    try {
        const PageFactory factory = factory_for(title);
        // The unique_ptr owns the page until it is handed on, so an exception in the steps below
        // deletes it. A module without a factory gets an empty page.
        std::unique_ptr<QWidget> page(factory ? factory() : nullptr);
        if (!page) {
            page = std::make_unique<QWidget>();
        }
        // A page that scrolls by itself goes into the stack as it is; a second scroll area around
        // it would nest the scroll bars.
        if (qobject_cast<QScrollArea*>(page.get()) != nullptr) {
            if (read_only_) {
                apply_read_only_mode(page.get());
            }
            shown = page.release();
        } else {
            // Together with the resizable wrapper, the minimum size makes the page grow with the
            // window but scroll once the space falls below 860 x 620.
            page->setMinimumSize(860, 620);
            auto wrapper = std::make_unique<QScrollArea>();
            // Marks the scroll area as added here, so that cached_page can tell it from a page
            // that is a scroll area itself.
            wrapper->setProperty("erpWrapper", true);
            wrapper->setWidgetResizable(true);
            wrapper->setFrameShape(QFrame::NoFrame);
            wrapper->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
            wrapper->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
            // setWidget takes ownership, so the unique_ptr must let go first. From then on the
            // wrapper deletes the page with itself.
            QWidget* inner = page.release();
            wrapper->setWidget(inner);
            if (read_only_) {
                apply_read_only_mode(inner);
            }
            shown = wrapper.release();
        }
    } catch (const std::exception& error) {
        // Nothing has been stored in pages_ at this point, so the previous page stays in view and
        // the next click tries the factory again.
        dialogs().critical(this, title,
            title + QStringLiteral(" ekranı açılamadı.\n\nAyrıntı: ")
                + QString::fromUtf8(error.what()));
        return;
    }
    pages_.insert(title, shown);
    content_->addWidget(shown);
    content_->setCurrentWidget(shown);
    statusBar()->showMessage(title + QStringLiteral(" açık"));
}

// Returns the module's own page by looking through a wrapper added by open_module. A page that is
// a scroll area itself lacks the mark and is returned whole.
QWidget* MainWindow::cached_page(const QString& title) const
{
    QWidget* shown = pages_.value(title);
    if (auto* scroll = qobject_cast<QScrollArea*>(shown); scroll != nullptr && title != kDashboard
        && scroll->widget() != nullptr && scroll->property("erpWrapper").toBool()) {
        return scroll->widget();
    }
    return shown;
}

// Gives the widget in the stack, which for a wrapped module is the scroll area; cached_page gives
// the page inside.
QWidget* MainWindow::current_page() const
{
    return content_->currentWidget();
}

QStringList MainWindow::sidebar_modules() const
{
    return sidebar_order_;
}

// A heading is recorded once for its label and once per module button, so a group with five
// modules has six entries. The check keeps the first of them and with it the sidebar's order.
QStringList MainWindow::sidebar_headings() const
{
    QStringList headings;
    for (const SidebarEntry& entry : sidebar_entries_) {
        if (!headings.contains(entry.heading)) {
            headings.append(entry.heading);
        }
    }
    return headings;
}

// Only the dashboard is built anew for a theme; module pages already opened stay as they are, with
// what the user has entered.
void MainWindow::apply_theme_profile(const QString& theme_key)
{
    theme_key_ = theme_key;
    apply_navigation_profile();
    rebuild_dashboard();
    update();
}

void MainWindow::rebuild_dashboard()
{
    // A failing factory leaves the old dashboard in place and reaches the caller.
    QWidget* fresh = build_dashboard();
    QWidget* old = pages_.value(kDashboard);
    // The new layout shows the figures the old one has: a theme change reads nothing.
    auto* fresh_page = qobject_cast<DashboardPage*>(fresh);
    if (const auto* old_page = qobject_cast<const DashboardPage*>(old); fresh_page && old_page) {
        fresh_page->keep_figures_of(*old_page);
    }
    // Must be read before the removal, because the stack then makes another page current.
    const bool was_shown = content_->currentWidget() == old;
    int index = old != nullptr ? content_->indexOf(old) : -1;
    if (index < 0) {
        index = 0;
    }
    if (old != nullptr) {
        content_->removeWidget(old);
        // Taking a widget out of the stack does not delete it. deleteLater waits for the event
        // loop, so a call that began in the old dashboard can still return through it.
        old->deleteLater();
    }
    content_->insertWidget(index, fresh);
    pages_.insert(kDashboard, fresh);
    // If a module page was in view, it stays in view and the new dashboard waits behind it.
    if (was_shown) {
        content_->setCurrentWidget(fresh);
    }
}

void MainWindow::enable_close_to_tray()
{
    close_to_tray_ = true;
}

void MainWindow::exit_application()
{
    // Must be set before close(), which runs closeEvent before it returns; otherwise the window
    // would only hide in tray mode.
    exit_allowed_ = true;
    close();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // Ignoring the event cancels the close, so the window and its pages survive while hidden.
    // Without tray mode, or after exit_application, the close goes through.
    if (close_to_tray_ && !exit_allowed_) {
        hide();
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

} // namespace erp::presentation
