#include "presentation/qt/widgets/screen_kit.h"

#include "presentation/qt/widgets/formatters.h"
#include "presentation/qt/widgets/number_fields.h"

#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <charconv>
#include <cmath>
#include <string_view>
#include <utility>

namespace erp::presentation {

QString full_case_fold(const QString& text)
{
    // QString::toCaseFolded maps one character to one; the round through the full upper and
    // lower mappings first expands what folds to several ("ß" -> "ss", "ﬁ" -> "fi",
    // "İ" -> "i̇") and leaves every case variant of a text on the same form.
    return text.toUpper().toLower().toCaseFolded();
}

namespace {

// Whether a character folds alone, to one character, the same way the full mappings fold it:
// Basic Latin and the Latin supplements a Turkish text is written in, but "ß" (folds to "ss")
// and "ŉ" (to "ʼn").
bool folds_simply(char16_t c)
{
    return c < 0x180 && c != 0xDF && c != 0x149;
}

// Appends `text` folded for a search: the Turkish dotted and dotless i count as one letter,
// so "istanbul", "ISTANBUL" and "İstanbul" find each other and "ışık" finds "IŞIK". A text of
// characters that fold simply is folded in one pass, any other through the full mappings.
void append_search_folded(QString& out, QStringView text)
{
    for (const QChar c : text) {
        if (!folds_simply(c.unicode())) {
            QString folded = full_case_fold(text.toString());
            folded.remove(QChar(0x0307)); // the dot "İ" folds to a combining mark
            folded.replace(QChar(0x0131), QLatin1Char('i'));
            out += folded;
            return;
        }
    }
    const qsizetype start = out.size();
    out.resize(start + text.size());
    QChar* to = out.data() + start;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x80) {
            *to++ = QChar(u >= 'A' && u <= 'Z' ? char16_t(u + 32) : u);
        } else if (u == 0x130 || u == 0x131) {
            *to++ = QLatin1Char('i');
        } else {
            *to++ = c.toCaseFolded();
        }
    }
}

} // namespace

QString search_key(const QString& text)
{
    QString key;
    append_search_folded(key, QStringView(text).trimmed());
    return key;
}

QString search_texts_key(const QStringList& texts)
{
    qsizetype size = texts.size();
    for (const QString& text : texts) {
        size += text.size();
    }
    QString key;
    key.reserve(size);
    for (qsizetype index = 0; index < texts.size(); ++index) {
        if (index > 0) {
            key += QLatin1Char(' ');
        }
        append_search_folded(key, texts[index]);
    }
    return key;
}

bool matches_search(const QString& key, const QStringList& texts)
{
    return key.isEmpty() || search_texts_key(texts).contains(key);
}

QString html_escaped(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&':
            out += QLatin1String("&amp;");
            break;
        case '<':
            out += QLatin1String("&lt;");
            break;
        case '>':
            out += QLatin1String("&gt;");
            break;
        case '"':
            out += QLatin1String("&quot;");
            break;
        case '\'':
            out += QLatin1String("&#39;");
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::optional<QString> optional_text(const QString& text)
{
    QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        return std::nullopt;
    }
    return trimmed;
}

core::Decimal spin_decimal(double value, int decimals)
{
    if (!std::isfinite(value)) {
        return core::Decimal(0);
    }
    char buffer[400];
    const auto result
        = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    const std::optional<core::Decimal> parsed = core::Decimal::try_parse(
        std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer)));
    if (!parsed) {
        return core::Decimal(0);
    }
    return parsed->quantize(decimals, core::Rounding::HalfEven);
}

core::Decimal spin_decimal(const QDoubleSpinBox& box)
{
    return spin_decimal(box.value(), box.decimals());
}

namespace {

std::function<QDateTime()>& clock()
{
    static std::function<QDateTime()> installed;
    return installed;
}

} // namespace

QDateTime screen_now()
{
    return clock() ? clock()() : QDateTime::currentDateTime();
}

std::function<QDateTime()> set_screen_clock(std::function<QDateTime()> replacement)
{
    return std::exchange(clock(), std::move(replacement));
}

QFrame* metric_card(
    const QString& title, const QString& start_value, QLabel** value, QWidget* parent)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(QStringLiteral("metricCard"));
    auto* layout = new QVBoxLayout(frame);
    auto* caption = new QLabel(title, frame);
    caption->setObjectName(QStringLiteral("metricTitle"));
    caption->setTextFormat(Qt::PlainText);
    auto* figure = new QLabel(start_value, frame);
    figure->setObjectName(QStringLiteral("metricValue"));
    figure->setTextFormat(Qt::PlainText);
    layout->addWidget(caption);
    layout->addWidget(figure);
    if (value) {
        *value = figure;
    }
    return frame;
}

QDoubleSpinBox* money_spin_box(double minimum, double maximum, double start, QWidget* parent)
{
    return grouped_spin_box(2, minimum, maximum, start, parent);
}

QDoubleSpinBox* percent_spin_box(double start, QWidget* parent)
{
    QDoubleSpinBox* box = number_spin_box(parent);
    box->setDecimals(2);
    box->setRange(0, 100);
    box->setSuffix(QStringLiteral(" %"));
    box->setValue(start);
    return box;
}

QDateTimeEdit* now_date_time_edit(QWidget* parent)
{
    auto* edit = new QDateTimeEdit(screen_now(), parent);
    edit->setCalendarPopup(true);
    edit->setDisplayFormat(QStringLiteral("dd.MM.yyyy HH:mm"));
    return edit;
}

QPlainTextEdit* description_edit(int max_height, QWidget* parent)
{
    auto* edit = new QPlainTextEdit(parent);
    edit->setMaximumHeight(max_height);
    return edit;
}

QLabel* dialog_heading(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setStyleSheet(QStringLiteral("font-size: 18pt; font-weight: 700;"));
    return label;
}

QDateTime wall_clock_time(const QDateTimeEdit& edit)
{
    const QDateTime shown = edit.dateTime();
    return QDateTime(shown.date(), shown.time(), Qt::LocalTime);
}

} // namespace erp::presentation
