/*
 * Lays out one instrument as a heading and a form of captions with selectable text. The
 * constructor hands title, size and heading to the base dialog, turns the record into a table of
 * text pairs, makes a row from each pair and finally fits the height to the result. Missing
 * optional values become empty text, so their rows remain with a blank value.
 */
#include "presentation/qt/instruments/instrument_detail_dialog.h"

#include "presentation/qt/instruments/instrument_texts.h"

#include <QFormLayout>
#include <QLabel>
#include <QLayout>
#include <QWidget>

namespace erp::presentation {

namespace {

using application::instruments::InstrumentSummary;

QString date_text(const std::optional<QDate>& date)
{
    return date ? date->toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

} // namespace

// Joins both parts with the dot first and then trims the ends, which covers a missing code, a
// missing name or both without separate cases.
QString InstrumentDetailDialog::party_text(const InstrumentSummary& instrument)
{
    QString text = instrument.party_code.value_or(QString()) + QStringLiteral(" · ")
        + instrument.party_name.value_or(QString());
    // U+00B7 is the middle dot of the separator. Without a code, " · Name" loses its first three
    // characters; without a name, "C1 · " is cut back to "C1". Dots and blanks inside the text
    // stay.
    const auto trimmed = [](QChar c) { return c.isSpace() || c == QChar(0x00B7); };
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && trimmed(text[start])) {
        ++start;
    }
    // Stops at start, so when both parts are missing and the first loop has used up " · ", the
    // length is zero and the result is empty.
    while (end > start && trimmed(text[end - 1])) {
        --end;
    }
    return text.mid(start, end - start);
}

InstrumentDetailDialog::InstrumentDetailDialog(
    const application::instruments::InstrumentDetails& details, QWidget* parent)
    : DetailDialog(QStringLiteral("Çek / Senet Detayı - ") + details.instrument.serial_no,
        { 680, 460 },
        instrument_type_label(details.instrument.instrument_type) + QStringLiteral(" · ")
            + details.instrument.serial_no,
        parent)
{
    const InstrumentSummary& instrument = details.instrument;
    setMinimumWidth(680);
    heading()->setStyleSheet(QStringLiteral("font-size: 18pt; font-weight: 700;"));
    heading()->setWordWrap(true);

    auto* values = new QWidget(this);
    auto* form = new QFormLayout(values);
    form->setContentsMargins(0, 0, 0, 0);
    form->setFormAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The order here is the order on screen; a new field needs only another pair.
    const std::pair<QString, QString> rows[] = {
        { QStringLiteral("Cari Hesap"), party_text(instrument) },
        { QStringLiteral("Durum"), instrument_status_label(instrument.status) },
        { QStringLiteral("Düzenleme Tarihi"), date_text(instrument.issue_date) },
        { QStringLiteral("Vade Tarihi"), date_text(instrument.due_date) },
        { QStringLiteral("Tutar"), instrument_money(instrument.amount, instrument.currency) },
        { QStringLiteral("Banka"), instrument.bank_name.value_or(QString()) },
        { QStringLiteral("Şube"), instrument.branch_name.value_or(QString()) },
        { QStringLiteral("Hesap No"), instrument.account_no.value_or(QString()) },
        { QStringLiteral("Not"), instrument.notes.value_or(QString()) },
    };
    for (const auto& [caption, text] : rows) {
        auto* value = new QLabel(text, values);
        // A QLabel guesses the format by default, so notes or names containing something like
        // "<b>" would be drawn as rich text instead of as typed.
        value->setTextFormat(Qt::PlainText);
        value->setWordWrap(true);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        form->addRow(caption, value);
    }
    // Has to come before the resize below: the wrapped labels make the needed height depend on the
    // width, and the layout can count them only once they are in it.
    add_widget(values, 1);
    // About as high as its values need; what is left stays under them, above "Kapat".
    resize(680,
        layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(680) : sizeHint().height());
}

} // namespace erp::presentation
