#pragma once

#include "core/password_hasher.h"

namespace erp::application::common {

// The contract lives in core; the application's code may keep naming it here.
using core::PasswordHasher;

} // namespace erp::application::common
