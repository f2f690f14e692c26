#include "infrastructure/database/sql_result.h"

#include "infrastructure/database/result_data.h"

#include <pqxx/pqxx>
#include <stdexcept>
#include <string>

namespace erp::infrastructure::database {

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
