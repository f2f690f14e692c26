/*
 * Lists the entries with their totals and runs the writes the user starts from the header. A
 * refresh reads categories and overview in the background; a write answers with a new overview.
 * Both are prepared by made_ready() and shown by show_read(), so the page has one way of changing
 * its rows. The list's footer callback recomputes the first three cards from the rows shown, while
 * the fourth comes from the overview's payables and ignores the filters. Categories are kept
 * between operations; accounts are read anew before each dialog that offers them.
 */
#include "presentation/qt/income_expense/income_expense_page.h"

#include "presentation/qt/dialogs.h"
#include "presentation/qt/income_expense/income_expense_category_dialog.h"
#include "presentation/qt/income_expense/income_expense_entry_dialog.h"
#include "presentation/qt/income_expense/income_expense_texts.h"
#include "presentation/qt/income_expense/personal_expense_reimbursement_dialog.h"
#include "presentation/qt/widgets/background_read.h"
#include "presentation/qt/widgets/failure_guard.h"
#include "presentation/qt/widgets/form_dialog.h"
#include "presentation/qt/widgets/formatters.h"
#include "presentation/qt/widgets/page_actions.h"
#include "presentation/qt/widgets/record_list.h"
#include "presentation/qt/widgets/screen_kit.h"
#include "presentation/qt/widgets/widget_builders.h"

#include <QBrush>
#include <QColor>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <map>
#include <set>
#include <utility>

