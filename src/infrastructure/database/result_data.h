#pragma once

#include <pqxx/result>

namespace erp::infrastructure::database::detail {

// What SqlResult and SqlRow share: the client library's result, kept inside infrastructure.
struct ResultData {
    pqxx::result result;
};

} // namespace erp::infrastructure::database::detail
