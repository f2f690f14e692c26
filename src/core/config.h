#pragma once

#include <QString>
#include <map>
#include <optional>

namespace erp::core {

// The process settings, fixed for a run. Fields in the documented order.
struct Settings {
    QString app_name = QStringLiteral("Velkordin ERP");
    QString app_env = QStringLiteral("production");
    // No password is built in: a deployment gives the whole URL in .env or the environment.
    QString database_url = QStringLiteral("postgresql://erp_user@127.0.0.1:5432/velkordin_erp");
    bool sql_echo = false;
    QString log_level = QStringLiteral("INFO");
    QString api_url;
    double api_timeout_seconds = 15.0;
    int api_max_answer_mb = 32; // the largest answer of the central server taken, in MiB
    // A PEM file of the certificate authorities that alone verify the central server, as an
    // absolute path; empty: the system's trust store.
    QString api_ca_file;
    bool central_api_enabled = false;

    bool is_production() const;
};

// Builds settings from the given sources, strongest first: `environment`, then the `.env`
// file at `dotenv_path` (missing is fine), then the defaults. Names match without regard to
// case; unknown keys are ignored. Throws ValidationError naming the field on a bad value.
// A relative api_ca_file is taken from the folder of `dotenv_path`.
Settings load_settings(const std::map<QString, QString>& environment, const QString& dotenv_path);

// Parses the lines of a .env file: KEY=VALUE, optional "export ", quotes, # comments.
std::map<QString, QString> parse_dotenv(const QString& content);

// The settings of this process: read from the process environment and ./.env on the first
// call, the same record afterwards.
const Settings& get_settings();

} // namespace erp::core
