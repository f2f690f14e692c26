#pragma once

#include <exception>

namespace erp::infrastructure::database {

// Rethrows a client-library failure as this layer's own type: UniqueViolation,
// ForeignKeyViolation or DatabaseError for what the server refused, ConnectionFailure for a
// lost connection. Anything else is rethrown as it is.
[[noreturn]] void throw_translated(std::exception_ptr failure);

} // namespace erp::infrastructure::database
