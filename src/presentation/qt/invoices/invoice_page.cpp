/*
 * Shows all invoices with their totals and starts each action on them. refresh() reads the
 * overview in the background, show_read() fills the cards and the list from it, and a successful
 * save calls refresh() again, so the screen always comes from a read and is never patched by hand.
 * The list keeps the selection, which the buttons and both invoice windows start from. All data
 * comes through callables_, so the page itself does not know whether it works locally or against a
 * central server.
 */
#include "presentation/qt/invoices/invoice_page.h"

#include "presentation/qt/dialogs.h"
#include "presentation/qt/invoices/einvoice_dialog.h"
#include "presentation/qt/invoices/invoice_detail_dialog.h"
#include "presentation/qt/invoices/invoice_dialog.h"
#include "presentation/qt/invoices/invoice_texts.h"
#include "presentation/qt/widgets/account_page.h"
#include "presentation/qt/widgets/background_read.h"
#include "presentation/qt/widgets/card_row.h"
#include "presentation/qt/widgets/failure_guard.h"
#include "presentation/qt/widgets/form_dialog.h"
#include "presentation/qt/widgets/money_text.h"
#include "presentation/qt/widgets/page_actions.h"
#include "presentation/qt/widgets/record_list.h"
#include "presentation/qt/widgets/screen_kit.h"
#include "presentation/qt/widgets/widget_builders.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>
#include <optional>
#include <utility>

