#pragma once

#include "infrastructure/api/api_errors.h"
#include "infrastructure/api/api_values.h"
#include "support/refusals.h" // PrintTo for QString, dec()

#include <QString>
#include <functional>
#include <string>

namespace erp::testing {

// How an action of the API client ends: "ok", "malformed" (a reader's raw failure), or the most
// derived API error with its text: "auth: …", "unknown: …" (a write's outcome), "unavailable: …",
// "refused: …".
inline std::string api_outcome(const std::function<void()>& action)
{
    using namespace infrastructure::api;
    try {
        action();
        return "ok";
    } catch (const ErpApiAuthenticationError& error) {
        return "auth: " + error.message().toStdString();
    } catch (const ErpApiOutcomeUnknownError& error) {
        return "unknown: " + error.message().toStdString();
    } catch (const ErpApiUnavailableError& error) {
        return "unavailable: " + error.message().toStdString();
    } catch (const ErpApiError& error) {
        return "refused: " + error.message().toStdString();
    } catch (const MalformedAnswer&) {
        return "malformed";
    }
}

inline infrastructure::api::Json json(const char* text)
{
    return infrastructure::api::Json::parse(text);
}

} // namespace erp::testing
