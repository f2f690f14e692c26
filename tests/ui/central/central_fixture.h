#pragma once

#include "api/fake_transport.h"
#include "core/config.h"
#include "infrastructure/api/erp_api_client.h"
#include "presentation/qt/application.h"
#include "support/ui_app.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <string>

namespace erp::testing {

inline const char* const kCentralUrl = "https://erp.example/api";
inline const char* const kUserId = "6b1f2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d";
inline const char* const kCompanyId = "0f9e8d7c-6b5a-4c3d-8e2f-1a0b9c8d7e6f";
inline const char* const kOtherCompanyId = "a1b2c3d4-e5f6-4a7b-8c9d-0e1f2a3b4c5d";

inline core::Settings central_settings(const QString& api_url = QString::fromLatin1(kCentralUrl))
{
    core::Settings settings;
    settings.central_api_enabled = true;
    settings.api_url = api_url;
    settings.api_timeout_seconds = 9;
    // Central mode must never reach this: nothing listens on port 1.
    settings.database_url = QStringLiteral("postgresql://erp_user:x@127.0.0.1:1/velkordin_erp");
    return settings;
}

// The session context the server answers after a login, with the given roles (JSON array).
inline QByteArray context_answer(const std::string& roles = R"(["ADMIN"])")
{
    return QByteArray::fromStdString(R"({"user_id": ")" + std::string(kUserId)
        + R"(", "username": "ayse", "display_name": "Ayşe Kaya", "company_id": ")" + kCompanyId
        + R"(", "role_codes": )" + roles + R"(, "expires_at": "2026-12-27T18:00:00+03:00"})");
}

inline QByteArray company_settings_answer(const char* theme = "dark")
{
    return QByteArray::fromStdString(std::string(R"({"legal_name": "Velkordin Medya A.Ş.",
        "trade_name": null, "tax_office": null, "tax_number": null, "mersis_number": null,
        "phone": null, "email": null, "address": null, "logo_path": null,
        "default_currency": "TRY", "theme": ")")
        + theme + R"(", "document_storage_path": "storage/documents"})");
}

// A composition root in central mode over a recording transport.
struct CentralRoot {
    explicit CentralRoot(const core::Settings& settings = central_settings())
        : settings(settings)
        , root(ui_app(), this->settings, http)
    {
    }

    // Signs in directly through the login callable with the given roles; clears the record.
    void sign_in(const std::string& roles = R"(["ADMIN"])")
    {
        http->answer(200, R"({"access_token": "tok-1"})");
        http->answer(200, context_answer(roles));
        root.login(QStringLiteral("ayse"), QStringLiteral("Parola-1"), std::nullopt);
        http->requests.clear();
    }

    // "METHOD path" of every request sent, the base address cut off.
    std::vector<std::string> sent() const
    {
        std::vector<std::string> lines;
        for (const auto& request : http->requests) {
            QString url = request.url;
            url.remove(0, QString::fromLatin1(kCentralUrl).size());
            lines.push_back((request.method + QLatin1Char(' ') + url).toStdString());
        }
        return lines;
    }

    std::shared_ptr<FakeHttpTransport> http = std::make_shared<FakeHttpTransport>();
    core::Settings settings;
    presentation::QtApplication root;
};

} // namespace erp::testing
