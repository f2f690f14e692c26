/*
 * Shows one account card from a held copy, details_, and acts on it through the functions in
 * callables_. The constructor builds the header and the tabs first and fills them last, because
 * the fill methods write to widgets the tab builders create. When the jobs tab reports a finance
 * change, the card is read again and the balance and statement are redrawn. Adding or deleting a
 * contact takes over only the contact list of the card that comes back. A function left empty can
 * switch its feature off: the jobs tab is left out, a contact button is disabled, or the new read
 * does nothing.
 */
#include "presentation/qt/parties/party_detail_dialog.h"

#include "presentation/qt/dialogs.h"
#include "presentation/qt/parties/party_contact_dialog.h"
#include "presentation/qt/parties/party_jobs_tab.h"
#include "presentation/qt/parties/party_texts.h"
#include "presentation/qt/widgets/failure_guard.h"
#include "presentation/qt/widgets/form_dialog.h"
#include "presentation/qt/widgets/formatters.h"
#include "presentation/qt/widgets/money_text.h"
#include "presentation/qt/widgets/text_labels.h"
#include "presentation/qt/widgets/widget_builders.h"

#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <utility>

namespace erp::presentation {

namespace {

using application::parties::PartyContactSummary;
using application::parties::PartyTransactionRow;

// Title of the messages for contact actions and of the failure refresh() reports; the question
// before a delete has a title of its own.
const QString kContactTitle = QStringLiteral("İlgili Kişi");

// "Bizim Alacağımız" / "Bizim Borcumuz" / "Hesap Kapalı" (the header), or the footer's
// lower-case forms with "Bakiye" for a closed account.
QString balance_caption(const core::Decimal& balance, bool footer)
{
    if ((balance.sign() > 0)) {
        return footer ? QStringLiteral("Bizim alacağımız") : QStringLiteral("Bizim Alacağımız");
    }
    if (balance.is_negative()) {
        return footer ? QStringLiteral("Bizim borcumuz") : QStringLiteral("Bizim Borcumuz");
    }
    return footer ? QStringLiteral("Bakiye") : QStringLiteral("Hesap Kapalı");
}

// A tinted pill for the card's state, readable on light and dark designs alike.
QString status_style(const application::parties::PartyDetails& details)
{
    const char* tint = details.is_deleted ? "200, 60, 60"
        : details.is_active               ? "46, 160, 67"
                                          : "210, 150, 30";
    return QStringLiteral("font-weight: 700; padding: 8px 14px; border-radius: 6px; "
                          "background-color: rgba(%1, 60);")
        .arg(QLatin1String(tint));
}

} // namespace

QString PartyDetailDialog::money_text(const core::Decimal& value, const QString& currency)
{
    return presentation::money_text(value, currency, MoneyStyle::GoldPrefix);
}

PartyDetailDialog::PartyDetailDialog(
    const PartyDetails& details, PartyDetailCallables callables, QWidget* parent)
    : DetailDialog(QStringLiteral("Cari Detayı — ") + details.code, { 940, 680 }, QString(), parent)
    , details_(details)
    , callables_(std::move(callables))
{
    setMinimumSize(760, 560);
    layout()->setContentsMargins(18, 18, 18, 18);
    layout()->setSpacing(14);

    // The header: who, in which state, and who owes whom.
    auto* header = new QFrame;
    header->setObjectName(QStringLiteral("card"));
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(16, 14, 16, 14);
    auto* names = new QVBoxLayout;
    QLabel* name = text_label(party_display_name(details_), 18, 700, true);
    names->addWidget(name);
    names->addWidget(muted_label(
        details_.code + QStringLiteral(" • ") + party_type_label(details_.party_type), 9));
    row->addLayout(names, 1);
    auto* status = new QLabel(party_status_text(details_.is_active, details_.is_deleted));
    status->setAlignment(Qt::AlignCenter);
    status->setMinimumWidth(90);
    status->setStyleSheet(status_style(details_));
    row->addWidget(status, 0, Qt::AlignVCenter);
    row->addSpacing(18);
    auto* balance = new QVBoxLayout;
    // Caption and amount start empty and are kept as members, because show_balance() writes them
    // now and again after each new read of the card.
    balance_caption_ = new QLabel;
    balance_caption_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    balance_amount_ = text_label(QString(), 17, 800);
    balance_amount_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    balance->addWidget(balance_caption_);
    balance->addWidget(balance_amount_);
    row->addLayout(balance);
    add_widget(header);

    // Refers to the member, not to the constructor's parameter: that one was moved from in the
    // initializer list and its functions must not be used here.
    const PartyDetailCallables& c = callables_;
    // The tab needs these five functions, so one missing leaves the whole tab out. list_party_jobs
    // is not part of the test and is handed on even when empty, so the tab has to cope without it.
    if (c.list_jobs && c.get_job && c.record_settlement && c.list_cash_accounts
        && c.list_bank_accounts) {
        add_tab(QStringLiteral("İşler ve Ödemeler"),
            new PartyJobsTab({ .party_id = details_.id,
                                 .list_jobs = c.list_jobs,
                                 .list_party_jobs = c.list_party_jobs,
                                 .get_job = c.get_job,
                                 .record_settlement = c.record_settlement,
                                 .list_cash_accounts = c.list_cash_accounts,
                                 .list_bank_accounts = c.list_bank_accounts,
                                 .on_finance_changed = [this] { refresh_finance(); } },
                this));
    }
    // Each builder returns a page made without a parent, and add_tab() receives it. The order of
    // these calls is the order of the tabs, after the jobs tab if there is one.
    add_tab(QStringLiteral("Hesap Ekstresi"), statement_tab());
    add_tab(QStringLiteral("Genel Bilgiler"), general_tab());
    add_tab(QStringLiteral("İlgili Kişiler"), contacts_tab());

    // These must follow the tab builders: statement_, statement_footer_ and contacts_ are null
    // until statement_tab() and contacts_tab() have run.
    show_balance();
    fill_statement();
    fill_contacts();
}

// Builds the empty statement table and its footer label; fill_statement() supplies the rows and
// the totals line. The local layout hides QWidget::layout() inside this method.
QWidget* PartyDetailDialog::statement_tab()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(12, 12, 12, 12);
    // The column order matters: the stretch below finds the description by its position, counted
    // from 0 (Tarih 0, Belge Türü 1, Belge No 2, Açıklama 3). A column added before it means
    // changing that index too. Amounts are written in the currency of their own row, and a missing
    // document number or description becomes empty text.
    statement_ = new RecordList<PartyTransactionRow>(
        {
            { QStringLiteral("Tarih"),
                [](const PartyTransactionRow& row) {
                    return date_time_text(row.transaction_date);
                } },
            { QStringLiteral("Belge Türü"),
                [](const PartyTransactionRow& row) {
                    return party_document_label(row.document_type);
                } },
            { QStringLiteral("Belge No"),
                [](const PartyTransactionRow& row) {
                    return row.document_no.value_or(QString());
                } },
            { QStringLiteral("Açıklama"),
                [](const PartyTransactionRow& row) {
                    return row.description.value_or(QString());
                } },
            { QStringLiteral("Borç"),
                [](const PartyTransactionRow& row) { return money_text(row.debit, row.currency); },
                true },
            { QStringLiteral("Alacak"),
                [](const PartyTransactionRow& row) { return money_text(row.credit, row.currency); },
                true },
            { QStringLiteral("Bakiye"),
                [](const PartyTransactionRow& row) {
                    return money_text(row.running_balance, row.currency);
                },
                true },
        },
        std::nullopt, page);
    QTableView* statement = statement_->table();
    statement->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The description gives way (elided, in full as the cell's tool tip) so that the amounts
    // and the running balance stay in sight on the card's own width.
    statement->horizontalHeader()->setSectionResizeMode(3, QHeaderView::Stretch);
    layout->addWidget(statement, 1);
    statement_footer_ = new QLabel;
    statement_footer_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    statement_footer_->setStyleSheet(QStringLiteral("font-weight: 600; padding: 6px;"));
    layout->addWidget(statement_footer_);
    return page;
}

// Lists the card's fields as read-only text, filled once while the dialog is built. The labels are
// not kept as members, so the fill methods have no hold on them.
QWidget* PartyDetailDialog::general_tab()
{
    auto* content = new QWidget;
    auto* form = new QFormLayout(content);
    form->setContentsMargins(18, 18, 18, 18);
    form->setHorizontalSpacing(24);
    form->setVerticalSpacing(11);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    // One row of the form. An empty value shows a dash, so a field without data still has a
    // visible row. Plain text is forced because QLabel otherwise guesses the format, and a name or
    // note containing markup would be rendered instead of shown as typed. The text can be selected
    // with the mouse, for copying an IBAN or a tax number.
    const auto line = [form](const QString& caption, const QString& value) {
        auto* text = new QLabel(value.isEmpty() ? QStringLiteral("—") : value);
        text->setTextFormat(Qt::PlainText);
        text->setWordWrap(true);
        text->setTextInteractionFlags(Qt::TextSelectableByMouse);
        form->addRow(caption, text);
    };
    // Turns an absent value into empty text, which line() then shows as the dash.
    const auto optional
        = [](const std::optional<QString>& value) { return value.value_or(QString()); };
    const PartyDetails& d = details_;
    line(QStringLiteral("Cari Kodu"), d.code);
    line(QStringLiteral("Cari Türü"), party_type_label(d.party_type));
    line(QStringLiteral("Ünvan / Ad Soyad"), d.name);
    line(QStringLiteral("Resmî Ünvan"), optional(d.legal_name));
    line(QStringLiteral("Yetkili Kişi"), optional(d.authorized_person));
    line(QStringLiteral("Telefon"), optional(d.phone));
    line(QStringLiteral("E-posta"), optional(d.email));
    line(QStringLiteral("Vergi Dairesi"), optional(d.tax_office));
    line(QStringLiteral("Vergi Numarası"), optional(d.tax_number));
    line(QStringLiteral("T.C. Kimlik No"), optional(d.national_id));
    line(QStringLiteral("IBAN"), optional(d.iban));
    line(QStringLiteral("Adres"), optional(d.address));
    line(QStringLiteral("Risk Limiti"), money_text(d.risk_limit, d.default_currency));
    line(QStringLiteral("Para Birimi"), d.default_currency);
    line(QStringLiteral("Durum"), party_status_text(d.is_active, d.is_deleted));
    line(QStringLiteral("Notlar"), optional(d.notes));

    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    // The content follows the width of the scroll area, so long addresses and notes wrap inside it
    // instead of keeping a width of their own.
    scroll->setWidgetResizable(true);
    scroll->setWidget(content);
    return scroll;
}

QWidget* PartyDetailDialog::contacts_tab()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(12, 12, 12, 12);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    QPushButton* add = normal_button(
        QStringLiteral("+ İlgili Kişi Ekle"), [this] { add_contact(); }, page);
    QPushButton* remove = normal_button(
        QStringLiteral("Seçileni Sil"), [this] { delete_contact(); }, page);
    remove->setAutoDefault(false); // Enter never removes a contact
    // Both buttons need their function and a card that is not deleted. This is decided once, while
    // the tab is built; the slots test the function again but not the deleted state.
    add->setEnabled(callables_.add_contact && !details_.is_deleted);
    remove->setEnabled(callables_.delete_contact && !details_.is_deleted);
    buttons->addWidget(add);
    buttons->addWidget(remove);
    layout->addLayout(buttons);
    contacts_ = new RecordList<PartyContactSummary>(
        {
            { QStringLiteral("Ad Soyad"), [](const PartyContactSummary& c) { return c.name; } },
            { QStringLiteral("Görevi"),
                [](const PartyContactSummary& c) { return c.title.value_or(QString()); } },
            { QStringLiteral("Telefon"),
                [](const PartyContactSummary& c) { return c.phone.value_or(QString()); } },
            { QStringLiteral("E-posta"),
                [](const PartyContactSummary& c) { return c.email.value_or(QString()); } },
            { QStringLiteral("Birincil"),
                [](const PartyContactSummary& c) {
                    return c.is_primary ? QStringLiteral("Evet") : QString();
                } },
        },
        0, page);
    // Positions in the column list above, counted from 0: the name (0) and the e-mail (3). They
    // have to move along when columns are added or reordered.
    keep_stretch_columns(contacts_->table(), { 0, 3 });
    layout->addWidget(contacts_->table(), 1);
    return page;
}

