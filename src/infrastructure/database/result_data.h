#pragma once

#include <pqxx/result>
#include <string>
#include <vector>

namespace erp::infrastructure::database::detail {

// What SqlResult and SqlRow share: the client library's result, kept inside infrastructure.
struct ResultData {
    pqxx::result result;
    // The result's column names in order, read once: a field named by its column is found
    // among these, not by asking the client library for every name of every row again.
    std::vector<std::string> column_names;

    void read_column_names()
    {
        column_names.clear();
        column_names.reserve(static_cast<std::size_t>(result.columns()));
        for (pqxx::row::size_type i = 0; i < result.columns(); ++i) {
            column_names.emplace_back(result.column_name(i));
        }
    }
};

} // namespace erp::infrastructure::database::detail
