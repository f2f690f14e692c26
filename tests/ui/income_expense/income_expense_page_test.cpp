// The income and expense page over fake callables: what it calls and with which records, what
// it shows (cells, cards, footer, buttons), and the refusals it reports.
#include "core/exceptions.h"
#include "income_expense_samples.h"
#include "presentation/qt/income_expense/income_expense_category_dialog.h"
#include "presentation/qt/income_expense/income_expense_entry_dialog.h"
#include "presentation/qt/income_expense/income_expense_page.h"
#include "presentation/qt/income_expense/income_expense_texts.h"
#include "presentation/qt/income_expense/personal_expense_reimbursement_dialog.h"
#include "presentation/qt/theme_manager.h"
#include "presentation/qt/themes.h"
#include "support/form_field.h"
#include "support/local_zone.h"
#include "support/page_test.h"
#include "support/screen_harness.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

using namespace erp::presentation;
using namespace erp::testing::income_expense;
using erp::testing::dec;
using erp::testing::DialogAnswers;
using erp::testing::form_field;
using erp::testing::press;
using erp::testing::settle;
using erp::testing::visible_rows;

// Fake callables: they record their calls and answer from the fields; every write first
// throws through `refuse` when it is set, every read through `refuse_read`.
struct FakeBook {
    // Members are initialised in declaration order and the five lists below are copied from
    // `book`, so it has to stay first. A test that changes a list leaves `book` as it was and can
    // restore the list from it.
    Book book;
    std::vector<IncomeExpenseCategorySummary> categories = book.categories();
    IncomeExpenseOverview overview = book.overview();
    std::vector<CashAccountSummary> boxes = book.boxes();
    std::vector<BankAccountSummary> banks = book.banks();
    std::vector<CreditCardSummary> cards = book.cards();
    // Empty by default, which lets writes through. A test assigns a callable that throws to make
    // them fail, and assigns `{}` to let them pass again.
    std::function<void()> refuse;
    std::function<void()> refuse_read;
    // What the entry writes answer, when it differs from what a read gives.
    std::optional<IncomeExpenseOverview> written;
    // Names of the reads in call order. Only the overview and the categories are logged; the three
    // account lists are not, so an empty list here says nothing about those. A refused read is
    // logged too, because the name is appended before `refuse_read` runs.
    QStringList reads;
    // This list and the four below are filled only after `change()` returns, so a refused write
    // leaves no record and their sizes count the writes that went through.
    std::vector<IncomeExpenseCategoryFormData> created_categories;
    std::vector<IncomeExpenseEntryFormData> created;
    std::vector<std::pair<QUuid, IncomeExpenseEntryFormData>> updated;
    std::vector<QUuid> deleted;
    std::vector<std::pair<QUuid, PersonalExpenseReimbursementFormData>> reimbursed;

    // The lambdas hold `this`, so the fake must stay at its address for as long as a page uses
    // them. They look at the fields when called, which is why a test can change lists, refusals or
    // answers after the page is open.
    IncomeExpensePageCallables callables()
    {
        const auto read = [this](const char* what) {
            reads.append(QString::fromLatin1(what));
            if (refuse_read) {
                refuse_read();
            }
        };
        const auto change = [this] {
            if (refuse) {
                refuse();
            }
        };
        return {
            .get_overview =
                [this, read] {
                    read("overview");
                    return overview;
                },
            .list_categories =
                [this, read] {
                    read("categories");
                    return categories;
                },
            .list_cash_accounts = [this] { return boxes; },
            .list_bank_accounts = [this] { return banks; },
            .list_credit_cards = [this] { return cards; },
            .create_category =
                [this, change](const IncomeExpenseCategoryFormData& form) {
                    change();
                    created_categories.push_back(form);
                    // Answers an existing category rather than the one just sent, and calls
                    // `front()`, so `categories` must not be empty when a test saves a category.
                    return categories.front();
                },
            .create_entry =
                [this, change](const IncomeExpenseEntryFormData& form) {
                    change();
                    created.push_back(form);
                    // The fake never adds the new entry to `overview`. Unless a test sets
                    // `written`, a successful write answers the same book as before, and the page
                    // goes on showing the same rows.
                    return written.value_or(overview);
                },
            .update_entry =
                [this, change](const QUuid& id, const IncomeExpenseEntryFormData& form) {
                    change();
                    updated.emplace_back(id, form);
                    return written.value_or(overview);
                },
            .delete_entry =
                [this, change](const QUuid& id) {
                    change();
                    deleted.push_back(id);
                    return written.value_or(overview);
                },
            .reimburse_personal_expense =
                [this, change](const QUuid& id, const PersonalExpenseReimbursementFormData& form) {
                    change();
                    reimbursed.emplace_back(id, form);
                    return written.value_or(overview);
                },
        };
    }
};

class IncomeExpensePageTest : public erp::testing::PageTest<IncomeExpensePage, FakeBook> {
protected:
    IncomeExpensePageTest()
        : PageTest({ 1440, 900 })
    {
    }

