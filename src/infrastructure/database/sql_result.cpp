#include "infrastructure/database/sql_result.h"

#include "infrastructure/database/result_data.h"

#include <cstring>
#include <pqxx/pqxx>
#include <stdexcept>
#include <string>

namespace erp::infrastructure::database {

namespace detail {

void ResultData::read()
{
    const auto count = static_cast<std::size_t>(result.columns());
    columns.clear();
    columns.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        columns.push_back({ result.column_name(static_cast<pqxx::row::size_type>(i)), 0 });
        while (columns[static_cast<std::size_t>(columns[i].first)].name != columns[i].name) {
            ++columns[i].first;
        }
    }

    fields.clear();
    if (count == 0) {
        return;
    }
    fields.reserve(result.size() * count);
    // The iterators are a row and a field that move along, so nothing is copied per field.
    const auto rows_end = result.end();
    for (auto row = result.begin(); row != rows_end; ++row) {
        const auto fields_end = row->end();
        for (auto field = row->begin(); field != fields_end; ++field) {
            const char* text = field->c_str();
            // libpq gives NULL as empty text; only an empty field needs asking.
            fields.push_back(text[0] == '\0' && field->is_null() ? nullptr : text);
        }
    }
}

QString ResultData::text(int column, std::string_view text) const
{
    const auto convert
        = [&] { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); };
    if (text.empty()) {
        return convert();
    }
    if (recent_texts.empty()) {
        recent_texts.resize(columns.size());
    }
    RecentTexts& recent = recent_texts[static_cast<std::size_t>(column)];
    // A column whose texts rarely repeat (numbers, names) is converted without looking.
    if (recent.misses > 32 && recent.hits * 4 < recent.misses) {
        return convert();
    }
    for (std::size_t k = 0; k < RecentTexts::kSlots; ++k) {
        const std::string_view known = recent.texts[k];
        if (known.size() == text.size()
            && std::memcmp(known.data(), text.data(), text.size()) == 0) {
            ++recent.hits;
            return recent.values[k];
        }
    }
    ++recent.misses;
    QString value = convert();
    recent.texts[recent.next] = text;
    recent.values[recent.next] = value;
    recent.next = (recent.next + 1) % RecentTexts::kSlots;
    return value;
}

} // namespace detail

SqlResult::SqlResult()
    : data_(std::make_shared<const detail::ResultData>())
{
}

SqlResult::SqlResult(std::shared_ptr<const detail::ResultData> data)
    : data_(std::move(data))
{
}

int SqlResult::size() const
{
    return static_cast<int>(data_->result.size());
}

long long SqlResult::affected_rows() const
{
    return static_cast<long long>(data_->result.affected_rows());
}

SqlRow SqlResult::row(int index) const
{
    if (index < 0 || index >= size()) {
        throw std::out_of_range("the result has no row " + std::to_string(index));
    }
    return SqlRow(data_, index);
}

} // namespace erp::infrastructure::database
