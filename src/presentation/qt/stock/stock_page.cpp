/*
 * Shows the stock cards with their filters, summary figures and actions, and keeps them in step
 * with what the callables return. A refresh reads an overview, then replaces the warehouses, the
 * per-warehouse quantities, the filters, the summary and the rows, in that order. The warehouse
 * filter does double duty: its choice decides which quantity the quantity column and the level
 * filter use. Actions work on the selected card, and those that change data read everything again
 * after success instead of patching rows in place.
 */
#include "presentation/qt/stock/stock_page.h"

#include "presentation/qt/dialogs.h"
#include "presentation/qt/stock/product_dialog.h"
#include "presentation/qt/stock/stock_detail_dialog.h"
#include "presentation/qt/stock/stock_movement_dialog.h"
#include "presentation/qt/stock/stock_texts.h"
#include "presentation/qt/stock/stock_transfer_dialog.h"
#include "presentation/qt/stock/warehouse_dialog.h"
#include "presentation/qt/stock/warehouse_list_dialog.h"
#include "presentation/qt/widgets/background_read.h"
#include "presentation/qt/widgets/failure_guard.h"
#include "presentation/qt/widgets/flow_layout.h"
#include "presentation/qt/widgets/form_dialog.h"
#include "presentation/qt/widgets/money_text.h"
#include "presentation/qt/widgets/page_actions.h"
#include "presentation/qt/widgets/quantity_text.h"
#include "presentation/qt/widgets/record_list.h"
#include "presentation/qt/widgets/screen_kit.h"
#include "presentation/qt/widgets/widget_builders.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSet>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

