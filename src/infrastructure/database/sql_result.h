#pragma once

#include "infrastructure/database/sql_row.h"

#include <cstddef>
#include <iterator>
#include <memory>
#include <type_traits>
#include <vector>

namespace erp::infrastructure::database {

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

    // Every row turned into a record by `convert`, in order, in a list sized once.
    template <typename Convert> auto records(Convert&& convert) const
    {
        std::vector<std::invoke_result_t<Convert&, const SqlRow&>> list;
        list.reserve(static_cast<std::size_t>(size()));
        for (const SqlRow& row : *this) {
            list.push_back(convert(row));
        }
        return list;
    }

private:
    std::shared_ptr<const detail::ResultData> data_;
};

} // namespace erp::infrastructure::database
