// The program's composition root in central mode against a loopback HTTPS server: the login
// window, the main window, "Finans", a new cash box and the list read back from the server.
#include "presentation/qt/application.h"
#include "presentation/qt/cash/cash_account_dialog.h"
#include "presentation/qt/cash/cash_page.h"
#include "presentation/qt/login_window.h"
#include "presentation/qt/main_window.h"
#include "support/screen_harness.h"
#include "tls_test_server.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <algorithm>
#include <gtest/gtest.h>
#include <mutex>
#include <nlohmann/json.hpp>

namespace erp::testing {
namespace {

// The login answer hands this value out and answer() then looks for it in each later request, so
// the flow only gets past login if the client sends it back unchanged.
const std::string kToken = "tok-e2e-7f3a";

// A small central server: one user, one company, cash boxes kept in memory.
class CentralServer {
public:
    // Routes are matched on the whole first line, so method, the /merkez prefix, path and HTTP
    // version must all be exact; a query string or a doubled slash would fall through to the 404
    // at the end.
    std::optional<std::string> answer(const std::string& request)
    {
        const std::string line = request.substr(0, request.find("\r\n"));
        // The blank line that ends the headers is four characters long, hence the + 4; for a GET
        // without a body this leaves an empty string.
        const std::string body = request.substr(request.find("\r\n\r\n") + 4);
        // The line breaks on both sides make this a match on one complete header line, so a token
        // with extra characters at its end is refused.
        const bool authorised
            = request.find("\r\nAuthorization: Bearer " + kToken + "\r\n") != std::string::npos;
        // Login comes ahead of the token check because the client has no token yet.
        if (line == "POST /merkez/v1/auth/login HTTP/1.1") {
            const auto credentials = nlohmann::json::parse(body);
            if (credentials.value("username", "") != "ayse"
                || credentials.value("password", "") != "Parola-2026")
                return json(401, R"({"detail": "Kullanıcı adı veya parola hatalı."})");
            return json(200, R"({"access_token": ")" + kToken + R"("})");
        }
        // From here on every route needs the token, and an unknown path without one gets 401
        // rather than 404.
        if (!authorised)
            return json(401, R"({"detail": "Oturum bulunamadı."})");
        if (line == "GET /merkez/v1/company/context HTTP/1.1")
            return json(200, R"({"user_id": "6b1f2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d",
                "username": "ayse", "display_name": "Ayşe Kaya",
                "company_id": "0f9e8d7c-6b5a-4c3d-8e2f-1a0b9c8d7e6f", "role_codes": ["ADMIN"],
                "expires_at": "2026-12-27T18:00:00+03:00"})");
        if (line == "GET /merkez/v1/settings/company HTTP/1.1")
            return json(200, R"({"legal_name": "Velkordin Medya", "default_currency": "TRY",
                "theme": "fintech", "document_storage_path": "storage/documents"})");
        if (line == "GET /merkez/v1/cash/accounts HTTP/1.1") {
            // Held until the list has been turned into text, so a create handled on another thread
            // cannot change boxes_ halfway through.
            std::lock_guard lock(mutex_);
            return json(200, nlohmann::json { { "items", boxes_ } }.dump());
        }
        if (line == "POST /merkez/v1/cash/accounts HTTP/1.1") {
            const auto form = nlohmann::json::parse(body);
            // The form is const, so operator[] requires all five keys to be present. With both
            // totals at zero the balance is simply the opening balance: "0.00" in, "0.00" out.
            nlohmann::json box { { "id", "9a8b7c6d-5e4f-4a3b-8c2d-1e0f9a8b7c6d" },
                { "code", form["code"] }, { "name", form["name"] },
                { "currency", form["currency"] }, { "opening_balance", form["opening_balance"] },
                { "total_inflow", "0.00" }, { "total_outflow", "0.00" },
                { "balance", form["opening_balance"] }, { "is_active", form["is_active"] } };
            std::lock_guard lock(mutex_);
            boxes_.push_back(box);
            return json(201, box.dump());
        }
        if (line == "GET /merkez/v1/dashboard/snapshot HTTP/1.1")
            return json(200, R"({"receivables": "0", "payables": "0", "cash_total": "0", "bank_total": "0",
    "today_sales": "0", "today_purchases": "0", "low_stock_count": 0, "open_instruments": 0,
    "pending_orders": 0, "pending_reminders": 0, "active_jobs": 0, "delivered_jobs": 0,
    "total_jobs": 0, "collection_waiting_jobs": 0, "overdue_jobs": 0, "due_soon_jobs": 0,
    "month_collections": "0", "recent_activity": []})");
        if (line == "GET /merkez/v1/bank/accounts HTTP/1.1")
            return json(200, R"({"items": []})");
        if (line == "GET /merkez/v1/reminders HTTP/1.1")
            return json(200, R"({"items": []})");
        return json(404, R"({"detail": "Bulunamadı."})");
    }

private:
    // The reason phrase depends only on the range, so 201 is also sent as "OK"; the header
    // argument carries its own line break.
    static std::string json(int status, const std::string& body)
    {
        return TlsTestServer::response(
            status, status < 300 ? "OK" : "Refused", body, "Content-Type: application/json\r\n");
    }

    // Guards boxes_, which both cash account routes use.
    std::mutex mutex_;
    // Starts as an explicit array so that the list is sent as [] and not null before the first box
    // exists.
    nlohmann::json boxes_ = nlohmann::json::array();
};

