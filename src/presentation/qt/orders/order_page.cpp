/*
 * Lists the orders of one type and moves them from status to status. Selecting a row switches the
 * header buttons by that order's status, and each button runs a handler that goes through the
 * page's callables. The page never edits an order in its list: after a successful write, refresh()
 * reads everything again, and the rows and figure cards are filled from that result. A failed or
 * abandoned write leaves the list as it was.
 */
#include "presentation/qt/orders/order_page.h"

#include "presentation/qt/dialogs.h"
#include "presentation/qt/orders/order_detail_dialog.h"
#include "presentation/qt/orders/order_dialog.h"
#include "presentation/qt/orders/receive_order_dialog.h"
#include "presentation/qt/widgets/background_read.h"
#include "presentation/qt/widgets/failure_guard.h"
#include "presentation/qt/widgets/form_dialog.h"
#include "presentation/qt/widgets/money_text.h"
#include "presentation/qt/widgets/page_actions.h"
#include "presentation/qt/widgets/record_list.h"
#include "presentation/qt/widgets/screen_kit.h"
#include "presentation/qt/widgets/widget_builders.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <utility>

namespace erp::presentation {

using application::backoffice::order_status_label;

namespace {

const QString kListTitle = QStringLiteral("Siparişler");
const QString kTitle = QStringLiteral("Sipariş");

using Order = OrderPage::OrderSummary;

// A null order, meaning nothing is selected, answers false, so the button rules built on this need
// no check of their own. The comparison is exact and case-sensitive.
bool has_status(const Order* order, const char* status)
{
    return order && order->status == QLatin1String(status);
}

QString day_text(const QDate& date)
{
    return date.toString(QStringLiteral("dd.MM.yyyy"));
}

} // namespace

// The type is stored in the initializer list because purchase() already picks texts from it while
// the page is being built. The cards and the footer start at zero until the first read has
// answered.
OrderPage::OrderPage(QString order_type, Callables callables, QWidget* parent)
    : QWidget(parent)
    , order_type_(std::move(order_type))
    , callables_(std::move(callables))
{
    QVBoxLayout* layout = page_layout(this);

    const PageHeader header = purchase()
        ? page_header(QStringLiteral("Satın Alma Yönetimi"),
              QStringLiteral("Tedarikçi siparişlerini, onay ve mal kabul süreçlerini yönetin."))
        : page_header(QStringLiteral("Satış Siparişleri"),
              QStringLiteral("Müşteri siparişlerini, onay ve sevkiyat süreçlerini yönetin."));
    actions_ = new PageActions<Order>(this);
    actions_->add(header.actions,
        { .text = QStringLiteral("Detay"), .run = [this] { show_order(); },
            .enabled = any_selected<Order> });
    // The rules of this button and the next two trace an order's path: a draft can be approved or
    // cancelled, an approved order processed or cancelled, and in any other status all three are
    // off. They judge the status as last read, and the handlers do not test it again.
    actions_->add(header.actions,
        { .text = QStringLiteral("Onayla"),
            .run = [this] { set_status(QStringLiteral("approved")); },
            .enabled = [](const Order* order) { return has_status(order, "draft"); } });
    actions_->add(header.actions,
        { .text = purchase() ? QStringLiteral("Mal Kabul") : QStringLiteral("Sevk Et"),
            .run = [this] { process_stock(); },
            .enabled = [](const Order* order) { return has_status(order, "approved"); } });
    actions_->add(header.actions,
        { .text = QStringLiteral("İptal"), .run = [this] { cancel_order(); },
            .enabled =
                [](const Order* order) {
                    return has_status(order, "draft") || has_status(order, "approved");
                } });
    actions_->add(header.actions,
        { .text = QStringLiteral("+ Yeni Sipariş"), .run = [this] { new_order(); }, .primary = true });
    layout->addLayout(header.header);

    auto* cards = new QHBoxLayout;
    cards->setSpacing(10);
    // Each call hands back the card's value label through the pointer argument; refresh() later
    // writes the figures into these labels.
    cards->addWidget(metric_card(QStringLiteral("Toplam Sipariş"), QStringLiteral("0"), &total_, this));
    cards->addWidget(metric_card(QStringLiteral("Taslak"), QStringLiteral("0"), &drafts_, this));
    cards->addWidget(
        metric_card(QStringLiteral("Onay Bekleyen / Onaylı"), QStringLiteral("0"), &approved_, this));
    cards->addWidget(metric_card(QStringLiteral("Toplam Tutar"), QStringLiteral("0"), &amount_, this));
    layout->addLayout(cards);

    list_ = new RecordList<Order>(
        {
            { QStringLiteral("Tarih"), [](const Order& o) { return day_text(o.order_date); } },
            { QStringLiteral("Sipariş No"), [](const Order& o) { return o.document_no; } },
            { QStringLiteral("Cari Kodu"), [](const Order& o) { return o.party_code; } },
            { QStringLiteral("Cari Ünvanı"), [](const Order& o) { return o.party_name; } },
            { QStringLiteral("Teslim"),
                [](const Order& o) {
                    // The delivery date is optional, and an order without one gets an empty cell.
                    return o.delivery_date ? day_text(*o.delivery_date) : QString();
                } },
            { QStringLiteral("Tutar"),
                [](const Order& o) {
                    return money_text(o.grand_total, o.currency, MoneyStyle::Shared);
                },
                true },
            { QStringLiteral("Durum"), [](const Order& o) { return order_status_label(o.status); } },
        },
        3, this);
    layout->addWidget(list_->table(), 1);

    footer_ = new QLabel(QStringLiteral("0 kayıt"), this);
    footer_->setTextFormat(Qt::PlainText);
    layout->addWidget(footer_);
    // Counts the rows being shown, whereas the "Toplam Sipariş" card counts every order read.
    list_->set_footer(footer_, [](const std::vector<const Order*>& shown, std::size_t) {
        return QStringLiteral("%1 kayıt").arg(shown.size());
    });
    list_->on_selection([this](const Order* order) { actions_->update(order); });
    // The opened row itself is ignored; show_order() works on the list's selection, just as the
    // "Detay" button does.
    list_->on_open([this](const Order&) { show_order(); });

    reader_ = new BackgroundRead(this, Failure::operation(kListTitle));
    // Runs once control is back in the event loop, so the page is fully built before its first
    // read. With the page as context object, the call is dropped if the page is destroyed first.
    QTimer::singleShot(0, this, [this] { refresh(); });
}

bool OrderPage::purchase() const
{
    return order_type_ == QLatin1String("purchase");
}

// The reading lambda carries its own copy of the callable and so touches no member of the page
// while it runs in the background. Labels and list are touched only in the second lambda, which
// receives the orders. For a draft of 100, an approved order of 200 and a cancelled one of 50 the
// cards show 3 orders, 1 draft, 1 approved and an amount of 300: a cancelled order is counted but
// not summed.
void OrderPage::refresh()
{
    reader_->run([list = callables_.list_orders] { return list(); },
        [this](std::vector<OrderSummary> orders) {
            int drafts = 0;
            int approved = 0;
            core::Decimal amount;
            for (const OrderSummary& order : orders) {
                drafts += order.status == QLatin1String("draft") ? 1 : 0;
                approved += order.status == QLatin1String("approved") ? 1 : 0;
                // Added as plain numbers whatever their currencies, as the figure is read.
                if (order.status != QLatin1String("cancelled")) {
                    amount += order.grand_total;
                }
            }
            // The count has to be taken before the vector is moved into the list at the end.
            total_->setText(QString::number(orders.size()));
            drafts_->setText(QString::number(drafts));
            approved_->setText(QString::number(approved));
            amount_->setText(money_text(amount, QStringLiteral("TRY"), MoneyStyle::Shared));
            list_->fill(std::move(orders));
        });
}

// Parties and products are read anew for every dialog, so it offers current choices. Both reads
// share one guard: if either fails, the dialog is not opened.
void OrderPage::new_order()
{
    std::vector<Callables::LookupOption> parties;
    std::vector<Callables::LookupOption> products;
    if (!guarded(this, Failure::operation(kTitle), [&] {
            parties = callables_.list_parties();
            products = callables_.list_products();
        })) {
        return;
    }
    OrderDialog dialog(order_type_, parties, products, this);
    // The list is read again only when the form reports success; otherwise nothing has changed and
    // there is no message.
    if (submit_form(dialog, this, Failure::operation(kTitle),
            [this](const Callables::CreateOrderCommand& command) {
                callables_.create_order(command);
            })) {
        refresh();
        dialogs().information(this, kTitle, QStringLiteral("Sipariş başarıyla oluşturuldu."));
    }
}

// The list holds summaries only, so the lines are fetched by id at this point. If that fails, no
// dialog appears. Nothing is written, hence no refresh.
void OrderPage::show_order()
{
    const OrderSummary* order = list_->selected();
    if (!order) {
        return;
    }
    const QUuid id = order->id;
    Callables::OrderDetails details;
    if (guarded(this, Failure::operation(kTitle), [&] { details = callables_.get_order(id); })) {
        OrderDetailDialog dialog(details, this);
        dialog.exec();
    }
}

// Shared by approval and cancellation. The status is passed on as given, so which change is
// allowed at this moment depends on the button rules and on what the callable accepts.
void OrderPage::set_status(const QString& status)
{
    const OrderSummary* order = list_->selected();
    if (!order) {
        return;
    }
    const QUuid id = order->id;
    if (guarded(this, Failure::operation(kTitle), [&] { callables_.set_status(id, status); })) {
        refresh();
    }
}

// The selection is tested first, so the question is not asked when there is nothing to cancel.
// Declining it ends here without a call.
void OrderPage::cancel_order()
{
    if (!list_->selected()
        || !dialogs().question(this, kTitle, QStringLiteral("Sipariş iptal edilsin mi?"))) {
        return;
    }
    set_status(QStringLiteral("cancelled"));
}

// Receipt and dispatch take the same path and send the same kind of command; the order type
// changes only the texts. The warehouses are read first, and without them the dialog is not
// opened.
void OrderPage::process_stock()
{
    const OrderSummary* order = list_->selected();
    if (!order) {
        return;
    }
    // Copied because `order` points into the list: a background read that finishes while the
    // dialog is open refills the list and could leave the pointer dangling.
    const QUuid id = order->id;
    std::vector<Callables::LookupOption> warehouses;
    if (!guarded(this, Failure::operation(kTitle),
            [&] { warehouses = callables_.list_warehouses(); })) {
        return;
    }
    ReceiveOrderDialog dialog(warehouses,
        purchase() ? QStringLiteral("Mal Kabul") : QStringLiteral("Sipariş Sevkiyatı"), this);
    // The command is taken by value because the dialog leaves its order id empty; the id has to be
    // filled in before the command is passed on.
    if (submit_form(dialog, this, Failure::operation(kTitle),
            [this, id](Callables::ReceiveOrderCommand command) {
                command.order_id = id;
                callables_.process_stock(command);
            })) {
        refresh();
        dialogs().information(this, kTitle,
            purchase() ? QStringLiteral("Mal kabul tamamlandı.")
                       : QStringLiteral("Sevkiyat tamamlandı."));
    }
}

} // namespace erp::presentation