namespace erp::presentation {

using application::inventory::ProductDetails;

namespace {

// These are dynamically initialised in the order written, and kFailure is built from kTitle, so
// the title has to stay above it.
const QString kTitle = QStringLiteral("Stok");
const QString kDot = QStringLiteral(" · ");
const Failure kFailure = Failure::quiet(kTitle);
// Zero-based position of "Toplam Stok" in the column list the constructor passes to the list. A
// column added or removed before it has to shift this number too, or the header and the rewritten
// cells land in the wrong column.
constexpr int kQuantityColumn = 7;
// Cards whose details central mode reads at the same time.
constexpr int kParallelReads = 4;

using Product = StockPage::ProductSummary;
using Warehouse = StockPage::WarehouseSummary;

QString state_text(bool active)
{
    return active ? QStringLiteral("Aktif") : QStringLiteral("Pasif");
}

// A filter whose entries are fixed is as wide as its longest one; one that the data fills
// keeps the row narrow (long warehouse entries open in the list) and shows its first entry whole.
QComboBox* choice(
    const std::vector<std::pair<QString, QVariant>>& entries, bool fixed, QWidget* parent)
{
    auto* combo = new QComboBox(parent);
    for (const auto& [label, value] : entries) {
        combo->addItem(label, value);
    }
    if (fixed) {
        combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    } else {
        combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        combo->setMinimumContentsLength(9);
    }
    return combo;
}

// The card is "critical" for the summary: active, with a minimum, at or below it in total.
bool critical(const Product& product)
{
    // With a minimum of 5, a total of 5 counts and 6 does not; with a minimum of 0 the card never
    // counts, even when it is empty. This differs from the "low" level filter, which looks at the
    // shown quantity, leaves out empty cards and does not ask whether the card is active.
    return product.is_active && product.minimum_stock > core::Decimal()
        && product.total_quantity <= product.minimum_stock;
}

} // namespace

// Builds the page from top to bottom and wires it, but reads no data itself. The cell, filter and
// action functions capture the page and look up its members when they run, which is why the
// quantity column can refer to the warehouse filter before that filter is created below.
StockPage::StockPage(Callables callables, QWidget* parent)
    : QWidget(parent)
    , callables_(std::move(callables))
{
    QVBoxLayout* layout = page_layout(this);

    const PageHeader header = page_header(QStringLiteral("Stok Yönetimi"),
        QStringLiteral("Stok kartlarını, depoları, giriş-çıkışları ve depolar arası transferleri "
                       "yönetin."));
    actions_ = new PageActions<Product>(this);
    actions_->add(header.actions,
        { .text = QStringLiteral("Depolar"), .run = [this] { show_warehouses(); } });
    actions_->add(header.actions,
        { .text = QStringLiteral("+ Yeni Depo"), .run = [this] { create_warehouse(); } });
    actions_->add(header.actions,
        { .text = QStringLiteral("+ Yeni Stok"),
            .run = [this] { create_product(); },
            .primary = true });
    layout->addLayout(header.header);

    auto* cards = new QHBoxLayout;
    cards->addWidget(metric_card(QStringLiteral("Stok Kartı"), QStringLiteral("0"), &product_count_, this));
    cards->addWidget(metric_card(
        QStringLiteral("Genel Toplam Miktar"), QStringLiteral("0"), &total_quantity_, this));
    cards->addWidget(
        metric_card(QStringLiteral("Kritik Stok"), QStringLiteral("0"), &critical_count_, this));
    cards->addWidget(metric_card(QStringLiteral("Depo"), QStringLiteral("0"), &warehouse_count_, this));
    layout->addLayout(cards);

    list_ = new RecordList<Product>(
        {
            { QStringLiteral("Kod"), [](const Product& p) { return p.code; } },
            { QStringLiteral("Stok Adı"), [](const Product& p) { return p.name; } },
            { QStringLiteral("Barkod"),
                [](const Product& p) { return p.barcode.value_or(QString()); } },
            { QStringLiteral("Kategori"),
                [](const Product& p) { return p.category_code + kDot + p.category_name; } },
            { QStringLiteral("Birim"), [](const Product& p) { return p.unit_code; } },
            { QStringLiteral("Alış Fiyatı"),
                [](const Product& p) { return stock_money(p.purchase_price); }, true },
            { QStringLiteral("Satış Fiyatı"),
                [](const Product& p) { return stock_money(p.sales_price); }, true },
            { QStringLiteral("Toplam Stok"),
                [this](const Product& p) { return quantity_text(shown_quantity(p)); }, true },
            { QStringLiteral("Minimum"),
                [](const Product& p) { return quantity_text(p.minimum_stock); }, true },
            { QStringLiteral("Durum"), [](const Product& p) { return state_text(p.is_active); } },
        },
        1, this);
    // The search looks into the fields themselves, joined by blanks, not into the cells.
    list_->set_search_fields([](const Product& p) {
        // Prices, quantities and the state are left out, so typing a number does not match a card
        // by its figures. Category code and name are separate entries, without the dot their cell
        // puts between them.
        return QStringList { p.code, p.name, p.barcode.value_or(QString()), p.category_code,
            p.category_name, p.unit_code };
    });

    // The first entry of these two filters carries an invalid QVariant, which the code reads as
    // "no restriction". Their further entries come from the data and are rebuilt on each refresh.
    category_ = choice({ { QStringLiteral("Tüm Kategoriler"), {} } }, false, this);
    warehouse_ = choice({ { QStringLiteral("Tüm Depolar"), {} } }, false, this);
    // These entries are fixed and carry text keys that the filter functions below compare
    // literally, so a key changed here has to change there as well. An unknown key lets the card
    // through, just as "all" does.
    status_ = choice({ { QStringLiteral("Tüm Durumlar"), QStringLiteral("all") },
                         { QStringLiteral("Aktif"), QStringLiteral("active") },
                         { QStringLiteral("Pasif"), QStringLiteral("passive") } },
        true, this);
    level_ = choice({ { QStringLiteral("Tüm Stok Seviyeleri"), QStringLiteral("all") },
                        { QStringLiteral("Stokta Var"), QStringLiteral("in_stock") },
                        { QStringLiteral("Kritik Stok"), QStringLiteral("low") },
                        { QStringLiteral("Tükendi"), QStringLiteral("out") } },
        true, this);
    // Before the list's own handler: the quantity cells follow the warehouse, then the filters
    // apply to them.
    connect(warehouse_, &QComboBox::currentIndexChanged, this, [this] { warehouse_chosen(); });

    const ListFrame frame = add_list_frame(this, layout,
        QStringLiteral("Stok kodu, adı, barkod veya kategori ara..."), list_->table(),
        [this] { refresh(); }, QStringLiteral("0 stok kartı"),
        { category_, warehouse_, status_, level_ });
    frame.search->setMinimumWidth(170);
    list_->set_search(frame.search);
    // Compares by category code, the value fill_category_filter stores with the entry, not by the
    // label shown.
    list_->add_filter(category_, [](const Product& p, const QVariant& code) {
        return !code.isValid() || p.category_code == code.toString();
    });
    // Keeps every row itself; its change re-applies the level filter to the new quantities.
    list_->add_filter(warehouse_, [](const Product&, const QVariant&) { return true; });
    list_->add_filter(status_, [](const Product& p, const QVariant& status) {
        const QString wanted = status.toString();
        return wanted == QLatin1String("active") ? p.is_active
            : wanted == QLatin1String("passive") ? !p.is_active
                                                 : true;
    });
    // Example with a minimum of 5: a quantity of 8 is in stock, 5 is low, 0 is out. With a minimum
    // of 0, 3 is in stock and 0 is out, and nothing is low. The quantity is that of the chosen
    // warehouse, yet it is measured against the card's one minimum, so a card can be low in one
    // warehouse and in stock over all of them.
    list_->add_filter(level_, [this](const Product& p, const QVariant& level) {
        const QString wanted = level.toString();
        const core::Decimal q = shown_quantity(p);
        const core::Decimal& m = p.minimum_stock;
        const core::Decimal zero;
        if (wanted == QLatin1String("in_stock")) {
            return q > m;
        }
        if (wanted == QLatin1String("low")) {
            return q > zero && m > zero && q <= m;
        }
        if (wanted == QLatin1String("out")) {
            return q <= zero;
        }
        return true;
    });
    // The warehouse figure is read from warehouses_ when the footer is written, closed warehouses
    // included, so that member has to be up to date before the list is filled.
    list_->set_footer(frame.footer, [this](const std::vector<const Product*>& shown, std::size_t) {
        return QStringLiteral("%1 stok kartı gösteriliyor · %2 depo")
            .arg(shown.size())
            .arg(warehouses_.size());
    });

    // The selection's card goes between the filters and the table.
    const Card selection_card = card_widget(this);
    auto* selection_line = new QHBoxLayout;
    selection_ = new QLabel(QStringLiteral("İşlem yapmak için listeden bir stok kartı seçin."),
        selection_card.frame);
    selection_->setObjectName(QStringLiteral("pageSubtitle"));
    // Codes and names are typed by users; as plain text, a name containing markup characters
    // appears literally instead of being rendered.
    selection_->setTextFormat(Qt::PlainText);
    selection_->setWordWrap(true);
    selection_->setMinimumWidth(160);
    selection_line->addWidget(selection_, 1);
    // On a narrow page the buttons wrap onto a second line instead of cutting their texts.
    auto* selection_row = new FlowLayout;
    selection_line->addLayout(selection_row);
    const auto active_selected = [](const Product* p) { return p && p->is_active; };
    actions_->add(selection_row,
        { .text = QStringLiteral("Hareket Geçmişi"),
            .run = [this] { show_history(); },
            .enabled = any_selected<Product> });
    actions_->add(selection_row,
        { .text = QStringLiteral("+ Stok Girişi"),
            .run = [this] { add_movement(QString::fromLatin1(application::inventory::kInflow)); },
            .enabled = active_selected });
    actions_->add(selection_row,
        { .text = QStringLiteral("− Stok Çıkışı"),
            .run = [this] { add_movement(QString::fromLatin1(application::inventory::kOutflow)); },
            .enabled = active_selected });
    // Besides an active card this needs two active warehouses, a source and a target, so its rule
    // depends on warehouses_ as well as on the selection.
    actions_->add(selection_row,
        { .text = QStringLiteral("Depolar Arası Transfer"),
            .run = [this] { transfer(); },
            .enabled = [this](const Product* p) {
                return p && p->is_active && active_warehouses().size() >= 2;
            } });
    QMenu* more = actions_->add_menu(selection_row,
        { .text = QStringLiteral("Diğer İşlemler"), .run = {}, .enabled = any_selected<Product> });
    // The label follows the selected card and names the state toggle_active would switch it to;
    // the fixed text stands for the case without a card.
    actions_->add(more,
        { .text = QStringLiteral("Pasife Al"),
            .run = [this] { toggle_active(); },
            .enabled = any_selected<Product>,
            .label =
                [](const Product& p) {
                    return p.is_active ? QStringLiteral("Pasife Al")
                                       : QStringLiteral("Aktifleştir");
                } });
    actions_->add(more,
        { .text = QStringLiteral("Stok Kartını Sil"),
            .run = [this] { delete_product(); },
            .enabled = any_selected<Product> });
    selection_card.layout->addLayout(selection_line);
    // Relies on the table's direct parent being the widget that add_list_frame put into the page
    // layout. If another widget came between them, indexOf would return -1 and the selection card
    // would go to the end of the layout.
    QWidget* table_card = list_->table()->parentWidget();
    layout->insertWidget(layout->indexOf(table_card), selection_card.frame);

    list_->on_selection([this](const Product* product) { selection_changed(product); });
    // The opened card is ignored here because show_history takes the list's selection.
    list_->on_open([this](const Product&) { show_history(); });

    reader_ = new BackgroundRead(
        this, Failure::read(kTitle, QStringLiteral("Stok kayıtları yüklenemedi:")));
    // Puts the first read off until the event loop runs, after the constructor has finished. With
    // the page as context object, the call is dropped if the page is destroyed before that.
    QTimer::singleShot(0, this, [this] { refresh(); });
}

// Without a chosen warehouse this is the card's own total. Otherwise it looks up warehouse, then
// card, in quantities_; a missing entry at either level gives a default Decimal, so a card without
// a balance there shows zero. When levels are read card by card, a card also shows zero until its
// details have come.
core::Decimal StockPage::shown_quantity(const ProductSummary& product) const
{
    const QVariant chosen = warehouse_->currentData();
    if (!chosen.isValid()) {
        return product.total_quantity;
    }
    return quantities_.value(chosen.toUuid()).value(product.id);
}

// Nothing is read again: the quantities of all warehouses are already in quantities_, so switching
// just rewrites the header and the cells. Qt calls slots in the order they were connected, which
// is what lets this run ahead of the list's filter handler.
void StockPage::warehouse_chosen()
{
    write_quantity_header();
    list_->rewrite_column(kQuantityColumn);
}

// For a warehouse named "Merkez" the header becomes "Merkez Stoku". It falls back to the total's
// header when no warehouse is chosen or its id is not among warehouses_, so warehouses_ has to be
// set before this is called.
void StockPage::write_quantity_header()
{
    const QVariant chosen = warehouse_->currentData();
    QString header = QStringLiteral("Toplam Stok");
    if (chosen.isValid()) {
        const auto found = std::find_if(warehouses_.begin(), warehouses_.end(),
            [&](const Warehouse& w) { return w.id == chosen.toUuid(); });
        if (found != warehouses_.end()) {
            header = found->name + QStringLiteral(" Stoku");
        }
    }
    list_->model()->set_header(kQuantityColumn, header);
}

// Receives null when nothing is selected. The actions are updated before the early return so that
// they are also disabled in that case.
void StockPage::selection_changed(const ProductSummary* product)
{
    actions_->update(product);
    if (!product) {
        selection_->setText(QStringLiteral("İşlem yapmak için listeden bir stok kartı seçin."));
        return;
    }
    selection_->setText(QStringLiteral("Seçili stok: ") + product->code + kDot + product->name);
}

// The reading half captures copies of the callables and not the page; widgets and members are
// touched in the second half, which receives the result. Whether stock_levels is set selects the
// mode: when it is empty, the overview comes back without levels and they are read afterwards.
void StockPage::refresh()
{
    // Local mode reads every level in the same call; central mode draws the page first and
    // fills the levels in as each card's details come.
    reader_->run(
        [overview = callables_.get_overview, levels = callables_.stock_levels] {
            Overview read { overview(), {} };
            if (levels) {
                read.levels = levels();
            }
            return read;
        },
        [this, levels = bool(callables_.stock_levels)](Overview read) {
            show_overview(std::move(read));
            // Has to follow show_overview, which fills the list that the card ids are taken from
            // and resets the quantities that the results are added to.
            if (!levels) {
                read_product_levels();
            }
        });
}

// Replaces the page's data with a finished read. The quantities are built in a fresh map, so
// balances of cards or warehouses that have disappeared do not survive a refresh.
void StockPage::show_overview(Overview read)
{
    Quantities quantities;
    for (const Warehouse& warehouse : read.overview.warehouses) {
        quantities.insert(warehouse.id, {});
    }
    for (const auto& level : read.levels) {
        quantities[level.warehouse_id].insert(level.product_id, level.quantity);
    }
    // Set before the fills below, since the warehouse filter, the summary, the header and the
    // quantity cells all read these two members.
    warehouses_ = std::move(read.overview.warehouses);
    quantities_ = std::move(quantities);
    fill_warehouse_filter();
    fill_category_filter(read.overview.products);
    write_cards(read.overview.products);
    write_quantity_header(); // the fill writes the cells for the warehouse kept
    // Comes last because it moves the products away; the category filter and the summary above
    // still need them. By now the quantities and the kept warehouse are in place for the cells.
    list_->fill(std::move(read.overview.products));
}

// Reads the details of the listed cards, at most kParallelReads at a time, to obtain their
// balances per warehouse. The ids are copied out first, so the reads do not depend on the list's
// records staying where they are.
void StockPage::read_product_levels()
{
    std::vector<QUuid> ids;
    ids.reserve(list_->records().size());
    for (const Product& product : list_->records()) {
        ids.push_back(product.id);
    }
    reader_->run_each(
        std::move(ids), kParallelReads,
        [details = callables_.get_product_details](const QUuid& id) {
            // The id is returned with the details so that the receiver can file the balances under
            // the right card without relying on the position or on the order in which results
            // arrive.
            return std::pair { id, details(id) };
        },
        [this](std::size_t, const std::pair<QUuid, ProductDetails>& read) {
            for (const auto& balance : read.second.warehouse_balances) {
                quantities_[balance.warehouse_id].insert(read.first, balance.quantity);
            }
            rewrite_levels_soon();
        });
}

// Many cards' levels come one after another: the column is written once they pause.
void StockPage::rewrite_levels_soon()
{
    // Without a chosen warehouse the cells show totals that came with the overview, so new levels
    // change nothing visible; choosing one later rewrites the column anyway. A rewrite already
    // waiting will pick up this result as well, so no second timer is started.
    if (levels_pending_ || !warehouse_->currentData().isValid()) {
        return;
    }
    levels_pending_ = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared when the timer fires, so that results arriving later can schedule a rewrite of
        // their own. If ten cards come in before it fires, the column is written once.
        levels_pending_ = false;
        list_->rewrite_column(kQuantityColumn);
    });
}

