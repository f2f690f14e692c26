// Every central row of "Raporlar", "Belgeler" and "Ayarlar": the request each one sends, the
// write check that sends nothing for a read-only user, and the three pages over the real
// client.
#include "central_fixture.h"
#include "presentation/qt/documents/documents_page.h"
#include "presentation/qt/reports/reports_page.h"
#include "presentation/qt/settings/central_settings_page.h"
#include "remote_rows.h"
#include "support/form_field.h"
#include "support/opened_files.h"
#include "support/screen_harness.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <gtest/gtest.h>
#include <string>

namespace {

using namespace erp::testing;
using erp::application::backoffice::UpdateCompanySettingsCommand;
using erp::presentation::UserFormData;
using erp::presentation::adapters::PageCallables;
using namespace std::string_literals;

// One id serves the document, the role and the user. The string copy next to it is for building
// texts with +, and it has to stand above the constants that use it, since they are initialized
// from top to bottom.
const char* const kA = "5f0c8a2e-3b1d-4c6e-9a7f-0123456789ab";
const std::string sA = kA;
// The same period fills both "weekly" and "current_month" of the report below, so it has to be
// defined before it.
const std::string kPeriod = R"({"label": "Bu hafta", "start": "2026-12-21", "end": "2026-12-28",
    "job_count": 4, "delivered_jobs": 1, "new_customers": 2, "meeting_count": 0,
    "quote_count": 3, "accepted_quotes": 1, "collections": "500.00", "expenses": "80.00",
    "net": "420.00"})";
// The monthly entries carry no net figure; the page works it out. The second month mixes "0.5",
// "12" and "0" to show that amounts of any number of decimals are read.
const std::string kReport = R"({"receivables": "1000.00", "payables": "200.00",
    "cash_total": "50.00", "bank_total": "8.50", "stock_value": "37.50",
    "sales_total": "1080.00", "purchase_total": "0", "income_total": "500.00",
    "expense_total": "80.00", "low_stock_count": 1, "overdue_count": 0,
    "monthly": [{"period": "11.2026", "sales": "1000.00", "purchases": "300.00",
        "income": "200.00", "expense": "50.00"}, {"period": "12.2026", "sales": "0.5",
        "purchases": "12", "income": "0", "expense": "0"}],
    "weekly": )"
    + kPeriod + R"(, "current_month": )" + kPeriod + "}";
// The name has a folder part on purpose, which the opening test expects to be dropped, and the
// 2048 bytes are shown there as "2.0 KB".
const std::string kDocument = R"({"id": ")" + sA + R"(", "original_name": "../rapor.pdf",
    "mime_type": "application/pdf", "size_bytes": 2048, "storage_path": null,
    "document_type": "Fatura", "description": null, "created_at": "2026-12-20T16:45:00+03:00"})";
// The logo, the storage path and the theme "dark" are values that the save test follows from this
// answer into the request it sends.
const std::string kSettings = R"({"legal_name": "Velkordin Medya A.Ş.", "trade_name": null,
    "tax_office": null, "tax_number": null, "mersis_number": null, "phone": null, "email": null,
    "address": null, "logo_path": "/srv/logo.svg", "default_currency": "TRY", "theme": "dark",
    "document_storage_path": "/srv/arsiv"})";
const std::string kRole = R"({"id": ")" + sA + R"(", "code": "ADMIN", "name": "Yönetici"})";
const std::string kUser = R"({"id": ")" + sA + R"(", "username": "ayse",
    "display_name": "Ayşe Kaya", "email": null, "is_active": true, "role_codes": ["ADMIN"],
    "last_login_at": null})";

// The file the upload row sends, and the folder the download row writes into.
QString upload_source()
{
    // The file is written at each call, so the upload row does not depend on what an earlier run
    // left behind. Its bytes, "%PDF-1.4", are the ones the row expects in the request body.
    const QString path = QDir::temp().filePath(QStringLiteral("erp-rows-test-fatura.pdf"));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        file.write("%PDF-1.4");
    }
    return path;
}

QString download_destination()
{
    // Only the path is built here; the folder is not created.
    return QDir(QDir::temp().filePath(QStringLiteral("erp-rows-test"))).filePath("rapor.pdf");
}

