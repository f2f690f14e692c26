/*
 * Builds sample stock cards and warehouses in memory and answers a StockPage from them without a
 * database. A test fills a FakeStock with stock_card(), depot() and hold(), hands callables() to
 * the page and later reads the recorded calls from the same object. The callables keep a bare
 * pointer to that object, so it must outlive the page and stay at one address. Changes are
 * recorded but not applied: a deleted product stays in the overview, and the next read gives the
 * same data unless the test edits the fields.
 */
#pragma once

// Stock cards, warehouses and fake stock callables shared by the stock page's tests and its
// screenshots.
#include "presentation/qt/stock/stock_page.h"
#include "support/refusals.h"

#include <QHash>
#include <QUuid>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace erp::testing {

using application::inventory::ProductCategorySummary;
using application::inventory::ProductDetails;
using application::inventory::ProductSummary;
using application::inventory::StockMovementRow;
using application::inventory::UnitSummary;
using application::inventory::WarehouseStockBalance;
using application::inventory::WarehouseSummary;

// Each call draws a fresh id, so two cards with the same code are still different products. The
// total is stored as given and is not derived from the balances that FakeStock::hold() adds.
inline ProductSummary stock_card(const char* code, const char* name, const char* total,
    const char* minimum = "0", bool active = true, const char* category = "GENEL")
{
    ProductSummary p;
    p.id = QUuid::createUuid();
    p.code = QString::fromUtf8(code);
    p.name = QString::fromUtf8(name);
    p.category_code = QString::fromUtf8(category);
    // GENEL is named Genel and every other code is named Sarf Malzemesi, so a new category code
    // needs its own name here.
    p.category_name = p.category_code == QLatin1String("GENEL") ? QStringLiteral("Genel")
                                                               : QStringLiteral("Sarf Malzemesi");
    p.unit_code = QStringLiteral("ADET");
    p.unit_name = QStringLiteral("Adet");
    p.purchase_price = dec("12.5");
    p.sales_price = dec("1234.5");
    p.vat_rate = dec("20");
    p.minimum_stock = dec(minimum);
    p.total_quantity = dec(total);
    p.is_active = active;
    return p;
}

// The address starts empty; a caller that needs one sets it on the returned value, as it does for
// a card's barcode.
inline WarehouseSummary depot(const char* code, const char* name, bool active = true)
{
    return { QUuid::createUuid(), QString::fromUtf8(code), QString::fromUtf8(name), std::nullopt,
        active };
}

// Fake callables of the stock page: they record their calls and answer from the fields; every
// change first throws through `refuse` when it is set, every read through `fail_read`.
struct FakeStock {
    // Returned whole by get_overview and searched by get_product_details, so a card must be in
    // overview.products for its details to be found.
    application::inventory::InventoryOverview overview;
    // product -> its balances
    QHash<QUuid, std::vector<WarehouseStockBalance>> balances;
    std::vector<ProductCategorySummary> categories { { QUuid::createUuid(),
        QStringLiteral("GENEL"), QStringLiteral("Genel") } };
    std::vector<UnitSummary> units { { QUuid::createUuid(), QStringLiteral("ADET"),
        QStringLiteral("Adet"), 0 } };
    // One list for all products: get_product_details returns it whatever id is asked for.
    std::vector<StockMovementRow> movements;
    // Empty by default, which lets changes succeed. Only a function that throws stops a change;
    // one that returns normally lets it go on.
    std::function<void()> refuse;
    std::function<void()> fail_read;
    // What close_warehouse returns, whichever warehouse and target it is given.
    int close_answer = 0;

    int overview_calls = 0;
    std::vector<QUuid> detail_calls; // in the order the reads came, under details_mutex
    // Held by pointer because a std::mutex can be neither copied nor moved, and a plain member
    // would take copying from this struct too. A copy shares the mutex.
    std::shared_ptr<std::mutex> details_mutex = std::make_shared<std::mutex>();
    std::vector<QString> lookups; // "categories", "units" in call order
    std::vector<presentation::ProductFormData> products_created;
    std::vector<presentation::WarehouseFormData> warehouses_created;
    std::vector<std::pair<QUuid, QUuid>> closed;
    std::vector<QUuid> activated;
    std::vector<QUuid> warehouses_deleted;
    std::vector<std::pair<QUuid, bool>> activations;
    std::vector<QUuid> products_deleted;
    std::vector<std::pair<QUuid, presentation::StockMovementFormData>> movements_added;
    std::vector<std::pair<QUuid, presentation::StockTransferFormData>> transfers;

