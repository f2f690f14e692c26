#pragma once

#include "infrastructure/database/sql_value.h"

#include <cstddef>
#include <initializer_list>
#include <string>
#include <vector>

namespace erp::infrastructure::database {

// The bound parameters $1 .. $n of one statement, in order.
//
//   session.exec("SELECT id FROM jobs WHERE company_id = $1 AND code = $2", { company, code });
//
// For SQL assembled piece by piece, bind() adds a value and returns its placeholder:
//
//   SqlParams params { company };
//   std::string sql = "SELECT ... WHERE company_id = $1";
//   if (filter.status) sql += " AND status = " + params.bind(*filter.status);
class SqlParams {
public:
    SqlParams() = default;
    SqlParams(std::initializer_list<SqlValue> values)
        : values_(values)
    {
    }

    SqlParams& add(SqlValue value)
    {
        values_.push_back(std::move(value));
        return *this;
    }
    // Adds `value` and returns its placeholder ("$3").
    std::string bind(SqlValue value)
    {
        values_.push_back(std::move(value));
        return "$" + std::to_string(values_.size());
    }

    std::size_t size() const { return values_.size(); }
    bool empty() const { return values_.empty(); }
    const std::vector<SqlValue>& values() const { return values_; }

private:
    std::vector<SqlValue> values_;
};

} // namespace erp::infrastructure::database