    // The mode changes the page's wording and buttons: the default "all" offers the three add
    // buttons, while "payments", used by one test below, hides them.
    std::unique_ptr<IncomeExpensePage> open(const QString& mode = QStringLiteral("all"))
    {
        return PageTest::open(QStringLiteral("Gelir / Gider Yönetimi"), QString(), mode);
    }

    // Card values in child order, which the tests rely on by position: 0 is income, 1 expense, 2
    // net and 3 the payables. A card inserted between them would shift the indexes used below.
    static QStringList cards(QWidget& page)
    {
        QStringList values;
        for (const QLabel* label : page.findChildren<QLabel*>(QStringLiteral("metricValue"))) {
            values.append(label->text());
        }
        return values;
    }
    // The type filter (0) or the currency filter (1).
    static QComboBox* filter(QWidget& page, int index)
    {
        // The box is looked up by the wording of its "all" item, not by its current choice, so the
        // helper still finds it after a test has picked a currency or a type. Rewording that item
        // breaks the lookup.
        return erp::testing::filter_box(
            page, index == 0 ? QStringLiteral("Tüm İşlemler") : QStringLiteral("Tüm Para Birimleri"));
    }
    // Selects the row whose description is `description`.
    static void choose(QWidget& page, const char* description)
    {
        // Column 6 is the description; the first match wins. A miss is reported without stopping
        // the test, so the steps after it would run on whatever selection was there before.
        QTableView& list = table(page);
        for (int row = 0; row < erp::testing::row_count(list); ++row) {
            if (erp::testing::cell(list, row, 6) == description) {
                erp::testing::select_row(list, row);
                return;
            }
        }
        ADD_FAILURE() << "no row " << description;
    }

    // Takes the message boxes recorded so far, each as "kind|title|text". Taking empties the
    // record, so a second call gives only what appeared since the first, and tests can compare
    // whole lists after each press.
    QStringList shown() { return boxes.take_summaries(); }

    // Scripted replies to modal dialogs. They must be queued before the press that opens the
    // dialog, because that press does not return until the dialog is closed.
    DialogAnswers answers;
};

TEST_F(IncomeExpensePageTest, BuildingThePageOpensNoWindowOfItsOwn)
{
    // Created before the page so that it also sees a window that appears while the page is being
    // built. In Qt a widget shown before it has a parent becomes a window of its own.
    const erp::testing::ShownWindows windows;
    auto page = open();
    EXPECT_EQ(windows.seen(), QStringList());
    for (QWidget* window : QApplication::topLevelWidgets()) {
        EXPECT_FALSE(window->isVisible()) << window->metaObject()->className();
    }
    // A child widget counts as visible only when its ancestors are shown, so the buttons can be
    // checked only after this.
    page->show();
    for (const char* text : { "+ Yeni Kategori", "+ Gelir Ekle", "+ Gider Ekle" }) {
        EXPECT_TRUE(erp::testing::find_button(*page, QString::fromUtf8(text))->isVisible()) << text;
    }
    EXPECT_EQ(windows.seen().size(), 1) << "the page alone";
}

