#pragma once

#include "presentation/qt/stock/stock_callables.h"

#include <QHash>
#include <QUuid>
#include <QWidget>
#include <vector>

class QComboBox;
class QLabel;

namespace erp::presentation {

class BackgroundRead;

template <typename Record> class PageActions;
template <typename Record> class RecordList;

// The page "Stok Yönetimi" of "Stok": the company's stock cards with their prices, quantity and
// minimum, four summary cards, the filters (text, category, warehouse, state, stock level) and
// the stock actions. It keeps only what its last refresh read: the cards, the warehouses and
// each warehouse's quantity of every card. Every price is in Turkish lira.
class StockPage : public QWidget {
    Q_OBJECT

public:
    using ProductSummary = application::inventory::ProductSummary;
    using WarehouseSummary = application::inventory::WarehouseSummary;

    using Callables = StockPageCallables;

    explicit StockPage(Callables callables, QWidget* parent = nullptr);

    // Reads the overview and every card's quantity per warehouse (all in one call where the
    // callables offer `stock_levels`, else each card's details), then shows them under the
    // filters chosen.
    void refresh();

private:
    using Quantities = QHash<QUuid, QHash<QUuid, core::Decimal>>; // warehouse -> product -> qty
    // What one refresh reads: the overview, and every level where one call gives them.
    struct Overview {
        application::inventory::InventoryOverview overview;
        std::vector<application::inventory::StockLevel> levels;
    };

    void show_overview(Overview read);
    // Each card's details, several at a time, its levels written as they come.
    void read_product_levels();
    void rewrite_levels_soon();

    // The quantity the list shows for a card: its total, or its quantity in the chosen
    // warehouse.
    core::Decimal shown_quantity(const ProductSummary& product) const;
    void warehouse_chosen();
    void write_quantity_header();
    void selection_changed(const ProductSummary* product);
    void fill_warehouse_filter();
    void fill_category_filter(const std::vector<ProductSummary>& products);
    void write_cards(const std::vector<ProductSummary>& products);
    std::vector<WarehouseSummary> active_warehouses() const;

    void create_product();
    void create_warehouse();
    void show_warehouses();
    void show_history();
    void add_movement(const QString& type);
    void transfer();
    void toggle_active();
    void delete_product();

    Callables callables_;
    BackgroundRead* reader_ = nullptr; // the page's reads, off the window's thread
    std::vector<WarehouseSummary> warehouses_;
    Quantities quantities_;
    bool levels_pending_ = false;
    RecordList<ProductSummary>* list_ = nullptr;
    PageActions<ProductSummary>* actions_ = nullptr;
    QComboBox* category_ = nullptr;
    QComboBox* warehouse_ = nullptr;
    QComboBox* status_ = nullptr;
    QComboBox* level_ = nullptr;
    QLabel* selection_ = nullptr;
    QLabel* product_count_ = nullptr;
    QLabel* total_quantity_ = nullptr;
    QLabel* critical_count_ = nullptr;
    QLabel* warehouse_count_ = nullptr;
};

} // namespace erp::presentation
