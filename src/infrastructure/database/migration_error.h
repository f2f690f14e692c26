#pragma once

#include "core/exceptions.h"

namespace erp::infrastructure::database {

// The schema cannot be brought up to date: a bad configuration, a changed or missing applied
// file, or a file the server refused.
class MigrationError : public core::ErpError {
public:
    using core::ErpError::ErpError;
};

} // namespace erp::infrastructure::database