TEST_F(IncomeExpensePageTest, TheRowsCardsAndFooterOfTheBook)
{
    // Set before the page opens, because dates are shown in local time. The second entry is stored
    // at 14:35:27.250 and has to appear as 17:35 in its row.
    const erp::testing::LocalZone istanbul("Europe/Istanbul"); // UTC+3 all year
    auto page = open();
    // Opening reads the categories first and then the overview, once each.
    EXPECT_EQ(fake.reads, (QStringList { "categories", "overview" }));
    EXPECT_EQ(erp::testing::header_texts(table(*page)),
        (QStringList { "Tarih", "Tür", "Kategori", "Ödeme Kaynağı", "Ödeyen / Alacaklı", "Belge No",
            "Açıklama", "Tutar", "Kalan Ödenecek", "Para Birimi" }));
    const auto rows = visible_rows(table(*page));
    // An assertion that stops the test, since the lines below index rows up to 7 and would read
    // past the end of a shorter list.
    ASSERT_EQ(rows.size(), 8U);
    EXPECT_EQ(rows[0],
        (QStringList { "12.03.2026 17:35", "Gelir", "IS-TAHSILAT · İş Tahsilatları",
            "Otomatik kayıt", "", "IS-2026-0142", "Kurumsal kimlik ve ambalaj tasarımı tahsilatı",
            "₺42.500,00", "", "TRY" }));
    // A personal expense of 1000 with 600 still owed: the amount column keeps the full sum and the
    // next one shows only the remainder.
    EXPECT_EQ(rows[1],
        (QStringList { "12.03.2026 17:35", "Gider", "OFIS-GIDER · Ofis Giderleri", "Şahıs cebinden",
            "Ayşe Yılmaz", "FİŞ-3321", "Kırtasiye ve yazıcı toneri", "₺1.000,00", "₺600,00",
            "TRY" }));
    EXPECT_EQ(rows[3][3], "Kredi kartı · Lale Ticaret Bankası · Şirket Kartı · **** 4421");
    // Lira and dollar have a symbol, pounds are written with their code in front, and gold is a
    // weight with "gr" behind. Thousands take a dot and decimals a comma.
    EXPECT_EQ(rows[4][7], "GBP1.250,75");
    EXPECT_EQ(rows[6][7], "2,50 gr");
    EXPECT_EQ(rows[7][8], ""); // paid back in full
    // The id travels in the user role of the first column, and row 1 carries the id of entry 1, so
    // the table keeps the order of the overview.
    EXPECT_EQ(erp::testing::cell_data(table(*page), 1, 0, Qt::UserRole).toUuid(), fake.overview.entries[1].id);
    EXPECT_EQ(erp::testing::cell_data(table(*page), 1, 7, Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight | Qt::AlignVCenter));
    // Income rows green, expense rows red, every cell.
    EXPECT_EQ(erp::testing::cell_data(table(*page), 0, 9, Qt::BackgroundRole).value<QBrush>().color(), QColor("#163d2a"));
    EXPECT_EQ(erp::testing::cell_data(table(*page), 0, 3, Qt::ForegroundRole).value<QBrush>().color(), QColor("#b8f2c8"));
    EXPECT_EQ(erp::testing::cell_data(table(*page), 1, 5, Qt::BackgroundRole).value<QBrush>().color(), QColor("#4a1e24"));
    EXPECT_EQ(erp::testing::cell_data(table(*page), 1, 0, Qt::ForegroundRole).value<QBrush>().color(), QColor("#ffb8b8"));

    EXPECT_EQ(footer(*page), "8 hareket · Toplam 8 kayıt");
    // Each total has one line per currency, ordered by code, with a zero line where a currency has
    // entries only on the other side. Net is income less expense: 42.500 - 12.650 = 29.850 lira,
    // and 0 - 50 = -50 dollars. The last card adds up debts per currency and counts the creditors.
    EXPECT_EQ(cards(*page),
        (QStringList { "GBP1.250,75\n₺42.500,00\n$0,00\n0,00 gr",
            "GBP0,00\n₺12.650,00\n$50,00\n2,50 gr", "GBP1.250,75\n₺29.850,00\n$-50,00\n-2,50 gr",
            "₺600,00 · $50,00\n2 alacaklı" }));
    // The payables card is the last one. Its tooltip splits the card's totals by person, and the
    // text is wrapped in "qt" tags so that the line break is rendered as rich text.
    const auto* payables = page->findChildren<QLabel*>(QStringLiteral("metricValue")).back();
    EXPECT_EQ(payables->toolTip(), "<qt>Ayşe Yılmaz: ₺600,00<br>Mehmet Kaya: $50,00</qt>");
    // The choices come from the currencies of the entries, sorted by code after the "all" item.
    // The refresh test further down relies on an unused currency dropping out.
    QStringList currencies;
    for (int i = 0; i < filter(*page, 1)->count(); ++i) {
        currencies.append(filter(*page, 1)->itemText(i));
    }
    EXPECT_EQ(currencies, (QStringList { "Tüm Para Birimleri", "GBP", "TRY", "USD", "XAU" }));
}

TEST_F(IncomeExpensePageTest, ThePaymentSourceOfEachKindOfEntry)
{
    const Book book;
    // The bare records have a channel but no account details, so the text must fall back to a
    // general word such as "Banka hesabı" or "Kart" and leave no empty part around the separator.
    IncomeExpenseEntrySummary bare_bank = entry(book.other_income, { .channel = "bank" });
    IncomeExpenseEntrySummary bare_card = entry(book.office, { .channel = "credit_card" });
    IncomeExpenseEntrySummary bare_cash = entry(book.office, { .channel = "cash" });
    // A name without a code is shown alone. With both, as in the last case, the code comes first:
    // "KASA-TL-01 · Merkez TL Kasası".
    IncomeExpenseEntrySummary named_only = bare_cash;
    named_only.cash_account_name = "Merkez Kasa";
    // The source outranks the channel: an entry made by a job settlement reads as automatic even
    // though its channel is personal.
    IncomeExpenseEntrySummary automatic_personal
        = entry(book.office, { .channel = "personal", .source = "job_settlement" });
    // A null source must not count as automatic, so the channel still decides and the text says
    // the expense is not yet paid.
    IncomeExpenseEntrySummary unsourced
        = entry(book.office, { .channel = "payable", .source = nullptr });
    const std::pair<IncomeExpenseEntrySummary, const char*> cases[] = {
        { automatic_personal, "Otomatik kayıt" },
        { unsourced, "Henüz ödenmedi" },
        { entry(book.office, { .channel = "barter" }), "Takas / Mahsuplaşma" },
        { bare_bank, "Banka · Banka hesabı" },
        { bare_card, "Kredi kartı · Kart" },
        { bare_cash, "Kasa" },
        { named_only, "Merkez Kasa" },
        { entry(book.office, {}, book.main_box), "KASA-TL-01 · Merkez TL Kasası" },
    };
    for (const auto& [record, text] : cases) {
        EXPECT_EQ(payment_source_text(record), QString::fromUtf8(text)) << text;
    }
}

