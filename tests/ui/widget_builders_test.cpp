#include "core/exceptions.h"
#include "presentation/qt/widgets/error_display.h"
#include "presentation/qt/widgets/record_list.h"
#include "presentation/qt/widgets/widget_builders.h"
#include "support/screen_harness.h"
#include "support/scripted_dialog_service.h"
#include "support/ui_app.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <stdexcept>

namespace erp::presentation {
namespace {

struct Account {
    QUuid id {};
    QString code {};
    QString name {};
    QString code_text() const { return code; }
    QString name_text() const { return name; }
};

class WidgetBuildersTest : public ::testing::Test {
protected:
    WidgetBuildersTest() { testing::ui_app(); }
};

TEST_F(WidgetBuildersTest, PageHeaderHoldsTitleSubtitleStretchAndActions)
{
    QWidget page;
    auto* root = new QVBoxLayout(&page);
    const PageHeader header = page_header(
        QStringLiteral("Kasa <b>Yönetimi</b>"), QStringLiteral("Kasalar ve hareketleri"));
    root->addLayout(header.header);

    EXPECT_EQ(header.header->objectName(), QStringLiteral("pageHeader"));
    ASSERT_EQ(header.header->count(), 3);
    auto* titles = qobject_cast<QVBoxLayout*>(header.header->itemAt(0)->layout());
    ASSERT_NE(titles, nullptr);
    EXPECT_NE(header.header->itemAt(1)->spacerItem(), nullptr);
    EXPECT_EQ(header.header->itemAt(2)->layout(), header.actions);
    EXPECT_EQ(header.actions->count(), 0);

    auto* title = qobject_cast<QLabel*>(titles->itemAt(0)->widget());
    auto* subtitle = qobject_cast<QLabel*>(titles->itemAt(1)->widget());
    ASSERT_TRUE(title && subtitle);
    EXPECT_EQ(title->objectName(), QStringLiteral("pageTitle"));
    EXPECT_EQ(title->text(), QStringLiteral("Kasa <b>Yönetimi</b>"));
    EXPECT_EQ(title->textFormat(), Qt::PlainText);
    EXPECT_EQ(subtitle->objectName(), QStringLiteral("pageSubtitle"));
    EXPECT_TRUE(subtitle->wordWrap());
    EXPECT_EQ(title->parentWidget(), &page);
}

TEST_F(WidgetBuildersTest, ButtonsCarryTheirObjectNameAndSlot)
{
    int clicks = 0;
    std::unique_ptr<QPushButton> primary(
        primary_button(QStringLiteral("Kaydet"), [&] { ++clicks; }));
    std::unique_ptr<QPushButton> normal(normal_button(QStringLiteral("Vazgeç")));
    EXPECT_EQ(primary->objectName(), QStringLiteral("primary"));
    EXPECT_EQ(normal->objectName(), QStringLiteral("secondary"));
    EXPECT_EQ(primary->minimumHeight(), 38);
    EXPECT_EQ(normal->minimumHeight(), 38);
    EXPECT_EQ(primary->text(), QStringLiteral("Kaydet"));
    primary->click();
    primary->click();
    normal->click();
    EXPECT_EQ(clicks, 2);
}

TEST_F(WidgetBuildersTest, ARecordListIsAnEmptyReadOnlyListTable)
{
    QWidget page;
    page.resize(1600, 600);
    page.show();
    auto* list = new RecordList<Account>({ { QStringLiteral("Kod"), &Account::code_text },
                                              { QStringLiteral("Ad"), &Account::name_text },
                                              { QStringLiteral("Bakiye"), &Account::code_text, true } },
        1, &page);
    QTableView* table = list->table();
    EXPECT_EQ(table->objectName(), QStringLiteral("dataTable"));
    EXPECT_EQ(erp::testing::row_count(*table), 0);
    ASSERT_EQ(table->model()->columnCount(), 3);
    EXPECT_EQ(erp::testing::header_texts(*table)[2], QStringLiteral("Bakiye"));
    EXPECT_EQ(table->selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_EQ(table->selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_EQ(table->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_TRUE(table->alternatingRowColors());
    EXPECT_TRUE(table->verticalHeader()->isHidden());
    // Columns fit their contents, the stretch column takes the spare width.
    table->resize(900, 200);
    table->show();
    erp::testing::settle();
    const QHeaderView* header = table->horizontalHeader();
    EXPECT_EQ(header->sectionSize(0), header->sectionSizeHint(0) + 1);
    EXPECT_EQ(header->sectionSize(0) + header->sectionSize(1) + header->sectionSize(2),
        table->viewport()->width());

    // A stretch column that is not there: every column keeps its contents' width.
    auto* plain = new RecordList<Account>({ { QStringLiteral("A"), &Account::code_text } }, 4, &page);
    plain->table()->resize(900, 200);
    plain->table()->show();
    erp::testing::settle();
    EXPECT_EQ(plain->table()->horizontalHeader()->sectionSize(0),
        plain->table()->horizontalHeader()->sectionSizeHint(0) + 1);
}

TEST_F(WidgetBuildersTest, RowIdsLiveOnTheFirstCell)
{
    QWidget page;
    auto* list = new RecordList<Account>(
        { { QStringLiteral("Kod"), &Account::code_text }, { QStringLiteral("Ad"), &Account::name_text } },
        {}, &page);
    list->fill({ { .id = QUuid::createUuid(), .code = "K-1" }, { .id = QUuid::createUuid(), .code = "K-2" } });
    const QTableView& table = *list->table();
    EXPECT_EQ(erp::testing::cell_data(table, 1, 0, Qt::UserRole).toUuid(), list->records()[1].id);
    EXPECT_FALSE(erp::testing::cell_data(table, 1, 1, Qt::UserRole).isValid());
    EXPECT_EQ(list->selected_id(), std::nullopt);
    erp::testing::select_row(*list->table(), 0);
    EXPECT_EQ(list->selected_id(), list->records()[0].id);
}

TEST_F(WidgetBuildersTest, CardIsANamedFrameWithItsLayout)
{
    const Card card = card_widget();
    std::unique_ptr<QFrame> owner(card.frame);
    EXPECT_EQ(card.frame->objectName(), QStringLiteral("card"));
    EXPECT_EQ(card.frame->layout(), card.layout);
}

TEST_F(WidgetBuildersTest, ShowErrorWarnsForOwnErrorsAndReportsOthersAsCritical)
{
    ScriptedDialogService answers;
    QWidget parent;
    show_error(&parent, QStringLiteral("Fiyat Teklifi"),
        core::BusinessRuleError(QStringLiteral("Bu teklif numarası daha önce kullanılmış.")));
    show_error(&parent, QStringLiteral("Kasa"), std::runtime_error("bağlantı koptu"));
    try {
        throw 42;
    } catch (...) {
        show_error(&parent, QStringLiteral("Stok"), std::current_exception());
    }
    try {
        throw core::ValidationError(QStringLiteral("Kasa adı zorunludur."));
    } catch (...) {
        show_error(&parent, QStringLiteral("Kasa"), std::current_exception());
    }

    const auto& calls = answers.calls();
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].kind, QStringLiteral("warning"));
    EXPECT_EQ(calls[0].title, QStringLiteral("Fiyat Teklifi"));
    EXPECT_EQ(calls[0].text, QStringLiteral("Bu teklif numarası daha önce kullanılmış."));
    EXPECT_EQ(calls[0].parent, &parent);
    EXPECT_EQ(calls[1].kind, QStringLiteral("critical"));
    EXPECT_EQ(calls[1].text, QStringLiteral("İşlem tamamlanamadı: bağlantı koptu"));
    EXPECT_EQ(calls[2].kind, QStringLiteral("critical"));
    EXPECT_TRUE(calls[2].text.startsWith(QStringLiteral("İşlem tamamlanamadı: ")));
    EXPECT_EQ(calls[3].kind, QStringLiteral("warning"));
    EXPECT_EQ(calls[3].text, QStringLiteral("Kasa adı zorunludur."));
}

} // namespace
} // namespace erp::presentation