namespace erp::presentation {

namespace {

using application::invoices::InvoiceDetails;
using application::invoices::InvoiceSummary;
using application::invoices::kPurchaseInvoice;
using application::invoices::kSalesInvoice;

const QString kPageTitle = QStringLiteral("Faturalar");
const QString kTitle = QStringLiteral("Fatura");
const QString kEInvoiceTitle = QStringLiteral("e-Fatura");

// Every type other than the sales one counts as a purchase, in the type column and in the filter
// alike.
bool is_sales(const InvoiceSummary& invoice)
{
    return invoice.invoice_type == QLatin1String(kSalesInvoice);
}

std::vector<Column<InvoiceSummary>> columns()
{
    // Makes a column function from a pointer to one of the amount fields, so the four amount
    // columns share their formatting. For example, amount(&InvoiceSummary::vat_total) writes each
    // invoice's vat_total in that invoice's own currency.
    const auto amount = [](core::Decimal InvoiceSummary::*field) {
        return [field](const InvoiceSummary& i) { return invoice_money(i.*field, i.currency); };
    };
    return {
        { QStringLiteral("Tarih"),
            [](const InvoiceSummary& i) {
                return i.invoice_date.toString(QStringLiteral("dd.MM.yyyy"));
            },
            false, true },
        { QStringLiteral("Tür"),
            [](const InvoiceSummary& i) {
                return is_sales(i) ? QStringLiteral("Satış") : QStringLiteral("Alış");
            },
            false, true },
        { QStringLiteral("Fatura No"), [](const InvoiceSummary& i) { return i.document_no; }, false,
            true },
        { QStringLiteral("Cari Kodu"), [](const InvoiceSummary& i) { return i.party_code; }, false,
            true },
        { QStringLiteral("Cari Ünvanı"), [](const InvoiceSummary& i) { return i.party_name; },
            false, true },
        { QStringLiteral("Satır"),
            [](const InvoiceSummary& i) { return QString::number(i.line_count); }, true },
        { QStringLiteral("Ara Toplam"), amount(&InvoiceSummary::subtotal), true },
        { QStringLiteral("İndirim"), amount(&InvoiceSummary::discount_total), true },
        { QStringLiteral("KDV"), amount(&InvoiceSummary::vat_total), true },
        { QStringLiteral("Genel Toplam"), amount(&InvoiceSummary::grand_total), true },
        { QStringLiteral("Durum"),
            [](const InvoiceSummary& i) { return InvoiceDetailDialog::status_text(i.status); } },
    };
}

} // namespace

InvoicePage::InvoicePage(Callables callables, QWidget* parent)
    : QWidget(parent)
    , callables_(std::move(callables))
{
    QVBoxLayout* layout = page_layout(this);

    const PageHeader header = page_header(QStringLiteral("Fatura Yönetimi"),
        QStringLiteral("Satış ve alış faturalarını cari hesap ve stok hareketleriyle entegre "
                       "yönetin."));
    // Copied into a local so that the button conditions below carry the value itself and do not
    // need the page.
    const bool einvoice = callables_.can_issue_einvoice;
    actions_ = new PageActions<InvoiceSummary>(this);
    actions_->add(header.actions,
        { .text = QStringLiteral("Detay / İncele"),
            .run = [this] { show_details(); },
            .enabled = any_selected<InvoiceSummary> });
    // Without the right the button is hidden altogether; with it the button is visible but enabled
    // only while a sales invoice is selected.
    actions_->add(header.actions,
        { .text = QStringLiteral("e-Fatura XML"),
            .run = [this] { export_einvoice(); },
            .enabled
            = [einvoice](const InvoiceSummary* i) { return einvoice && i && is_sales(*i); },
            .visible = [einvoice](const InvoiceSummary*) { return einvoice; } });
    actions_->add(header.actions,
        { .text = QStringLiteral("+ Satış Faturası"),
            .run = [this] { new_invoice(QString::fromLatin1(kSalesInvoice)); },
            .primary = true });
    actions_->add(header.actions,
        { .text = QStringLiteral("+ Alış Faturası"),
            .run = [this] { new_invoice(QString::fromLatin1(kPurchaseInvoice)); },
            .primary = true });
    layout->addLayout(header.header);

    auto* cards = new CardRow(this);
    // The addresses of the label members are passed on so that metric_card() can store the labels
    // it creates; show_read() writes to them later.
    const std::pair<QString, QLabel**> figures[] = {
        { QStringLiteral("Fatura Sayısı"), &count_ },
        { QStringLiteral("Toplam Satış (TRY)"), &sales_ },
        { QStringLiteral("Toplam Alış (TRY)"), &purchases_ },
        { QStringLiteral("Satış - Alış (TRY)"), &balance_ },
    };
    for (const auto& [caption, value] : figures) {
        cards->add(metric_card(caption, QStringLiteral("0"), value, this));
    }
    layout->addWidget(cards);

    type_ = new QComboBox(this);
    // The second argument is the stored key that the filter compares; the first is only the text
    // shown, and can be reworded freely.
    type_->addItem(QStringLiteral("Tüm Faturalar"), QStringLiteral("all"));
    type_->addItem(QStringLiteral("Satış Faturaları"), QString::fromLatin1(kSalesInvoice));
    type_->addItem(QStringLiteral("Alış Faturaları"), QString::fromLatin1(kPurchaseInvoice));
    list_ = new RecordList<InvoiceSummary>(columns(), 4, this);
    // The frame adds the search field, the footer and the type choice around the table, and calls
    // refresh() on request.
    const ListFrame frame
        = add_list_frame(this, layout, QStringLiteral("Fatura no, cari kodu veya ünvan ara..."),
            list_->table(), [this] { refresh(); }, QStringLiteral("0 fatura"), { type_ });
    list_->set_search(frame.search);
    // Decides for each invoice whether the chosen type lets it through. The key "all" passes every
    // invoice; otherwise the key must equal the type that is_sales() assigns to it.
    list_->add_filter(type_, [](const InvoiceSummary& invoice, const QVariant& choice) {
        const QString type = choice.toString();
        return type == QLatin1String("all")
            || type
            == (is_sales(invoice) ? QLatin1String(kSalesInvoice) : QLatin1String(kPurchaseInvoice));
    });
    // With 3 of 12 invoices passing the search and the filter, the footer reads "3 gösteriliyor ·
    // Toplam 12 fatura".
    list_->set_footer(
        frame.footer, [](const std::vector<const InvoiceSummary*>& shown, std::size_t all) {
            return QStringLiteral("%1 gösteriliyor · Toplam %2 fatura").arg(shown.size()).arg(all);
        });
    // Each change of selection re-evaluates the button conditions, with a null pointer when
    // nothing is selected.
    list_->on_selection([this](const InvoiceSummary* invoice) { actions_->update(invoice); });
    // The opened invoice is ignored here because show_details() asks the list for its selection,
    // just as the button does.
    list_->on_open([this](const InvoiceSummary&) { show_details(); });

    // Must exist before the first refresh(), which runs on it.
    reader_ = new BackgroundRead(
        this, Failure::read(kPageTitle, QStringLiteral("Faturalar yüklenemedi:")));
    // The first read waits until the event loop runs, after the constructor has returned. With the
    // page as context, the call is dropped if the page is destroyed before then.
    QTimer::singleShot(0, this, [this] { refresh(); });
}

// What a read shows: the overview's totals and its invoices with their search keys.
struct InvoicePage::Shown {
    // Both sums are taken from the overview as they are; the cards label them as TRY amounts.
    core::Decimal sales;
    core::Decimal purchases;
    // The list takes these records over in show_read().
    KeyedRecords<InvoiceSummary> invoices;
};

void InvoicePage::refresh()
{
    // The totals and the search keys are made beside the window too.
    reader_->run(
        [read = callables_.get_overview, keyer = list_->keyer()] {
            // The reading function captures copies of the callable and the keyer, not the page, as
            // it runs away from the window's thread. The totals must be taken before the next step
            // moves the invoices out of the overview.
            InvoiceOverview overview = read();
            const core::Decimal sales = overview.sales_total();
            const core::Decimal purchases = overview.purchase_total();
            return Shown { sales, purchases, keyer(std::move(overview.invoices)) };
        },
        [this](Shown shown) { show_read(std::move(shown)); });
}

// Puts one finished read on the screen. The cards describe the whole overview, so searching or
// filtering the list does not change them.
void InvoicePage::show_read(Shown shown)
{
    // The count has to be read before the records are moved into the list at the end.
    count_->setText(QString::number(shown.invoices.records.size()));
    sales_->setText(invoice_money(shown.sales));
    purchases_->setText(invoice_money(shown.purchases));
    // Negative when purchases exceed sales: 100 sold and 150 bought gives -50.
    balance_->setText(invoice_money(shown.sales - shown.purchases));
    list_->fill_keyed(std::move(shown.invoices));
}

// Runs one new invoice from start to end: read the choices, check that there are some, let the
// user fill in the dialog, save, then read the list again. Each early return leaves the page as it
// was.
void InvoicePage::new_invoice(const QString& invoice_type)
{
    // Used both for reading the choices and for saving, so either failure appears under the same
    // heading text.
    const Failure failure = Failure::read(kTitle, QStringLiteral("Fatura kaydedilemedi:"));
    std::vector<InvoicePageCallables::InvoicePartyOption> parties;
    std::vector<InvoicePageCallables::InvoiceProductOption> products;
    std::vector<InvoicePageCallables::InvoiceWarehouseOption> warehouses;
    // The three reads share one guard: if any of them fails, the failure is reported once and no
    // dialog opens with half of its choices.
    if (!guarded(this, failure, [&] {
            parties = callables_.list_parties(invoice_type);
            products = callables_.list_products();
            warehouses = callables_.list_warehouses();
        })) {
        return;
    }
    const bool sales = invoice_type == QLatin1String(kSalesInvoice);
    // An invoice needs an account, a product and a warehouse. Testing for them here tells the user
    // which is missing before a form opens that could not be completed.
    if (parties.empty()) {
        dialogs().information(this, kTitle,
            QStringLiteral("Aktif %1 cari hesabı bulunamadı.")
                .arg(sales ? QStringLiteral("müşteri") : QStringLiteral("tedarikçi")));
        return;
    }
    if (products.empty()) {
        dialogs().information(this, kTitle, QStringLiteral("Aktif stok kartı bulunamadı."));
        return;
    }
    if (warehouses.empty()) {
        dialogs().information(this, kTitle, QStringLiteral("Aktif depo bulunamadı."));
        return;
    }
    InvoiceDialog dialog(
        invoice_type, std::move(parties), std::move(products), std::move(warehouses), this);
    // A refused save opens the same dialog again with everything entered still in it.
    if (!submit_form(dialog, this, failure,
            [this](const InvoiceFormData& form) { callables_.create_invoice(form); })) {
        return;
    }
    // Started before the message, so the new list can load while the message is still open.
    refresh();
    dialogs().information(this, kTitle,
        QStringLiteral("%1 faturası cari ve stok hareketleriyle birlikte kaydedildi.")
            .arg(sales ? QStringLiteral("Satış") : QStringLiteral("Alış")));
}

void InvoicePage::show_details()
{
    const InvoiceSummary* invoice = list_->selected();
    // Nothing may be selected, and the id below is read through this pointer.
    if (!invoice) {
        return;
    }
    // The id is copied out before the read starts. The pointer belongs to the list, and a refresh
    // finishing meanwhile could replace the records it points to.
    open_after_read(
        this, Failure::operation(kTitle),
        [read = callables_.get_details, id = invoice->id] { return read(id); },
        [this](const InvoiceDetails& details) {
            // The window lives on the stack, and exec() keeps it and the details alive until the
            // user closes it.
            InvoiceDetailDialog dialog(details, this);
            dialog.exec();
        });
}

void InvoicePage::export_einvoice()
{
    const InvoiceSummary* invoice = list_->selected();
    // Repeats the button's own condition, so the action does nothing without the right or for a
    // purchase invoice, however it is called.
    if (!callables_.can_issue_einvoice || !invoice || !is_sales(*invoice)) {
        return;
    }
    // Optional because they are filled inside the guarded function and have no value until a read
    // succeeds.
    std::optional<InvoiceDetails> details;
    std::optional<InvoicePageCallables::CompanySettings> settings;
    if (!guarded(this, Failure::read(kEInvoiceTitle, QStringLiteral("e-Fatura hazırlanamadı:")),
            [&] {
                // If this read fails, the settings are not asked for. Unlike show_details(), both
                // reads finish here before the method goes on.
                details = callables_.get_details(invoice->id);
                settings = callables_.get_company_settings();
            })
        || !settings) {
        // Reached after a failed read, or when no company settings are available. Past this point
        // both optionals hold a value, so they can be dereferenced.
        return;
    }
    EInvoiceDialog dialog(*details, *settings, this);
    dialog.exec();
}

} // namespace erp::presentation
