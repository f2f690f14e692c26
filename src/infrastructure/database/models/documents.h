/*
 * Describes two tables as compile-time column lists and hands both out through one function, with
 * documents ahead of the links that refer to it by document_id.
 */
#pragma once

#include "infrastructure/database/table.h"

#include <array>
#include <vector>

namespace erp::infrastructure::database::models {

// The document archive and its links.

struct DocumentModel {
    // A SHA-256 digest in hex takes 256 / 4 = 64 characters, the width of sha256. size_bytes is a
    // 32-bit integer in PostgreSQL, so it tops out at 2147483647.
    static constexpr std::array columns = standard_columns<9>({ {
        { "company_id", "uuid", false },
        { "file_name", "character varying(255)", false },
        { "original_name", "character varying(255)", false },
        { "mime_type", "character varying(120)", false },
        { "size_bytes", "integer", false },
        { "storage_path", "character varying(1000)", false },
        { "sha256", "character varying(64)", false },
        { "document_type", "character varying(80)", true },
        { "description", "text", true },
    } });
    static constexpr TableDef table { "documents", columns };
};

// entity_type and entity_id are read as a pair: the id alone does not say which kind of record the
// document hangs on.
struct DocumentLinkModel {
    static constexpr std::array columns = standard_columns<4>({ {
        { "document_id", "uuid", false },
        { "entity_type", "character varying(120)", false },
        { "entity_id", "uuid", false },
        { "relation_type", "character varying(60)", false, "attachment" },
    } });
    static constexpr TableDef table { "document_links", columns };
};

inline std::vector<TableDef> documents_tables()
{
    return {
        DocumentModel::table,
        DocumentLinkModel::table,
    };
}

} // namespace erp::infrastructure::database::models