namespace erp::presentation {

namespace {

using namespace application::income_expense;
using application::bank::BankAccountSummary;
using application::cash::CashAccountSummary;
using application::credit_cards::CreditCardSummary;
using Entry = IncomeExpenseEntrySummary;

const QString kTitle = QStringLiteral("Gelir / Gider");
// The item data that stands for "no restriction" in both filters. It must differ from every entry
// type and currency code, or choosing that one would show all rows.
const QString kAll = QStringLiteral("all");
const QString kZero = QStringLiteral("₺0,00");

bool is(const QString& value, const char* code)
{
    return value == QLatin1String(code);
}

// Used as a button's condition, where null means that no row is selected and the button stays off.
bool editable(const Entry* entry)
{
    return entry && entry->is_editable();
}

// Looks only at the amount left, so an entry that may not be edited by hand can still be paid.
bool owed(const Entry* entry)
{
    return entry && entry->personal_outstanding() > 0;
}

QString optional(const std::optional<QString>& text)
{
    return text.value_or(QString());
}

// The order matters outside this function: the constructor names the stretching columns by
// position. Inserting or moving a column here means adjusting those numbers.
std::vector<Column<Entry>> columns()
{
    // `amount` marks a money column and `searched` one that the search box looks into; both are
    // off unless a column asks for them.
    const auto cell = [](QString header, std::function<QString(const Entry&)> text,
                          bool amount = false, bool searched = false) {
        return Column<Entry> { std::move(header), std::move(text), amount, searched };
    };
    Column<Entry> category = cell(
        QStringLiteral("Kategori"),
        [](const Entry& e) { return category_text(e.category_code, e.category_name); }, false,
        true);
    // The search gets its own text of code, blank and name, so it does not depend on how
    // category_text() lays out the two for display.
    category.search_text
        = [](const Entry& e) { return e.category_code + QLatin1Char(' ') + e.category_name; };
    return {
        cell(QStringLiteral("Tarih"),
            [](const Entry& e) {
                return date_time_text(e.entry_date);
            }),
        cell(QStringLiteral("Tür"),
            [](const Entry& e) {
                return is(e.entry_type, kIncome) ? QStringLiteral("Gelir")
                                                 : QStringLiteral("Gider");
            }),
        category,
        cell(QStringLiteral("Ödeme Kaynağı"), payment_source_text, false, true),
        cell(
            QStringLiteral("Ödeyen / Alacaklı"),
            [](const Entry& e) { return optional(e.paid_by_name); }, false, true),
        cell(
            QStringLiteral("Belge No"), [](const Entry& e) { return optional(e.document_no); },
            false, true),
        cell(
            QStringLiteral("Açıklama"), [](const Entry& e) { return optional(e.description); },
            false, true),
        cell(
            QStringLiteral("Tutar"),
            [](const Entry& e) { return income_expense_money(e.amount, e.currency); }, true),
        cell(
            QStringLiteral("Kalan Ödenecek"),
            [](const Entry& e) {
                // A blank cell, not a zero, marks an entry with nothing left to pay, which makes
                // the open ones stand out.
                const core::Decimal rest = e.personal_outstanding();
                return rest > 0 ? income_expense_money(rest, e.currency) : QString();
            },
            true),
        cell(QStringLiteral("Para Birimi"), [](const Entry& e) { return e.currency; }),
    };
}

// The callables also list passive accounts, and they are dropped here so that no new entry or
// payment can choose them. An edited entry may still point to a passive one; the entry dialog then
// adds that item itself.
template <typename Account> std::vector<Account> active_only(std::vector<Account> accounts)
{
    std::erase_if(accounts, [](const Account& account) { return !account.is_active; });
    return accounts;
}

// One line per currency, in code order: "₺1.234,50\n$20,00"; "₺0,00" for none.
QString per_currency(const std::map<QString, core::Decimal>& amounts)
{
    if (amounts.empty()) {
        return kZero;
    }
    QStringList lines;
    for (const auto& [currency, amount] : amounts) {
        lines.append(income_expense_money(amount, currency));
    }
    return lines.join(QLatin1Char('\n'));
}

// A card's figure; more lines than the fixed card holds at the design's size are written
// smaller, and the whole figure is also its tool tip.
void set_figure(QLabel* value, const QString& text)
{
    // Three currencies give two line breaks, so three lines and 13pt; four lines take 10pt, five
    // or more 8pt. Up to two lines the style is emptied, which also brings back the design's size
    // after a longer figure.
    const auto lines = text.count(QLatin1Char('\n')) + 1;
    value->setText(text);
    value->setStyleSheet(lines <= 2 ? QString()
                                    : QStringLiteral("font-size: %1pt;")
                                          .arg(lines == 3      ? 13
                                                  : lines == 4 ? 10
                                                               : 8));
    value->setToolTip(lines <= 2 ? QString() : text);
}

// The overview made ready for the page: the currencies its entries are in, the entries with
// their search keys (`keyer`, the list's), the personal payables.
template <typename Read, typename Keyer>
Read made_ready(IncomeExpenseOverview overview, const Keyer& keyer)
{
    // `Read` is a template parameter so that this can stand before IncomeExpensePage::Read is
    // defined. It touches no widget, which lets refresh() call it in the background and
    // show_overview() on the window's thread.
    Read read;
    // This has to run before the entries are moved into the keyer below. The set drops repeats:
    // entries in TRY, USD and TRY give two currencies.
    for (const Entry& entry : overview.entries) {
        read.currencies.insert(entry.currency);
    }
    read.payables = std::move(overview.personal_payables);
    read.entries = keyer(std::move(overview.entries));
    return read;
}

} // namespace

// The active accounts that one entry or payment dialog offers. They live only for that operation,
// so each dialog starts from balances just read.
struct IncomeExpensePage::Accounts {
    std::vector<CashAccountSummary> cash;
    std::vector<BankAccountSummary> bank;
    std::vector<CreditCardSummary> cards;
};

// Only the mode "payments" switches to the payments page; any other text gives the full one. The
// switch changes titles and labels and hides the three adding buttons. Both forms of the page read
// the same data and show the same entries.
IncomeExpensePage::IncomeExpensePage(Callables callables, const QString& page_title,
    const QString& page_subtitle, const QString& mode, QWidget* parent)
    : QWidget(parent)
    , callables_(std::move(callables))
    , page_title_(page_title)
    , payments_(mode == QLatin1String("payments"))
{
    QVBoxLayout* layout = page_layout(this);

    const PageHeader header = page_header(page_title_,
        page_subtitle.isEmpty()
            ? QStringLiteral("Şirket gelir-giderlerini, kasa hareketlerini, şahıs ödemelerini, "
                             "tedarikçi borçlarını ve mahsuplaşmaları birlikte yönetin.")
            : page_subtitle);
    actions_ = new PageActions<Entry>(this);
    actions_->add(header.actions,
        { .text = QStringLiteral("Düzenle"),
            .run = [this] { edit_entry(); },
            .enabled = editable });
    actions_->add(header.actions,
        { .text = QStringLiteral("Yanlış Kaydı Sil"),
            .run = [this] { delete_entry(); },
            .enabled = editable });
    actions_->add(header.actions,
        { .text = payments_ ? QStringLiteral("Şahıs Borcunu Öde") : QStringLiteral("Borcu Öde"),
            .run = [this] { reimburse(); },
            .enabled = owed });
    // The condition keeps this one flag by value and ignores the selected entry, so the adding
    // buttons are shown or hidden for good by the mode.
    const bool adds = !payments_;
    const auto offered = [adds](const Entry*) { return adds; };
    actions_->add(header.actions,
        { .text = QStringLiteral("+ Yeni Kategori"),
            .run = [this] { create_category(); },
            .visible = offered });
    actions_->add(header.actions,
        { .text = QStringLiteral("+ Gelir Ekle"),
            .run = [this] { create_entry(QString::fromLatin1(kIncome)); },
            .visible = offered,
            .primary = true });
    actions_->add(header.actions,
        { .text = QStringLiteral("+ Gider Ekle"),
            .run = [this] { create_entry(QString::fromLatin1(kExpense)); },
            .visible = offered,
            .primary = true });
    layout->addLayout(header.header);

    // The positions are fixed: update_totals() writes to cards 0, 1 and 2 as income, expense and
    // net, and update_payables() to card 3. The titles have to keep that order in both modes.
    const QStringList card_titles = payments_
        ? QStringList { QStringLiteral("Tahsil Edilenler"), QStringLiteral("Ödenenler"),
              QStringLiteral("Net Ödeme Durumu"),
              QStringLiteral("Bekleyen Şahıs / Tedarikçi Borçları") }
        : QStringList { QStringLiteral("Toplam Gelir"), QStringLiteral("Toplam Gider"),
              QStringLiteral("Net Durum"), QStringLiteral("Ödenecek Borçlar") };
    auto* cards = new QHBoxLayout;
    cards->setSpacing(10);
    for (std::size_t index = 0; index < card_values_.size(); ++index) {
        // The call fills in the pointer to the card's value label, which the lines below and the
        // two update methods then use.
        QFrame* card = metric_card(
            card_titles[static_cast<qsizetype>(index)], kZero, &card_values_[index], this);
        // With a fixed height the row of cards does not jump when a filter changes the number of
        // currencies; set_figure() makes the text smaller instead.
        card->setFixedHeight(118);
        card_values_[index]->setWordWrap(true);
        cards->addWidget(card, 1);
    }
    layout->addLayout(cards);

    list_ = new RecordList<Entry>(columns(), std::nullopt, this);
    // Counted from zero in columns(): 2 is the category and 6 the description, both of which can
    // be long.
    keep_stretch_columns(list_->table(), { 2, 6 });
    type_filter_ = new QComboBox(this);
    // The item data are the entry type codes that the filter compares with. In payments mode only
    // the words differ, not the codes.
    type_filter_->addItem(QStringLiteral("Tüm İşlemler"), kAll);
    type_filter_->addItem(payments_ ? QStringLiteral("Tahsilatlar") : QStringLiteral("Gelirler"),
        QString::fromLatin1(kIncome));
    type_filter_->addItem(payments_ ? QStringLiteral("Ödemeler") : QStringLiteral("Giderler"),
        QString::fromLatin1(kExpense));
    // Starts with the "all" item alone; show_read() adds the currencies that really occur among
    // the entries.
    currency_filter_ = new QComboBox(this);
    currency_filter_->addItem(QStringLiteral("Tüm Para Birimleri"), kAll);
    currency_filter_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    const ListFrame frame = add_list_frame(this, layout,
        QStringLiteral("Kategori, ödeme kaynağı, kişi/kurum, belge veya açıklama ara..."),
        list_->table(), [this] { refresh(); }, QStringLiteral("0 hareket"),
        { type_filter_, currency_filter_ });
    list_->set_search(frame.search);
    // A list without a current item gives an empty choice, which counts as "all" and hides
    // nothing. Otherwise the codes must be equal: with "USD" chosen, a "TRY" entry is left out.
    const auto chosen = [](const QString& value, const QVariant& choice) {
        const QString wanted = choice.toString();
        return wanted.isEmpty() || wanted == kAll || wanted == value;
    };
    list_->add_filter(type_filter_, [chosen](const Entry& entry, const QVariant& choice) {
        return chosen(entry.entry_type, choice);
    });
    list_->add_filter(currency_filter_, [chosen](const Entry& entry, const QVariant& choice) {
        return chosen(entry.currency, choice);
    });
    // The footer follows every filter pass, and so do the three totals of the rows shown.
    list_->set_footer(
        frame.footer, [this](const std::vector<const Entry*>& shown, std::size_t all) {
            update_totals(shown);
            return QStringLiteral("%1 hareket · Toplam %2 kayıt").arg(shown.size()).arg(all);
        });
    list_->on_selection([this](const Entry* entry) { actions_->update(entry); });
    // Opening a row does not pass through the button and its condition, so edit_entry() itself
    // checks for a selection and for an editable entry.
    list_->on_open([this](const Entry&) { edit_entry(); });
    // Income rows green, expense rows red, whatever the design.
    list_->set_row_colours([](const Entry& entry) -> std::optional<RowColours> {
        // Everything that is not income takes the expense colours; the type column and the totals
        // divide the entries in the same way.
        if (is(entry.entry_type, kIncome)) {
            return RowColours { QColor(0x16, 0x3d, 0x2a), QColor(0xb8, 0xf2, 0xc8) };
        }
        return RowColours { QColor(0x4a, 0x1e, 0x24), QColor(0xff, 0xb8, 0xb8) };
    });

    reader_ = new BackgroundRead(
        this, Failure::read(kTitle, page_title_ + QStringLiteral(" kayıtları yüklenemedi:")));
    // The first read waits until the constructor has returned and the event loop runs. With the
    // page as context, the call is dropped if the page is destroyed before that.
    QTimer::singleShot(0, this, [this] { refresh(); });
}

// What one refresh read, made ready for the page where it was read (off the window's thread):
// the entries with their search keys and the currencies they are in.
struct IncomeExpensePage::Read {
    // Filled by refresh() only. After a write this stays empty, which is why show_read() must not
    // copy it over the page's categories.
    std::vector<IncomeExpenseCategorySummary> categories {};
    RecordList<Entry>::Keyed entries {};
    std::vector<PersonalPayableTotal> payables {};
    std::set<QString> currencies {};
};

// The first function runs off the window's thread, so it captures copies of the two callables and
// of the keyer, and not the page. The second receives the result and is the one that touches
// members and widgets.
void IncomeExpensePage::refresh()
{
    reader_->run(
        [categories = callables_.list_categories, overview = callables_.get_overview,
            keyer = list_->keyer()] {
            // The categories come first because in local mode this call may write missing
            // defaults; the overview is then read after that write.
            auto read_categories = categories();
            Read read = made_ready<Read>(overview(), keyer);
            read.categories = std::move(read_categories);
            return read;
        },
        [this](Read read) {
            // Taken out before the rest is passed on, as show_read() leaves the categories alone.
            categories_ = std::move(read.categories);
            show_read(std::move(read));
        });
}

// After a write, which answers with the overview on the window's thread.
void IncomeExpensePage::show_overview(IncomeExpenseOverview overview)
{
    show_read(made_ready<Read>(std::move(overview), list_->keyer()));
}

void IncomeExpensePage::show_read(Read read)
{
    {
        // Clearing and refilling the list would otherwise report a changed choice several times,
        // each starting a filter pass over the old rows. The block ends with this scope, before
        // the new rows are filled in.
        const QSignalBlocker quiet(currency_filter_);
        const QString previous = currency_filter_->currentData().toString();
        currency_filter_->clear();
        currency_filter_->addItem(QStringLiteral("Tüm Para Birimleri"), kAll);
        for (const QString& currency : read.currencies) {
            currency_filter_->addItem(currency, currency);
        }
        // The user's currency survives a refresh as long as an entry still has it. If "USD" was
        // chosen and the last such entry is gone, findData() gives -1 and the filter falls back to
        // "all" at index 0.
        const int again = currency_filter_->findData(previous);
        currency_filter_->setCurrentIndex(again >= 0 ? again : 0);
    }
    // Comes after the currency list is settled, so the new rows meet the final choice. The filter
    // pass also reaches update_totals() through the footer, so the first three cards need no call
    // here.
    list_->fill_keyed(std::move(read.entries));
    update_payables(read.payables);
}

// Sums the rows that passed the filters, separately for each currency; amounts of different
// currencies are never added together.
void IncomeExpensePage::update_totals(const std::vector<const Entry*>& shown)
{
    struct Sums {
        core::Decimal in;
        core::Decimal out;
    };
    std::map<QString, Sums> sums;
    // Rows of one currency mostly follow each other: its sums are looked up again only when
    // the currency changes.
    const QString* last_currency = nullptr;
    Sums* last = nullptr;
    for (const Entry* entry : shown) {
        // Both pointers stay good during the loop: `last_currency` points into an entry that is
        // not changed here, and a std::map does not move its elements when another currency is
        // inserted.
        if (!last_currency || entry->currency != *last_currency) {
            last_currency = &entry->currency;
            last = &sums[entry->currency];
        }
        (is(entry->entry_type, kIncome) ? last->in : last->out) += entry->amount;
    }
    // A currency that occurs at all gets a line on each of the three cards. Income of 100 and
    // expense of 30 in TRY with an expense of 20 in USD give incomes 100 and 0, expenses 30 and
    // 20, nets 70 and -20.
    std::map<QString, core::Decimal> incomes;
    std::map<QString, core::Decimal> expenses;
    std::map<QString, core::Decimal> nets;
    for (const auto& [currency, sum] : sums) {
        incomes[currency] = sum.in;
        expenses[currency] = sum.out;
        nets[currency] = sum.in - sum.out;
    }
    set_figure(card_values_[0], per_currency(incomes));
    set_figure(card_values_[1], per_currency(expenses));
    set_figure(card_values_[2], per_currency(nets));
}

// Shows what is still owed, one sum per currency, with the number of payables on a second line.
// Two payables of 100 and 50 in TRY and one of 20 in USD give the sums 150 and 20 and the count 3;
// the tool tip lists the three separately.
void IncomeExpensePage::update_payables(const std::vector<PersonalPayableTotal>& payables)
{
    QLabel* value = card_values_[3];
    if (payables.empty()) {
        // The tool tip has to be emptied too, or the names of an earlier overview would remain on
        // a card that shows zero.
        value->setText(kZero);
        value->setToolTip(QString());
        return;
    }
    std::map<QString, core::Decimal> sums;
    QStringList tips;
    for (const PersonalPayableTotal& payable : payables) {
        sums[payable.currency] += payable.amount;
        // Both values go into one arg() call, so a name that itself contains "%2" is not replaced
        // by the amount. Escaping is done for each pair, before the line breaks are put between
        // them as markup.
        tips.append(html_escaped(QStringLiteral("%1: %2").arg(
            payable.paid_by_name, income_expense_money(payable.amount, payable.currency))));
    }
    QStringList amounts;
    for (const auto& [currency, amount] : sums) {
        amounts.append(income_expense_money(amount, currency));
    }
    value->setText(amounts.join(QStringLiteral(" · ")) + QLatin1Char('\n')
        + QStringLiteral("%1 alacaklı").arg(payables.size()));
    // Rich text, so a name is never read as markup and each pair keeps its own line.
    value->setToolTip(
        QStringLiteral("<qt>") + tips.join(QStringLiteral("<br>")) + QStringLiteral("</qt>"));
}

// Reads the three lists one after the other. If one fails the result is false and `accounts` may
// be filled only in part, so callers must stop without using it; they do so before any dialog
// opens.
bool IncomeExpensePage::read_accounts(Accounts& accounts)
{
    return guarded(this, Failure::operation(kTitle), [&] {
        accounts.cash = active_only(callables_.list_cash_accounts());
        accounts.bank = active_only(callables_.list_bank_accounts());
        accounts.cards = active_only(callables_.list_credit_cards());
    });
}

void IncomeExpensePage::create_category()
{
    IncomeExpenseCategoryDialog dialog(this);
    const bool saved = submit_form(dialog, this, Failure::operation(kTitle),
        [this](const IncomeExpenseCategoryFormData& form) { callables_.create_category(form); });
    if (saved) {
        // This write answers with the category alone and not with an overview, so the page has to
        // read again. The new category is offered in the entry dialog once that background read
        // has arrived.
        refresh();
        dialogs().information(this, kTitle, QStringLiteral("Kategori başarıyla oluşturuldu."));
    }
}

void IncomeExpensePage::create_entry(const QString& entry_type)
{
    // Taken from the last refresh, not read anew. Only categories of the wanted type go to the
    // dialog, which does no sorting out of its own.
    std::vector<IncomeExpenseCategorySummary> categories;
    for (const IncomeExpenseCategorySummary& category : categories_) {
        if (category.category_type == entry_type) {
            categories.push_back(category);
        }
    }
    Accounts accounts;
    if (!read_accounts(accounts)) {
        return;
    }
    if (categories.empty()) {
        dialogs().information(
            this, kTitle, QStringLiteral("Bu işlem türü için kullanılabilir kategori bulunamadı."));
        return;
    }
    const bool income = is(entry_type, kIncome);
    // Only income is stopped for want of a box or bank account. An expense can go on without any
    // account, since someone may have paid it personally or it may still be owed.
    if (income && accounts.cash.empty() && accounts.bank.empty()) {
        dialogs().information(this, kTitle,
            QStringLiteral(
                "Gelir kaydı için en az bir aktif kasa veya banka hesabı bulunmalıdır."));
        return;
    }
    IncomeExpenseEntryDialog dialog(entry_type, std::move(categories), std::move(accounts.cash),
        std::move(accounts.bank), std::move(accounts.cards), this);
    // Both outlive the dialog's form: the overview is shown and the message is worded after the
    // dialog has finished.
    IncomeExpenseEntryFormData saved_form;
    IncomeExpenseOverview after;
    const bool saved = submit_form(
        dialog, this, Failure::operation(kTitle), [&](const IncomeExpenseEntryFormData& form) {
            // The write comes first, so the form is kept only if it went through.
            after = callables_.create_entry(form);
            saved_form = form;
        });
    if (!saved) {
        return;
    }
    // The new rows and totals are on the page before the message box opens and waits for the user.
    show_overview(std::move(after));
    QString text;
    // The message depends on the source: for personal, payable and barter entries it says that the
    // cash box did not change. The remaining sources share one text for income and one for
    // expense.
    const QString& channel = saved_form.payment_channel;
    if (is(channel, kChannelPersonal)) {
        text = QStringLiteral("Gider kaydı oluşturuldu. Şirket kasası değişmedi; %1 için şirket "
                              "borcu kaydedildi.")
                   .arg(saved_form.paid_by_name.value_or(QString()));
    } else if (is(channel, kChannelPayable)) {
        text = QStringLiteral(
            "Gider ve ödenecek şirket borcu kaydedildi. Henüz kasa çıkışı yapılmadı.");
    } else if (is(channel, kChannelBarter)) {
        text = QStringLiteral("Takas/mahsuplaşma kaydı oluşturuldu. Şirket kasası değişmedi.");
    } else {
        text = income ? QStringLiteral("Gelir kaydı ve kasa hareketi oluşturuldu.")
                      : QStringLiteral("Gider kaydı ve kasa hareketi oluşturuldu.");
    }
    dialogs().information(this, kTitle, text);
}

void IncomeExpensePage::edit_entry()
{
    const Entry* chosen = list_->selected();
    if (!chosen) {
        return;
    }
    if (!chosen->is_editable()) {
        dialogs().information(this, kTitle,
            QStringLiteral("Bu kayıt otomatik oluştu. Düzeltmeyi ilgili iş, tahsilat veya ödeme "
                           "ekranından yapın."));
        return;
    }
    // A copy, because the pointer leads into the list's rows. A background refresh may finish
    // while the dialog is open and replace them, and the write below still needs the entry's id.
    const Entry entry = *chosen;
    Accounts accounts;
    if (!read_accounts(accounts)) {
        return;
    }
    // The type of an entry is fixed by the entry itself, so an edit offers only categories of that
    // type. If the stored category is no longer among them, the dialog adds it.
    std::vector<IncomeExpenseCategorySummary> categories;
    for (const IncomeExpenseCategorySummary& category : categories_) {
        if (category.category_type == entry.entry_type) {
            categories.push_back(category);
        }
    }
    IncomeExpenseEntryDialog dialog(entry.entry_type, std::move(categories),
        std::move(accounts.cash), std::move(accounts.bank), std::move(accounts.cards), this, entry);
    IncomeExpenseOverview after;
    const bool saved = submit_form(
        dialog, this, Failure::operation(kTitle), [&](const IncomeExpenseEntryFormData& form) {
            // The answer is kept until the dialog has closed, and only a successful save puts it
            // on the page.
            after = callables_.update_entry(entry.id, form);
        });
    if (saved) {
        show_overview(std::move(after));
        dialogs().information(
            this, kTitle, QStringLiteral("Kayıt ve bağlı kasa hareketi güncellendi."));
    }
}

void IncomeExpensePage::delete_entry()
{
    const Entry* chosen = list_->selected();
    if (!chosen) {
        return;
    }
    if (!chosen->is_editable()) {
        dialogs().information(this, kTitle,
            QStringLiteral("Bu kayıt otomatik oluştu. Silme/düzeltme işlemini kaydın oluştuğu iş "
                           "veya tahsilat ekranından yapın."));
        return;
    }
    // Only the id is needed from here on. It is taken before the question opens, as the row may be
    // replaced while the user is deciding.
    const QUuid id = chosen->id;
    if (!dialogs().question(this, QStringLiteral("Yanlış Kaydı Sil"),
            QStringLiteral("Bu gelir/gider kaydı ve ona bağlı kasa hareketleri geri "
                           "alınacak.\n\nDevam etmek istiyor musunuz?"))) {
        return;
    }
    IncomeExpenseOverview after;
    // There is no form here, so the call is guarded directly. When it fails the page keeps its
    // present rows and no success message appears.
    if (!guarded(this, Failure::operation(kTitle), [&] { after = callables_.delete_entry(id); })) {
        return;
    }
    show_overview(std::move(after));
    dialogs().information(
        this, kTitle, QStringLiteral("Yanlış kayıt ve bağlı kasa hareketleri silindi."));
}

void IncomeExpensePage::reimburse()
{
    const Entry* chosen = list_->selected();
    // The same test as the button's condition, repeated so that a call without a payable entry
    // does nothing. An amount of exactly zero counts as paid.
    if (!chosen || !(chosen->personal_outstanding() > 0)) {
        return;
    }
    const Entry entry = *chosen;
    Accounts accounts;
    if (!read_accounts(accounts)) {
        return;
    }
    // Any one of the three is enough, since a debt can also be paid by card. That differs from
    // income, where a card does not count as a place to receive money.
    if (accounts.cash.empty() && accounts.bank.empty() && accounts.cards.empty()) {
        dialogs().information(this, kTitle,
            QStringLiteral(
                "Geri ödeme için en az bir aktif kasa, banka veya kredi kartı bulunmalıdır."));
        return;
    }
    // The dialog gets the copied entry together with the active accounts; the payment is then
    // booked on that same entry's id.
    PersonalExpenseReimbursementDialog dialog(
        entry, accounts.cash, accounts.bank, accounts.cards, this);
    IncomeExpenseOverview after;
    const bool saved = submit_form(dialog, this, Failure::operation(kTitle),
        [&](const PersonalExpenseReimbursementFormData& form) {
            after = callables_.reimburse_personal_expense(entry.id, form);
        });
    if (saved) {
        // The overview brings new entries and payables together, so the row's remaining amount and
        // the fourth card change in one step.
        show_overview(std::move(after));
        dialogs().information(
            this, kTitle, QStringLiteral("Borç ödendi ve seçilen hesapta çıkış yapıldı."));
    }
}

} // namespace erp::presentation