// Rebuilds the entries from warehouses_ and keeps the user's choice by id, so it survives a
// renamed or reordered warehouse.
void StockPage::fill_warehouse_filter()
{
    const QVariant chosen = warehouse_->currentData();
    // Clearing and refilling changes the current index several times, and each change would run
    // warehouse_chosen and the filters on half-replaced data. The blocker also silences the final
    // setCurrentIndex, so show_overview has to write the header and the cells itself.
    const QSignalBlocker quiet(warehouse_);
    warehouse_->clear();
    warehouse_->addItem(QStringLiteral("Tüm Depolar"));
    for (const Warehouse& warehouse : warehouses_) {
        // The three-text form of arg replaces all places in one pass, so a "%1" inside a warehouse
        // name is not taken for a placeholder.
        warehouse_->addItem(QStringLiteral("%1 · %2 (%3)")
                                .arg(warehouse.code, warehouse.name,
                                    warehouse.is_active ? QStringLiteral("Aktif")
                                                        : QStringLiteral("Kapalı")),
            warehouse.id);
    }
    // findData returns -1 when the chosen warehouse no longer exists; raising that to 0 selects
    // "Tüm Depolar" instead of leaving the filter empty.
    const int again = chosen.isValid() ? warehouse_->findData(chosen) : -1;
    warehouse_->setCurrentIndex(std::max(again, 0));
}