TEST_F(IncomeExpensePageTest, TheSelectionDecidesTheButtons)
{
    auto page = open();
    for (const char* text : { "Düzenle", "Yanlış Kaydı Sil", "Borcu Öde" }) {
        EXPECT_FALSE(enabled(*page, text)) << text;
    }
    // `edits` covers both editing and deleting, which go on and off together and are closed to
    // automatic entries. `pays` needs a remainder above zero: 600.00 opens it, while a fully
    // repaid expense and a barter entry do not.
    const struct {
        const char* row;
        bool edits;
        bool pays;
    } cases[] = {
        { "Kurumsal kimlik ve ambalaj tasarımı tahsilatı", false, false }, // automatic
        { "Kırtasiye ve yazıcı toneri", true, true }, // 600.00 still owed
        { "Kargo ücreti (ödendi)", true, false }, // paid back in full
        { "Matbaa ile baskı karşılığı mahsuplaşma", true, false },
    };
    // One page serves all the cases, so each selection also has to undo the button states left by
    // the one before it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        choose(*page, c.row);
        EXPECT_EQ(enabled(*page, "Düzenle"), c.edits);
        EXPECT_EQ(enabled(*page, "Yanlış Kaydı Sil"), c.edits);
        EXPECT_EQ(enabled(*page, "Borcu Öde"), c.pays);
        for (const char* text : { "+ Yeni Kategori", "+ Gelir Ekle", "+ Gider Ekle" }) {
            EXPECT_TRUE(enabled(*page, text)) << text;
        }
    }
}

TEST_F(IncomeExpensePageTest, FiltersChangeTheTotalsButNotThePayables)
{
    auto page = open();
    // The items carry the currency code as data. A missing code gives index -1, which would clear
    // the choice, and the footer check below would then fail.
    filter(*page, 1)->setCurrentIndex(filter(*page, 1)->findData("USD"));
    EXPECT_EQ(footer(*page), "1 hareket · Toplam 8 kayıt");
    // With one currency chosen the first three cards shrink to a single line: 0 in, 50 out, -50
    // net. The payables still show lira and dollars, since the debts do not depend on the filter.
    EXPECT_EQ(cards(*page),
        (QStringList { "$0,00", "$50,00", "$-50,00", "₺600,00 · $50,00\n2 alacaklı" }));

    // The currency goes back to "all" first because the filters combine. The two income rows are
    // the lira collection and the pound one, and with dollars still chosen none would remain.
    filter(*page, 1)->setCurrentIndex(0);
    filter(*page, 0)->setCurrentIndex(filter(*page, 0)->findData("income"));
    EXPECT_EQ(footer(*page), "2 hareket · Toplam 8 kayıt");

    filter(*page, 0)->setCurrentIndex(0);
    auto* search = page->findChild<QLineEdit*>();
    // Code and name of the category, the payment source, the person, the document and the
    // description are searched, case-folded.
    const std::pair<const char*, std::size_t> searches[] = {
        { "ofis-gider ofis", 4 },
        { "ŞAHIS cebinden", 2 },
        { "mehmet", 1 },
        { "sm-7781", 1 },
        { "  toner ", 1 },
        { "4421", 1 },
        { "gelir", 1 },
        { "yok böyle", 0 },
    };
    for (const auto& [text, count] : searches) {
        search->setText(QString::fromUtf8(text));
        EXPECT_EQ(visible_rows(table(*page)).size(), count) << text;
    }
    search->setText("yok böyle");
    // With no rows there is no currency to list, so the card falls back to a single zero in lira
    // instead of going blank.
    EXPECT_EQ(cards(*page)[0], "₺0,00");
    EXPECT_EQ(footer(*page), "0 hareket · Toplam 8 kayıt");
}

TEST_F(IncomeExpensePageTest, ACurrencyGoneAfterARefreshFallsBackToAll)
{
    auto page = open();
    filter(*page, 1)->setCurrentIndex(filter(*page, 1)->findData("GBP"));
    EXPECT_EQ(footer(*page), "1 hareket · Toplam 8 kayıt");
    // The only pound entry goes while pounds are still the chosen filter. Had the page kept that
    // choice, the table would be empty; instead it must show the 7 entries left.
    std::erase_if(fake.overview.entries, [](const auto& e) { return e.currency == "GBP"; });
    fake.overview.personal_payables.clear();
    page->refresh();
    settle();
    EXPECT_EQ(filter(*page, 1)->currentText(), "Tüm Para Birimleri");
    EXPECT_EQ(footer(*page), "7 hareket · Toplam 7 kayıt");
    // With no debts the card is a plain zero without the creditor line, and the tooltip is empty
    // rather than left over from the earlier overview.
    EXPECT_EQ(cards(*page)[3], "₺0,00");
    const auto* payables = page->findChildren<QLabel*>(QStringLiteral("metricValue")).back();
    EXPECT_TRUE(payables->toolTip().isEmpty());

    filter(*page, 1)->setCurrentIndex(filter(*page, 1)->findData("USD"));
    page->refresh();
    EXPECT_EQ(filter(*page, 1)->currentText(), "USD"); // still there: kept
}

