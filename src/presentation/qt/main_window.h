#pragma once

#include "presentation/qt/finance_page.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>
#include <vector>

class QFrame;
class QLabel;
class QPushButton;
class QStackedWidget;
class QWidget;

namespace erp::presentation {

// One factory per module; the cash and bank factories serve only the page "Finans".
struct PageFactories {
    PageFactory dashboard_page_factory;
    PageFactory party_page_factory;
    PageFactory cash_page_factory;
    PageFactory bank_page_factory;
    PageFactory instrument_page_factory;
    PageFactory income_expense_page_factory;
    PageFactory payments_page_factory;
    PageFactory stock_page_factory;
    PageFactory invoice_page_factory;
    PageFactory purchase_page_factory;
    PageFactory sales_page_factory;
    PageFactory employee_page_factory;
    PageFactory reports_page_factory;
    PageFactory documents_page_factory;
    PageFactory calendar_page_factory;
    PageFactory settings_page_factory;
    PageFactory service_catalog_page_factory;
    PageFactory quote_page_factory;
    PageFactory job_page_factory;
    PageFactory process_page_factory;
};

// A sidebar group: its top-bar button, its heading and its modules in order.
struct ModuleCategory {
    QString title;
    QString heading;
    QStringList modules;
};

const std::vector<ModuleCategory>& module_categories();

// Modules offered whatever the switches say.
inline constexpr std::array<const char*, 8> ALWAYS_VISIBLE_MODULES { "Stok", "Finans", "Faturalar",
    "Ödemeler", "Çek / Senet", "Ana Panel", "Cari Hesaplar", "Gelir / Gider" };
// Module switches: every optional module is on.
inline constexpr std::array<const char*, 11> ENABLED_OPTIONAL_MODULES { "Takvim", "Ayarlar",
    "Belgeler", "Personel", "Raporlar", "Satış", "Satın Alma", "İş Takibi",
    "Süreçler / Standartlar", "Fiyat Teklifleri", "Hizmetler / Paketler" };

// The application window after login: top bar with the four categories, a sidebar with the
// modules of the open category, and the pages, each built once on first opening.
class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    MainWindow(const QString& display_name, PageFactories factories, bool read_only = false,
        QStringList role_codes = {},
        std::optional<QSet<QString>> available_modules_override = std::nullopt,
        QWidget* parent = nullptr);

    void open_module(const QString& title);
    void open_category(const QString& title);
    void apply_theme_profile(const QString& theme_key);
    void enable_close_to_tray();
    void exit_application();

    // The connection's state on the right of the status bar, where the messages of navigation
    // do not reach it (central mode: "Merkezi ERP bağlantısı aktif"); empty hides it.
    void show_connection_state(const QString& text);
    QString connection_state() const;
    // Offers "Yeniden Giriş Yap" beside the connection's state, which calls `sign_in`; an
    // empty function takes the offer back.
    void offer_sign_in(std::function<void()> sign_in);

    // Titles that have a button in the sidebar, in sidebar order.
    QStringList sidebar_modules() const;
    // Headings shown in the sidebar, in order.
    QStringList sidebar_headings() const;
    QString active_category() const { return active_category_; }
    QWidget* current_page() const;
    // The page built for a module (inside its scroll area), or nullptr.
    QWidget* cached_page(const QString& title) const;
    QString theme_key() const { return theme_key_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    struct SidebarEntry {
        QWidget* widget;
        QString heading;
    };

    QWidget* build_top_bar();
    QWidget* build_sidebar();
    QWidget* build_dashboard();
    void apply_navigation_profile();
    void toggle_menu();
    void show_dashboard();
    void rebuild_dashboard();
    QSet<QString> allowed_modules() const;
    PageFactory factory_for(const QString& title) const;

    QString display_name_;
    PageFactories factories_;
    bool read_only_;
    QStringList role_codes_;
    std::optional<QSet<QString>> available_modules_override_;
    QString theme_key_;
    QString active_category_;
    QHash<QString, QWidget*> pages_; // title -> widget in the stack
    std::vector<SidebarEntry> sidebar_entries_;
    QHash<QString, QPushButton*> module_buttons_;
    QStringList sidebar_order_;
    bool close_to_tray_ = false;
    bool exit_allowed_ = false;

    QFrame* sidebar_ = nullptr;
    QPushButton* home_button_ = nullptr;
    QLabel* top_brand_ = nullptr;
    QPushButton* release_button_ = nullptr;
    QStackedWidget* content_ = nullptr;
    QLabel* connection_state_ = nullptr;
    QPushButton* sign_in_button_ = nullptr;
    std::function<void()> sign_in_;
};

} // namespace erp::presentation