// The categories are gathered from the cards themselves, in order of first appearance, so a
// category without cards is not offered. Duplicates are recognised by code, and the first card's
// category name is the one shown. As with the warehouses, the choice is kept when its code is
// still there and otherwise falls back to the first entry.
void StockPage::fill_category_filter(const std::vector<ProductSummary>& products)
{
    const QVariant chosen = category_->currentData();
    const QSignalBlocker quiet(category_);
    category_->clear();
    category_->addItem(QStringLiteral("Tüm Kategoriler"));
    QSet<QString> seen;
    for (const Product& product : products) {
        if (!seen.contains(product.category_code)) {
            seen.insert(product.category_code);
            category_->addItem(product.category_code + kDot + product.category_name,
                product.category_code);
        }
    }
    const int again = chosen.isValid() ? category_->findData(chosen) : -1;
    category_->setCurrentIndex(std::max(again, 0));
}

// Summarises the cards of the whole read, not those the filters leave visible. Passive cards count
// as cards but add nothing to the total: active cards holding 10 and 4 and a passive one holding 7
// give 3 cards and a total of 14. The warehouse count includes closed ones.
void StockPage::write_cards(const std::vector<ProductSummary>& products)
{
    core::Decimal total;
    int low = 0;
    for (const Product& product : products) {
        if (product.is_active) {
            total += product.total_quantity;
        }
        low += critical(product) ? 1 : 0;
    }
    product_count_->setText(QString::number(products.size()));
    total_quantity_->setText(quantity_text(total));
    critical_count_->setText(QString::number(low));
    warehouse_count_->setText(QString::number(warehouses_.size()));
}