UpdateCompanySettingsCommand settings_command()
{
    // An empty QString and a missing value are sent differently: the empty texts go out as "" and
    // the logo path, a nullopt, as null. The body expected by the UpdateCompanySettings row
    // depends on this.
    return { .legal_name = QStringLiteral("Ada"),
        .trade_name = QString(),
        .tax_office = QStringLiteral("Merkez"),
        .tax_number = QString(),
        .mersis_number = QString(),
        .phone = QString(),
        .email = QString(),
        .address = QString(),
        .logo_path = std::nullopt,
        .default_currency = QStringLiteral("TRY"),
        .theme = QStringLiteral("modern"),
        .document_storage_path = QStringLiteral("/srv/arsiv") };
}

std::vector<RemoteRow> backoffice_rows()
{
    const std::string user = "/v1/settings/users/"s + kA;
    // A row gives its name, the call, the method and path, the expected body or nullptr for none,
    // the server's answer, and last whether it writes. That flag is true for each POST, PUT, PATCH
    // and DELETE here and false for each GET, so a new writing row must set it for its write check
    // to be tested.
    return {
        // "Raporlar"
        { "ReportSnapshot", [](const PageCallables& p) { p.reports->get_snapshot(); }, "GET",
            "/v1/reports/snapshot", nullptr, kReport, false },
        // "Belgeler"
        { "ListDocuments", [](const PageCallables& p) { p.documents->list_documents(); }, "GET",
            "/v1/documents", nullptr, "{\"items\": [" + kDocument + "]}", false },
        { "UploadDocument",
            [](const PageCallables& p) {
                // The source file is created only when the row's call runs, not when the table is
                // built.
                p.documents->add_document({ upload_source(), QStringLiteral("Fatura"), QString() });
            },
            "POST", "/v1/documents", "%PDF-1.4", kDocument, true },
        { "DeleteDocument", [](const PageCallables& p) { p.documents->delete_document(uuid(kA)); },
            "DELETE", "/v1/documents/"s + kA, nullptr, "", true },
        { "DownloadDocument",
            [](const PageCallables& p) {
                // The answer to this row is the file's raw content, not JSON.
                p.documents->download_document(uuid(kA), download_destination());
            },
            "GET", "/v1/documents/"s + kA + "/content", nullptr, "%PDF-1.4", false },
        // "Ayarlar"
        { "CompanySettings", [](const PageCallables& p) { p.central_settings->get_settings(); },
            "GET", "/v1/settings/company", nullptr, kSettings, false },
        { "UpdateCompanySettings",
            [](const PageCallables& p) { p.central_settings->update_settings(settings_command()); },
            "PUT", "/v1/settings/company",
            R"({"legal_name":"Ada","trade_name":"","tax_office":"Merkez","tax_number":"",)"
            R"("mersis_number":"","phone":"","email":"","address":"","logo_path":null,)"
            R"("default_currency":"TRY","theme":"modern","document_storage_path":"/srv/arsiv"})",
            kSettings, true },
        { "ListRoles", [](const PageCallables& p) { p.central_settings->list_roles(); }, "GET",
            "/v1/settings/roles", nullptr, "{\"items\": [" + kRole + "]}", false },
        { "ListUsers", [](const PageCallables& p) { p.central_settings->list_users(); }, "GET",
            "/v1/settings/users", nullptr, "{\"items\": [" + kUser + "]}", false },
        { "CreateUser",
            [](const PageCallables& p) {
                p.central_settings->create_user(UserFormData { .username = QStringLiteral("mehmet"),
                    .display_name = QStringLiteral("Mehmet Öz"),
                    .email = QString(),
                    .password = QStringLiteral("Guclu-Parola1"),
                    .role_id = uuid(kA) });
            },
            "POST", "/v1/settings/users",
            R"({"username":"mehmet","display_name":"Mehmet \u00d6z","email":null,)"
            R"("password":"Guclu-Parola1","role_id":"5f0c8a2e-3b1d-4c6e-9a7f-0123456789ab"})",
            kUser, true },
        { "SetUserActive",
            [](const PageCallables& p) { p.central_settings->set_user_active(uuid(kA), false); },
            "PATCH", user + "/active", R"({"is_active":false})", kUser, true },
        { "ResetPassword",
            [](const PageCallables& p) {
                // The user is named by the path alone; the body holds just the new password.
                p.central_settings->reset_password(uuid(kA), QStringLiteral("Yeni-Parola-2026"));
            },
            "POST", user + "/reset-password", R"({"password":"Yeni-Parola-2026"})", kUser, true },
    };
}

