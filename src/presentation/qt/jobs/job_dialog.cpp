/*
 * Edits one job card and turns the fields into a create or an update command. The constructor
 * builds the fields, connects them and only then loads a stored job, so loading sets off the same
 * slots as a user's input and has to write the fields in a fixed order. Choosing a catalogue
 * service fills in the name and prices, the billing cycle and the first-month box steer the sale
 * price, and changes of amount or currency redraw the summary. check() has to pass before data()
 * is read, because data() itself refuses nothing.
 */
#include "presentation/qt/jobs/job_dialog.h"

#include "presentation/qt/dialogs.h"
#include "presentation/qt/widgets/date_fields.h"
#include "presentation/qt/widgets/form_dialog.h"
#include "presentation/qt/widgets/formatters.h"
#include "presentation/qt/widgets/screen_kit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <utility>

namespace erp::presentation {

using application::backoffice::EmployeeSummary;
using application::catalog_quotes::ServiceCatalogItemSummary;
using application::common::LookupOption;
namespace jobs = application::jobs;

namespace {

const QString kTitle = QStringLiteral("İş Takibi");
// The upper limit given to each money field. A QDoubleSpinBox cuts a larger value down to its
// maximum when it is set.
constexpr double kMostAmount = 999999999;

// Puts two labelled widgets in one form row. The spare width goes either to the second widget or,
// without stretch_second, to an empty stretch at the end, so that both keep their natural width on
// the left.
QHBoxLayout* pair_row(const QString& first_label, QWidget* first, const QString& second_label,
    QWidget* second, bool stretch_second)
{
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new QLabel(first_label));
    row->addWidget(first);
    row->addSpacing(20);
    row->addWidget(new QLabel(second_label));
    row->addWidget(second, stretch_second ? 1 : 0);
    if (!stretch_second) {
        row->addStretch(1);
    }
    return row;
}

QComboBox* code_combo(const CodeLabels& table, QWidget* parent)
{
    auto* combo = new QComboBox(parent);
    table.fill_combo(combo);
    return combo;
}

// A code the combo box does not hold changes nothing: the entry chosen before stays chosen.
void choose_code(QComboBox* combo, const QString& code)
{
    const int index = combo->findData(code);
    if (index >= 0) {
        combo->setCurrentIndex(index);
    }
}

QString current_code(const QComboBox* combo)
{
    return combo->currentData().toString();
}

// The leading "nothing chosen" entries of the employee and service lists carry no data, and this
// turns them into nullopt. A null id counts as no choice too.
std::optional<QUuid> current_id(const QComboBox* combo)
{
    const QVariant data = combo->currentData();
    if (!data.isValid() || data.isNull()) {
        return std::nullopt;
    }
    const QUuid id = data.toUuid();
    return id.isNull() ? std::nullopt : std::optional<QUuid>(id);
}

// Sets off valueChanged, and with it the connected slots, only if the box's value really changes.
void set_amount(QDoubleSpinBox* box, const core::Decimal& value)
{
    box->setValue(value.to_double());
}

} // namespace

QString JobDialog::unlisted(const QString& entry)
{
    return entry + QStringLiteral(" (artık listede yok)");
}