TEST_F(IncomeExpensePageTest, AutomaticEntriesAreCorrectedWhereTheyWereMade)
{
    auto page = open();
    choose(*page, "Kurumsal kimlik ve ambalaj tasarımı tahsilatı");
    QTableView& list = table(*page);
    // The edit button is disabled for an automatic entry, so a double click is the way left to ask
    // for an edit. It must meet the same rule: a message and no dialog.
    erp::testing::double_click_row(list, list.currentIndex().row());
    EXPECT_EQ(shown(),
        QStringList { "information|Gelir / Gider|Bu kayıt otomatik oluştu. Düzeltmeyi ilgili iş, "
                      "tahsilat veya ödeme ekranından yapın." });
    EXPECT_TRUE(answers.seen().isEmpty());
    EXPECT_TRUE(fake.updated.empty());
}

TEST_F(IncomeExpensePageTest, NewEntriesAreSavedAndReportedByChannel)
{
    auto page = open();
    const struct {
        const char* button;
        const char* channel;
        const char* message;
    } cases[] = {
        { "+ Gider Ekle", "personal",
            "Gider kaydı oluşturuldu. Şirket kasası değişmedi; Zeynep Arslan için şirket borcu "
            "kaydedildi." },
        { "+ Gider Ekle", "payable",
            "Gider ve ödenecek şirket borcu kaydedildi. Henüz kasa çıkışı yapılmadı." },
        { "+ Gider Ekle", "barter",
            "Takas/mahsuplaşma kaydı oluşturuldu. Şirket kasası değişmedi." },
        { "+ Gider Ekle", "cash", "Gider kaydı ve kasa hareketi oluşturuldu." },
        { "+ Gelir Ekle", "bank", "Gelir kaydı ve kasa hareketi oluşturuldu." },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.channel);
        // The same page and fake run through all the cases, so the records are cleared to let each
        // pass count only its own save and reads.
        fake.created.clear();
        fake.reads.clear();
        answers.answer_as<IncomeExpenseEntryDialog>([&](IncomeExpenseEntryDialog& dialog) {
            auto* channel = form_field<QComboBox>(dialog, "Ödeme Kaynağı *");
            // The channel is set before the name because it decides whether the person's field is
            // visible at all.
            channel->setCurrentIndex(channel->findData(QString::fromLatin1(c.channel)));
            if (auto* person = dialog.findChild<QLineEdit*>(); person && person->isVisible()) {
                // The blanks around the name are there on purpose: the message for the personal
                // channel must read "Zeynep Arslan için", without them.
                person->setText("  Zeynep Arslan ");
            }
            form_field<QDoubleSpinBox>(dialog, "Tutar *")->setValue(1250.5);
            press(dialog, "Kaydet");
        });
        press(*page, c.button);
        ASSERT_EQ(fake.created.size(), 1U);
        EXPECT_EQ(fake.created[0].payment_channel, c.channel);
        // The spin box works in doubles, but the form must hold the exact decimal: 1250.5 becomes
        // 1250.50.
        EXPECT_EQ(fake.created[0].amount, dec("1250.50"));
        EXPECT_TRUE(fake.reads.isEmpty()) << "the answer is shown";
        EXPECT_EQ(shown(),
            QStringList {
                QStringLiteral("information|Gelir / Gider|") + QString::fromUtf8(c.message) });
    }
    // The last case is the income one. The script picks no bank, so the id saved is that of the
    // first bank, which the dialog preselects.
    EXPECT_EQ(fake.created.back().entry_type, "income");
    EXPECT_EQ(fake.created.back().bank_account_id, fake.banks[0].id);
}

TEST_F(IncomeExpensePageTest, NoDialogWithoutACategoryOrAnAccountForIncome)
{
    // Only an expense category is left, and it is set before opening because the page reads its
    // categories then.
    fake.categories = { fake.book.office };
    auto page = open();
    press(*page, "+ Gelir Ekle");
    EXPECT_EQ(shown(),
        QStringList {
            "information|Gelir / Gider|Bu işlem türü için kullanılabilir kategori bulunamadı." });

    // The categories come back so that only the accounts can now stop the income. The refresh
    // below is needed for the page to pick them up.
    fake.categories = fake.book.categories();
    fake.boxes = { fake.book.old_box }; // passive only
    fake.banks.clear();
    page->refresh();
    press(*page, "+ Gelir Ekle");
    EXPECT_EQ(shown(),
        QStringList { "information|Gelir / Gider|Gelir kaydı için en az bir aktif kasa veya banka "
                      "hesabı bulunmalıdır." });
    EXPECT_TRUE(answers.seen().isEmpty());

    // An expense still opens, with only the active lists.
    answers.answer_as<IncomeExpenseEntryDialog>([](IncomeExpenseEntryDialog& dialog) {
        // The one cash box is passive, so the list is empty, yet the dialog opens: an expense can
        // also be recorded without an account, for example as payable. The categories offered are
        // the three for expenses.
        EXPECT_EQ(form_field<QComboBox>(dialog, "Kasa *")->count(), 0);
        EXPECT_EQ(form_field<QComboBox>(dialog, "Kategori *")->count(), 3);
        dialog.reject();
    });
    press(*page, "+ Gider Ekle");
    EXPECT_TRUE(fake.created.empty());
}

