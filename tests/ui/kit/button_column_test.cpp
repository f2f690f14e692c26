// The buttons a list draws in a column: seen on a selected row in every design, and silent
// when the list loses the focus or takes keys (no warning of Qt's editor machinery).
#include "presentation/qt/theme_manager.h"
#include "presentation/qt/themes.h"
#include "presentation/qt/widgets/button_column.h"
#include "presentation/qt/widgets/record_list.h"
#include "support/screen_harness.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

using namespace erp::presentation;

struct Party {
    QUuid id = QUuid::createUuid();
    QString name;
};

QStringList& messages()
{
    static QStringList log;
    return log;
}

void collect(QtMsgType, const QMessageLogContext&, const QString& text)
{
    messages().append(text);
}

RecordList<Party>* party_list(QWidget* parent, bool primary)
{
    auto* list = new RecordList<Party>(
        { { .header = "Firma", .text = [](const Party& p) { return p.name; } },
            { .header = "İşlem", .text = {}, .button = [](const Party&) { return true; } } },
        0, parent);
    new ButtonColumn(list->table(), 1, QStringLiteral("Tahsilat Gir"), primary, [](int) {});
    list->fill({ { .name = "Anadolu Reklam" }, { .name = "Boğaziçi Matbaa" } });
    return list;
}

// Tabs switched, the focus moved away, Tab, Enter and Escape in a list: nothing is printed.
TEST(ButtonColumnTest, AListThatLosesTheFocusOrTakesKeysPrintsNoWarning)
{
    erp::testing::ui_app();
    QWidget page;
    auto* layout = new QVBoxLayout(&page);
    auto* search = new QLineEdit(&page);
    layout->addWidget(search);
    auto* tabs = new QTabWidget(&page);
    layout->addWidget(tabs);
    RecordList<Party>* first = party_list(tabs, true);
    RecordList<Party>* second = party_list(tabs, false);
    tabs->addTab(first->table(), QStringLiteral("Bir"));
    tabs->addTab(second->table(), QStringLiteral("İki"));
    page.resize(640, 400);
    page.show();
    QApplication::setActiveWindow(&page);
    erp::testing::settle();

    messages().clear();
    const QtMessageHandler previous = qInstallMessageHandler(collect);
    for (QTableView* table : { first->table(), second->table() }) {
        tabs->setCurrentWidget(table);
        erp::testing::select_row(*table, 0);
        table->setFocus();
        erp::testing::settle();
        table->setCurrentIndex(table->model()->index(0, 0));
        for (const Qt::Key key : { Qt::Key_Escape, Qt::Key_Return, Qt::Key_Tab }) {
            QTest::keyClick(table, key);
        }
        search->setFocus();
        erp::testing::settle();
    }
    tabs->setCurrentIndex(0);
    erp::testing::settle();
    qInstallMessageHandler(previous);
    EXPECT_TRUE(messages().isEmpty()) << messages().join('\n').toStdString();
}

// On the selected row the button stands out from the highlight in every design: its face is
// far from the colour of the highlighted cell beside it (a primary button wears the accent).
TEST(ButtonColumnTest, TheButtonOfTheSelectedRowStandsOutOfTheHighlightInEveryDesign)
{
    erp::testing::ui_app();
    ThemeManager themes;
    for (const auto& [design, record] : THEMES) {
        SCOPED_TRACE(design.toStdString());
        themes.set_theme(design);
        for (const bool primary : { true, false }) {
            QWidget page;
            auto* layout = new QVBoxLayout(&page);
            RecordList<Party>* list = party_list(&page, primary);
            layout->addWidget(list->table());
            page.resize(640, 300);
            page.show();
            erp::testing::settle();
            QTableView& table = *list->table();
            erp::testing::select_row(table, 0);
            table.setFocus();
            erp::testing::settle();
            const QRect name = table.visualRect(table.model()->index(0, 0));
            const QRect button = table.visualRect(table.model()->index(0, 1));
            const QImage shown = table.viewport()->grab().toImage();
            // A point of the button's face left of its text, and one of the highlight.
            const QColor face = shown.pixelColor(button.left() + 12, button.center().y());
            const QColor highlight = shown.pixelColor(name.right() - 4, name.center().y());
            const int difference = std::abs(face.red() - highlight.red())
                + std::abs(face.green() - highlight.green())
                + std::abs(face.blue() - highlight.blue());
            EXPECT_GT(difference, 90) << (primary ? "primary " : "secondary ")
                                      << face.name().toStdString() << " on "
                                      << highlight.name().toStdString();
        }
    }
}

} // namespace
