#include "infrastructure/database/connection_factory.h"

#include "infrastructure/database/database_errors.h"
#include "infrastructure/database/database_url.h"

#include <pqxx/nontransaction>

namespace erp::infrastructure::database {

std::unique_ptr<pqxx::connection> open_connection(const QString& database_url)
{
    try {
        auto connection = std::make_unique<pqxx::connection>(connection_string(database_url));
        pqxx::nontransaction setup(*connection);
        // No just-in-time compilation: the program's statements are short, and compiling
        // one that the planner thinks large costs more than it saves (a second and more for
        // the figures over every ledger). Sums grouped by party or product over a whole
        // ledger keep their groups in memory instead of spilling them to disk.
        setup.exec("SET TIME ZONE 'UTC'; SET client_encoding TO 'UTF8';"
                   " SET DateStyle TO 'ISO, YMD'; SET jit TO off; SET work_mem TO '32MB'");
        return connection;
    } catch (const std::exception& error) {
        throw ConnectionFailure(
            redact_url(QString::fromUtf8(error.what()).trimmed(), database_url));
    }
}

} // namespace erp::infrastructure::database