// A card with details is an edit, one without is a new job. The order matters: fields first, then
// the connections, then load, then the summary.
JobDialog::JobDialog(const std::vector<LookupOption>& parties,
    const std::vector<EmployeeSummary>& employees,
    const std::vector<ServiceCatalogItemSummary>& services, const QString& next_job_no,
    std::optional<jobs::JobDetails> details, bool show_financials, QWidget* parent)
    : QDialog(parent)
    , details_(std::move(details))
    , show_financials_(show_financials)
{
    const bool editing = details_.has_value();
    FormDialog frame = form_dialog(*this,
        editing ? QStringLiteral("İş Kartını Düzenle") : QStringLiteral("Yeni İş Kartı"), {}, {},
        QStringLiteral("Kaydet"), 0, [this] { return check(); });
    scroll_form(frame);
    resize(760, 760);
    frame.form->setVerticalSpacing(10);

    job_no_ = new QLineEdit(editing ? details_->job.job_no : next_job_no, this);
    job_no_->setMaxLength(static_cast<int>(jobs::kJobNoMaxChars));
    // The number of an existing job is fixed: data() puts no job number into the update command.
    job_no_->setReadOnly(editing);

    party_ = new QComboBox(this);
    party_->setEditable(true);
    // Otherwise Enter would add the typed text to the list as a new entry without an id.
    party_->setInsertPolicy(QComboBox::NoInsert);
    party_->setMinimumWidth(420);
    party_->lineEdit()->setPlaceholderText(QStringLiteral("Cari ara veya firma adını yazın..."));
    for (const LookupOption& party : parties) {
        party_->addItem(party.display_name(), party.id);
    }
    // Finds the typed text anywhere in an entry, not just at its start. It works on the combo
    // box's own model, so an entry that load inserts later is offered as well.
    auto* completer = new QCompleter(party_->model(), party_);
    completer->setFilterMode(Qt::MatchContains);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setCompletionMode(QCompleter::PopupCompletion);
    party_->setCompleter(completer);
    // With no parties the index is -1 and the field stays empty, showing its placeholder; check()
    // then refuses to go on.
    party_->setCurrentIndex(parties.empty() ? -1 : 0);

    employee_ = new QComboBox(this);
    employee_->addItem(QStringLiteral("Sorumlu personel seçilmedi"));
    for (const EmployeeSummary& employee : employees) {
        // Employees who have left are not offered. If one of them is still responsible for the
        // stored job, load adds the entry back.
        if (employee.termination_date) {
            continue;
        }
        QString text = employee.full_name();
        if (employee.title && !employee.title->isEmpty()) {
            text += QStringLiteral(" · ") + *employee.title;
        }
        employee_->addItem(text, employee.id);
    }

    service_ = new QComboBox(this);
    service_->addItem(QStringLiteral("Katalogdan hizmet seçin (isteğe bağlı)"));
    for (const ServiceCatalogItemSummary& item : services) {
        service_->addItem(item.code + QStringLiteral(" · ") + item.name, item.id);
        // Kept by id because the combo box holds only the id, while service_chosen needs the
        // price, period and description.
        services_.insert(item.id, item);
    }

    service_name_ = new QLineEdit(this);
    service_name_->setMaxLength(static_cast<int>(jobs::kServiceNameMaxChars));
    service_name_->setPlaceholderText(
        QStringLiteral("Örn. Sosyal medya yönetimi, tabela, web sitesi"));
    title_ = new QLineEdit(this);
    title_->setMaxLength(static_cast<int>(jobs::kTitleMaxChars));
    title_->setPlaceholderText(QStringLiteral("Müşterinin işini kısaca tanımlayın"));
    description_ = description_edit(90, this);
    description_->setPlaceholderText(
        QStringLiteral("Yapılacak işin kapsamı ve teslim edilecekler"));

    priority_ = code_combo(JOB_PRIORITIES, this);
    choose_code(priority_, QStringLiteral("normal"));
    status_ = code_combo(JOB_STATUSES, this);

    const QDate today = screen_now().date();
    start_date_ = calendar_date_edit(today, this);
    // A new job is due a week after today: opened on 28 March, it proposes 4 April.
    due_date_ = calendar_date_edit(today.addDays(7), this);

    currency_ = new QComboBox(this);
    for (const char* code : JOB_CURRENCIES) {
        currency_->addItem(QString::fromLatin1(code));
    }
    billing_cycle_ = code_combo(BILLING_CYCLES, this);
    regular_amount_ = money_spin_box(0, kMostAmount, 0, this);
    first_month_ = new QCheckBox(
        QStringLiteral("İlk ayı başlangıç tarihinden ay sonuna kadar gün bazında hesapla"), this);
    // Only a monthly price can be worked out for part of a month; pricing_changed enables the box
    // when the cycle becomes monthly.
    first_month_->setEnabled(false);
    sale_amount_ = money_spin_box(0, kMostAmount, 0, this);
    collected_amount_ = money_spin_box(0, kMostAmount, 0, this);
    // Read-only stops the user, not the code: load still writes the collected amount here, and the
    // commands and the summary read it.
    collected_amount_->setReadOnly(true);
    collected_amount_->setButtonSymbols(QAbstractSpinBox::NoButtons);
    collected_amount_->setToolTip(
        QStringLiteral("Tahsilatlar İş Takibi ekranındaki 'Tahsilat Gir' düğmesinden kaydedilir."));
    expense_amount_ = money_spin_box(0, kMostAmount, 0, this);
    summary_ = new QLabel(this);
    summary_->setTextFormat(Qt::PlainText);
    summary_->setStyleSheet(QStringLiteral("font-weight: 700; padding: 8px;"));
    notes_ = description_edit(75, this);
    notes_->setPlaceholderText(QStringLiteral("Müşteri notu, teslim bilgisi veya iç not"));

    QFormLayout* form = frame.form;
    form->addRow(QStringLiteral("İş No:"), job_no_);
    form->addRow(QStringLiteral("Müşteri:"), party_);
    form->addRow(QStringLiteral("Sorumlu Personel:"), employee_);
    form->addRow(QStringLiteral("Katalog Hizmeti:"), service_);
    form->addRow(QStringLiteral("Hizmet / İş Türü:"), service_name_);
    form->addRow(QStringLiteral("İş Başlığı:"), title_);
    form->addRow(QStringLiteral("İşin Kapsamı:"), description_);
    form->addRow(QStringLiteral("Takip:"),
        pair_row(QStringLiteral("Öncelik:"), priority_, QStringLiteral("Durum:"), status_, true));
    form->addRow(QStringLiteral("Tarihler:"),
        pair_row(QStringLiteral("Başlangıç:"), start_date_, QStringLiteral("Teslim:"), due_date_,
            false));
    QWidget* money_fields[] = { currency_, billing_cycle_, regular_amount_, first_month_,
        sale_amount_, collected_amount_, expense_amount_, summary_ };
    if (show_financials_) {
        form->addRow(QStringLiteral("Para Birimi:"), currency_);
        form->addRow(QStringLiteral("Fiyatlandırma:"), billing_cycle_);
        form->addRow(QStringLiteral("Normal Dönem Bedeli:"), regular_amount_);
        form->addRow(QStringLiteral("İlk Ay Hesabı:"), first_month_);
        form->addRow(QStringLiteral("Satış Bedeli:"), sale_amount_);
        form->addRow(QStringLiteral("Tahsil Edilen (otomatik):"), collected_amount_);
        form->addRow(QStringLiteral("İşe Bağlı Masraf:"), expense_amount_);
        form->addRow(QStringLiteral("Finans Özeti:"), summary_);
    } else {
        // Kept out of the form, but still holding the values the commands carry.
        for (QWidget* field : money_fields) {
            field->hide();
        }
    }
    form->addRow(QStringLiteral("Notlar:"), notes_);

    // Each source of the sale price has its own slot. The boxes connected to prorate can overwrite
    // the sale price, while those connected to update_summary only redraw the text.
    connect(service_, &QComboBox::currentIndexChanged, this, [this] { service_chosen(); });
    connect(billing_cycle_, &QComboBox::currentIndexChanged, this, [this] { pricing_changed(); });
    connect(start_date_, &QDateEdit::dateChanged, this, [this] { prorate(); });
    connect(regular_amount_, &QDoubleSpinBox::valueChanged, this, [this] { prorate(); });
    connect(first_month_, &QCheckBox::toggled, this, [this] { prorate(); });
    connect(currency_, &QComboBox::currentIndexChanged, this, [this] { update_summary(); });
    for (QDoubleSpinBox* box : { sale_amount_, collected_amount_, expense_amount_ }) {
        connect(box, &QDoubleSpinBox::valueChanged, this, [this] { update_summary(); });
    }

    // Comes after the connections, so the slots run during loading and may write derived values;
    // load puts the stored ones over them.
    if (details_) {
        load(*details_);
    }
    // Needed even after load: a field set to the value it already has sends no signal, and a new
    // card has sent none that would fill the label.
    update_summary();
    if (!show_financials_) {
        fit_scrolled_form(*this);
    }
    (editing ? static_cast<QWidget*>(party_) : job_no_)->setFocus();
}

