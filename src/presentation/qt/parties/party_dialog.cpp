/*
 * Edits the data of one account card, new or existing, and returns it as a PartyFormData without
 * saving it. Input is shaped in three stages: handlers on the tax, identity and IBAN fields
 * rewrite what is typed, check() refuses what is incomplete, and data() strips the text down to
 * the form that is handed on. The constructor connects those handlers before fill() loads an
 * existing card, so loaded values take the same shape as typed ones. suggest_next_party_code()
 * needs no dialog: it works out the next free number from the codes it is given.
 */
#include "presentation/qt/parties/party_dialog.h"

#include "application/parties/party_records.h"
#include "presentation/qt/dialogs.h"
#include "presentation/qt/parties/party_texts.h"
#include "presentation/qt/widgets/code_labels.h"
#include "presentation/qt/widgets/form_dialog.h"
#include "presentation/qt/widgets/screen_kit.h"
#include "presentation/qt/widgets/text_labels.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>
#include <vector>

namespace erp::presentation {

namespace {

const QString kFaultTitle = QStringLiteral("Eksik veya Hatalı Bilgi");
// Counted without spaces. Both the cut while typing and the test in check() use it, so the two
// cannot drift apart.
constexpr int kIbanLength = 26;

// Code and label pairs. The combo box shows the label, while fill() and data() work with the code
// stored as the item's data.
const CodeLabels kCurrencies {
    { "TRY", "Türk Lirası (TRY)" },
    { "USD", "Amerikan Doları (USD)" },
    { "EUR", "Euro (EUR)" },
};

// Keeps only the ASCII digits 0 to 9. QChar::isDigit() would also let digits of other scripts
// through, so the range is tested directly.
QString digits_only(const QString& text)
{
    QString digits;
    for (const QChar c : text) {
        if (c >= u'0' && c <= u'9') {
            digits.append(c);
        }
    }
    return digits;
}

// Raises the text to upper case first, so that a typed "tr" survives the test for A to Z; spaces,
// dashes and all else are dropped. "tr12-3456" becomes "TR123456".
QString iban_characters(const QString& text)
{
    QString kept;
    for (const QChar c : text.toUpper()) {
        if ((c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9')) {
            kept.append(c);
        }
    }
    return kept;
}

// Cuts to 26 characters and sets them in fours. A full number makes six groups of four and one of
// two, 32 characters with the spaces, which fits the field's limit of 34.
QString grouped_iban(const QString& text)
{
    const QString kept = iban_characters(text).left(kIbanLength);
    QStringList groups;
    for (qsizetype at = 0; at < kept.size(); at += 4) {
        groups.append(kept.mid(at, 4));
    }
    return groups.join(u' ');
}

// Rewrites the field on every change with its own notifications held back.
void keep_digits(QLineEdit* edit)
{
    QObject::connect(edit, &QLineEdit::textChanged, edit, [edit](const QString& text) {
        const QString digits = digits_only(text);
        if (digits == text) {
            return;
        }
        // The cursor is read before setText(), which moves it to the end, and is then put back,
        // but no further than the shorter text allows. Typing "a" after "12" leaves the cursor at
        // 3; the text returns to "12" and the cursor to 2.
        const int cursor = edit->cursorPosition();
        const QSignalBlocker blocker(edit);
        edit->setText(digits);
        edit->setCursorPosition(cursor > digits.size() ? static_cast<int>(digits.size()) : cursor);
    });
}

// Regroups as the user types: a "3" typed after "TR12" turns the field into "TR12 3". Text that
// already has the right grouping is left alone, cursor included; a rewrite puts the cursor at the
// end.
void keep_iban_groups(QLineEdit* edit)
{
    QObject::connect(edit, &QLineEdit::textChanged, edit, [edit](const QString& text) {
        const QString grouped = grouped_iban(text);
        if (grouped == text) {
            return;
        }
        const QSignalBlocker blocker(edit);
        edit->setText(grouped);
        edit->setCursorPosition(static_cast<int>(grouped.size()));
    });
}

QLineEdit* line_field(const QString& placeholder, int limit)
{
    auto* edit = new QLineEdit;
    edit->setPlaceholderText(placeholder);
    edit->setMaxLength(limit);
    return edit;
}

QPlainTextEdit* text_block(const QString& placeholder, int max_lines, int height)
{
    auto* edit = new QPlainTextEdit;
    edit->setPlaceholderText(placeholder);
    edit->setMaximumBlockCount(max_lines); // the first lines go when there are more
    edit->setFixedHeight(height);
    edit->setTabChangesFocus(true);
    return edit;
}

// A field under its label, as the grids of the card hold them: a one-row form that wraps, so
// the label stays the field's label for the user and for the form's buddy lookups alike. A
// layout, not a widget, so nothing paints over the group's own background.
QFormLayout* labelled(const QString& label, QWidget* field)
{
    auto* form = new QFormLayout;
    form->setContentsMargins(0, 0, 0, 0);
    form->setRowWrapPolicy(QFormLayout::WrapAllRows);
    form->setVerticalSpacing(4);
    form->addRow(label, field);
    return form;
}

// Two columns of equal stretch, so paired fields share the width evenly; a field that needs the
// full width spans both.
QGridLayout* group_grid(QGroupBox* group)
{
    auto* grid = new QGridLayout(group);
    grid->setHorizontalSpacing(18);
    grid->setVerticalSpacing(12);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    return grid;
}

std::optional<QString> typed(const QLineEdit* edit)
{
    return optional_text(edit->text());
}

std::optional<QString> typed(const QPlainTextEdit* edit)
{
    return optional_text(edit->toPlainText());
}

// Turns empty text into no value, so a field left blank is handed on as absent and not as an empty
// string. It does not trim; its callers pass text that has already been filtered.
std::optional<QString> present(QString text)
{
    return text.isEmpty() ? std::nullopt : std::optional<QString>(std::move(text));
}

bool valid_email(const QString& email)
{
    const qsizetype at = email.lastIndexOf(u'@');
    return at >= 0 && email.mid(at + 1).contains(u'.');
}

} // namespace

// Takes the highest number among codes of the form CR-digits and adds one; gaps are not filled.
// Codes are trimmed and raised to upper case for the comparison, and those of another form are
// passed over. From "CR-000007", " cr-12" and "X-99" it makes "CR-000013"; an empty list gives
// "CR-000001".
QString suggest_next_party_code(const QStringList& codes)
{
    static const QRegularExpression pattern(QStringLiteral("^CR-([0-9]+)$"));
    qulonglong highest = 0;
    for (const QString& code : codes) {
        const QRegularExpressionMatch match = pattern.match(code.trimmed().toUpper());
        if (!match.hasMatch()) {
            continue;
        }
        bool ok = false;
        const qulonglong number = match.captured(1).toULongLong(&ok);
        // A run of digits too long for 64 bits fails to convert and is ignored, so it does not
        // disturb the maximum.
        if (ok) {
            highest = std::max(highest, number);
        }
    }
    // Six is the least width, not a limit: 13 is padded to 000013, while 1000000 keeps its seven
    // digits.
    return QStringLiteral("CR-%1").arg(highest + 1, 6, 10, QChar(u'0'));
}

PartyDialog::PartyDialog(QWidget* parent, const PartyDialogOptions& options)
    : QDialog(parent)
{
    // The presence of initial data decides between editing and creating: it picks the title here
    // and, at the end of the constructor, what is loaded into the fields.
    FormDialog frame = form_dialog(*this,
        options.initial_data ? QStringLiteral("Cari Kartını Düzenle")
                             : QStringLiteral("Yeni Cari Kartı"),
        QString(), QString(), QStringLiteral("Kaydet"), 680, [this] { return check(); });
    resize(760, 720);
    setMinimumSize(680, 620);
    frame.layout->setContentsMargins(18, 18, 18, 18);
    frame.layout->setSpacing(14);
    frame.layout->insertWidget(0, text_label(QStringLiteral("Cari Kartı"), 19, 700));
    frame.layout->insertWidget(1,
        muted_label(QStringLiteral(
                        "Müşteri, tedarikçi veya çift yönlü cari hesabın temel bilgilerini girin."),
            9, true));
    // The four groups are the rows of the frame's form, scrolled between the titles and the
    // buttons.
    frame.form->setVerticalSpacing(14);

    // Identity.
    auto* identity = new QGroupBox(QStringLiteral("Kimlik ve Cari Bilgileri"));
    QGridLayout* identity_grid = group_grid(identity);
    code_ = line_field(QStringLiteral("Örn. CR-000001"), 40);
    type_ = new QComboBox;
    party_type_labels().fill_combo(type_);
    name_ = line_field(QStringLiteral("Cari kısa ünvanı veya ad soyad"), 255);
    legal_name_ = line_field(QStringLiteral("Resmî ticari ünvan"), 255);
    authorized_person_ = line_field(QStringLiteral("Yetkili kişi"), 160);
    active_ = new QCheckBox(QStringLiteral("Cari hesap aktif"));
    active_->setChecked(true);
    identity_grid->addLayout(labelled(QStringLiteral("Cari Kodu *"), code_), 0, 0);
    identity_grid->addLayout(labelled(QStringLiteral("Cari Türü *"), type_), 0, 1);
    identity_grid->addLayout(labelled(QStringLiteral("Ünvan / Ad Soyad *"), name_), 1, 0, 1, 2);
    identity_grid->addLayout(labelled(QStringLiteral("Resmî Ünvan"), legal_name_), 2, 0, 1, 2);
    identity_grid->addLayout(labelled(QStringLiteral("Yetkili Kişi"), authorized_person_), 3, 0);
    identity_grid->addWidget(active_, 3, 1, Qt::AlignLeft | Qt::AlignBottom);
    frame.form->addRow(identity);

    // Contact and tax.
    auto* contact = new QGroupBox(QStringLiteral("İletişim ve Vergi Bilgileri"));
    QGridLayout* contact_grid = group_grid(contact);
    phone_ = line_field(QStringLiteral("05xx xxx xx xx"), 30);
    email_ = line_field(QStringLiteral("ornek@firma.com.tr"), 255);
    tax_office_ = line_field(QStringLiteral("Vergi dairesi"), 100);
    tax_number_ = line_field(QStringLiteral("10 haneli vergi numarası"), 20);
    national_id_ = line_field(QStringLiteral("11 haneli T.C. kimlik numarası"), 11);
    iban_ = line_field(QStringLiteral("TR00 0000 0000 0000 0000 0000 00"), 34);
    // Connected before fill() runs, so a stored number or IBAN passes through the same filters
    // when it is loaded.
    keep_digits(tax_number_);
    keep_digits(national_id_);
    keep_iban_groups(iban_);
    contact_grid->addLayout(labelled(QStringLiteral("Telefon"), phone_), 0, 0);
    contact_grid->addLayout(labelled(QStringLiteral("E-posta"), email_), 0, 1);
    contact_grid->addLayout(labelled(QStringLiteral("Vergi Dairesi"), tax_office_), 1, 0);
    contact_grid->addLayout(labelled(QStringLiteral("Vergi Numarası"), tax_number_), 1, 1);
    contact_grid->addLayout(labelled(QStringLiteral("T.C. Kimlik No"), national_id_), 2, 0);
    contact_grid->addLayout(labelled(QStringLiteral("IBAN"), iban_), 2, 1);
    frame.form->addRow(contact);

    // Money.
    auto* finance = new QGroupBox(QStringLiteral("Finansal Ayarlar"));
    auto* finance_form = new QFormLayout(finance);
    finance_form->setHorizontalSpacing(18);
    finance_form->setVerticalSpacing(12);
    finance_form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    currency_ = new QComboBox;
    kCurrencies.fill_combo(currency_);
    risk_limit_ = money_spin_box(0, 999999999999.99, 0);
    risk_limit_->setSingleStep(1000);
    risk_limit_->setPrefix(QStringLiteral("₺ "));
    risk_limit_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    finance_form->addRow(QStringLiteral("Varsayılan Para Birimi"), currency_);
    finance_form->addRow(QStringLiteral("Risk Limiti"), risk_limit_);
    frame.form->addRow(finance);

    // Address and notes.
    auto* texts = new QGroupBox(QStringLiteral("Adres ve Notlar"));
    auto* texts_form = new QFormLayout(texts);
    texts_form->setRowWrapPolicy(QFormLayout::WrapAllRows);
    texts_form->setVerticalSpacing(10);
    address_ = text_block(QStringLiteral("Fatura veya merkez adresi"), 20, 90);
    notes_ = text_block(QStringLiteral("Cari hesap hakkında iç notlar"), 50, 100);
    texts_form->addRow(QStringLiteral("Adres"), address_);
    texts_form->addRow(QStringLiteral("Notlar"), notes_);
    frame.form->addRow(texts);
    scroll_form(frame);

    // The tab order after the code field, written out in reading order. A new field has to be
    // added here as well, or the Tab key will not reach it in its place.
    std::vector<QWidget*> order { type_, name_, legal_name_, authorized_person_, active_, phone_,
        email_, tax_office_, tax_number_, national_id_, iban_, currency_, risk_limit_, address_,
        notes_ };
    for (QAbstractButton* button : frame.buttons->buttons()) {
        button->setMinimumHeight(38);
    }
    // Goes through the roles in this order, so Tab reaches the accepting button before the
    // rejecting one, however the platform's style arranges them on screen.
    for (const auto role : { QDialogButtonBox::AcceptRole, QDialogButtonBox::RejectRole }) {
        for (QAbstractButton* button : frame.buttons->buttons()) {
            if (frame.buttons->buttonRole(button) == role) {
                order.push_back(button);
            }
        }
    }
    // Links each widget to the one before it, starting at the code. Qt can only link widgets of
    // the same window, so this waits until the groups have been placed in the form.
    QWidget* previous = code_;
    for (QWidget* next : order) {
        setTabOrder(previous, next);
        previous = next;
    }

    // Existing data wins: a suggested code is used only for a new card, and only if it is not
    // blank. Both combo boxes must be filled by now, because fill() looks up their entries by
    // code.
    if (options.initial_data) {
        fill(*options.initial_data);
    } else if (!options.suggested_code.trimmed().isEmpty()) {
        code_->setText(options.suggested_code);
    }
    code_->setFocus();
}

// Loads a card into the widgets; absent values become empty fields, which data() turns back into
// absent ones.
void PartyDialog::fill(const PartyFormData& card)
{
    code_->setText(card.code);
    // findData() returns -1 for a type the list does not hold; the first entry is chosen then, so
    // that data() does not read an empty type from a combo box without a selection.
    const int type = type_->findData(card.party_type);
    type_->setCurrentIndex(type >= 0 ? type : 0);
    name_->setText(card.name);
    legal_name_->setText(card.legal_name.value_or(QString()));
    authorized_person_->setText(card.authorized_person.value_or(QString()));
    active_->setChecked(card.is_active);
    phone_->setText(card.phone.value_or(QString()));
    email_->setText(card.email.value_or(QString()));
    tax_office_->setText(card.tax_office.value_or(QString()));
    tax_number_->setText(card.tax_number.value_or(QString()));
    national_id_->setText(card.national_id.value_or(QString()));
    iban_->setText(card.iban.value_or(QString()));
    address_->setPlainText(card.address.value_or(QString()));
    notes_->setPlainText(card.notes.value_or(QString()));
    risk_limit_->setValue(card.risk_limit.to_double());
    // A card kept in a currency the list does not offer (gold, which the area accepts) keeps
    // it: the list gets that currency as an entry of its own, chosen, so an edit that does not
    // pick another currency leaves the card's currency as it was.
    int currency = currency_->findData(card.default_currency);
    // With TRY, USD and EUR at 0 to 2, a card in XAU gets a new entry at 3, labelled "Altın
    // (XAU)"; other unknown codes serve as their own label. A blank currency adds nothing, and the
    // -1 from the search becomes 0, the first entry.
    if (currency < 0 && !card.default_currency.trimmed().isEmpty()) {
        const QString label = card.default_currency == QLatin1String("XAU")
            ? QStringLiteral("Altın (XAU)")
            : card.default_currency;
        currency_->addItem(label, card.default_currency);
        currency = currency_->count() - 1;
    }
    currency_->setCurrentIndex(std::max(currency, 0));
}

// Runs the rules in the order of the fields and stops at the first that fails, so the user sees
// one message at a time.
bool PartyDialog::check()
{
    // Shows the message first and sets the focus afterwards, so the user lands in the field once
    // the warning is closed. It returns false so that each rule can refuse in a single return.
    const auto refuse = [this](QWidget* field, const QString& text) {
        dialogs().warning(this, kFaultTitle, text);
        field->setFocus();
        return false;
    };
    if (code_->text().trimmed().isEmpty()) {
        return refuse(code_, QString::fromUtf8(application::parties::kPartyCodeRequiredText));
    }
    if (name_->text().trimmed().isEmpty()) {
        return refuse(name_, QStringLiteral("Ünvan veya ad soyad alanı zorunludur."));
    }
    const QString email = email_->text().trimmed();
    if (!email.isEmpty() && !valid_email(email)) {
        return refuse(email_, QStringLiteral("Geçerli bir e-posta adresi girin."));
    }
    const QString tax_number = tax_number_->text().trimmed();
    // An empty number is allowed; otherwise 10 or 11 characters are required. keep_digits() has
    // already removed everything but digits, so the length is the number of digits.
    if (!tax_number.isEmpty() && tax_number.size() != 10 && tax_number.size() != 11) {
        return refuse(tax_number_, QStringLiteral("Vergi numarası 10 veya 11 haneli olmalıdır."));
    }
    const QString national_id = national_id_->text().trimmed();
    if (!national_id.isEmpty() && national_id.size() != 11) {
        return refuse(national_id_, QStringLiteral("T.C. kimlik numarası 11 haneli olmalıdır."));
    }
    // Compares without the grouping spaces, so a complete field of 32 characters counts as 26. An
    // empty IBAN passes.
    const QString iban = iban_characters(iban_->text());
    if (!iban.isEmpty() && (!iban.startsWith(QLatin1String("TR")) || iban.size() != kIbanLength)) {
        return refuse(iban_,
            QStringLiteral("Türkiye IBAN bilgisi TR ile başlamalı ve 26 karakter olmalıdır."));
    }
    return true;
}

// Reads the fields into the form to be saved, without checking them again. The code is raised to
// upper case, so "cr-000013" is handed on as "CR-000013". Digits and IBAN are filtered once more,
// which takes out the IBAN's display spaces: "TR12 3456" becomes "TR123456". The named members
// must stay in the order in which PartyFormData declares them, as C++ requires.
PartyFormData PartyDialog::data() const
{
    return { .code = code_->text().trimmed().toUpper(),
        .party_type = type_->currentData().toString(),
        .name = name_->text().trimmed(),
        .legal_name = typed(legal_name_),
        .authorized_person = typed(authorized_person_),
        .phone = typed(phone_),
        .email = typed(email_),
        .tax_office = typed(tax_office_),
        .tax_number = present(digits_only(tax_number_->text())),
        .national_id = present(digits_only(national_id_->text())),
        .iban = present(iban_characters(iban_->text())),
        .address = typed(address_),
        .notes = typed(notes_),
        .risk_limit = spin_decimal(*risk_limit_),
        .default_currency = currency_->currentData().toString(),
        .is_active = active_->isChecked() };
}

} // namespace erp::presentation
