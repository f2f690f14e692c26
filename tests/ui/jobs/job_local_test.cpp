// The job page over the real local adapters and a test database: a job opened, collected in
// cash, corrected, cancelled, hidden and restored as a user does it. Skipped without a server.
#include "application/backoffice/backoffice_service.h"
#include "application/cash/cash_service.h"
#include "application/catalog_quotes/catalog_quote_service.h"
#include "application/parties/party_service.h"
#include "infrastructure/repositories/backoffice_repository.h"
#include "infrastructure/repositories/cash_repository.h"
#include "infrastructure/repositories/catalog_quote_repository.h"
#include "infrastructure/repositories/party_repository.h"
#include "presentation/qt/adapters/job_local.h"
#include "presentation/qt/jobs/job_detail_dialog.h"
#include "presentation/qt/jobs/job_dialog.h"
#include "presentation/qt/jobs/job_page.h"
#include "presentation/qt/jobs/job_settlement_dialog.h"
#include "support/form_field.h"
#include "support/local_round_trip.h"
#include "support/refusals.h"

#include <QAction>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <gtest/gtest.h>

namespace {

using namespace erp::presentation;
using erp::infrastructure::database::Session;
using erp::testing::dec;
using erp::testing::form_field;
using erp::testing::press;
using erp::testing::select_row;
using erp::testing::settle;
using erp::testing::visible_rows;
namespace app = erp::application;
namespace repositories = erp::infrastructure::repositories;

// The test drives the real page, services and tables in one go: seed() writes the master data, the
// page is built over local(), and each user step first scripts its dialogs and message boxes and
// then presses a button. The results are read twice where money moves, once from the table on
// screen and once from the stored cash balance, so a figure that is right in one place but not in
// the other is noticed.
class JobLocalTest : public erp::testing::LocalRoundTrip {
protected:
    struct Seed {
        QUuid customer;
        QUuid box;
    };

    // Everything is written through one session in a single run() call. The user row goes in
    // first, because all the services below are built with user_ as the acting user. The records
    // go through the application services rather than plain SQL.
    Seed seed()
    {
        return fixture().database->run([](Session& session) {
            const QUuid company = fixture().company;
            // The acting user, whom the areas' audit rows and the job's history name.
            session.exec("INSERT INTO users (id, username, password_hash, display_name, is_active,"
                         " must_change_password, failed_login_count, version)"
                         " VALUES ($1, 'selin', 'x', 'Selin Aydın', true, false, 0, 1)",
                { user_ });
            repositories::SqlPartyRepository parties(session);
            app::parties::PartyService party_service(parties, company, user_);
            // Code and name come back joined as "M-RT · Deniz Yayıncılık" in the dialog's customer
            // box and in the table.
            const QUuid customer = party_service
                                       .create_party({ .code = "M-RT",
                                           .party_type = "customer",
                                           .name = "Deniz Yayıncılık",
                                           .risk_limit = dec("0"),
                                           .default_currency = "TRY" })
                                       .id;
            // The supplier is here to be left out: with two parties stored, the job dialog has to
            // offer exactly one.
            party_service.create_party({ .code = "T-RT",
                .party_type = "supplier",
                .name = "Matbaa Tedarik",
                .risk_limit = dec("0"),
                .default_currency = "TRY" });
            repositories::SqlCashRepository cash(session);
            // Opening at zero makes the balance equal to the sum of the collections, so the later
            // checks can expect plain 400 and 0.
            const QUuid box = app::cash::CashService(cash, company, user_)
                                  .create_account({ .code = "K-RT",
                                      .name = "Merkez Kasa",
                                      .currency = "TRY",
                                      .opening_balance = dec("0") })
                                  .id;
            repositories::SqlBackofficeRepository office(session);
            app::backoffice::BackofficeService(office, company, user_)
                .create_employee({ .employee_no = "P-RT",
                    .first_name = "Ayşe",
                    .last_name = "Kaya",
                    .national_id = {},
                    .title = "Tasarımcı",
                    .department = {},
                    .hire_date = QDate(2025, 1, 1),
                    .salary = dec("0"),
                    .iban = {} });
            repositories::SqlCatalogQuoteRepository catalog(session);
            // Choosing this item in the dialog has to bring the job's sale amount to the minimum
            // price. The row below shows ₺1.000,00, neither the maximum of 1500 nor a figure with
            // the 0.2 VAT added.
            app::catalog_quotes::CatalogQuoteService(catalog, company, user_)
                .create_catalog_item({ .code = "TB-01",
                    .category = "Baskı",
                    .name = "Tabela",
                    .min_price = dec("1000"),
                    .max_price = dec("1500"),
                    .unit = "adet",
                    .currency = "TRY",
                    .vat_rate = dec("0.2"),
                    .billing_period = "one_time" });
            return Seed { customer, box };
        });
    }