    // Puts `quantity` of `product` into `warehouse`.
    void hold(const ProductSummary& product, const WarehouseSummary& warehouse, const char* quantity)
    {
        // Appends without looking for an earlier entry, so two calls for one warehouse give two
        // rows. The card's total_quantity is left alone.
        balances[product.id].push_back(
            { warehouse.id, warehouse.code, warehouse.name, dec(quantity) });
    }

    // Runs before the call is recorded, so a refused delete, for example, adds nothing to
    // products_deleted.
    void change() const
    {
        if (refuse) {
            refuse();
        }
    }
    // Runs after the call is recorded, so a failed read still counts in overview_calls or
    // detail_calls.
    void read() const
    {
        if (fail_read) {
            fail_read();
        }
    }

    // Every set made here is bound to this one object, so a page and a dialog with separate sets
    // record into the same lists. The fields are read when a callable runs, so a test can change
    // the answers after the page is built.
    presentation::StockPage::Callables callables()
    {
        return {
            .get_overview =
                [this] {
                    ++overview_calls;
                    read();
                    return overview;
                },
            .list_units =
                [this] {
                    // The two lookups do not go through read(), so they answer even while
                    // fail_read is set.
                    lookups.emplace_back("units");
                    return units;
                },
            .list_categories =
                [this] {
                    lookups.emplace_back("categories");
                    return categories;
                },
            .create_product =
                [this](const presentation::ProductFormData& form) {
                    change();
                    products_created.push_back(form);
                    // A default summary, not one made from the form; what was entered is found in
                    // products_created.
                    return ProductSummary {};
                },
            .create_warehouse =
                [this](const presentation::WarehouseFormData& form) {
                    change();
                    warehouses_created.push_back(form);
                    return WarehouseSummary {};
                },
            .close_warehouse =
                [this](const QUuid& id, const QUuid& target) {
                    change();
                    closed.emplace_back(id, target);
                    return close_answer;
                },
            .activate_warehouse =
                [this](const QUuid& id) {
                    change();
                    activated.push_back(id);
                    return WarehouseSummary {};
                },
            .delete_warehouse =
                [this](const QUuid& id) {
                    change();
                    warehouses_deleted.push_back(id);
                },
            .get_product_details =
                [this](const QUuid& id) {
                    // Central mode reads several cards at once.
                    const std::lock_guard lock(*details_mutex);
                    // The lock is held until the return, so fail_read runs under it and must not
                    // ask for product details itself: std::mutex is not recursive.
                    detail_calls.push_back(id);
                    read();
                    ProductDetails details;
                    for (const ProductSummary& p : overview.products) {
                        if (p.id == id) {
                            details.product = p;
                        }
                    }
                    // A product never passed to hold() gets an empty list here, just as an unknown
                    // id leaves details.product at its default; neither throws.
                    details.warehouse_balances = balances.value(id);
                    details.movements = movements;
                    return details;
                },
            .set_product_active =
                [this](const QUuid& id, bool active) {
                    change();
                    activations.emplace_back(id, active);
                    return ProductSummary {};
                },
            .delete_product =
                [this](const QUuid& id) {
                    change();
                    products_deleted.push_back(id);
                },
            .add_movement =
                [this](const QUuid& id, const presentation::StockMovementFormData& form) {
                    change();
                    movements_added.emplace_back(id, form);
                    return ProductDetails {};
                },
            .transfer =
                [this](const QUuid& id, const presentation::StockTransferFormData& form) {
                    change();
                    transfers.emplace_back(id, form);
                    return ProductDetails {};
                },
        };
    }
};

} // namespace erp::testing
