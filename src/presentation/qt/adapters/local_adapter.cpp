#include "presentation/qt/adapters/local_adapter.h"

namespace erp::presentation::adapters {

bool is_integrity_violation(const infrastructure::database::DatabaseError& error)
{
    return error.sqlstate().starts_with("23");
}

LocalAdapter::LocalAdapter(infrastructure::database::Database& database,
    WriteCheck require_write_access, ContextSource require_context)
    : database_(&database)
    , require_write_access_(std::move(require_write_access))
    , require_context_(std::move(require_context))
{
}

Actor LocalAdapter::context() const
{
    const auto [company_id, user_id] = require_context_();
    return Actor { company_id, user_id };
}

} // namespace erp::presentation::adapters
