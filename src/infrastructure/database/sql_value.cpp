/*
 * Turns C++ values into the text form of a statement parameter. Each constructor fills text_, or
 * leaves it unset where the value's own null or invalid state means NULL, so is_null and text
 * depend on that one member.
 */
#include "infrastructure/database/sql_value.h"

namespace erp::infrastructure::database {

SqlValue::SqlValue(const QString& value)
    : text_(value.toStdString())
{
}

// A std::string must not be built from a null pointer, so a null value becomes NULL here, while ""
// stays an empty text.
SqlValue::SqlValue(const char* value)
{
    if (value != nullptr) {
        text_ = std::string(value);
    }
}

SqlValue::SqlValue(std::string value)
    : text_(std::move(value))
{
}

SqlValue::SqlValue(std::string_view value)
    : text_(std::string(value))
{
}

SqlValue::SqlValue(const QByteArray& value)
    : text_(value.toStdString())
{
}

SqlValue::SqlValue(const QUuid& value)
{
    if (!value.isNull()) {
        text_ = value.toString(QUuid::WithoutBraces).toStdString();
    }
}

SqlValue::SqlValue(const core::Decimal& value)
    : text_(value.to_std_string())
{
}

SqlValue::SqlValue(bool value)
    : text_(value ? "true" : "false")
{
}

SqlValue::SqlValue(int value)
    : text_(std::to_string(value))
{
}

SqlValue::SqlValue(long long value)
    : text_(std::to_string(value))
{
}

SqlValue::SqlValue(const QDate& value)
{
    if (value.isValid()) {
        text_ = value.toString(Qt::ISODate).toStdString();
    }
}

SqlValue::SqlValue(const QDateTime& value)
{
    if (value.isValid()) {
        text_ = core::DateTime::from_qdatetime(value).to_iso().toStdString();
    }
}

SqlValue::SqlValue(const core::DateTime& value)
{
    if (value.is_valid()) {
        text_ = value.to_iso().toStdString();
    }
}

// Returns a reference, so NULL needs a string that outlives the call. Ask is_null to tell NULL
// from an empty text.
const std::string& SqlValue::text() const
{
    static const std::string empty;
    return text_ ? *text_ : empty;
}

} // namespace erp::infrastructure::database