// No id selects entry 0, which in the employee and service lists is the "nothing chosen" entry. An
// id that is not found leaves the selection alone, so load first makes sure that the stored ids
// are in the lists.
void JobDialog::choose_by_id(QComboBox* combo, const std::optional<QUuid>& id)
{
    if (!id) {
        combo->setCurrentIndex(0);
        return;
    }
    for (int index = 0; index < combo->count(); ++index) {
        const QVariant data = combo->itemData(index);
        if (data.isValid() && data.toUuid() == *id) {
            combo->setCurrentIndex(index);
            return;
        }
    }
}

// First completes the lists, then selects the links, then writes texts, dates and amounts.
// Selecting a listed service runs service_chosen, which fills in catalogue values, so every field
// it touches has to be written after it.
void JobDialog::load(const jobs::JobDetails& details)
{
    const jobs::JobSummary& job = details.job;
    // A stored link the lists no longer offer keeps an entry of its own, so saving keeps it.
    if (party_->findData(job.party_id) < 0) {
        party_->insertItem(
            0, unlisted(job.party_code + QStringLiteral(" · ") + job.party_name), job.party_id);
    }
    // Inserted at 1 so that the "nothing chosen" entry stays at 0, where choose_by_id expects it.
    if (job.responsible_employee_id && employee_->findData(*job.responsible_employee_id) < 0) {
        employee_->insertItem(1,
            unlisted(job.responsible_employee_name.value_or(QStringLiteral("Kayıtlı personel"))),
            *job.responsible_employee_id);
    }
    // Such a service is not in services_, so choosing it makes service_chosen return without
    // touching a field.
    if (job.service_item_id && service_->findData(*job.service_item_id) < 0) {
        service_->insertItem(
            1, unlisted(QStringLiteral("Kayıtlı katalog hizmeti")), *job.service_item_id);
    }

    choose_by_id(party_, job.party_id);
    choose_by_id(employee_, job.responsible_employee_id);
    choose_by_id(service_, job.service_item_id);

    service_name_->setText(job.service_name);
    title_->setText(job.title);
    description_->setPlainText(details.description.value_or(QString()));
    choose_code(priority_, job.priority);
    choose_code(status_, job.status);

    start_date_->setDate(job.start_date);
    // A date edit cannot be empty, so a job without a due date shows its start date.
    due_date_->setDate(job.due_date.value_or(job.start_date));

    currency_->setCurrentText(job.currency);
    // May run pricing_changed, which copies a positive regular amount into the sale price; the
    // stored sale price therefore comes later.
    choose_code(billing_cycle_, job.billing_cycle);
    set_amount(regular_amount_, job.regular_amount);
    // Cleared before the sale price is set. service_chosen may have ticked the box for a monthly
    // service, and while it is ticked each change of date or regular amount recalculates the sale
    // price.
    first_month_->setChecked(false);

    set_amount(sale_amount_, job.sale_amount);
    set_amount(collected_amount_, job.collected_amount);
    set_amount(expense_amount_, job.expense_amount);
    notes_->setPlainText(details.notes.value_or(QString()));
}