// The amount is shown without its sign, since the caption already gives the direction: a balance
// of -250 reads "Bizim Borcumuz" with 250 under it.
void PartyDetailDialog::show_balance()
{
    balance_caption_->setText(balance_caption(details_.balance, false));
    balance_amount_->setText(money_text(details_.balance.abs(), details_.default_currency));
}

void PartyDetailDialog::fill_statement()
{
    statement_->fill(details_.transactions);
    // The count replaces %1 first; the two-argument arg() then fills %2 and %3 in one pass, so a
    // percent sign inside the caption is not taken for a placeholder. Three rows and a balance of
    // -250 give "3 hareket • Bizim borcumuz: " and the amount 250 in the card's default currency.
    statement_footer_->setText(
        QStringLiteral("%1 hareket • %2: %3")
            .arg(details_.transactions.size())
            .arg(balance_caption(details_.balance, true),
                money_text(details_.balance.abs(), details_.default_currency)));
}

void PartyDetailDialog::fill_contacts()
{
    contacts_->fill(details_.contacts);
}

void PartyDetailDialog::refresh_finance()
{
    if (!callables_.get_party_details) {
        return;
    }
    // Failures go back to the caller (the jobs tab), which shows them.
    details_ = callables_.get_party_details(details_.id);
    show_balance();
    fill_statement();
}