TEST_F(IncomeExpensePageTest, AnEditSavesTheEntryWithItsStoredTimeWhenUntouched)
{
    auto page = open();
    choose(*page, "Kırtasiye ve yazıcı toneri");
    // A reference into the fake's own overview. It stays valid through the save, because the fake
    // only records the update and leaves the entries alone.
    const IncomeExpenseEntrySummary& stored = fake.overview.entries[1];
    answers.answer_as<IncomeExpenseEntryDialog>([](IncomeExpenseEntryDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Gider Kaydı Düzenle");
        form_field<QLineEdit>(dialog, "Belge No")->setText("FİŞ-3322");
        press(dialog, "Kaydet");
    });
    press(*page, "Düzenle");
    ASSERT_EQ(fake.updated.size(), 1U);
    EXPECT_EQ(fake.updated[0].first, stored.id);
    const IncomeExpenseEntryFormData& form = fake.updated[0].second;
    EXPECT_EQ(form.entry_date, stored.entry_date);
    // The table shows only minutes. A time rebuilt from such a display would come back as
    // 14:35:00, so the seconds and milliseconds prove that the stored value was passed through.
    EXPECT_EQ(form.entry_date.time(), QTime(14, 35, 27, 250));
    EXPECT_EQ(form.payment_channel, "personal");
    EXPECT_EQ(form.paid_by_name, "Ayşe Yılmaz");
    EXPECT_EQ(form.document_no, "FİŞ-3322");
    // The full amount of the expense, not the 600 still owed on it.
    EXPECT_EQ(form.amount, dec("1000"));
    EXPECT_EQ(shown(),
        QStringList { "information|Gelir / Gider|Kayıt ve bağlı kasa hareketi güncellendi." });
}

TEST_F(IncomeExpensePageTest, ADeleteAsksFirstWithNoAsTheDefault)
{
    auto page = open();
    choose(*page, "Kırtasiye ve yazıcı toneri");
    // The scripted reply to the question: false is No, which must leave the entry alone, and true
    // is Yes.
    boxes.answers = { false };
    press(*page, "Yanlış Kaydı Sil");
    EXPECT_TRUE(fake.deleted.empty());
    EXPECT_EQ(shown(),
        QStringList { "question|Yanlış Kaydı Sil|Bu gelir/gider kaydı ve ona bağlı kasa "
                      "hareketleri geri alınacak.\n\nDevam etmek istiyor musunuz?" });
    boxes.answers = { true };
    // The row is not chosen again, so answering No must also have kept the selection.
    press(*page, "Yanlış Kaydı Sil");
    EXPECT_EQ(fake.deleted, std::vector { fake.overview.entries[1].id });
    // The question is asked again on the second press, so the list holds two boxes and only the
    // last one is the result.
    EXPECT_EQ(shown().back(),
        "information|Gelir / Gider|Yanlış kayıt ve bağlı kasa hareketleri silindi.");
}

TEST_F(IncomeExpensePageTest, PayingBackOpensWithTheRemainingAmount)
{
    auto page = open();
    choose(*page, "Kırtasiye ve yazıcı toneri");
    answers.answer_as<PersonalExpenseReimbursementDialog>(
        [](PersonalExpenseReimbursementDialog& dialog) {
            auto* amount = form_field<QDoubleSpinBox>(dialog, "Ödenecek Tutar *");
            // The dialog opens with the 600 still owed of the original 1000, and the same figure
            // is the upper limit, so more than the debt cannot be entered. A smaller sum, such as
            // the 250 below, is accepted.
            EXPECT_EQ(amount->value(), 600.0);
            EXPECT_EQ(amount->maximum(), 600.0);
            amount->setValue(250);
            press(dialog, "Borcu Öde");
        });
    press(*page, "Borcu Öde");
    ASSERT_EQ(fake.reimbursed.size(), 1U);
    EXPECT_EQ(fake.reimbursed[0].first, fake.overview.entries[1].id);
    EXPECT_EQ(fake.reimbursed[0].second.amount, dec("250"));
    // No account is picked in the dialog, so the payment leaves from the first cash box.
    EXPECT_EQ(fake.reimbursed[0].second.cash_account_id, fake.boxes[0].id);
    EXPECT_EQ(shown(),
        QStringList { "information|Gelir / Gider|Borç ödendi ve seçilen hesapta çıkış yapıldı." });

    // The accounts change after the page was last filled and there is no refresh, so the page has
    // to ask for them when the button is pressed.
    fake.boxes = { fake.book.old_box };
    fake.banks.clear();
    fake.cards.clear();
    // The payment's answer has refilled the table, so the row is chosen anew instead of counting
    // on the old selection.
    choose(*page, "Kırtasiye ve yazıcı toneri");
    press(*page, "Borcu Öde");
    EXPECT_EQ(shown(),
        QStringList { "information|Gelir / Gider|Geri ödeme için en az bir aktif kasa, banka veya "
                      "kredi kartı bulunmalıdır." });
}

