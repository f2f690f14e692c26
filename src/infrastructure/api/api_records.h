#pragma once

#include "core/date_time.h"

#include <QSet>
#include <QString>
#include <QUuid>
#include <optional>
#include <vector>

namespace erp::infrastructure::api {

// One company that the user may enter.
struct ApiCompanyChoice {
    QUuid id;
    QString name;
    friend bool operator==(const ApiCompanyChoice&, const ApiCompanyChoice&) = default;
};

struct ApiLoginResult {
    bool requires_company_selection = false;
    std::vector<ApiCompanyChoice> companies;
    std::optional<core::DateTime> expires_at {}; // when the token runs out, as the server says
    friend bool operator==(const ApiLoginResult&, const ApiLoginResult&) = default;
};

struct ApiSessionContext {
    QUuid user_id;
    QString username;
    QString display_name;
    QUuid company_id;
    QSet<QString> role_codes;
    core::DateTime expires_at;
    friend bool operator==(const ApiSessionContext&, const ApiSessionContext&) = default;
};

} // namespace erp::infrastructure::api
