#pragma once

#include "application/backoffice/backoffice_repository.h"
#include "core/decimal.h"

#include <QDate>
#include <functional>
#include <optional>

namespace erp::infrastructure::database {
class Session;
}

namespace erp::infrastructure::repositories {

// The back office over the database, within the session of one user action. Each group of
// operations is defined in its own source file (backoffice_repository_<group>.cpp).
//
// Conventions of every group: reads are limited to the company given and to rows that are not
// deleted; inserts set created_by_id and updated_by_id to the acting user and choose a new v4
// id; updates set updated_by_id, raise `version` by 1 and move updated_at; a soft delete sets
// is_deleted, deleted_at (UTC now) and deleted_by_id besides. Statements are sent at once, so
// later reads of the same session see them; the session's owner commits or rolls back.
class SqlBackofficeRepository final : public application::backoffice::BackofficeRepository {
public:
    explicit SqlBackofficeRepository(database::Session& session);

    // Every amount and quantity read from the database passes through one of these: no value
    // gives zero, anything else is quantised half to even, to 0.01 and to 0.0001.
    static core::Decimal _money(const std::optional<core::Decimal>& value);
    static core::Decimal _qty(const std::optional<core::Decimal>& value);

    // Lookups (read only).
    std::vector<application::common::LookupOption> list_parties(
        const QUuid& company_id, const QString& kind) override;
    std::vector<application::common::LookupOption> list_products(const QUuid& company_id) override;
    std::vector<application::common::LookupOption> list_warehouses(
        const QUuid& company_id) override;

    // Orders and offers.
    std::vector<application::backoffice::OrderSummary> list_orders(
        const QUuid& company_id, const QString& order_type) override;
    application::backoffice::OrderDetails create_order(const QUuid& company_id,
        const QUuid& user_id, const application::backoffice::CreateOrderCommand& command) override;
    std::optional<application::backoffice::OrderDetails> get_order(
        const QUuid& company_id, const QUuid& order_id) override;
    bool lock_order(const QUuid& company_id, const QUuid& order_id) override;
    std::optional<application::backoffice::OrderDetails> set_order_status(const QUuid& company_id,
        const QUuid& user_id, const QUuid& order_id, const QString& status) override;
    std::optional<application::backoffice::OrderDetails> receive_or_dispatch_order(
        const QUuid& company_id, const QUuid& user_id,
        const application::backoffice::ReceiveOrderCommand& command) override;
    std::vector<application::backoffice::OfferSummary> list_offers(
        const QUuid& company_id) override;
    application::backoffice::OfferSummary create_offer(const QUuid& company_id,
        const QUuid& user_id, const application::backoffice::CreateOfferCommand& command) override;
    std::optional<application::backoffice::OrderDetails> convert_offer_to_order(
        const QUuid& company_id, const QUuid& user_id, const QUuid& offer_id,
        const QString& order_no) override;

    // Employees and their actions.
    std::vector<application::backoffice::EmployeeSummary> list_employees(
        const QUuid& company_id) override;
    application::backoffice::EmployeeSummary create_employee(const QUuid& company_id,
        const QUuid& user_id,
        const application::backoffice::CreateEmployeeCommand& command) override;
    std::optional<application::backoffice::EmployeeDetails> get_employee(
        const QUuid& company_id, const QUuid& employee_id) override;
    std::optional<application::backoffice::EmployeeDetails> add_employee_action(
        const QUuid& company_id, const QUuid& user_id,
        const application::backoffice::EmployeeActionCommand& command) override;
    std::optional<application::backoffice::EmployeeDetails> terminate_employee(
        const QUuid& company_id, const QUuid& user_id, const QUuid& employee_id,
        const QDate& termination_date) override;

    // Report and dashboard figures. The overloads with `today` let a caller fix the date.
    application::backoffice::ReportSnapshot report_snapshot(const QUuid& company_id) override;
    application::backoffice::DashboardSnapshot dashboard_snapshot(const QUuid& company_id) override;
    application::backoffice::ReportSnapshot report_snapshot(
        const QUuid& company_id, const QDate& today);
    application::backoffice::DashboardSnapshot dashboard_snapshot(
        const QUuid& company_id, const QDate& today);

    // Document archive (the rows; the files are the service's).
    std::vector<application::backoffice::DocumentSummary> list_documents(
        const QUuid& company_id) override;
    bool has_live_document(const QUuid& company_id, const QString& sha256) override;
    application::backoffice::DocumentSummary add_document(const QUuid& company_id,
        const QUuid& user_id, const application::backoffice::AddDocumentCommand& command,
        const QString& target_path, const QString& sha256, qint64 size_bytes,
        const QString& mime_type) override;
    std::optional<application::backoffice::DeletedDocument> delete_document(
        const QUuid& company_id, const QUuid& user_id, const QUuid& document_id) override;
    void on_unit_of_work_end(
        std::function<void()> committed, std::function<void()> abandoned) override;

    // Reminders.
    std::vector<application::backoffice::ReminderSummary> list_reminders(
        const QUuid& company_id) override;
    bool lock_party(const QUuid& company_id, const QUuid& party_id) override;
    application::backoffice::ReminderSummary create_reminder(const QUuid& company_id,
        const QUuid& user_id,
        const application::backoffice::CreateReminderCommand& command) override;
    std::optional<application::backoffice::ReminderSummary> complete_reminder(
        const QUuid& company_id, const QUuid& user_id, const QUuid& reminder_id,
        const QDateTime& completed_at) override;
    bool delete_reminder(
        const QUuid& company_id, const QUuid& user_id, const QUuid& reminder_id) override;

    // Company settings.
    application::backoffice::CompanySettings get_company_settings(const QUuid& company_id) override;
    application::backoffice::CompanySettings update_company_settings(const QUuid& company_id,
        const QUuid& user_id,
        const application::backoffice::UpdateCompanySettingsCommand& command) override;

    // Roles and users.
    void ensure_default_roles(const QUuid& company_id, const QUuid& user_id) override;
    std::vector<application::backoffice::RoleSummary> list_roles(const QUuid& company_id) override;
    std::vector<application::backoffice::UserSummary> list_users(const QUuid& company_id) override;
    application::backoffice::UserSummary create_user(const QUuid& company_id, const QUuid& user_id,
        const application::backoffice::CreateUserCommand& command,
        const QString& password_hash) override;
    std::optional<application::backoffice::UserSummary> set_user_active(const QUuid& company_id,
        const QUuid& acting_user_id, const QUuid& target_user_id, bool is_active) override;
    std::optional<application::backoffice::UserSummary> reset_user_password(const QUuid& company_id,
        const QUuid& acting_user_id, const QUuid& target_user_id,
        const QString& password_hash) override;

private:
    // Settings group.
    void store_setting(
        const QUuid& company_id, const QUuid& user_id, const QString& key, const QString& value);
    // Reminders group: the summary of one live reminder.
    std::optional<application::backoffice::ReminderSummary> reminder_summary(
        const QUuid& company_id, const QUuid& reminder_id);
    // Users group: the summaries of the company's live users, or of the one given.
    std::vector<application::backoffice::UserSummary> user_summaries(
        const QUuid& company_id, const std::optional<QUuid>& user_id);

    database::Session& session_;
};

} // namespace erp::infrastructure::repositories