// Returns copies in the order of warehouses_, so a dialog's choices do not depend on that member,
// which a refresh replaces.
std::vector<StockPage::WarehouseSummary> StockPage::active_warehouses() const
{
    std::vector<WarehouseSummary> active;
    std::copy_if(warehouses_.begin(), warehouses_.end(), std::back_inserter(active),
        [](const Warehouse& w) { return w.is_active; });
    return active;
}

void StockPage::create_product()
{
    std::vector<application::inventory::ProductCategorySummary> categories;
    std::vector<application::inventory::UnitSummary> units;
    // Both lists are read under one guard, so a failure in either ends the action before a dialog
    // opens with half of its choices.
    if (!guarded(this, kFailure, [&] {
            categories = callables_.list_categories();
            units = callables_.list_units();
        })) {
        return;
    }
    // A card needs a category and a unit, and the form could offer no valid choice for an empty
    // list.
    if (categories.empty() || units.empty()) {
        dialogs().warning(this, kTitle, QStringLiteral("Kategori veya birim kaydı bulunamadı."));
        return;
    }
    ProductDialog dialog(categories, units, this);
    // The refresh and the message follow only when submit_form reports success; otherwise the page
    // keeps its present data. The other form actions work the same way.
    if (submit_form(dialog, this, kFailure,
            [this](const ProductFormData& form) { callables_.create_product(form); })) {
        refresh();
        dialogs().information(this, kTitle, QStringLiteral("Stok kartı başarıyla oluşturuldu."));
    }
}

