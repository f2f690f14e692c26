#pragma once

// The generated agency the benchmarks measure: its database prepared once, and the records
// whose screens they open.

#include <QString>
#include <QUuid>
#include <string>

namespace erp::infrastructure::database {
class Database;
}

namespace bench {

struct Agency {
    QUuid company;
    QUuid user;
    QUuid party; // a typical customer, some fifteen statement rows at every size
    QUuid busy_party; // the largest customer: a tenth of the party ledger
    QUuid main_box; // four in ten cash rows
    QUuid main_bank; // half the bank rows
    QUuid card;
    QUuid job; // a delivered job with its collections
    QUuid quote;
    QUuid product; // a typical product, some sixty movements at every size
    QUuid busy_product; // a quarter of the stock's own movements, on no invoice
    QUuid busy_store; // the warehouse of all the busiest product's movements
    QUuid invoice;
    QUuid order; // two lines
    QUuid offer; // a draft of two lines
    QUuid employee; // some fifteen actions
    QUuid box_entry; // an income entry paid into the main cash box
    QUuid instrument; // a cheque with its moves
};

// The value of an environment variable; ends the program when it is unset or empty.
std::string environment(const char* name);
// ERP_BENCH_ADMIN_PASSWORD: the first user's password on the generated data.
QString password();
// 1, 10 or 100 for "small", "medium" or "large"; ends the program on anything else.
int scale_of(const std::string& size);

// Migrates the database and, when it holds no parties yet, seeds it as the program does and
// generates the agency at `scale`.
void prepare(erp::infrastructure::database::Database& database, const std::string& url, int scale);

// The records above, found by the codes the generator gives them.
Agency find_agency(const std::string& url);

} // namespace bench