    // The pointer is dereferenced unchecked, so the page has to own a table named "dataTable".
    static QTableView& table(JobPage& page)
    {
        return *page.findChild<QTableView*>("dataTable");
    }

    // The fixed day decides two expected values: the year inside "IS-2026-0001" and the delivery
    // date 17.03.2026, which is seven days after 10 March and is not typed by the test.
    erp::testing::FixedClock clock { QDateTime(QDate(2026, 3, 10), QTime(10, 0)) };
};

TEST_F(JobLocalTest, AJobFromOpeningToRestoring)
{
    const Seed data = seed();
    JobPage page(adapters::job_local_callables(local()));
    settle();
    ASSERT_EQ(erp::testing::row_count(table(page)), 0);

    // Scripts one passage through the job dialog and then presses the button. The answers are
    // queued before the press, since the dialog opens and is answered while the press is still
    // being handled. A null number keeps the proposed one and checks it; any other text replaces
    // it.
    const auto new_job = [&](const char* number, bool refused = false) {
        answers.answer_as<JobDialog>([number](JobDialog& dialog) {
            auto* customer = form_field<QComboBox>(dialog, "Müşteri:");
            // ASSERT_EQ returns from this lambda, not from the test, so the steps after it still
            // run when the count is wrong.
            ASSERT_EQ(customer->count(), 1); // customers only
            EXPECT_EQ(customer->itemText(0), "M-RT · Deniz Yayıncılık");
            if (number) {
                form_field<QLineEdit>(dialog, "İş No:")->setText(QString::fromUtf8(number));
            } else {
                EXPECT_EQ(form_field<QLineEdit>(dialog, "İş No:")->text(), "IS-2026-0001");
            }
            // Index 1 is the seeded employee here and the seeded service on the next line; the
            // table row confirms both with "Ayşe Kaya" and "Tabela".
            form_field<QComboBox>(dialog, "Sorumlu Personel:")->setCurrentIndex(1);
            form_field<QComboBox>(dialog, "Katalog Hizmeti:")->setCurrentIndex(1);
            form_field<QLineEdit>(dialog, "İş Başlığı:")->setText("Cephe tabelası");
            press(dialog, "Kaydet");
        });
        if (refused) { // the refused card comes back; the user gives up
            answers.answer_as<JobDialog>([](JobDialog& dialog) { dialog.reject(); });
        }
        press(page, "+ Yeni İş");
    };
    new_job(nullptr);
    EXPECT_EQ(shown(), QStringList { "information|İş Takibi|Yeni iş kartı oluşturuldu." });
    ASSERT_EQ(visible_rows(table(page)).size(), 1U);
    // The last five cells are sale, collected, remaining, expense and net: 1000 - 0 leaves 1000 to
    // collect, and 1000 - 0 is also the net.
    EXPECT_EQ(visible_rows(table(page))[0],
        (QStringList { "IS-2026-0001", "M-RT · Deniz Yayıncılık", "Cephe tabelası", "Tabela",
            "Ayşe Kaya", "17.03.2026", "Normal", "Yeni Talep", "₺1.000,00", "₺0,00", "₺1.000,00",
            "₺0,00", "₺1.000,00" }));

    // The same number again: the database's unique key, in the area's words.
    new_job("is-2026-0001", true);
    // The number was typed in lower case, so the two spellings have to count as the same number.
    EXPECT_EQ(shown(), QStringList { "warning|İş Takibi|Bu iş numarası daha önce kullanılmış." });

    select_row(table(page), 0);
    answers.answer_as<JobSettlementDialog>([](JobSettlementDialog& dialog) {
        EXPECT_EQ(form_field<QComboBox>(dialog, "Hesap:")->currentText(), "K-RT · Merkez Kasa");
        // A part payment keeps the job open for the next checks: 400 of 1000 leaves 600.
        form_field<QDoubleSpinBox>(dialog, "Tahsilat Tutarı:")->setValue(400);
        press(dialog, "Tahsilatı Kaydet");
    });
    press(page, "Tahsilat Gir");
    EXPECT_EQ(shown().size(), 1);
    // mid(8, 3) cuts out columns 8 to 10, which are sale, collected and remaining.
    EXPECT_EQ(visible_rows(table(page))[0].mid(8, 3),
        (QStringList { "₺1.000,00", "₺400,00", "₺600,00" }));
    // Asks a newly built cash service for the stored balance, so the check does not lean on what
    // the page shows.
    const auto cash_balance = [&] {
        return fixture().database->run([&](Session& session) {
            repositories::SqlCashRepository cash(session);
            return app::cash::CashService(cash, fixture().company, user_)
                .get_details(data.box)
                .account.balance;
        });
    };
    EXPECT_EQ(cash_balance(), dec("400"));

    // A job with a collection cannot be hidden: its collection is corrected first.
    select_row(table(page), 0);
    EXPECT_FALSE(erp::testing::find_action(page, "Yanlış Kaydı İptal Et")->isEnabled());

    select_row(table(page), 0);
    // The three scripts answer the boxes of one correction: the collection at index 0, the reason,
    // and the Yes to the question.
    boxes.choices = { 0 };
    boxes.texts = { QStringLiteral("Yanlış tutar") };
    boxes.answers = { true };
    press(page, "Tahsilatı Düzelt");
    EXPECT_EQ(shown().last(),
        "information|Tahsilatı Düzelt|Yanlış tahsilat geri alındı. Şimdi doğru tahsilatları ayrı "
        "ayrı girebilirsiniz.");
    // The correction has to reach the cash box as well as the job: 400 - 400 gives 0.
    EXPECT_EQ(cash_balance(), dec("0"));
    EXPECT_EQ(visible_rows(table(page))[0][9], "₺0,00");

    // A user without write access is refused before anything is written.
    read_only_ = true;
    select_row(table(page), 0);
    // Any status other than a cancellation would do, as the note may stay empty and no question is
    // asked. The button can still be pressed, so the refusal has to come from behind the page.
    boxes.choices = { 4 };
    boxes.texts = { QString() };
    press(page, "Durum Değiştir");
    EXPECT_EQ(shown().last(), "warning|İş Takibi|Görüntüleyici rolünde bu işlem kullanılamaz.");
    // Write access has to return here, or hiding and restoring below would be refused too.
    read_only_ = false;

    select_row(table(page), 0);
    boxes.texts = { QStringLiteral("  Yanlış müşteri ") };
    boxes.answers = { true };
    press(page, "Yanlış Kaydı İptal Et");
    // Takes the messages of the hiding out of the way, so the check after the restore sees its own
    // message alone.
    shown();
    EXPECT_TRUE(visible_rows(table(page)).empty()) << "a removed job leaves the list of live jobs";
    auto* filter = page.findChild<QComboBox*>();
    filter->setCurrentText("Silinmiş İşler");
    ASSERT_EQ(visible_rows(table(page)).size(), 1U);
    // Column 7 shows the removal in place of the job's own status, "Yeni Talep".
    EXPECT_EQ(visible_rows(table(page))[0][7], "Silinmiş");

    select_row(table(page), 0);
    answers.answer_as<JobDetailDialog>([](JobDetailDialog& dialog) {
        const QTableView& history = *dialog.history_table();
        // Row 0 is the latest event: the hiding came last, yet it is expected at the top. Columns
        // 1, 2 and 5 hold the user, the action and the text with the reason.
        EXPECT_EQ(erp::testing::cell(history, 0, 1), "Selin Aydın");
        EXPECT_EQ(erp::testing::cell(history, 0, 2), "Yanlış kayıt iptal edildi");
        EXPECT_EQ(erp::testing::cell(history, 0, 5).contains("Yanlış müşteri"), true);
        EXPECT_EQ(
            form_field<QLabel>(dialog, "Cari Etkisi:")->text(), "Kapatıldı (iptal/silinmiş iş)");
        dialog.reject();
    });
    press(page, "Detay / Geçmiş");

    // The row is not selected again, so the selection has to survive the detail dialog.
    press(page, "Geri Yükle");
    EXPECT_EQ(
        shown(), QStringList { "information|İş Takibi|IS-2026-0001 numaralı iş geri yüklendi." });
    // Entry 0 lists the jobs that are not removed, so the restored job has to be back there.
    filter->setCurrentIndex(0);
    EXPECT_EQ(visible_rows(table(page)).size(), 1U);
    // The first card counts the active jobs, and the restored one has to be counted again.
    EXPECT_EQ(page.findChildren<QLabel*>("metricValue")[0]->text(), "1");
}

} // namespace
