#pragma once

#include <QString>

// How a text becomes part of a file name, for every area that proposes one.
namespace erp::application::common {

// `text` with each character that a file system refuses or that could disguise a name made "_":
// the path separators / and \, : * ? " < > |, control characters and format characters (a
// right-to-left override could hide the real extension).
QString file_name_characters(const QString& text);

// A piece of text made safe for a file name: file_name_characters, then blanks and dots trimmed
// from both ends, at most `max_chars` characters kept (never half a surrogate pair); `fallback`
// when nothing is left; a reserved device name ("CON", "lpt1") gets a "_" after it.
QString safe_file_name_part(
    const QString& text, int max_chars = 80, const QString& fallback = QStringLiteral("dosya"));

} // namespace erp::application::common
