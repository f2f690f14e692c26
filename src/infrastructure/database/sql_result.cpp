/*
 * Reads a statement's result into plain arrays once and decodes its fields from there. read() must
 * run before text(), which sizes its memory of recent texts by the columns found. The two
 * threading helpers split a long result for SqlResult::records, whose parts use borrowed_row();
 * row() instead hands out rows that share ownership of the data.
 */
#include "infrastructure/database/sql_result.h"

#include "infrastructure/database/result_data.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <pqxx/pqxx>
#include <stdexcept>
#include <string>
#include <thread>

namespace erp::infrastructure::database {

namespace detail {

void ResultData::read()
{
    const auto count = static_cast<std::size_t>(result.columns());
    columns.clear();
    columns.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        columns.push_back({ result.column_name(static_cast<pqxx::row::size_type>(i)), 0 });
        // `first` ends as the index of the earliest column with the same name, at the latest the
        // column itself: id, name, id give 0, 1, 0.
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

QString ResultData::text(
    int column, std::string_view text, std::vector<RecentTexts>* recent_of_columns) const
{
    const auto convert
        = [&] { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); };
    // An unused slot holds an empty view, which an empty text would match, returning that slot's
    // default QString.
    if (text.empty()) {
        return convert();
    }
    std::vector<RecentTexts>& kept = recent_of_columns ? *recent_of_columns : recent_texts;
    if (kept.empty()) {
        kept.resize(columns.size());
    }
    RecentTexts& recent = kept[static_cast<std::size_t>(column)];
    // A column whose texts rarely repeat (numbers, names) is converted without looking.
    if (recent.misses > 32 && recent.hits * 4 < recent.misses) {
        // With 33 misses, 8 hits lead here and 9 do not. Neither counter moves after that, so the
        // column stays unshared for as long as this memory lives.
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
    // Only a view is kept, so the field's bytes must outlive this memory. The ninth distinct text
    // overwrites the oldest slot.
    recent.texts[recent.next] = text;
    recent.values[recent.next] = value;
    recent.next = (recent.next + 1) % RecentTexts::kSlots;
    return value;
}

void run_in_parts(int parts, const std::function<void(int)>& part)
{
    std::vector<std::exception_ptr> failures(static_cast<std::size_t>(parts));
    // An exception leaving a thread's function would end the program, and one from part 0 would
    // skip the joins. Each part writes only its own slot, so no lock is needed.
    const auto guarded = [&](int k) {
        try {
            part(k);
        } catch (...) {
            failures[static_cast<std::size_t>(k)] = std::current_exception();
        }
    };
    std::vector<std::thread> helpers;
    helpers.reserve(static_cast<std::size_t>(parts - 1));
    for (int k = 1; k < parts; ++k) {
        helpers.emplace_back(guarded, k);
    }
    guarded(0);
    for (std::thread& helper : helpers) {
        helper.join();
    }
    for (const std::exception_ptr& failure : failures) {
        if (failure) {
            std::rethrow_exception(failure);
        }
    }
}

int decoding_parts(int rows)
{
    if (rows < kParallelRows) {
        return 1;
    }
    const int processors = static_cast<int>(std::thread::hardware_concurrency());
    // 30'000 rows allow 30'000 / 10'000 = 3 parts, fewer with fewer processors.
    // hardware_concurrency() may return 0 when the count is unknown; the clamp makes that 1.
    return std::clamp(std::min(processors, rows / (kParallelRows / 2)), 1, kMaxDecodingParts);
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

SqlRow SqlResult::borrowed_row(int index, std::vector<detail::RecentTexts>* recent) const
{
    // The plain pointer leaves the shared owner count alone, and the index is not checked: the
    // caller keeps it in range and the result alive.
    return SqlRow(data_.get(), index, recent);
}

} // namespace erp::infrastructure::database