// Every row becomes a test of its own, named by row_name. GoogleTest does not accept two
// parameters with the same name, so the row names must differ.
INSTANTIATE_TEST_SUITE_P(
    Backoffice, CentralRowTest, ::testing::ValuesIn(backoffice_rows()), row_name);

TEST(BackofficeRowsTest, CentralModeBindsTheCentralSettingsPageAndNoLocalOne)
{
    RemoteRows remote;
    // Just one of the two settings bindings may be set, as it decides which settings page is
    // offered.
    EXPECT_TRUE(remote.callables.central_settings.has_value());
    EXPECT_FALSE(remote.callables.settings.has_value());
    EXPECT_TRUE(remote.callables.documents->download_document) << "a copy before opening";
}

// The pages over the real client and the recording transport.
class BackofficePagesCentralTest : public ::testing::Test {
protected:
    // The application has to exist before a page is built. The members below are constructed
    // before SetUp() runs, so a widget must be created in the test body and not added as a member.
    void SetUp() override { ui_app(); }

    ScriptedDialogService boxes;
    DialogAnswers answers;
    RemoteRows remote;
};

TEST_F(BackofficePagesCentralTest, TheReportShowsTheServersFiguresAndItsMonthlyNet)
{
    // The answer is queued before the page is built because the page starts its first read by
    // itself; settle() then lets that read finish.
    remote.fake.http->answer(200, QByteArray::fromStdString(kReport));
    erp::presentation::ReportsPage page(*remote.callables.reports);
    settle();
    const auto rows = visible_rows(erp::testing::data_table(page));
    ASSERT_EQ(rows.size(), 2u);
    // Column 5 is the net: sales plus income less purchases and expense, so 1000 + 200 - 300 - 50
    // = 850.
    EXPECT_EQ(rows[0][5], "₺850,00");
    // The same sum for the second month is 0.5 + 0 - 12 - 0 = -11.50; the minus sign stands after
    // the currency sign.
    EXPECT_EQ(rows[1][5], "₺-11,50");
}

TEST_F(BackofficePagesCentralTest, OpeningADocumentDownloadsItsCopyUnderTheBareName)
{
    // It has to exist before the double click, so that the opened path is recorded in it.
    OpenedFiles opened;
    remote.fake.http->answer(200, QByteArray::fromStdString("{\"items\": [" + kDocument + "]}"));
    erp::presentation::DocumentsPage page(*remote.callables.documents);
    settle();
    auto* table = page.findChild<QTableView*>(QStringLiteral("dataTable"));
    ASSERT_EQ(visible_rows(*table).size(), 1u);
    EXPECT_EQ(visible_rows(*table)[0][3], "2.0 KB");

    // The expected copy lies inside the program's own temporary folder. With "../" kept, the name
    // would lead out of it, to rapor.pdf directly in the temporary folder.
    const QString copy = QDir(QDir::temp().filePath(QStringLiteral("VelkordinERP")))
                             .filePath(QStringLiteral("rapor.pdf"));
    // A copy left by an earlier run would let the test pass without a download, so it is removed
    // first.
    QFile::remove(copy);
    remote.fake.http->answer(200, "%PDF-1.4 sunucudan");
    select_row(*table, 0);
    erp::testing::double_click_row(*table, 0);
    // The list and the content make two requests; the download is sent only when the row is
    // opened.
    ASSERT_EQ(remote.fake.http->requests.size(), 2u);
    EXPECT_EQ(remote.fake.http->requests[1].url.toStdString(),
        "https://erp.example/api/v1/documents/" + sA + "/content");
    EXPECT_EQ(opened.paths, QStringList { copy }) << "the folder part of the name is dropped";
    QFile written(copy);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly)) << copy.toStdString();
    EXPECT_EQ(written.readAll(), "%PDF-1.4 sunucudan");
}

