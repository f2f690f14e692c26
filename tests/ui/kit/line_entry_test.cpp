// Enter in the line-entry rows of the document dialogs: it does what the row's "+ Satır Ekle"
// does, never saves the dialog and never presses a line's "Sil".
#include "presentation/qt/catalog_quotes/quote_dialog.h"
#include "presentation/qt/invoices/invoice_dialog.h"
#include "presentation/qt/orders/order_dialog.h"
#include "presentation/qt/widgets/form_dialog.h"
#include "support/form_field.h"
#include "support/screen_harness.h"
#include "ui/catalog_quotes/quote_samples.h"
#include "ui/invoices/invoice_samples.h"
#include "ui/orders/order_samples.h"

#include <QDialog>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

using namespace erp::presentation;
using erp::testing::form_field;
using erp::testing::press;
using erp::testing::row_count;
using erp::testing::ScriptedDialogService;
namespace invoice_samples = erp::testing::invoice_samples;

// Each dialog is opened whole: a save would go through its checks and close it accepted.
std::unique_ptr<QDialog> filled_invoice()
{
    // One party, one product and one warehouse are handed in and none is chosen here. The pressed
    // button puts the first line in the table, so a line's "Sil" exists by the time Enter is
    // tried.
    auto dialog = std::make_unique<InvoiceDialog>(QStringLiteral("sales"),
        std::vector { invoice_samples::party("M-1", "Ayşe Tasarım") },
        std::vector {
            invoice_samples::product("P-1", "Afiş Baskısı", "7.5", "12.25", "10", "ADET") },
        std::vector { invoice_samples::warehouse("D1", "Merkez") });
    form_field<QLineEdit>(*dialog, "Fatura No *")->setText(QStringLiteral("SF-1"));
    press(*dialog, "+ Satır Ekle");
    return dialog;
}

std::unique_ptr<QDialog> filled_order()
{
    // An order takes no warehouse, so the parties, the products, a number and one added line are
    // enough to fill it.
    auto dialog = std::make_unique<OrderDialog>(
        QStringLiteral("purchase"), erp::testing::order_parties(), erp::testing::order_products());
    form_field<QLineEdit>(*dialog, "Sipariş No:")->setText(QStringLiteral("SAT-1"));
    press(*dialog, "+ Satır Ekle");
    return dialog;
}

// The quote gets its number through the constructor, so typing a service is enough for its first
// line. The last argument is the callable for creating a party; it answers with an empty one.
std::unique_ptr<QDialog> filled_quote()
{
    auto dialog = std::make_unique<QuoteDialog>(erp::testing::quotes::customers(),
        erp::testing::quotes::catalogue(), QStringLiteral("TKL-1"),
        [](const PartyFormData&) { return erp::application::parties::PartySummary {}; });
    form_field<QLineEdit>(*dialog, "Hizmet:")->setText(QStringLiteral("Afiş"));
    press(*dialog, "+ Satır Ekle");
    // A second line waits in the form.
    form_field<QLineEdit>(*dialog, "Hizmet:")->setText(QStringLiteral("Broşür"));
    return dialog;
}

// The expected result is measured, not written down: for each dialog one copy has its button
// clicked, and its line count and number of boxes become the standard. Then each field is tried
// with both keys in a newly opened dialog, so no run inherits lines from another. The six invoice
// fields, for example, make twelve dialogs.
TEST(LineEntryTest, EnterInALineEntryRowAddsAsItsButtonAndNeverSaves)
{
    erp::testing::ui_app();
    ScriptedDialogService boxes;
    // Set before the first dialog is opened, so the clicked dialog and the ones tried by key are
    // built at the same moment.
    erp::testing::FixedClock clock(QDateTime(QDate(2026, 12, 27), QTime(10, 0)));
    struct Row {
        const char* dialog;
        std::function<std::unique_ptr<QDialog>()> open;
        std::vector<const char*> fields;
    };
    const Row rows[] = {
        { "invoice", filled_invoice,
            { "Ürün *", "Depo *", "Miktar *", "Birim Fiyat *", "İndirim %", "KDV %" } },
        { "order", filled_order, { "Ürün:", "Miktar:", "Birim Fiyat:" } },
        { "quote", filled_quote,
            { "Hizmet:", "Miktar:", "Birim:", "Liste Fiyatı:", "İndirim %:", "İndirim TL:",
                "KDV:" } },
    };
    for (const Row& row : rows) {
        // What the button does with the line the dialog holds typed.
        const std::unique_ptr<QDialog> clicked = row.open();
        press(*clicked, "+ Satır Ekle");
        const int lines = row_count(erp::testing::data_table(*clicked));
        // Includes any box shown while the dialog was being filled, as the count after each key
        // press does, so the two can be compared. The clear that follows lets the first key start
        // from zero.
        const std::size_t messages = boxes.calls().size();
        boxes.clear();
        for (const char* caption : row.fields) {
            // Qt has two codes for this key: Key_Return on the main block and Key_Enter on the
            // keypad, the latter sent with the keypad modifier. Handling just one would leave the
            // other to the dialog's default button.
            for (const Qt::Key key : { Qt::Key_Return, Qt::Key_Enter }) {
                SCOPED_TRACE(std::string(row.dialog) + " / " + caption);
                const std::unique_ptr<QDialog> dialog = row.open();
                // The dialog has to be shown for the later visibility check to mean anything, and
                // it is settled before the focus is moved, so that opening it does not move the
                // focus afterwards.
                dialog->show();
                erp::testing::settle();
                form_field<QWidget>(*dialog, caption)->setFocus();
                // Where the keys go: the field, or the line edit an editable choice types into.
                QWidget* focused = dialog->focusWidget();
                // Stops the test here, since a key click needs a widget to go to.
                ASSERT_NE(focused, nullptr);
                QTest::keyClick(
                    focused, key, key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
                // Both checks are needed: accepting would hide the dialog and set its result to 1,
                // while rejecting would hide it but leave the result at 0.
                EXPECT_TRUE(dialog->isVisible());
                EXPECT_EQ(dialog->result(), 0);
                // A lower count than the button gave means that Enter did nothing or pressed "Sil"
                // on the existing line.
                EXPECT_EQ(row_count(erp::testing::data_table(*dialog)), lines);
                EXPECT_EQ(boxes.calls().size(), messages);
                boxes.clear();
            }
        }
    }
}

// A dialog that asks for it: Enter in its row adds the typed line, and still never saves.
TEST(LineEntryTest, WithItsAddButtonEnterAddsTheTypedLine)
{
    erp::testing::ui_app();
    QDialog dialog;
    // The frame brings a "Kaydet" button of its own, which is where Enter could go if the row did
    // not take the key first.
    const FormDialog frame = form_dialog(dialog, "Satırlar", {}, {}, "Kaydet", 300);
    auto* name = new QLineEdit(&dialog);
    auto* add = new QPushButton("Ekle", &dialog);
    // Push buttons in a dialog are auto-default in Qt, which lets Enter press them. With that
    // switched off, the clicks counted below come from line_entry_row and not from the dialog's
    // own handling.
    add->setAutoDefault(false);
    frame.form->addRow("Satır:", name);
    frame.form->addRow(add);
    int added = 0;
    QObject::connect(add, &QPushButton::clicked, [&added] { ++added; });
    line_entry_row({ name }, add);
    dialog.show();
    name->setFocus();
    QTest::keyClick(name, Qt::Key_Return);
    QTest::keyClick(name, Qt::Key_Enter, Qt::KeypadModifier);
    // One click for each of the two keys; a key handled twice would give more.
    EXPECT_EQ(added, 2);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), 0);
}

} // namespace
