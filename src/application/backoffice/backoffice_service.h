#pragma once

#include "application/backoffice/backoffice_repository.h"
#include "application/backoffice/company_settings.h"
#include "application/backoffice/document_records.h"
#include "application/backoffice/employee_records.h"
#include "application/backoffice/figure_records.h"
#include "application/backoffice/order_records.h"
#include "application/backoffice/reminder_records.h"
#include "application/backoffice/user_records.h"
#include "application/common/lookup_option.h"
#include "application/common/password_hasher.h"
#include "core/decimal.h"

#include <QString>
#include <QUuid>
#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace erp::application::backoffice {

// The back office's rules: one service per user action over a repository on that action's
// session, the company and the acting user. Each writing operation normalises its command, runs
// its checks in a fixed order, makes one repository call and turns an empty answer into
// NotFoundError. The operations of each group are defined in their own source file
// (backoffice_service_<group>.cpp).
class BackofficeService {
public:
    // Without a hasher the service makes the bcrypt hasher with its default cost; only the user
    // operations use it.
    BackofficeService(BackofficeRepository& repository, const QUuid& company_id,
        const QUuid& user_id,
        std::shared_ptr<const common::PasswordHasher> password_hasher = nullptr);

    // Lookups. The kind goes to the repository exactly as given.
    std::vector<common::LookupOption> list_parties(const QString& kind);
    std::vector<common::LookupOption> list_products();
    std::vector<common::LookupOption> list_warehouses();

    // Orders and offers.
    std::vector<OrderSummary> list_orders(const QString& order_type);
    OrderDetails create_order(const CreateOrderCommand& command);
    OrderDetails get_order(const QUuid& order_id);
    OrderDetails set_order_status(const QUuid& order_id, const QString& status);
    OrderDetails receive_or_dispatch(const ReceiveOrderCommand& command);
    std::vector<OfferSummary> list_offers();
    OfferSummary create_offer(const CreateOfferCommand& command);
    OrderDetails convert_offer_to_order(const QUuid& offer_id, const QString& order_no);
    // Quantity and unit price to 0.0001 (half to even), checked, the description trimmed and
    // required; the line amounts and their sum must fit their columns.
    static std::vector<OrderLineInput> _normalize_lines(const std::vector<OrderLineInput>& lines);
    // Type, number, dates, currency, notes and lines of a new order, in the rules' order.
    static CreateOrderCommand _normalize_order(const CreateOrderCommand& command);

    // Employees and their actions.
    std::vector<EmployeeSummary> list_employees();
    EmployeeSummary create_employee(const CreateEmployeeCommand& command);
    EmployeeDetails get_employee(const QUuid& employee_id);
    EmployeeDetails add_employee_action(const EmployeeActionCommand& command);
    EmployeeDetails terminate_employee(const QUuid& employee_id, const QDate& termination_date);

    // Report and dashboard figures: the repository's answer, unchanged.
    ReportSnapshot report_snapshot();
    DashboardSnapshot dashboard_snapshot();

    // Document archive. The stored copy is made under <storage root>/<company id>/; a copy made
    // by an action that then fails is removed again, and a deleted document's file is removed
    // only once the deletion has been committed.
    std::vector<DocumentSummary> list_documents();
    DocumentSummary add_document(const AddDocumentCommand& command, const QString& storage_root);
    void delete_document(const QUuid& document_id);

    // Reminders.
    std::vector<ReminderSummary> list_reminders();
    ReminderSummary create_reminder(const CreateReminderCommand& command);
    ReminderSummary complete_reminder(const QUuid& reminder_id);
    void delete_reminder(const QUuid& reminder_id);

    // Company settings.
    CompanySettings get_company_settings();
    CompanySettings update_company_settings(const UpdateCompanySettingsCommand& command);

    // Roles and users.
    void initialize_admin();
    std::vector<RoleSummary> list_roles();
    std::vector<UserSummary> list_users();
    UserSummary create_user(const CreateUserCommand& command);
    UserSummary set_user_active(const QUuid& target_user_id, bool is_active);
    UserSummary reset_user_password(const QUuid& target_user_id, const QString& new_password);

    // Shared helpers of the groups.
    static constexpr std::array<const char*, 4> VALID_CURRENCIES { "EUR", "GBP", "TRY", "USD" };
    // Trimmed and lower-cased; "sales" or "purchase", else ValidationError.
    static QString _order_type(const QString& value);
    // Trimmed and upper-cased; one of VALID_CURRENCIES, else ValidationError.
    static QString _currency(const QString& value);
    // Quantised to 0.01, half to even. A double goes through its shortest decimal text, so it
    // keeps the digits it prints.
    static core::Decimal _money(const core::Decimal& value);
    static core::Decimal _money(double value);
    // Trimmed; an empty result becomes no value.
    static std::optional<QString> _clean(const std::optional<QString>& value);

private:
    const common::PasswordHasher& password_hasher();

    BackofficeRepository& repository_;
    QUuid company_id_;
    QUuid user_id_;
    std::shared_ptr<const common::PasswordHasher> password_hasher_;
};

} // namespace erp::application::backoffice