void PartyDetailDialog::refresh()
{
    // Both steps share one guard, so a failed read also skips the contact table. Without a read
    // function, refresh_finance() returns early and the contacts are filled again from the card
    // already held.
    guarded(this, Failure::operation(kContactTitle), [this] {
        refresh_finance();
        fill_contacts();
    });
}

void PartyDetailDialog::add_contact()
{
    if (!callables_.add_contact) {
        return;
    }
    PartyContactDialog dialog(this);
    // The lambda saves the form through the callable and takes only the contacts from the card it
    // returns; balance and statement stay as last read. A throw from the callable leaves details_
    // untouched, as the assignment comes after it.
    submit_form(dialog, this,
        Failure::technical(kContactTitle, kContactTitle, QStringLiteral("İlgili kişi eklenemedi.")),
        [this](const PartyContactFormData& form) {
            const PartyDetails after = callables_.add_contact(details_.id, form);
            details_.contacts = after.contacts;
            fill_contacts();
        });
}

void PartyDetailDialog::delete_contact()
{
    if (!callables_.delete_contact) {
        return;
    }
    // A null pointer means that no row is selected; the user is told to pick one and nothing is
    // asked or deleted.
    const PartyContactSummary* selected = contacts_->selected();
    if (!selected) {
        dialogs().information(
            this, kContactTitle, QStringLiteral("Silmek için listeden bir ilgili kişi seçin."));
        return;
    }
    // The id is copied out of the row before the question opens, so the delete does not depend on
    // the row pointer remaining valid while the user decides.
    const QUuid contact = selected->id;
    if (!dialogs().question(this, QStringLiteral("İlgili Kişiyi Sil"),
            QStringLiteral("Seçili ilgili kişi silinsin mi?"))) {
        return;
    }
    guarded(this,
        Failure::technical(kContactTitle, kContactTitle, QStringLiteral("İlgili kişi silinemedi.")),
        [&] {
            const PartyDetails after = callables_.delete_contact(details_.id, contact);
            details_.contacts = after.contacts;
            fill_contacts();
        });
}

} // namespace erp::presentation
