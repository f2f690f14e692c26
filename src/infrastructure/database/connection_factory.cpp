#include "infrastructure/database/connection_factory.h"

#include "infrastructure/database/database_errors.h"
#include "infrastructure/database/database_url.h"

#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <libpq-fe.h>
#include <new>
#include <pqxx/nontransaction>
#include <string_view>
#include <utility>
#ifdef _WIN32
#include <winsock2.h>
#else
#include <poll.h>
#endif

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

namespace {

struct ConnectionFree {
    void operator()(PGconn* connection) const { PQfinish(connection); }
};

// The connect time-out that connection_string() always sets, in seconds.
int connect_timeout(PGconn* connection)
{
    int seconds = 10;
    if (PQconninfoOption* options = PQconninfo(connection)) {
        for (PQconninfoOption* option = options; option->keyword != nullptr; ++option) {
            if (std::string_view(option->keyword) == "connect_timeout" && option->val != nullptr) {
                seconds = std::max(2, std::atoi(option->val)); // libpq's own minimum is 2
            }
        }
        PQconninfoFree(options);
    }
    return seconds;
}

// Waits until the socket is ready as PQconnectPoll asked; false at the deadline.
bool wait_for(PGconn* connection, PostgresPollingStatusType state,
    std::chrono::steady_clock::time_point deadline)
{
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            return false;
        }
        pollfd descriptor {};
        descriptor.fd = PQsocket(connection);
        descriptor.events = state == PGRES_POLLING_READING ? POLLIN : POLLOUT;
#ifdef _WIN32
        const int ready = WSAPoll(&descriptor, 1, static_cast<int>(left.count()));
#else
        const int ready = poll(&descriptor, 1, static_cast<int>(left.count()));
#endif
        if (ready > 0) {
            return true;
        }
        if (ready < 0 && errno != EINTR) {
            return true; // PQconnectPoll reports what is wrong with the socket
        }
    }
}

// The last SQLSTATE of a message written at PQERRORS_VERBOSE ("FATAL:  28P01: ..."), and the
// message without the server's source locations.
std::pair<std::string, QString> split_verbose(const QString& message)
{
    static const QRegularExpression code(QStringLiteral(":  ([0-9A-Z]{5}): "));
    std::string sqlstate;
    for (auto match = code.globalMatch(message); match.hasNext();) {
        sqlstate = match.next().captured(1).toStdString();
    }
    QStringList lines = message.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    lines.removeIf([](const QString& line) { return line.startsWith(QLatin1String("LOCATION:")); });
    return { sqlstate, lines.join(QLatin1Char('\n')).trimmed() };
}

} // namespace

void check_connection(const QString& database_url)
{
    const std::string conninfo = connection_string(database_url);
    const std::unique_ptr<PGconn, ConnectionFree> connection(PQconnectStart(conninfo.c_str()));
    if (!connection) {
        throw std::bad_alloc();
    }
    // Only at this verbosity does the message carry the server's SQLSTATE.
    PQsetErrorVerbosity(connection.get(), PQERRORS_VERBOSE);
    const auto deadline = std::chrono::steady_clock::now()
        + std::chrono::seconds(connect_timeout(connection.get()));
    PostgresPollingStatusType state = PGRES_POLLING_WRITING;
    bool timed_out = false;
    while (PQstatus(connection.get()) != CONNECTION_BAD && state != PGRES_POLLING_OK
        && state != PGRES_POLLING_FAILED) {
        if (!wait_for(connection.get(), state, deadline)) {
            timed_out = true;
            break;
        }
        state = PQconnectPoll(connection.get());
    }
    if (!timed_out && PQstatus(connection.get()) == CONNECTION_OK) {
        return;
    }
    const auto [sqlstate, message] = split_verbose(timed_out
            ? QStringLiteral("timeout expired")
            : QString::fromUtf8(PQerrorMessage(connection.get())).trimmed());
    throw ConnectionFailure(redact_url(message, database_url), sqlstate);
}

} // namespace erp::infrastructure::database
