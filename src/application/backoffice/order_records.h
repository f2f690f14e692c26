#pragma once

#include "core/decimal.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QUuid>
#include <array>
#include <optional>
#include <vector>

namespace erp::application::backoffice {

// One line as entered, for orders and offers.
struct OrderLineInput {
    QUuid product_id;
    QString description;
    core::Decimal quantity;
    core::Decimal unit_price;
};

struct CreateOrderCommand {
    QString order_type; // "purchase" or "sales"
    QUuid party_id;
    QString document_no;
    QDate order_date;
    std::optional<QDate> delivery_date;
    QString currency;
    std::optional<QString> notes;
    std::vector<OrderLineInput> lines;
};

struct OrderSummary {
    QUuid id;
    QString order_type;
    QString document_no;
    QDate order_date;
    std::optional<QDate> delivery_date;
    QString party_code;
    QString party_name; // the legal name, else the name
    QString status;
    QString currency;
    core::Decimal grand_total; // 0.01
    std::optional<QString> notes;

    friend bool operator==(const OrderSummary&, const OrderSummary&) = default;
};

struct OrderLineSummary {
    QUuid id;
    int line_no = 0; // from 1
    std::optional<QUuid> product_id;
    std::optional<QString> product_code; // empty when the product row cannot be found
    std::optional<QString> product_name;
    QString description;
    core::Decimal quantity; // 0.0001
    core::Decimal delivered_quantity; // 0.0001
    core::Decimal unit_price; // 0.0001
    core::Decimal line_total; // 0.01

    friend bool operator==(const OrderLineSummary&, const OrderLineSummary&) = default;
};

struct OrderDetails {
    OrderSummary order;
    std::vector<OrderLineSummary> lines; // by line number

    friend bool operator==(const OrderDetails&, const OrderDetails&) = default;
};

// Receipt of a purchase order into a warehouse, or dispatch of a sales order from one: always
// the whole remaining quantity of every line.
struct ReceiveOrderCommand {
    QUuid order_id;
    QUuid warehouse_id;
    QString document_no; // the delivery note or operation number
    QDateTime operation_date; // without zone (Qt::LocalTime): the computer's local time
    std::optional<QString> notes;
};

struct CreateOfferCommand {
    QUuid party_id;
    QString document_no;
    QDate offer_date;
    std::optional<QDate> valid_until;
    QString currency;
    std::optional<QString> notes;
    std::vector<OrderLineInput> lines;
};

struct OfferSummary {
    QUuid id;
    QString document_no;
    QDate offer_date;
    std::optional<QDate> valid_until;
    QString party_code;
    QString party_name; // the legal name, else the name
    QString status; // "draft" or "converted"
    QString currency;
    core::Decimal grand_total; // 0.01
    std::optional<QString> notes;

    friend bool operator==(const OfferSummary&, const OfferSummary&) = default;
};

// The order statuses, their labels on the screens and the moves allowed from each.
struct OrderStatus {
    const char* code;
    const char* label;
    std::array<const char*, 2> next; // nullptr: no further move
};
inline constexpr std::array<OrderStatus, 4> ORDER_TRANSITIONS { {
    { "draft", "Taslak", { "approved", "cancelled" } },
    { "approved", "Onaylandı", { "completed", "cancelled" } },
    { "completed", "Tamamlandı", { nullptr, nullptr } },
    { "cancelled", "İptal", { nullptr, nullptr } },
} };

// Whether an order in `current` may change to `requested`; the same status never may.
inline bool order_move_allowed(const QString& current, const QString& requested)
{
    for (const OrderStatus& status : ORDER_TRANSITIONS) {
        if (current == QLatin1String(status.code)) {
            for (const char* next : status.next) {
                if (next != nullptr && requested == QLatin1String(next)) {
                    return true;
                }
            }
        }
    }
    return false;
}

// The label the screens show for a status code; an unknown code unchanged.
inline QString order_status_label(const QString& code)
{
    for (const OrderStatus& status : ORDER_TRANSITIONS) {
        if (code == QLatin1String(status.code)) {
            return QString::fromUtf8(status.label);
        }
    }
    return code;
}

} // namespace erp::application::backoffice
