/*
 * Builds the entry form for one new cheque or note and turns its fields into an
 * InstrumentFormData. The constructor filters the parties it is given, fills the widgets and then
 * calls party_changed() once by hand, so the currency matches the first party before the user
 * touches anything. party_changed() and data() both use the party combo's row as an index into
 * parties_, so the two must keep the same entries in the same order.
 */
#include "presentation/qt/instruments/instrument_dialog.h"

#include "core/exceptions.h"
#include "presentation/qt/dialogs.h"
#include "presentation/qt/instruments/instrument_texts.h"
#include "presentation/qt/widgets/code_labels.h"
#include "presentation/qt/widgets/date_fields.h"
#include "presentation/qt/widgets/form_dialog.h"
#include "presentation/qt/widgets/screen_kit.h"
#include "presentation/qt/widgets/text_labels.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace erp::presentation {

namespace {

namespace in = application::instruments;

// Shared by the warning shown on saving and the ValidationError thrown by data(), so both say the
// same. It holds UTF-8 bytes and needs fromUtf8 where a QString is wanted.
const char* const kNoParty = "Cari hesap seçilmedi.";

// The limits of the instrument's columns.
constexpr int kSerialChars = 80;
constexpr int kBankChars = 160;
constexpr int kBranchChars = 100;
constexpr int kAccountChars = 60;

// The codes are what data() returns and what party_changed() looks up; the labels are only shown.
const CodeLabels kCurrencies {
    { "TRY", "Türk Lirası (TL)" },
    { "USD", "Amerikan Doları (USD)" },
    { "EUR", "Euro (EUR)" },
    { "GBP", "İngiliz Sterlini (GBP)" },
};

// The parent owns the box. QLineEdit cuts typed, pasted and set text at max_chars, so a longer
// text never leaves the form.
QLineEdit* text_box(const QString& placeholder, int max_chars, QWidget* parent)
{
    auto* box = new QLineEdit(parent);
    box->setPlaceholderText(placeholder);
    box->setMaxLength(max_chars);
    return box;
}

} // namespace