void StockPage::create_warehouse()
{
    WarehouseDialog dialog(this);
    if (submit_form(dialog, this, kFailure,
            [this](const WarehouseFormData& form) { callables_.create_warehouse(form); })) {
        refresh();
        dialogs().information(this, kTitle, QStringLiteral("Depo başarıyla oluşturuldu."));
    }
}

void StockPage::show_warehouses()
{
    WarehouseListDialog dialog(warehouses_, callables_, this);
    // An accepted result is what makes the page read again; closing the list in another way leaves
    // the page as it is.
    if (dialog.exec() == QDialog::Accepted) {
        refresh();
    }
}

void StockPage::show_history()
{
    const ProductSummary* product = list_->selected();
    if (!product) {
        return;
    }
    // The lambda takes the id by value instead of the record pointer, because the list may be
    // refilled while the details are being read. The details are then moved into the dialog, which
    // saves copying a long ledger.
    open_after_read(
        this, kFailure,
        [read = callables_.get_product_details, id = product->id] { return read(id); },
        [this](ProductDetails details) {
            StockDetailDialog dialog(std::move(details), this);
            dialog.exec();
        });
}

void StockPage::add_movement(const QString& type)
{
    const ProductSummary* selected = list_->selected();
    if (!selected) {
        return;
    }
    const std::vector<WarehouseSummary> active = active_warehouses();
    // The movement actions are enabled by the card alone, so a lack of active warehouses is first
    // noticed here.
    if (active.empty()) {
        dialogs().information(this, kTitle, QStringLiteral("Aktif depo bulunamadı."));
        return;
    }
    // A copy, because the selected record belongs to the list and the dialog runs its own event
    // loop, in which a finishing refresh could replace the records. The save handler still needs
    // the id after that.
    const ProductSummary product = *selected;
    StockMovementDialog dialog(type, product, active, this);
    if (submit_form(dialog, this, kFailure, [&](const StockMovementFormData& form) {
            callables_.add_movement(product.id, form);
        })) {
        refresh();
        dialogs().information(this, kTitle, QStringLiteral("Stok hareketi başarıyla kaydedildi."));
    }
}