// Fills the form from the catalogue. A monthly service at 3000 sets the cycle to monthly and the
// regular amount to 3000, and ticks the first-month box, so that prorate works out the sale price.
// A one-time service at 3000 puts 3000 into both amounts.
void JobDialog::service_chosen()
{
    const std::optional<QUuid> id = current_id(service_);
    if (!id || !services_.contains(*id)) {
        return;
    }
    const ServiceCatalogItemSummary item = services_.value(*id);
    const bool monthly = item.billing_period == QLatin1String(jobs::kBillingMonthly);
    service_name_->setText(item.name);
    // Any other billing period leaves the cycle as it stands.
    if (monthly || item.billing_period == QLatin1String(jobs::kBillingOneTime)) {
        choose_code(billing_cycle_, item.billing_period);
    }
    set_amount(regular_amount_, item.min_price);
    first_month_->setChecked(monthly);
    // Set directly, because pricing_changed either saw the previous regular amount or did not run
    // at all if the cycle stayed the same.
    if (!monthly) {
        set_amount(sale_amount_, item.min_price);
    }
    // A currency the list does not offer leaves the current one selected.
    const int currency = currency_->findText(item.currency);
    if (currency >= 0) {
        currency_->setCurrentIndex(currency);
    }
    // A description the user has already written is kept; only a blank one is filled from the
    // catalogue.
    if (description_->toPlainText().trimmed().isEmpty() && item.description
        && !item.description->isEmpty()) {
        description_->setPlainText(*item.description);
    }
}

// Leaving the monthly cycle disables and unticks the first-month box, and the full regular amount
// becomes the sale price: with 1500 there, the sale price turns to 1500.
void JobDialog::pricing_changed()
{
    const bool monthly = current_code(billing_cycle_) == QLatin1String(jobs::kBillingMonthly);
    first_month_->setEnabled(monthly);
    if (!monthly) {
        first_month_->setChecked(false);
        const core::Decimal regular = spin_decimal(*regular_amount_);
        // A regular amount of zero means there is nothing to copy, so a sale price entered by hand
        // survives the change of cycle.
        if (regular > core::Decimal(0)) {
            set_amount(sale_amount_, regular);
        }
    }
    prorate();
}

