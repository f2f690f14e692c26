#pragma once

#include "infrastructure/database/sql_row.h"

#include <QString>
#include <array>
#include <cstddef>
#include <pqxx/result>
#include <string>
#include <string_view>
#include <vector>

namespace erp::infrastructure::database::detail {

// The texts of one column last made into QStrings (see ResultData::text).
struct RecentTexts {
    static constexpr std::size_t kSlots = 8;
    std::array<std::string_view, kSlots> texts {};
    std::array<QString, kSlots> values {};
    std::size_t next = 0;
    int hits = 0;
    int misses = 0;
};

// What SqlResult and SqlRow share: the client library's result, kept inside infrastructure.
struct ResultData {
    pqxx::result result;
    // The result's columns in order, read once: a field named by its column is found among
    // these, not by asking the client library for every name of every row again.
    std::vector<Column> columns;
    // Every field's text inside `result`, row after row, null for NULL. Read once, so that a
    // field costs an index into this, not the client library's row and field objects (each a
    // counted copy of the result). Results come in text form, whose fields are C strings of
    // their full length (libpq's PQgetlength is their strlen).
    std::vector<const char*> fields;

    // Fills the names and fields from `result`.
    void read();

    // `text`, a field of `column`, as a QString. A list repeats a few texts in a column (a
    // status, a currency, a category): a text met among the column's last few shares the
    // QString made for it rather than converting and allocating its own. The texts are kept in
    // `recent` (one entry per column), or in the result's own when it is null; the result's own
    // are used by one thread at a time, as its session is.
    QString text(int column, std::string_view text, std::vector<RecentTexts>* recent) const;

    mutable std::vector<RecentTexts> recent_texts;
};

} // namespace erp::infrastructure::database::detail
