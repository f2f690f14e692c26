/*
 * Collects a new reminder and hands it out as a CreateReminderCommand. The constructor creates
 * every widget, even the amount field that some users do not see, so data() can read them all
 * without testing for null. The title check is given to the form and is not repeated in data().
 */
#include "presentation/qt/calendar/reminder_dialog.h"

#include "presentation/qt/dialogs.h"
#include "presentation/qt/widgets/form_dialog.h"
#include "presentation/qt/widgets/screen_kit.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace erp::presentation {

using application::backoffice::CreateReminderCommand;
using application::backoffice::kReminderTypes;
using application::common::LookupOption;

namespace {

constexpr int kTitleLimit = 255; // the column's length

} // namespace

ReminderDialog::ReminderDialog(const std::vector<LookupOption>& parties, QWidget* parent)
    : ReminderDialog(parties, true, parent)
{
}

ReminderDialog::ReminderDialog(
    const std::vector<LookupOption>& parties, bool show_amount, QWidget* parent)
    : QDialog(parent)
{
    // The check is only stored here and runs on saving; title_ is still null at this point and is
    // created further down.
    const FormDialog frame = form_dialog(*this, QStringLiteral("Yeni Görev / Hatırlatma"), {}, {},
        QStringLiteral("Kaydet"), 560, [this] { return title_given(); });
    resize(560, 460);

    type_ = new QComboBox(this);
    // The label is shown and the code is kept as item data, which data() reads back. Labels are
    // decoded as UTF-8 for their Turkish letters.
    for (const auto& [code, label] : kReminderTypes) {
        type_->addItem(QString::fromUtf8(label), QString::fromLatin1(code));
    }
    title_ = new QLineEdit(this);
    title_->setMaxLength(kTitleLimit);
    due_at_ = now_date_time_edit(this);
    // Proposes the same time on the next day: opened on Monday at 14:30, the form starts at
    // Tuesday 14:30.
    due_at_->setDateTime(screen_now().addDays(1));
    amount_ = money_spin_box(0, 999'999'999, 0, this);
    currency_ = new QComboBox(this);
    currency_->addItems({ QStringLiteral("TRY"), QStringLiteral("USD"), QStringLiteral("EUR"),
        QStringLiteral("GBP") });
    party_ = new QComboBox(this);
    // This entry carries no item data, and that is how data() recognises "no party". As the first
    // item it is also the preselected one.
    party_->addItem(QStringLiteral("Cari bağlantısı yok"));
    for (const LookupOption& party : parties) {
        party_->addItem(party.display_name(), party.id);
    }
    notes_ = description_edit(100, this);

    frame.form->addRow(QStringLiteral("Tür:"), type_);
    frame.form->addRow(QStringLiteral("Başlık:"), title_);
    frame.form->addRow(QStringLiteral("Tarih / Saat:"), due_at_);
    if (show_amount) {
        frame.form->addRow(QStringLiteral("Tutar:"), amount_);
    } else {
        // The field is a child of the dialog but in no layout row, so without hide() it would
        // appear on top of the other widgets.
        amount_->hide(); // stays 0: no amount
    }
    frame.form->addRow(QStringLiteral("Para Birimi:"), currency_);
    frame.form->addRow(QStringLiteral("Cari:"), party_);
    frame.form->addRow(QStringLiteral("Not:"), notes_);
    type_->setFocus();
}

bool ReminderDialog::title_given()
{
    // Trimming serves the test only: a title of blanks is refused, but data() passes an accepted
    // title on as typed, outer blanks included.
    if (title_->text().trimmed().isEmpty()) {
        dialogs().warning(this, QStringLiteral("Takvim"), QStringLiteral("Başlık zorunludur."));
        title_->setFocus();
        return false;
    }
    return true;
}

CreateReminderCommand ReminderDialog::data() const
{
    const core::Decimal amount = spin_decimal(*amount_);
    const QVariant party = party_->currentData();
    // An amount of 0 becomes no amount, while 250.00 is passed on as it is. The currency is filled
    // in either way, so it says nothing about whether an amount was entered.
    return CreateReminderCommand {
        .reminder_type = type_->currentData().toString(),
        .title = title_->text(),
        .due_at = wall_clock_time(*due_at_),
        .amount = amount == core::Decimal() ? std::nullopt : std::optional(amount),
        .currency = currency_->currentText(),
        .party_id = party.isValid() ? std::optional(party.toUuid()) : std::nullopt,
        .notes = notes_->toPlainText(),
    };
}

} // namespace erp::presentation
