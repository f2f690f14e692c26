// The reports page over the real local adapters and a test database: the company's cash and
// bank figures as the back office sums them, and the CSV of its six months. Skipped when no
// test server is given.
#include "presentation/qt/adapters/reports_local.h"
#include "presentation/qt/reports/reports_page.h"
#include "presentation/qt/widgets/formatters.h"
#include "support/area_fixtures.h"
#include "support/local_round_trip.h"

#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QTableView>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using namespace erp::presentation;
using erp::testing::press;
using erp::testing::settle;
using erp::testing::visible_rows;

class ReportsLocalTest : public erp::testing::LocalRoundTrip { };

QString card(QWidget& page, const QString& title)
{
    for (auto* frame : page.findChildren<QFrame*>(QStringLiteral("metricCard"))) {
        if (frame->findChild<QLabel*>(QStringLiteral("metricTitle"))->text() == title) {
            return frame->findChild<QLabel*>(QStringLiteral("metricValue"))->text();
        }
    }
    return {};
}

TEST_F(ReportsLocalTest, TheSnapshotOfTheDatabaseAndItsCsv)
{
    const auto callables = adapters::reports_local_callables(local());
    const auto before = callables.get_snapshot();
    erp::testing::new_cash_box(*fixture().database, fixture().company, user_, "1250.50");
    erp::testing::new_bank_account(*fixture().database, fixture().company, user_, "300.25");

    ReportsPage page(callables);
    settle();
    EXPECT_EQ(card(page, QStringLiteral("Kasa Toplamı")),
        money(before.cash_total + erp::core::Decimal::parse("1250.50")));
    EXPECT_EQ(card(page, QStringLiteral("Banka Toplamı")),
        money(before.bank_total + erp::core::Decimal::parse("300.25")));
    EXPECT_EQ(visible_rows(erp::testing::data_table(page)).size(), 6U) << "six months";
    EXPECT_EQ(shown(), QStringList {});

    QTemporaryDir folder;
    boxes.files.push_back(folder.filePath(QStringLiteral("rapor.csv")));
    press(page, QStringLiteral("CSV Dışa Aktar"));
    EXPECT_EQ(shown(),
        (QStringList {
            "save_file|Raporu Kaydet|", "information|Raporlar|CSV raporu kaydedildi." }));
    QFile csv(folder.filePath(QStringLiteral("rapor.csv")));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    const QList<QByteArray> records = csv.readAll().split('\n');
    ASSERT_EQ(records.size(), 8) << "header, six months and the empty tail";
    EXPECT_EQ(records[0],
        "\xEF\xBB\xBF"
        "Dönem;Satış;Alış;Gelir;Gider;Net\r");
    // Local figures carry two decimals: 0.00 for a quiet month.
    EXPECT_TRUE(records[1].endsWith(".00\r")) << records[1].toStdString();
}

} // namespace
