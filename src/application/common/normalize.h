#pragma once

#include "core/decimal.h"

#include <QDateTime>
#include <QString>
#include <optional>

// Input normalisation shared by every area's service: each command field passes through one of
// these before any check runs, so that checks and stored values see the same text.
namespace erp::application::common {

// The text of the ValidationError that every helper below raises for a NUL character (U+0000),
// which no column can hold.
inline constexpr const char* kNulCharacterText
    = "Metin alanları geçersiz bir karakter (U+0000) içeremez.";

// ValidationError with kNulCharacterText when `text` holds U+0000; every helper below runs it.
void refuse_nul(const QString& text);
void refuse_nul(const std::optional<QString>& text);

// Trimmed of white space at both ends; no value when nothing is left.
std::optional<QString> cleaned(const QString& text);
std::optional<QString> cleaned(const std::optional<QString>& text);

// Trimmed and upper-cased with the Unicode default mapping (never the Turkish locale, so "i"
// becomes "I"): currencies, account codes, document numbers.
QString upper_code(const QString& text);
// Trimmed and lower-cased the same way: statuses, types, channels.
QString lower_code(const QString& text);

// Every white-space character removed, then upper-cased: "tr12 0006 ..." -> "TR120006...".
QString compact_upper(const QString& text);

// Length in characters (code points), as limits are counted.
qsizetype character_count(const QString& text);

// The first `limit` characters (code points) of `text`; a surrogate pair is never split.
QString first_characters(const QString& text, qsizetype limit);

// An amount to 0.01, half to even unless the caller asks for half up.
core::Decimal money(const core::Decimal& value, core::Rounding rounding = core::Rounding::HalfEven);

// A zone-less value (QDateTime with Qt::LocalTime, as date editors give it) keeps its
// wall-clock time and gets the offset `offset_seconds` (0 = UTC); a value with a zone is
// returned as given.
QDateTime with_assumed_offset(const QDateTime& value, int offset_seconds = 0);

} // namespace erp::application::common
