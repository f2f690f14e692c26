#pragma once

#include "infrastructure/api/http_transport.h"

#include <QString>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

namespace erp::infrastructure::api {

// JSON whose objects keep the order in which their keys were written.
using Json = nlohmann::ordered_json;

class AnswerArrays;

// The status and the decoded answer of one exchange; the answer is always an object. When
// `arrays` is set, some arrays of the answer's top level stayed in its text and the answer
// holds placeholders for them (api_answer.h).
struct ApiResponse {
    int status = 0;
    Json answer = Json::object();
    std::shared_ptr<const AnswerArrays> arrays {};
};

// Carries one JSON exchange: method, absolute URL, headers, and the payload (an object, or no
// value for a request without a body).
using JsonTransport = std::function<ApiResponse(const QString& method, const QString& url,
    const ApiHeaders& headers, const std::optional<Json>& payload)>;

} // namespace erp::infrastructure::api
