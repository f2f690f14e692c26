#pragma once

#include "infrastructure/api/http_transport.h"

#include <QString>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>

namespace erp::infrastructure::api {

// JSON whose objects keep the order in which their keys were written.
using Json = nlohmann::ordered_json;

// The status and the decoded answer of one exchange; the answer is always an object.
struct ApiResponse {
    int status = 0;
    Json answer = Json::object();
};

// Carries one JSON exchange: method, absolute URL, headers, and the payload (an object, or no
// value for a request without a body).
using JsonTransport = std::function<ApiResponse(const QString& method, const QString& url,
    const ApiHeaders& headers, const std::optional<Json>& payload)>;

} // namespace erp::infrastructure::api
