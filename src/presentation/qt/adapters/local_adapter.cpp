/*
 * Holds the parts of LocalAdapter that need no template: the translation of a create's database
 * error and the lookup of who acts. LocalAdapter::create calls the translation from its catch
 * block, after the rollback, and rethrows the original error whenever it returns.
 */
#include "presentation/qt/adapters/local_adapter.h"

namespace erp::presentation::adapters {

namespace {

constexpr std::string_view kUniqueViolation = "23505";
constexpr std::string_view kForeignKeyViolation = "23503";

} // namespace

void throw_create_refusal(
    const TakenKeys& keys, const infrastructure::database::DatabaseError& error)
{
    // Tested before `keys` is looked at, so a missing linked row gets its sentence even for a
    // create whose list of keys is empty.
    if (error.sqlstate() == kForeignKeyViolation) {
        throw core::NotFoundError(kMissingLinkText);
    }
    if (error.sqlstate() != kUniqueViolation) {
        return;
    }
    // The name must match exactly. For invoices, 23505 on uq_invoices_company_id becomes
    // BusinessRuleError, while 23505 on another key leaves the loop without a throw.
    for (const std::string_view key : keys.constraints) {
        if (error.constraint_name() == key) {
            throw core::BusinessRuleError(keys.text);
        }
    }
}

// Only the address of the database is kept, so it must outlive this adapter and every callable
// that holds a copy of it.
LocalAdapter::LocalAdapter(infrastructure::database::Database& database,
    WriteCheck require_write_access, ContextSource require_context)
    : database_(&database)
    , require_write_access_(std::move(require_write_access))
    , require_context_(std::move(require_context))
{
}

Actor LocalAdapter::context() const
{
    // Asked anew for each unit of work, so a call acts for whoever is signed in at that moment.
    // The pair is company first, then user; both are QUuid, so a swap would compile unnoticed.
    const auto [company_id, user_id] = require_context_();
    return Actor { company_id, user_id };
}

} // namespace erp::presentation::adapters
