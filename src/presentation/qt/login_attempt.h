#pragma once

#include <QString>
#include <QUuid>
#include <optional>
#include <vector>

namespace erp::presentation {

// One company offered at a central login.
struct LoginCompanyChoice {
    QUuid id;
    QString name;
};

// The answer of the login callable.
struct LoginAttempt {
    bool accepted = false;
    std::optional<QString> message;
    std::vector<LoginCompanyChoice> companies;

    bool requires_company_selection() const { return !companies.empty() && !accepted; }

    static LoginAttempt success() { return { true, std::nullopt, {} }; }
    static LoginAttempt failure(const QString& message) { return { false, message, {} }; }
    static LoginAttempt choose_company(std::vector<LoginCompanyChoice> companies)
    {
        return { false, std::nullopt, std::move(companies) };
    }
};

} // namespace erp::presentation
