#pragma once

#include "application/common/file_names.h"
#include "core/decimal.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QDateTimeEdit;
class QDoubleSpinBox;
class QFrame;
class QLabel;
class QPlainTextEdit;
class QWidget;

namespace erp::presentation {

// ---- Texts ----

// Full Unicode case folding: "Straße" and "STRASSE" fold alike, as do "İ" and "i̇".
QString full_case_fold(const QString& text);
// The key a search compares: trimmed and fully case-folded, with the dotted and dotless i
// of Turkish read as "i".
QString search_key(const QString& text);
// The texts a search looks into, joined by blanks and folded as search_key folds.
QString search_texts_key(const QStringList& texts);
// Whether `key` (already a search_key) is empty or occurs in the folded join of `texts`.
bool matches_search(const QString& key, const QStringList& texts);

// Text for markup (tool tips, rich labels): all five of & < > " ' escaped.
QString html_escaped(const QString& text);

// A piece of text made safe for a file name (the rule every area shares).
using application::common::safe_file_name_part;

// A typed text trimmed, or no value when nothing is left.
std::optional<QString> optional_text(const QString& text);

// ---- Numbers ----

// A spin box value as a decimal: through its shortest fixed text, brought to the box's own
// number of decimals half to even, so the decimal carries no digit the box does not show.
core::Decimal spin_decimal(const QDoubleSpinBox& box);
core::Decimal spin_decimal(double value, int decimals);

// ---- Clock ----

// The current local wall-clock time as screens see it (dialogs' "now"). Tests replace it.
QDateTime screen_now();
// Replaces the clock (an empty function restores the system clock); returns the one before.
std::function<QDateTime()> set_screen_clock(std::function<QDateTime()> clock);

// ---- Widgets shared by pages and dialogs ----

// A figure card: frame "metricCard" with the caption "metricTitle" above the value
// "metricValue"; `value` receives the value label.
QFrame* metric_card(
    const QString& title, const QString& start_value, QLabel** value, QWidget* parent = nullptr);

// Dialog fields: a money box with two decimals and group separators; a date-time box that
// starts at screen_now(), opens a calendar and shows "dd.MM.yyyy HH:mm"; a plain-text box at
// most `max_height` pixels high; the heading in the dialogs' 18pt bold style.
QDoubleSpinBox* money_spin_box(
    double minimum, double maximum, double start, QWidget* parent = nullptr);
QDateTimeEdit* now_date_time_edit(QWidget* parent = nullptr);
QPlainTextEdit* description_edit(int max_height, QWidget* parent = nullptr);
QLabel* dialog_heading(const QString& text, QWidget* parent = nullptr);
// A rate in per cent: 0 to 100, two decimals, the suffix " %".
QDoubleSpinBox* percent_spin_box(double start, QWidget* parent = nullptr);

// The zone-less local wall-clock time of a date-time box (Qt::LocalTime), as the business
// areas read it.
QDateTime wall_clock_time(const QDateTimeEdit& edit);

} // namespace erp::presentation
