/*
 * Builds throwaway orders, lookup lists and order details for tests to feed to pages and dialogs,
 * and finds an entry widget through the label that names it. An order made by order_of can be
 * passed to order_details_of, which wraps it with two fixed lines. Ids are created afresh on each
 * call, so a test that compares ids must keep the object it got instead of calling the builder
 * again.
 */
#pragma once

// Orders, lines and choices of the order screens' tests, with long Turkish names and every
// status.
#include "application/backoffice/order_records.h"
#include "application/common/lookup_option.h"
#include "support/refusals.h"

#include <QDate>
#include <QLabel>
#include <QWidget>
#include <gtest/gtest.h>
#include <QString>
#include <QUuid>
#include <optional>
#include <vector>

namespace erp::testing {

inline application::backoffice::OrderSummary order_of(const char* number, const char* status,
    const char* total, const char* currency = "TRY", const char* type = "purchase")
{
    return { QUuid::createUuid(), QString::fromLatin1(type), QString::fromUtf8(number),
        QDate(2026, 12, 20), QDate(2026, 12, 27), QStringLiteral("T-001"),
        QStringLiteral("Karadeniz Ambalaj ve Matbaacılık Sanayi Ticaret A.Ş."),
        QString::fromLatin1(status), QString::fromLatin1(currency), dec(total), std::nullopt };
}

inline std::vector<application::common::LookupOption> order_parties()
{
    return { { QUuid::createUuid(), QStringLiteral("T-001"),
                 QStringLiteral("Karadeniz Ambalaj ve Matbaacılık A.Ş."), QStringLiteral("TRY") },
        { QUuid::createUuid(), QStringLiteral("T-002"), QStringLiteral("Öztürk Kırtasiye"),
            QStringLiteral("TRY") } };
}

// The last field packs two figures around a bar. The first product has both, the second has none
// and the third has "x" where a number belongs, so the form also meets absent and unreadable
// values.
inline std::vector<application::common::LookupOption> order_products()
{
    return { { QUuid::createUuid(), QStringLiteral("KAĞ-A4"), QStringLiteral("A4 Fotokopi Kağıdı"),
                 QStringLiteral("120.5000|185.0000") },
        { QUuid::createUuid(), QStringLiteral("MUR-01"), QStringLiteral("Mürekkep Kartuşu"),
            QString() },
        { QUuid::createUuid(), QStringLiteral("ETK-09"), QStringLiteral("Etiket Rulosu"),
            QStringLiteral("0.0050|x") } };
}

inline std::vector<application::common::LookupOption> order_warehouses()
{
    return { { QUuid::createUuid(), QStringLiteral("D-01"), QStringLiteral("Merkez Depo"), {} },
        { QUuid::createUuid(), QStringLiteral("D-02"), QStringLiteral("Gebze Depo"), {} } };
}

// The total comes from the order as given and is not summed from the lines. The second line has no
// product id, code or name, only a description.
inline application::backoffice::OrderDetails order_details_of(
    const application::backoffice::OrderSummary& order)
{
    using application::backoffice::OrderLineSummary;
    return { order,
        { OrderLineSummary { QUuid::createUuid(), 1, QUuid::createUuid(), QStringLiteral("KAĞ-A4"),
              QStringLiteral("A4 Fotokopi Kağıdı"), QStringLiteral("A4 Fotokopi Kağıdı"),
              dec("40"), dec("12.5"), dec("120.5000"), dec("4820.00") },
            OrderLineSummary { QUuid::createUuid(), 2, std::nullopt, std::nullopt, std::nullopt,
                QStringLiteral("Nakliye"), dec("1"), dec("0"), dec("350"), dec("350.00") } } };
}

// A field of the order dialog's line-entry row by the label beside it ("Miktar:").
template <typename T> T* entry_field(QWidget& dialog, const char* label)
{
    for (QLabel* text : dialog.findChildren<QLabel*>()) {
        // The text must match exactly, colon included. The first match ends the search, and a
        // buddy of another widget class gives null.
        if (text->text() == QString::fromUtf8(label)) {
            return qobject_cast<T*>(text->buddy());
        }
    }
    ADD_FAILURE() << "no entry field " << label;
    return nullptr;
}

} // namespace erp::testing