// An entry write answers the book after it; the page shows that answer and reads nothing again.
TEST_F(IncomeExpensePageTest, EveryEntryWriteShowsItsAnswer)
{
    // Each action queues its own dialog or answer and then presses its button; the checks after it
    // are the same for all four.
    const struct {
        const char* action;
        std::function<void(QWidget&)> run;
    } cases[] = {
        { "new",
            [this](QWidget& page) {
                answers.answer_as<IncomeExpenseEntryDialog>([](IncomeExpenseEntryDialog& dialog) {
                    form_field<QDoubleSpinBox>(dialog, "Tutar *")->setValue(75);
                    press(dialog, "Kaydet");
                });
                press(page, "+ Gider Ekle");
            } },
        { "edit",
            [this](QWidget& page) {
                choose(page, "Kırtasiye ve yazıcı toneri");
                answers.answer_as<IncomeExpenseEntryDialog>(
                    [](IncomeExpenseEntryDialog& dialog) { press(dialog, "Kaydet"); });
                press(page, "Düzenle");
            } },
        { "delete",
            [this](QWidget& page) {
                choose(page, "Kırtasiye ve yazıcı toneri");
                boxes.answers = { true };
                press(page, "Yanlış Kaydı Sil");
            } },
        { "pay back",
            [this](QWidget& page) {
                choose(page, "Kırtasiye ve yazıcı toneri");
                answers.answer_as<PersonalExpenseReimbursementDialog>(
                    [](PersonalExpenseReimbursementDialog& dialog) { press(dialog, "Borcu Öde"); });
                press(page, "Borcu Öde");
            } },
    };
    // An answer that differs from what a read would give: one entry instead of eight, and no
    // debts. The screen can match it only if the page shows the answer of the write itself.
    IncomeExpenseOverview after = fake.overview;
    after.entries.resize(1);
    after.personal_payables.clear();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        fake.written.reset();
        // A new page for each case, since the one before it now holds a single entry and the row
        // that the next action chooses would be missing.
        auto page = open();
        ASSERT_GT(erp::testing::row_count(table(*page)), 1);
        // Opening has just logged its two reads, so they are dropped to leave only those caused by
        // the action.
        fake.reads.clear();
        fake.written = after;
        c.run(*page);
        EXPECT_TRUE(fake.reads.isEmpty());
        EXPECT_EQ(erp::testing::visible_ids(table(*page)), std::vector { after.entries[0].id });
        EXPECT_EQ(footer(*page), QStringLiteral("1 hareket · Toplam 1 kayıt"));
        EXPECT_EQ(cards(*page).back(), QStringLiteral("₺0,00")) << "the answer's payables";
        // Drops the boxes of this case so that they do not pile up for the next.
        shown();
    }
}

TEST_F(IncomeExpensePageTest, ANewCategoryIsSavedAndTheBookReadAgain)
{
    auto page = open();
    fake.reads.clear();
    answers.answer_as<IncomeExpenseCategoryDialog>([](IncomeExpenseCategoryDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Yeni Gelir / Gider Kategorisi");
        auto* type = form_field<QComboBox>(dialog, "Kategori Türü *");
        // The second type is the expense one, as the saved form below confirms.
        type->setCurrentIndex(1);
        // Blanks around the code and name are trimmed, but the dialog leaves the code in small
        // letters, although the codes in the sample book are in capitals.
        form_field<QLineEdit>(dialog, "Kategori Kodu *")->setText(" internet-gider ");
        form_field<QLineEdit>(dialog, "Kategori Adı *")->setText(" İnternet Giderleri ");
        press(dialog, "Kaydet");
    });
    press(*page, "+ Yeni Kategori");
    EXPECT_EQ(fake.created_categories,
        (std::vector<IncomeExpenseCategoryFormData> {
            { "internet-gider", "İnternet Giderleri", "expense" } }));
    // Saving a category answers only that category and not the whole book, so unlike the entry
    // writes this one has to read both lists again.
    EXPECT_EQ(fake.reads, (QStringList { "categories", "overview" }));
    EXPECT_EQ(shown(), QStringList { "information|Gelir / Gider|Kategori başarıyla oluşturuldu." });
}

TEST_F(IncomeExpensePageTest, ARefusedSaveBringsTheDialogBackAsTyped)
{
    auto page = open();
    fake.refuse = [] {
        throw erp::core::BusinessRuleError("Seçilen kasa bakiyesi gider işlemi için yetersiz.");
    };
    // Both replies are queued up front because the two dialogs open within the single press below:
    // the first save is refused, and the page then opens the dialog again.
    answers.answer_as<IncomeExpenseEntryDialog>([](IncomeExpenseEntryDialog& dialog) {
        form_field<QDoubleSpinBox>(dialog, "Tutar *")->setValue(99999);
        form_field<QLineEdit>(dialog, "Belge No")->setText("F-9");
        press(dialog, "Kaydet");
    });
    answers.answer_as<IncomeExpenseEntryDialog>([this](IncomeExpenseEntryDialog& dialog) {
        EXPECT_EQ(form_field<QDoubleSpinBox>(dialog, "Tutar *")->value(), 99999.0);
        EXPECT_EQ(form_field<QLineEdit>(dialog, "Belge No")->text(), "F-9");
        // The refusal is lifted only once the second dialog is open, so the same values go through
        // on the second attempt.
        fake.refuse = {};
        press(dialog, "Kaydet");
    });
    press(*page, "+ Gider Ekle");
    EXPECT_EQ(answers.pending(), 0U);
    // One record for two attempts, because the fake throws before it notes anything. The two boxes
    // are the refusal and then the success message.
    EXPECT_EQ(fake.created.size(), 1U);
    const QStringList texts = shown();
    ASSERT_EQ(texts.size(), 2);
    EXPECT_EQ(texts[0], "warning|Gelir / Gider|Seçilen kasa bakiyesi gider işlemi için yetersiz.");
}

