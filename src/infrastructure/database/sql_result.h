#pragma once

#include "infrastructure/database/sql_row.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <iterator>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace erp::infrastructure::database {

namespace detail {

// From this many rows on, a list's rows are turned into records on several threads at once.
inline constexpr int kParallelRows = 20'000;
inline constexpr int kMaxDecodingParts = 8;
// How many parts a result of `rows` rows is read in: 1 below kParallelRows, else one per
// processor, at most kMaxDecodingParts and at least half of kParallelRows rows each.
int decoding_parts(int rows);
// Runs part(0) on the calling thread and part(1) .. part(parts - 1) on threads of their own,
// waits for all, and rethrows the first part's failure (in part order), if any.
void run_in_parts(int parts, const std::function<void(int)>& part);

} // namespace detail

// The rows a statement returned, in order; cheap to copy (the rows are shared).
//
//   for (const SqlRow& row : session.exec("SELECT code, name FROM roles WHERE ...", { id })) ...
class SqlResult {
public:
    class iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = SqlRow;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = SqlRow;

        SqlRow operator*() const { return result_->row(index_); }
        iterator& operator++()
        {
            ++index_;
            return *this;
        }
        iterator operator++(int)
        {
            iterator before = *this;
            ++index_;
            return before;
        }
        friend bool operator==(const iterator& a, const iterator& b)
        {
            return a.result_ == b.result_ && a.index_ == b.index_;
        }

    private:
        friend class SqlResult;
        iterator(const SqlResult* result, int index)
            : result_(result)
            , index_(index)
        {
        }
        const SqlResult* result_ = nullptr;
        int index_ = 0;
    };

    SqlResult();
    explicit SqlResult(std::shared_ptr<const detail::ResultData> data);

    int size() const;
    bool empty() const { return size() == 0; }
    // Rows an INSERT, UPDATE or DELETE touched.
    long long affected_rows() const;
    SqlRow row(int index) const;
    SqlRow operator[](int index) const { return row(index); }
    iterator begin() const { return iterator(this, 0); }
    iterator end() const { return iterator(this, size()); }

    // Every row from `first` on turned into a record by `convert`, in order, in a list sized
    // once. A long result is read in contiguous parts on several threads
    // (detail::decoding_parts), so `convert` must read only its row and keep no state of its
    // own; the first failure in row order leaves this call once every part has ended.
    template <typename Convert> auto records(Convert&& convert, int first = 0) const
    {
        using Record = std::invoke_result_t<Convert&, const SqlRow&>;
        const int from = std::min(std::max(first, 0), size());
        const int rows = size() - from;
        std::vector<Record> list;
        list.reserve(static_cast<std::size_t>(rows));
        const int parts = detail::decoding_parts(rows);
        if (parts <= 1) {
            for (int index = from; index < size(); ++index) {
                list.push_back(convert(row(index)));
            }
            return list;
        }
        std::vector<std::vector<Record>> read(static_cast<std::size_t>(parts));
        detail::run_in_parts(parts, [&](int part) {
            const int begin
                = from + static_cast<int>(static_cast<long long>(rows) * part / parts);
            const int end
                = from + static_cast<int>(static_cast<long long>(rows) * (part + 1) / parts);
            detail::TextMemo recent; // this part's own repeated texts
            std::vector<Record>& out = read[static_cast<std::size_t>(part)];
            out.reserve(static_cast<std::size_t>(end - begin));
            for (int index = begin; index < end; ++index) {
                out.push_back(convert(borrowed_row(index, recent.get())));
            }
        });
        for (std::vector<Record>& piece : read) {
            std::move(piece.begin(), piece.end(), std::back_inserter(list));
        }
        return list;
    }

private:
    // A row that reads this result without holding it, its repeated texts shared through
    // `recent`: for a part of records(), which the result outlives.
    SqlRow borrowed_row(int index, std::vector<detail::RecentTexts>* recent) const;

    std::shared_ptr<const detail::ResultData> data_;
};

} // namespace erp::infrastructure::database
