/*
 * Turns a stock command into a normalised copy, refuses what breaks a rule by throwing with a
 * Turkish message, and hands the rest to the repository. Numbers pass through number() and texts
 * through the trimming helpers before their limits are tested, so a check sees the value that will
 * be stored. Movements and transfers lock first, then read the product, the warehouses and the
 * level through the private helpers at the end, compare, and write. Nothing is committed or undone
 * here: a throw after a write leaves the unit of work to the caller.
 */
#include "application/inventory/inventory_service.h"

#include "application/common/checks.h"
#include "application/common/normalize.h"
#include "application/common/quantity_text.h"
#include "core/exceptions.h"

#include <optional>
#include <string>

namespace erp::application::inventory {

namespace {

using common::check_max_chars;
using common::cleaned;
using common::NumericColumn;
using core::Decimal;

// These two texts serve both the first lookup and the later write that finds no row, so a missing
// record reads the same at either point.
const QString kProductNotFound = QStringLiteral("Stok kartı bulunamadı.");
const QString kWarehouseNotFound = QStringLiteral("Depo bulunamadı.");

// Prices and costs are stored as numeric(20,4), quantities too.
constexpr NumericColumn kPriceColumn { 20, 4 };

// Digits a number may need once rounded; beyond them it is no number at all.
constexpr int kSignificantDigits = 28;

// Multiplies up from 1, so an exponent of 0 or below gives 1. The scales used here, 2 and 4, ask
// for 10^26 and 10^24.
Decimal power_of_ten(int exponent)
{
    Decimal result(1);
    for (int i = 0; i < exponent; ++i) {
        result *= 10;
    }
    return result;
}

// `value` rounded half to even to `scale`. Refused as no number when the result needs more
// than 28 significant digits, and as too large when its column cannot hold it.
Decimal number(const Decimal& value, int scale, const QString& field,
    std::optional<NumericColumn> column = std::nullopt)
{
    // The digits left for the integer part: at scale 2, 28 - 2 = 26, so the value must stay below
    // 10^26.
    const Decimal bound = power_of_ten(kSignificantDigits - scale);
    const QString not_a_number = QStringLiteral("%1 geçerli bir sayı olmalıdır.").arg(field);
    // Tested before rounding, so that quantize is not given a value whose result would need more
    // digits than allowed.
    if (value.abs() >= bound) {
        throw core::ValidationError(not_a_number);
    }
    const Decimal rounded = value.quantize(scale);
    // Rounding can carry up to the bound: at scale 2, 10^26 - 0.001 passes the first test and
    // becomes 10^26 here.
    if (rounded.abs() >= bound) {
        throw core::ValidationError(not_a_number);
    }
    // The column is tested on the rounded value for the same reason: 9999999999999999.996 has 16
    // integer digits, the most numeric(20,4) holds, but at scale 2 it becomes 10000000000000000.00
    // with 17.
    if (column && !common::fits_column(rounded, *column)) {
        throw core::ValidationError(common::too_large_text(field));
    }
    return rounded;
}

// An amount at 0.01, its column being numeric(20,4) unless told otherwise.
Decimal _decimal(
    const Decimal& value, const QString& field, std::optional<NumericColumn> column = kPriceColumn)
{
    // Passing std::nullopt drops only the column test; the limit of 28 digits stays. Two decimals
    // are kept although the column has room for four, so 1.239 is stored as 1.24.
    return number(value, 2, field, column);
}

// A quantity at 0.0001; a default decimal is 0.
Decimal _quantity(const Decimal& value, const QString& field)
{
    // A tiny positive quantity can become 0 here (0.00004 gives 0.0000), so callers must test for
    // "greater than zero" on the result and not on the input.
    return number(value, 4, field, common::kQuantityColumn);
}

// Trimmed text, empty when nothing is left; NUL refused.
QString trimmed(const QString& text)
{
    // Folds "none" into an empty string, so that required fields can be tested with isEmpty()
    // alone.
    return cleaned(text).value_or(QString());
}

// The document number and description trimmed (blank: none), the date read by the stock time
// rule.
template <typename Command> void normalise_movement_texts(Command& command)
{
    // Works on any command with these three fields, which lets movements and transfers share it.
    // It must run before check_movement_texts, so that the length is counted on the trimmed number
    // and the date is tested in UTC.
    command.document_no = cleaned(command.document_no);
    command.description = cleaned(command.description);
    command.movement_date = _utc_movement_date(command.movement_date);
}

// Document number at most 80 characters, a storable date.
void check_movement_texts(const std::optional<QString>& document_no, const QDateTime& date)
{
    check_max_chars(
        document_no, 80, QStringLiteral("Belge numarası en fazla 80 karakter olabilir."));
    common::check_date(date, QStringLiteral("Hareket tarihi"));
}

} // namespace

QString available_stock_text(const Decimal& quantity, const QString& unit_code)
{
    return QStringLiteral("Mevcut: ") + common::quantity_text(quantity) + u' ' + unit_code;
}

QDateTime _utc_movement_date(const QDateTime& value)
{
    // A zone-less 01:30 on 2 March becomes 22:30 UTC on 1 March, so the calendar day can change.
    // An invalid time skips the conversion and is left to the date check that follows.
    const QDateTime zoned = common::with_assumed_offset(value, TURKEY_TIMEZONE);
    return zoned.isValid() ? zoned.toUTC() : zoned;
}

// The repository is kept by reference and must outlive the service; the two ids are copied.
InventoryService::InventoryService(
    InventoryRepository& repository, const QUuid& company_id, const QUuid& user_id)
    : repository_(repository)
    , company_id_(company_id)
    , user_id_(user_id)
{
}

void InventoryService::initialize_defaults()
{
    repository_.ensure_defaults(company_id_, user_id_);
}

InventoryOverview InventoryService::overview()
{
    // Two separate reads without a lock, products first.
    return InventoryOverview {
        .products = repository_.list_products(company_id_),
        .warehouses = repository_.list_warehouses(company_id_),
    };
}

std::vector<UnitSummary> InventoryService::list_units()
{
    return repository_.list_units(company_id_);
}

std::vector<ProductCategorySummary> InventoryService::list_categories()
{
    return repository_.list_categories(company_id_);
}

std::vector<WarehouseSummary> InventoryService::list_warehouses()
{
    return repository_.list_warehouses(company_id_);
}

ProductDetails InventoryService::get_product_details(const QUuid& product_id)
{
    // The closing read of add_movement and transfer as well, so what they return is built from the
    // repository and not from the command.
    return common::found_or(
        repository_.get_product_details(company_id_, product_id), kProductNotFound);
}

std::vector<StockLevel> InventoryService::stock_levels()
{
    return repository_.stock_levels(company_id_);
}

WarehouseSummary InventoryService::create_warehouse(const CreateWarehouseCommand& command)
{
    CreateWarehouseCommand normalized {
        .code = common::upper_code(command.code),
        .name = trimmed(command.name),
        .address = cleaned(command.address),
        .is_active = command.is_active,
    };
    // The code is tested before the name and both before the repository is asked, so a command
    // with several faults reports the first in this order.
    if (normalized.code.isEmpty()) {
        throw core::ValidationError("Depo kodu zorunludur.");
    }
    check_max_chars(
        normalized.code, 40, QStringLiteral("Depo kodu en fazla 40 karakter olabilir."));
    if (normalized.name.isEmpty()) {
        throw core::ValidationError("Depo adı zorunludur.");
    }
    check_max_chars(
        normalized.name, 160, QStringLiteral("Depo adı en fazla 160 karakter olabilir."));
    // Looked up in the normalised form, the same one add_warehouse receives.
    if (repository_.warehouse_code_exists(company_id_, normalized.code)) {
        throw core::BusinessRuleError(
            QStringLiteral("'%1' depo kodu daha önce kullanılmış.").arg(normalized.code));
    }
    return repository_.add_warehouse(company_id_, user_id_, normalized);
}

ProductSummary InventoryService::create_product(const CreateProductCommand& command)
{
    // Starts from a full copy, so the fields not reassigned below, such as the category and unit
    // ids, reach the repository as they came.
    CreateProductCommand normalized = command;
    normalized.code = common::upper_code(command.code);
    normalized.name = trimmed(command.name);
    normalized.barcode = cleaned(command.barcode);
    normalized.purchase_price = _decimal(command.purchase_price, QStringLiteral("Alış fiyatı"));
    normalized.sales_price = _decimal(command.sales_price, QStringLiteral("Satış fiyatı"));
    // The range check below keeps the rate within its column.
    normalized.vat_rate = _decimal(command.vat_rate, QStringLiteral("KDV oranı"), std::nullopt);
    normalized.minimum_stock = _quantity(command.minimum_stock, QStringLiteral("Minimum stok"));

    // The numbers were converted above, so one out of range is reported ahead of a missing code.
    if (normalized.code.isEmpty()) {
        throw core::ValidationError("Stok kodu zorunludur.");
    }
    check_max_chars(
        normalized.code, 60, QStringLiteral("Stok kodu en fazla 60 karakter olabilir."));
    if (normalized.name.isEmpty()) {
        throw core::ValidationError("Stok adı zorunludur.");
    }
    check_max_chars(
        normalized.name, 255, QStringLiteral("Stok adı en fazla 255 karakter olabilir."));
    check_max_chars(
        normalized.barcode, 80, QStringLiteral("Barkod en fazla 80 karakter olabilir."));
    if (normalized.purchase_price.is_negative() || normalized.sales_price.is_negative()) {
        throw core::ValidationError("Alış ve satış fiyatları negatif olamaz.");
    }
    // Compared after rounding to 0.01: 100.004 counts as 100.00 and passes, 100.006 becomes 100.01
    // and is refused.
    if (normalized.vat_rate < 0 || normalized.vat_rate > 100) {
        throw core::ValidationError("KDV oranı 0 ile 100 arasında olmalıdır.");
    }
    if (normalized.minimum_stock.is_negative()) {
        throw core::ValidationError("Minimum stok negatif olamaz.");
    }
    // Only the existence matters, so the rows found are dropped. The lookup is by company: an id
    // of another company counts as not found.
    common::found_or(repository_.get_category(company_id_, normalized.category_id),
        QStringLiteral("Stok kategorisi bulunamadı."));
    common::found_or(repository_.get_unit(company_id_, normalized.unit_id),
        QStringLiteral("Stok birimi bulunamadı."));
    if (repository_.product_code_exists(company_id_, normalized.code)) {
        throw core::BusinessRuleError(
            QStringLiteral("'%1' stok kodu daha önce kullanılmış.").arg(normalized.code));
    }
    // A blank barcode was turned into none above, so products without a barcode do not clash with
    // each other here.
    if (normalized.barcode
        && repository_.product_barcode_exists(company_id_, *normalized.barcode)) {
        throw core::BusinessRuleError(
            QStringLiteral("'%1' barkodu daha önce kullanılmış.").arg(*normalized.barcode));
    }
    return repository_.add_product(company_id_, user_id_, normalized);
}

int InventoryService::close_warehouse(const QUuid& warehouse_id, const QUuid& target_warehouse_id)
{
    // Without this test the stock would be transferred onto its own warehouse, which would then be
    // deactivated with the stock still in it.
    if (warehouse_id == target_warehouse_id) {
        throw core::ValidationError("Kapatılan depo ile hedef depo aynı olamaz.");
    }
    // Every movement in or out of either warehouse waits until this closing commits.
    repository_.lock_stock(company_id_, { warehouse_id, target_warehouse_id }, {});
    // Both are read after the lock, and both must be active: closing a warehouse twice is refused,
    // and so is an inactive target.
    const WarehouseSummary closing = _active_warehouse(warehouse_id);
    const WarehouseSummary target = _active_warehouse(target_warehouse_id);

    // Taken once, so all transfers of one closing carry the same time. They do not pass through
    // normalise_movement_texts, so the time is given its offset here.
    const QDateTime now = QDateTime::currentDateTimeUtc().toOffsetFromUtc(TURKEY_TIMEZONE);
    const QString description = closing.name + QStringLiteral(" deposu kapatılırken ") + target.name
        + QStringLiteral(" deposuna aktarıldı.");
    std::vector<CreateStockTransferCommand> transfers;
    // Zero and negative levels stay where they are.
    for (const ProductStockLevel& level : repository_.warehouse_levels(company_id_, warehouse_id)) {
        // With levels 5, 0 and -2 one transfer of 5 is made and 1 is returned. The -2 stays behind
        // and will make delete_warehouse refuse.
        if (level.quantity > 0) {
            transfers.push_back(CreateStockTransferCommand {
                .product_id = level.product_id,
                .source_warehouse_id = warehouse_id,
                .target_warehouse_id = target_warehouse_id,
                .movement_date = now,
                .quantity = level.quantity,
                .unit_cost = Decimal(0).quantize(2),
                .document_no = std::nullopt,
                .description = description,
            });
        }
    }
    // An empty warehouse is closed without a transfer statement.
    if (!transfers.empty()) {
        repository_.add_transfers(company_id_, user_id_, transfers);
    }
    // Comes after the transfers in the same unit of work. If the row is not found, the throw
    // happens with the transfers written but not committed.
    common::found_or(repository_.set_warehouse_active(company_id_, user_id_, warehouse_id, false),
        kWarehouseNotFound);
    // One transfer was built for each product with a positive level, so the size is the number of
    // products.
    return static_cast<int>(transfers.size());
}

WarehouseSummary InventoryService::activate_warehouse(const QUuid& warehouse_id)
{
    // The flag is written without a read first, also when the warehouse is already active; an
    // empty result is the one case refused here.
    return common::found_or(
        repository_.set_warehouse_active(company_id_, user_id_, warehouse_id, true),
        kWarehouseNotFound);
}

void InventoryService::delete_warehouse(const QUuid& warehouse_id)
{
    // No movement may change the levels read below before the removal commits.
    repository_.lock_stock(company_id_, { warehouse_id }, {});
    const WarehouseSummary warehouse = common::found_or(
        repository_.get_warehouse(company_id_, warehouse_id), kWarehouseNotFound);
    // Deleting is the second of two steps: close_warehouse has to deactivate the warehouse first.
    if (warehouse.is_active) {
        throw core::BusinessRuleError("Aktif depo silinemez. Önce depoyu kapatın.");
    }
    for (const ProductStockLevel& level : repository_.warehouse_levels(company_id_, warehouse_id)) {
        // Any level other than zero blocks the removal, negative ones too, whereas closing moves
        // the positive ones only.
        if (!level.quantity.is_zero()) {
            throw core::BusinessRuleError(
                "Depoda stok bulunduğu için kaldırılamaz. Önce stokları aktif depoya aktarın.");
        }
    }
    // The row was found above, but the write reports for itself whether it changed one, and false
    // must not pass as success.
    if (!repository_.soft_delete_warehouse(company_id_, user_id_, warehouse_id)) {
        throw core::NotFoundError(kWarehouseNotFound);
    }
}

ProductSummary InventoryService::set_product_active(const QUuid& product_id, bool is_active)
{
    const ProductSummary current
        = common::found_or(repository_.get_product(company_id_, product_id), kProductNotFound);
    // Returns the row just read, so asking for the present state leaves no trace of a write.
    if (current.is_active == is_active) {
        return current;
    }
    return common::found_or(
        repository_.set_product_active(company_id_, user_id_, product_id, is_active),
        kProductNotFound);
}

// Locking the product alone is enough: add_movement and transfer lock it too before they write,
// and close_warehouse moves only products with a positive level, which have movements already.
void InventoryService::delete_product(const QUuid& product_id)
{
    // No first movement may arrive between the check and the removal.
    repository_.lock_stock(company_id_, {}, { product_id });
    common::found_or(repository_.get_product(company_id_, product_id), kProductNotFound);
    // Asks for rows, not for a level: 10 in and 10 out leave a level of 0, yet the card can no
    // longer be deleted, only made inactive.
    if (repository_.product_has_movements(company_id_, product_id)) {
        throw core::BusinessRuleError(
            "Bu stok kartında hareket bulunduğu için silinemez. Geçmiş kayıtların korunması için "
            "kartı pasife alabilirsiniz.");
    }
    if (!repository_.soft_delete_product(company_id_, user_id_, product_id)) {
        throw core::NotFoundError(kProductNotFound);
    }
}

ProductDetails InventoryService::add_movement(const CreateStockMovementCommand& command)
{
    CreateStockMovementCommand normalized = command;
    normalized.movement_type = common::lower_code(command.movement_type);
    // Needs no stored data, so a wrong type is refused before any row is locked.
    common::check_one_of(normalized.movement_type, VALID_MOVEMENT_TYPES,
        QStringLiteral("Geçersiz stok hareket türü seçildi."));
    // The level read below stays true until this movement commits.
    repository_.lock_stock(company_id_, { command.warehouse_id }, { command.product_id });
    // Read after the lock, so neither row can be deactivated or deleted by another unit of work
    // before this one ends.
    const ProductSummary product = _active_product(command.product_id);
    const WarehouseSummary warehouse = _active_warehouse(command.warehouse_id);

    normalized.quantity = _quantity(command.quantity, QStringLiteral("Miktar"));
    normalized.unit_cost = _decimal(command.unit_cost, QStringLiteral("Birim maliyet"));
    normalise_movement_texts(normalized);
    // Tested on the rounded quantity, so 0.00004 is refused as zero.
    if (normalized.quantity <= 0) {
        throw core::ValidationError(common::kQuantityNotPositiveText);
    }
    if (normalized.unit_cost.is_negative()) {
        throw core::ValidationError("Birim maliyet negatif olamaz.");
    }
    check_movement_texts(normalized.document_no, normalized.movement_date);
    // Only an outflow is compared with the level; the other valid types are written without
    // reading it.
    if (normalized.movement_type == QLatin1String(kOutflow)) {
        const Decimal balance = _balance(command.product_id, command.warehouse_id);
        // Taking exactly what is there is allowed: from a level of 5, 5 leaves 0 and 5.0001 is
        // refused.
        if (normalized.quantity > balance) {
            throw core::BusinessRuleError(warehouse.name
                + QStringLiteral(" deposundaki kullanılabilir stok yetersiz. ")
                + available_stock_text(balance, product.unit_code));
        }
    }
    repository_.add_movement(company_id_, user_id_, normalized);
    return get_product_details(command.product_id);
}

ProductDetails InventoryService::transfer(const CreateStockTransferCommand& command)
{
    // Tested before the lock, since it needs only the command. A transfer onto the same warehouse
    // would change no level.
    if (command.source_warehouse_id == command.target_warehouse_id) {
        throw core::ValidationError("Kaynak ve hedef depo aynı olamaz.");
    }
    repository_.lock_stock(company_id_,
        { command.source_warehouse_id, command.target_warehouse_id }, { command.product_id });
    const ProductSummary product = _active_product(command.product_id);
    const WarehouseSummary source = _active_warehouse(command.source_warehouse_id);
    // Called for its refusals alone; the target's data is not needed.
    _active_warehouse(command.target_warehouse_id);

    CreateStockTransferCommand normalized = command;
    normalized.quantity = _quantity(command.quantity, QStringLiteral("Transfer miktarı"));
    normalized.unit_cost = _decimal(command.unit_cost, QStringLiteral("Birim maliyet"));
    normalise_movement_texts(normalized);
    if (normalized.quantity <= 0) {
        throw core::ValidationError("Transfer miktarı sıfırdan büyük olmalıdır.");
    }
    if (normalized.unit_cost.is_negative()) {
        throw core::ValidationError("Birim maliyet negatif olamaz.");
    }
    check_movement_texts(normalized.document_no, normalized.movement_date);
    // Only the source is compared, as the target can only gain. The lock on both warehouses and
    // the product keeps this level true until the pair of rows is written.
    const Decimal balance = _balance(command.product_id, command.source_warehouse_id);
    if (normalized.quantity > balance) {
        throw core::BusinessRuleError(source.name
            + QStringLiteral(" deposundaki stok transfer için yetersiz. ")
            + available_stock_text(balance, product.unit_code));
    }
    repository_.add_transfer(company_id_, user_id_, normalized);
    return get_product_details(command.product_id);
}

// Guards movements and transfers entered by a user. close_warehouse does not come through here, so
// the stock of an inactive product can still be moved out of a closing warehouse.
ProductSummary InventoryService::_active_product(const QUuid& product_id)
{
    ProductSummary product
        = common::found_or(repository_.get_product(company_id_, product_id), kProductNotFound);
    if (!product.is_active) {
        throw core::BusinessRuleError("Pasif stok kartına hareket girilemez.");
    }
    return product;
}

// Call it after lock_stock: otherwise the warehouse could be closed between this check and the
// write that relies on it.
WarehouseSummary InventoryService::_active_warehouse(const QUuid& warehouse_id)
{
    WarehouseSummary warehouse = common::found_or(
        repository_.get_warehouse(company_id_, warehouse_id), kWarehouseNotFound);
    if (!warehouse.is_active) {
        throw core::BusinessRuleError("Pasif depo stok hareketinde kullanılamaz.");
    }
    return warehouse;
}

// Brings the level to the four decimals of a quantity, so both sides of a comparison have the same
// scale. At scale 4 the level must stay below 10^24. A pair without movements gives 0, which
// refuses any outflow.
Decimal InventoryService::_balance(const QUuid& product_id, const QUuid& warehouse_id)
{
    // A sum of rows, so not bound by one row's column.
    return number(repository_.get_balance(company_id_, product_id, warehouse_id), 4,
        QStringLiteral("Stok bakiyesi"));
}

} // namespace erp::application::inventory