TEST(CentralEndToEndTest, LoginFinanceAndANewCashBoxOverHttps)
{
    TestCertificates certificates;
    ASSERT_TRUE(certificates.ok()) << "openssl could not make the certificates";
    CentralServer central;
    // The handler keeps a reference to central, so central is declared first and is destroyed only
    // after the server.
    TlsTestServer server(
        certificates, [&central](const std::string& request) { return central.answer(request); });

    ui_app();
    core::Settings settings;
    settings.central_api_enabled = true;
    // The spaces and the final slash are deliberate: the paths expected below hold a single slash
    // before v1, so the client has to tidy the address.
    settings.api_url = QString::fromStdString(" " + server.url("/merkez/") + " ");
    settings.api_timeout_seconds = 5;
    // Central mode should never use this address; the last check of the test confirms that no
    // connection is open.
    settings.database_url = QStringLiteral("postgresql://erp_user:x@127.0.0.1:1/velkordin_erp");
    // The test authority is trusted through the setting alone.
    settings.api_ca_file = QString::fromStdString(certificates.ca_file());
    presentation::QtApplication root(ui_app(), settings);

    ScriptedDialogService boxes;
    DialogAnswers answers;
    // Registered before start(), which brings up the login window and needs its answer ready.
    answers.answer_as<presentation::LoginWindow>([](presentation::LoginWindow& window) {
        window.username_field()->setText(QStringLiteral("ayse"));
        window.password_field()->setText(QStringLiteral("Parola-2026"));
        window.remember_box()->setChecked(false);
        window.login_button()->click();
    });
    ASSERT_TRUE(root.start());
    presentation::MainWindow* window = root.main_window();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->connection_state(), "Merkezi ERP bağlantısı aktif");
    // The theme comes from the company settings answer, so this shows that the reply reached the
    // window.
    EXPECT_EQ(window->theme_key(), "fintech");

    window->open_module(QStringLiteral("Finans"));
    // Lets the page's background reads finish before the table is looked at.
    settle();
    auto* cash
        = window->cached_page(QStringLiteral("Finans"))->findChild<presentation::CashPage*>();
    ASSERT_NE(cash, nullptr);
    auto& table = *cash->findChild<QTableView*>(QStringLiteral("dataTable"));
    EXPECT_EQ(erp::testing::row_count(table), 0);

    answers.answer_as<presentation::CashAccountDialog>([](presentation::CashAccountDialog& dialog) {
        const auto edits = dialog.findChildren<QLineEdit*>();
        // The fields are found by position, code first and name second, so reordering the dialog's
        // line edits breaks this step. Currency, opening balance and the active flag keep their
        // defaults, which the request body checked below shows.
        edits[0]->setText(QStringLiteral("K-MERKEZ"));
        edits[1]->setText(QStringLiteral("Merkez Kasası"));
        press(dialog, "Kaydet");
    });
    press(*cash, "+ Yeni Kasa");
    const auto informations = boxes.calls_of("information");
    ASSERT_EQ(informations.size(), 1u);
    EXPECT_EQ(informations[0].text, "Kasa kartı başarıyla oluşturuldu.");
    EXPECT_TRUE(boxes.calls_of("warning").empty());

    // Read back from the server.
    ASSERT_EQ(erp::testing::row_count(table), 1);
    EXPECT_EQ(erp::testing::cell(table, 0, 0), "K-MERKEZ");
    EXPECT_EQ(erp::testing::cell(table, 0, 1), "Merkez Kasası");

    // Reduces each request to method and path, for example "GET /merkez/v1/reminders", so headers
    // and bodies play no part in the comparison.
    std::vector<std::string> lines;
    for (const std::string& request : server.requests())
        lines.push_back(request.substr(0, request.find(" HTTP/1.1")));
    const std::vector<std::string> expected { "POST /merkez/v1/auth/login",
        "GET /merkez/v1/company/context", "GET /merkez/v1/settings/company",
        "GET /merkez/v1/dashboard/snapshot", "GET /merkez/v1/reminders",
        "GET /merkez/v1/cash/accounts", "GET /merkez/v1/bank/accounts",
        "POST /merkez/v1/cash/accounts", "GET /merkez/v1/cash/accounts" };
    // The pages' first reads run off the window's thread side by side, in any order.
    ASSERT_EQ(lines.size(), expected.size());
    // Only positions 3 to 6 are sorted, the end being exclusive: dashboard, reminders, cash and
    // bank. Login, context and settings must still come first in that order, and the create
    // followed by the second cash read must come last. The size check above keeps these iterators
    // in range.
    std::sort(lines.begin() + 3, lines.begin() + 7);
    std::vector<std::string> sorted = expected;
    std::sort(sorted.begin() + 3, sorted.begin() + 7);
    EXPECT_EQ(lines, sorted);
    // Position 7 is the create, after three start-up requests and four page reads.
    const std::string create = server.requests()[7];
    EXPECT_EQ(create.substr(create.find("\r\n\r\n") + 4),
        R"({"code":"K-MERKEZ","name":"Merkez Kasas\u0131","currency":"TRY","opening_balance":"0.00","is_active":true})");
    EXPECT_EQ(root.database().open_connections(), 0);
}

} // namespace
} // namespace erp::testing