TEST_F(BackofficePagesCentralTest, TheSettingsSaveKeepsTheServersLogoAndStoragePath)
{
    // The page loads the company settings, the roles and the users in this order, and each answer
    // must have the shape its request expects.
    remote.fake.http->answer(200, QByteArray::fromStdString(kSettings));
    remote.fake.http->answer(200, QByteArray::fromStdString("{\"items\": [" + kRole + "]}"));
    remote.fake.http->answer(200, QByteArray::fromStdString("{\"items\": [" + kUser + "]}"));
    // A copy of the callables, so that the theme hook can be replaced for this page alone.
    auto callables = *remote.callables.central_settings;
    // The hook writes into this list by reference, so the list is declared before the page and
    // outlives it.
    QStringList applied;
    callables.apply_theme = [&applied](const QString& theme) { applied.append(theme); };
    erp::presentation::CentralSettingsPage page(callables, true);
    settle();
    EXPECT_EQ(form_field<QLineEdit>(page, "Resmî Unvan:")->text(), "Velkordin Medya A.Ş.");
    // This answer is for the save. It still says "dark", which lets the test tell the theme that
    // was sent from the theme that was answered.
    remote.fake.http->answer(200, QByteArray::fromStdString(kSettings));
    press(page, QStringLiteral("Ayarları Kaydet"));
    // Three reads and one save: the page does not load everything again after saving.
    ASSERT_EQ(remote.fake.http->requests.size(), 4u);
    const std::string body = remote.fake.last().body->toStdString();
    // The logo path was never entered in this test, so it can only come from the settings read
    // before. Losing it here would make a save wipe the server's value.
    EXPECT_NE(body.find(R"("logo_path":"/srv/logo.svg")"), std::string::npos) << body;
    EXPECT_NE(body.find(R"("theme":"modern")"), std::string::npos) << "dark is drawn as modern";
    EXPECT_NE(body.find(R"("document_storage_path":"/srv/arsiv")"), std::string::npos) << body;
    // The request said "modern" but the reply says "dark", and the reply is what gets applied.
    EXPECT_EQ(applied, QStringList { "dark" }) << "the stored theme, as the server answers it";
    ASSERT_EQ(boxes.calls().size(), 1u);
    EXPECT_EQ(boxes.calls()[0].text, "Ayarlar sunucuya kaydedildi.");
}

} // namespace

namespace {

// The composition root of central mode binds the three pages, the settings page with the
// root's own theme application.
TEST(BackofficeCentralRootTest, TheFactoriesBuildThePagesAndASaveAppliesTheStoredTheme)
{
    ui_app();
    ScriptedDialogService boxes;
    CentralRoot central;
    // Signing in comes before the pages are built, because they read from the server as soon as
    // they exist.
    central.sign_in();
    const erp::presentation::PageFactories factories = central.root.remote_page_factories();
    // The factories return plain pointers without a parent to delete them, so the test takes
    // ownership.
    std::unique_ptr<QWidget> reports(factories.reports_page_factory());
    std::unique_ptr<QWidget> documents(factories.documents_page_factory());
    // qobject_cast gives null for a page of any other class, so this checks which page the factory
    // is bound to.
    EXPECT_NE(qobject_cast<erp::presentation::ReportsPage*>(reports.get()), nullptr);
    EXPECT_NE(qobject_cast<erp::presentation::DocumentsPage*>(documents.get()), nullptr);

    std::unique_ptr<QWidget> page(factories.settings_page_factory());
    auto* settings = qobject_cast<erp::presentation::CentralSettingsPage*>(page.get());
    ASSERT_NE(settings, nullptr);
    // The pages' first reads find no answer; what follows is the settings page's own refresh.
    settle();
    // The failed first reads may have left error boxes; they are taken away here so that they do
    // not mix with the refresh.
    boxes.take_summaries();
    central.http->answer(200, QByteArray::fromStdString(kSettings));
    central.http->answer(200, QByteArray::fromStdString("{\"items\": [" + kRole + "]}"));
    central.http->answer(200, QByteArray::fromStdString("{\"items\": [" + kUser + "]}"));
    settings->refresh();
    settle();
    std::string stored = kSettings;
    // The quotes belong to the searched text, which makes it 6 characters long, so the replacement
    // has to bring its own quotes too.
    stored.replace(stored.find("\"dark\""), 6, "\"minimal\"");
    central.http->answer(200, QByteArray::fromStdString(stored));
    press(*settings, QStringLiteral("Ayarları Kaydet"));
    // The reads answered "dark" and only the reply to the save says "minimal", so the value proves
    // that the root applied the stored theme after the save.
    EXPECT_EQ(qApp->property("erpTheme").toString(), "minimal");
    EXPECT_EQ(central.sent().back(), "PUT /v1/settings/company");
}

} // namespace