TEST_F(IncomeExpensePageTest, FailuresAreShownByKindAndWhatIsShownStays)
{
    auto page = open();
    // The same exception is used for a read and for a write. A refusal on rights is a warning with
    // its own text in both cases; any other error is critical, with an introduction that differs
    // between loading and saving.
    const struct {
        std::function<void()> fail;
        const char* read;
        const char* write;
    } cases[] = {
        { [] {
             throw erp::core::AuthorizationError("Görüntüleyici rolünde bu işlem kullanılamaz.");
         },
            "warning|Gelir / Gider|Görüntüleyici rolünde bu işlem kullanılamaz.",
            "warning|Gelir / Gider|Görüntüleyici rolünde bu işlem kullanılamaz." },
        { [] { throw std::runtime_error("bağlantı koptu"); },
            "critical|Gelir / Gider|Gelir / Gider Yönetimi kayıtları yüklenemedi:\nbağlantı koptu",
            "critical|Gelir / Gider|İşlem tamamlanamadı: bağlantı koptu" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.read);
        fake.refuse_read = c.fail;
        page->refresh();
        EXPECT_EQ(shown(), QStringList { QString::fromUtf8(c.read) });
        // A failed refresh must leave the eight rows from the last good read in place rather than
        // empty the table.
        EXPECT_EQ(visible_rows(table(*page)).size(), 8U);
        // Reads work again from here, so the failure of the delete below can come only from the
        // write.
        fake.refuse_read = {};

        fake.refuse = c.fail;
        choose(*page, "Kırtasiye ve yazıcı toneri");
        // The delete reaches the fake only after a Yes. The question is then the first box, which
        // is why only the last one is compared.
        boxes.answers = { true };
        fake.reads.clear();
        press(*page, "Yanlış Kaydı Sil");
        EXPECT_EQ(shown().back(), QString::fromUtf8(c.write));
        EXPECT_TRUE(fake.reads.isEmpty()); // nothing read again
        fake.refuse = {};
    }
}

TEST_F(IncomeExpensePageTest, ThePaymentsWording)
{
    auto page = open(QStringLiteral("payments"));
    for (const char* text : { "+ Yeni Kategori", "+ Gelir Ekle", "+ Gider Ekle" }) {
        // The page is never shown here, so `isVisible()` would be false for any button.
        // `isHidden()` is true for a child only when it was hidden explicitly.
        EXPECT_TRUE(erp::testing::find_button(*page, QString::fromUtf8(text))->isHidden()) << text;
    }
    EXPECT_NE(erp::testing::find_button(*page, "Şahıs Borcunu Öde"), nullptr);
    EXPECT_EQ(erp::testing::find_button(*page, "Borcu Öde"), nullptr);
    QStringList titles;
    for (const QLabel* label : page->findChildren<QLabel*>(QStringLiteral("metricTitle"))) {
        titles.append(label->text());
    }
    EXPECT_EQ(titles,
        (QStringList { "Tahsil Edilenler", "Ödenenler", "Net Ödeme Durumu",
            "Bekleyen Şahıs / Tedarikçi Borçları" }));
    // Index 0 is the "all" item; 1 and 2 are income and expense, reworded here as collections and
    // payments.
    EXPECT_EQ(filter(*page, 0)->itemText(1), "Tahsilatlar");
    EXPECT_EQ(filter(*page, 0)->itemText(2), "Ödemeler");
}

TEST_F(IncomeExpensePageTest, RenderedInTheModernDesign)
{
    ThemeManager themes(nullptr, QStringLiteral("modern"));
    auto page = open();
    page->show();
    // Positions and pixels mean something only once the page is shown, laid out and painted.
    settle();
    QPushButton* add = erp::testing::find_button(*page, "+ Gider Ekle");
    // Four pixels in from the left edge at mid height, where the button shows its fill and not its
    // caption.
    const QPoint centre = add->mapTo(page.get(), QPoint(4, add->height() / 2));
    EXPECT_EQ(erp::testing::pixel_at(*page, centre), QColor(THEMES.at("modern").accent));
    QTableView& list = table(*page);
    // Row 1 is an expense. The cell's rectangle is in viewport coordinates, so it is mapped from
    // the viewport and not from the table, whose header would shift it. The point lies 6 pixels
    // below the middle to miss the text.
    const QRect cell = list.visualRect(list.model()->index(1, 1));
    const QPoint inside = list.viewport()->mapTo(page.get(), cell.center() + QPoint(0, 6));
    // The same red that the model gives as background, now read from the screen: the theme's own
    // styling must not paint over it.
    EXPECT_EQ(erp::testing::pixel_at(*page, inside), QColor("#4a1e24"));
}

} // namespace