// Does nothing unless the cycle is monthly and the box is ticked, so the slots can call it freely.
// When both hold, it replaces whatever sale price was there, including one typed by hand.
void JobDialog::prorate()
{
    if (current_code(billing_cycle_) == QLatin1String(jobs::kBillingMonthly)
        && first_month_->isChecked()) {
        set_amount(sale_amount_,
            calculate_prorated_amount(spin_decimal(*regular_amount_), start_date_->date()));
    }
}

// Both figures start from the sale price: with a sale of 10000, 4000 collected and 2500 of
// expenses, 6000 remains to be collected and the estimated profit is 7500. Collections do not
// affect the profit.
void JobDialog::update_summary()
{
    const QString currency
        = currency_->currentText().isEmpty() ? QStringLiteral("TRY") : currency_->currentText();
    const core::Decimal sale = spin_decimal(*sale_amount_);
    summary_->setText(QStringLiteral("Kalan tahsilat: %1   ·   Tahmini net kazanç: %2")
                          .arg(money(sale - spin_decimal(*collected_amount_), currency),
                              money(sale - spin_decimal(*expense_amount_), currency)));
}

std::optional<QUuid> JobDialog::chosen_party() const
{
    // Typed text that names an entry exactly (ignoring case) chooses it; any other typed text
    // is no choice, whatever entry was current before.
    const QString typed = party_->currentText();
    // Typing in an editable combo box does not move its current index, so the index counts only
    // while its text still stands in the field. Asking it first also keeps the picked entry when
    // two parties have the same text, where findText would answer the first.
    const int current = party_->currentIndex();
    if (current >= 0 && party_->itemText(current) == typed) {
        return current_id(party_);
    }
    const int named = party_->findText(typed, Qt::MatchFixedString);
    if (named < 0) {
        return std::nullopt;
    }
    const QUuid id = party_->itemData(named).toUuid();
    return id.isNull() ? std::nullopt : std::optional<QUuid>(id);
}

// Stops at the first rule that fails and shows that one message, so the order here is the order in
// which the user sees the problems.
bool JobDialog::check()
{
    const auto refuse = [this](const char* text) {
        dialogs().warning(this, kTitle, QString::fromUtf8(text));
        return false;
    };
    if (!chosen_party()) {
        return refuse("Müşteri seçilmelidir.");
    }
    if (service_name_->text().trimmed().isEmpty()) {
        return refuse(jobs::kServiceNameRequiredText);
    }
    if (title_->text().trimmed().isEmpty()) {
        return refuse(jobs::kJobTitleRequiredText);
    }
    // Equal amounts pass, as for a fully paid job. Lowering the sale price to 800 when 1000 has
    // been collected is refused.
    if (spin_decimal(*collected_amount_) > spin_decimal(*sale_amount_)) {
        return refuse(jobs::kCollectedAboveSaleText);
    }
    return true;
}

// Fills the fields that the create and update commands have in common; what differs, the job
// number or the job's id, is set by data() beforehand. Texts are passed on as typed, without
// trimming.
template <typename Command> Command JobDialog::filled(Command command) const
{
    // The null id stands in only if no party is chosen, a state that check() refuses.
    command.party_id = chosen_party().value_or(QUuid());
    command.responsible_employee_id = current_id(employee_);
    command.service_item_id = current_id(service_);
    command.title = title_->text();
    command.service_name = service_name_->text();
    command.description = description_->toPlainText();
    command.priority = current_code(priority_);
    command.status = current_code(status_);
    command.start_date = start_date_->date();
    command.due_date = due_date_->date();
    command.currency = currency_->currentText();
    command.sale_amount = spin_decimal(*sale_amount_);
    command.collected_amount = spin_decimal(*collected_amount_);
    command.expense_amount = spin_decimal(*expense_amount_);
    command.notes = notes_->toPlainText();
    command.billing_cycle = current_code(billing_cycle_);
    command.regular_amount = spin_decimal(*regular_amount_);
    return command;
}

// The details given to the constructor decide which command comes out. An update takes the job's
// id from them, while all other values come from the fields, the hidden money fields included.
JobDialog::Card JobDialog::data() const
{
    if (details_) {
        jobs::UpdateJobCommand update;
        update.job_id = details_->job.id;
        return filled(std::move(update));
    }
    jobs::CreateJobCommand create;
    create.job_no = job_no_->text();
    return filled(std::move(create));
}

} // namespace erp::presentation
