#pragma once

#include <QString>
#include <vector>

namespace erp::infrastructure::database {

// Where the migration files lie and which table records what is applied.
struct MigrationConfig {
    QString folder = QStringLiteral("migrations");
    QString version_table = QStringLiteral("schema_migrations");

    // Reads the [migrations] group of an INI file (folder, version_table); a relative folder
    // lies beside the file. Throws MigrationError when the file is missing or a value is bad.
    static MigrationConfig load(const QString& config_path);
};

// A migration file: "NNNN_name.sql" and the SHA-256 of its bytes in hex.
struct MigrationFile {
    QString name;
    QString path;
    QString checksum;
};

// A row of the version table.
struct AppliedMigration {
    QString name;
    QString checksum;
    QString applied_at; // ISO-8601 with offset
};

// Brings a database up to date with the numbered SQL files of a folder. Each file is sent as
// it is in one statement batch (DO blocks included; no BEGIN/COMMIT in the files), in its own
// transaction together with its version row, in file-name order. A PostgreSQL advisory lock on
// a dedicated connection makes concurrent runners take turns.
//
// Seeding (the first user) is a separate step after upgrade_to_head().
class MigrationRunner {
public:
    MigrationRunner(MigrationConfig config, QString database_url);
    MigrationRunner(const QString& config_path, QString database_url);

    // Applies every file not yet recorded and returns their names, in order. Throws
    // MigrationError when a recorded file is missing or its checksum changed (nothing is
    // applied then) or when a file fails (its transaction rolls back, earlier files stay);
    // ConnectionFailure when the database cannot be reached.
    std::vector<QString> upgrade_to_head();

    // The files not yet applied, after the same checks as upgrade_to_head().
    std::vector<QString> pending() const;
    // The version table's rows in name order; empty before the first run.
    std::vector<AppliedMigration> applied() const;
    // The migration files of the folder in order.
    std::vector<MigrationFile> files() const;

    const MigrationConfig& config() const { return config_; }

    // The advisory lock key that serialises runners on one database.
    static constexpr long long kLockKey = 0x76656c6b6d6967LL;

private:
    MigrationConfig config_;
    QString database_url_;
};

} // namespace erp::infrastructure::database