InstrumentDialog::InstrumentDialog(const QString& instrument_type,
    const std::vector<InstrumentPartyOption>& parties, QWidget* parent)
    : QDialog(parent)
    , instrument_type_(instrument_type)
{
    // Inactive parties and those the type does not accept are dropped here, before the combo is
    // filled, so no later step has to test them again.
    for (const InstrumentPartyOption& party : parties) {
        if (party.is_active && in::accepts_party_type(instrument_type, party.party_type)) {
            parties_.push_back(party);
        }
    }

    const QString label = instrument_type_label(instrument_type);
    // The check passed here reads party_ when it is run, not when it is made, which is why it can
    // be handed over before the combo exists. Returning false refuses the save after the warning.
    const FormDialog frame = form_dialog(*this, QStringLiteral("Yeni ") + label, label,
        QStringLiteral("Kayıt tamamlandığında cari hesap hareketi aynı işlem içinde oluşturulur."),
        QStringLiteral("Kaydet"), 650, [this] {
            if (party_->currentIndex() >= 0) {
                return true;
            }
            dialogs().warning(this, QStringLiteral("Çek / Senet"), QString::fromUtf8(kNoParty));
            return false;
        });

    // Rows are added straight from parties_ without sorting, so row 2 is parties_[2]. Sorting or
    // inserting a placeholder row would make data() return the wrong party. QComboBox selects the
    // first row added to an empty list, so the index is -1 only when no party is eligible.
    party_ = new QComboBox(this);
    for (const InstrumentPartyOption& party : parties_) {
        party_->addItem(party.display_name(), party.id);
    }
    serial_no_
        = text_box(QStringLiteral("Çek / senet seri veya belge numarası"), kSerialChars, this);
    // Read once so both dates start from the same day: opened on 1 March, the form proposes 1
    // March as issue date and 31 March as due date.
    const QDate today = screen_now().date();
    issue_date_ = calendar_date_edit(today, this);
    due_date_ = calendar_date_edit(today.addDays(30), this);
    amount_ = money_spin_box(0.01, 999999999999.99, 0.01, this);
    currency_ = new QComboBox(this);
    kCurrencies.fill_combo(currency_);
    const bool cheque = is_cheque_type(instrument_type);
    bank_name_ = text_box(QStringLiteral("Banka adı"), kBankChars, this);
    branch_name_ = text_box(QStringLiteral("Şube"), kBranchChars, this);
    account_no_ = text_box(QStringLiteral("Hesap numarası"), kAccountChars, this);
    // For a note the three boxes stay visible but disabled and empty, so data() gives no value for
    // them.
    for (QLineEdit* bank_field : { bank_name_, branch_name_, account_no_ }) {
        bank_field->setEnabled(cheque);
    }
    notes_ = description_edit(100, this);
    notes_->setPlaceholderText(QStringLiteral("Açıklama / not"));
    notes_->setTabChangesFocus(true);

    frame.form->addRow(QStringLiteral("Cari Hesap *"), party_);
    frame.form->addRow(QStringLiteral("Belge / Seri No *"), serial_no_);
    frame.form->addRow(QStringLiteral("Düzenleme Tarihi *"), issue_date_);
    frame.form->addRow(QStringLiteral("Vade Tarihi *"), due_date_);
    frame.form->addRow(QStringLiteral("Tutar *"), amount_);
    frame.form->addRow(QStringLiteral("Para Birimi *"), currency_);
    frame.form->addRow(cheque ? QStringLiteral("Banka *") : QStringLiteral("Banka"), bank_name_);
    frame.form->addRow(QStringLiteral("Şube"), branch_name_);
    frame.form->addRow(QStringLiteral("Hesap No"), account_no_);
    frame.form->addRow(QStringLiteral("Not"), notes_);

    // Without an eligible party the form still opens, with the reason placed directly above the
    // buttons and the accepting button disabled; the dialog can only be closed without saving.
    if (parties_.empty()) {
        QLabel* none = plain_label(
            QStringLiteral("Bu işlem türüne uygun aktif cari hesap bulunamadı."), this);
        none->setWordWrap(true);
        none->setStyleSheet(QStringLiteral("font-weight: 700;"));
        frame.layout->insertWidget(frame.layout->indexOf(frame.buttons), none);
        for (QAbstractButton* button : frame.buttons->buttons()) {
            if (frame.buttons->buttonRole(button) == QDialogButtonBox::AcceptRole) {
                button->setEnabled(false);
            }
        }
    }

    // Connected after the combo is filled, since adding the first row already emits the signal and
    // currency_ did not exist then. The direct call makes up for that missed signal.
    connect(party_, &QComboBox::currentIndexChanged, this, &InstrumentDialog::party_changed);
    party_changed();
    party_->setFocus();
}

void InstrumentDialog::party_changed()
{
    // The index is -1 for an empty list; the currency then keeps its initial choice.
    const int index = party_->currentIndex();
    if (index < 0 || index >= static_cast<int>(parties_.size())) {
        return;
    }
    // A currency the list does not offer (gold) leaves the choice where it was.
    const int currency = currency_->findData(parties_[static_cast<std::size_t>(index)].currency);
    if (currency >= 0) {
        currency_->setCurrentIndex(currency);
    }
}

InstrumentFormData InstrumentDialog::data() const
{
    // Checked again although the form refuses to save without a party, because data() can be
    // called at any time and a negative index would read outside parties_.
    const int index = party_->currentIndex();
    if (index < 0 || index >= static_cast<int>(parties_.size())) {
        throw core::ValidationError(kNoParty);
    }
    return { .party_id = parties_[static_cast<std::size_t>(index)].id,
        .instrument_type = instrument_type_,
        .serial_no = serial_no_->text(),
        .issue_date = issue_date_->date(),
        .due_date = due_date_->date(),
        .amount = spin_decimal(*amount_),
        .currency = currency_->currentData().toString(),
        .bank_name = optional_text(bank_name_->text()),
        .branch_name = optional_text(branch_name_->text()),
        .account_no = optional_text(account_no_->text()),
        .notes = optional_text(notes_->toPlainText()) };
}

} // namespace erp::presentation