void StockPage::transfer()
{
    const ProductSummary* selected = list_->selected();
    if (!selected) {
        return;
    }
    const std::vector<WarehouseSummary> active = active_warehouses();
    // The same limit as in the action's enabled rule, tested against the warehouses as they are at
    // the moment of the click.
    if (active.size() < 2) {
        dialogs().information(
            this, kTitle, QStringLiteral("Transfer için en az iki aktif depo gerekir."));
        return;
    }
    const ProductSummary product = *selected;
    StockTransferDialog dialog(product, active, this);
    if (submit_form(dialog, this, kFailure, [&](const StockTransferFormData& form) {
            callables_.transfer(product.id, form);
        })) {
        refresh();
        dialogs().information(this, kTitle, QStringLiteral("Depolar arası transfer kaydedildi."));
    }
}

void StockPage::toggle_active()
{
    const ProductSummary* product = list_->selected();
    if (!product) {
        return;
    }
    // The id and the new state are taken from the record before the call, so the call works on
    // plain values. An active card gives false, a passive one true. There is no success message;
    // the refreshed row shows the change.
    const QUuid id = product->id;
    const bool active = !product->is_active;
    if (guarded(this, kFailure, [&] { callables_.set_product_active(id, active); })) {
        refresh();
    }
}

void StockPage::delete_product()
{
    const ProductSummary* product = list_->selected();
    if (!product) {
        return;
    }
    // Copied before the question opens, since the list may be refilled while it waits for an
    // answer and the pointer is not used after that. The code and name in the text are read before
    // the question is shown.
    const QUuid id = product->id;
    if (!dialogs().question(this, QStringLiteral("Stok Kartını Sil"),
            QStringLiteral("'%1 - %2' stok kartı silinsin mi?\n\nHareket görmüş kartlar geçmiş "
                           "kayıtları korumak için silinemez.")
                .arg(product->code, product->name))) {
        return;
    }
    // A failed delete is reported under a title of its own, and the list is neither read again nor
    // followed by the success message.
    if (guarded(this, Failure::quiet(QStringLiteral("Stok Kartı Silinemedi")),
            [&] { callables_.delete_product(id); })) {
        refresh();
        dialogs().information(this, kTitle, QStringLiteral("Stok kartı silindi."));
    }
}

} // namespace erp::presentation
