/*
 * Shows the sales quotes as a list with summary figures and runs the actions on the selected one,
 * from a new quote to its PDF, acceptance, revision and conversion to a job. All data access goes
 * through callables_; the page holds no connection to a store itself. An action takes the selected
 * quote, copies what it needs, asks the user where necessary, makes its call inside a failure
 * guard and on success calls refresh(). refresh() reads the quotes through reader_ and replaces
 * both the figures and the list, so pointers from list_->selected() should not be kept across it.
 */
#include "presentation/qt/catalog_quotes/quote_page.h"

#include "presentation/qt/catalog_quotes/quote_detail_dialog.h"
#include "presentation/qt/catalog_quotes/quote_dialog.h"
#include "presentation/qt/catalog_quotes/quote_pdf.h"
#include "presentation/qt/catalog_quotes/quote_texts.h"
#include "presentation/qt/dialogs.h"
#include "presentation/qt/widgets/background_read.h"
#include "presentation/qt/widgets/desktop_open.h"
#include "presentation/qt/widgets/failure_guard.h"
#include "presentation/qt/widgets/form_dialog.h"
#include "presentation/qt/widgets/formatters.h"
#include "presentation/qt/widgets/page_actions.h"
#include "presentation/qt/widgets/record_list.h"
#include "presentation/qt/widgets/screen_kit.h"
#include "presentation/qt/widgets/widget_builders.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace erp::presentation {

namespace {

namespace ns = application::catalog_quotes;
using Quote = ns::SalesQuoteSummary;

const QString kPageTitle = QStringLiteral("Fiyat Teklifleri");
const QString kTitle = QStringLiteral("Fiyat Teklifi");

// Taken from screen_now() like the dates in the quote dialog, so the validity test and the
// proposed dates share one clock.
QDate today()
{
    return screen_now().date();
}

// True if the quote has one of the listed statuses. A null quote gives false, so the result can
// serve directly as the enabled state of a button when nothing is selected.
bool status_is(const Quote* quote, std::initializer_list<const char*> statuses)
{
    if (!quote) {
        return false;
    }
    for (const char* status : statuses) {
        if (quote->status == QLatin1String(status)) {
            return true;
        }
    }
    return false;
}

std::vector<Column<Quote>> columns()
{
    // The column functions capture this helper by value, because they are used long after
    // columns() has returned.
    const auto date = [](const QDate& d) { return d.toString(QStringLiteral("dd.MM.yyyy")); };
    return {
        { QStringLiteral("Tarih"), [=](const Quote& q) { return date(q.quote_date); } },
        { QStringLiteral("Teklif No"), [](const Quote& q) { return q.document_no; } },
        { QStringLiteral("Revizyon"),
            [](const Quote& q) { return QString::number(q.revision_no); } },
        { QStringLiteral("Müşteri"),
            [](const Quote& q) { return q.party_code + QStringLiteral(" · ") + q.party_name; } },
        { QStringLiteral("Geçerlilik"), [=](const Quote& q) { return date(q.valid_until); } },
        { QStringLiteral("Hizmet Bedeli"),
            [](const Quote& q) { return money(q.net_total(), q.currency); }, true },
        { QStringLiteral("KDV"), [](const Quote& q) { return money(q.vat_total, q.currency); },
            true },
        { QStringLiteral("Genel Toplam"),
            [](const Quote& q) { return money(q.grand_total, q.currency); }, true },
        { QStringLiteral("Durum"),
            [](const Quote& q) { return quote_list_status(q.status, q.valid_until, today()); } },
    };
}

} // namespace

// Builds the file name offered for the PDF, for example "T-1_Örnek.pdf" for number "T-1" and
// customer "Örnek". The extension is added after the name part was cleaned, so it is not affected
// by the limit of 120. "teklif" is passed as the fallback name.
QString QuotePage::proposed_pdf_name(const Quote& quote)
{
    return safe_file_name_part(quote.document_no + QStringLiteral("_") + quote.party_name, 120,
               QStringLiteral("teklif"))
        + QStringLiteral(".pdf");
}

QuotePage::QuotePage(Callables callables, QWidget* parent)
    : QWidget(parent)
    , callables_(std::move(callables))
{
    QVBoxLayout* layout = page_layout(this);

    const PageHeader header = page_header(kPageTitle,
        QStringLiteral(
            "Müşteri, hizmet, indirim, %20 KDV ve ödeme planıyla profesyonel teklif hazırlayın."));
    actions_ = new PageActions<Quote>(this);
    // Sending, accepting and rejecting are open until the quote is accepted, rejected or
    // converted. The null test has to come first: status_is() gives false for null, and its
    // negation alone would enable the buttons with nothing selected.
    const auto status_actions = [](const Quote* q) {
        return q && !status_is(q, { ns::kAccepted, ns::kRejected, ns::kConverted });
    };
    const std::vector<PageAction<Quote>> actions {
        { .text = QStringLiteral("↻ Yenile"), .run = [this] { refresh(); } },
        { .text = QStringLiteral("Detay"),
            .run = [this] { show_details(); },
            .enabled = any_selected<Quote> },
        { .text = QStringLiteral("PDF Oluştur"),
            .run = [this] { export_pdf(); },
            .enabled = any_selected<Quote> },
        { .text = QStringLiteral("Gönderildi"),
            .run =
                [this] {
                    set_status(QString::fromLatin1(ns::kSent),
                        QStringLiteral("Teklif müşteriye gönderildi olarak işaretlendi."));
                },
            .enabled = status_actions },
        { .text = QStringLiteral("Kabul Edildi"),
            .run = [this] { accept_quote(); },
            .enabled = status_actions },
        { .text = QStringLiteral("Reddet"),
            .run =
                [this] {
                    set_status(QString::fromLatin1(ns::kRejected),
                        QStringLiteral("Teklif reddedildi olarak işaretlendi."));
                },
            .enabled = status_actions },
        { .text = QStringLiteral("Düzenle / Yeni Revizyon"),
            .run = [this] { create_revision(); },
            .enabled =
                [](const Quote* q) {
                    // Draft and prepared quotes are not in this list, so the button stays disabled
                    // for them. Accepted, rejected and converted quotes can still be the source of
                    // a new revision.
                    return status_is(q,
                        { ns::kSent, ns::kExpired, ns::kAccepted, ns::kRejected, ns::kConverted });
                } },
        { .text = QStringLiteral("İşe Dönüştür"),
            .run = [this] { convert_to_job(); },
            .enabled = [](const Quote* q) { return status_is(q, { ns::kAccepted }); } },
        { .text = QStringLiteral("+ Yeni Teklif"),
            .run = [this] { create_quote(); },
            .primary = true },
    };
    for (const PageAction<Quote>& action : actions) {
        actions_->add(header.actions, action);
    }
    layout->addLayout(header.header);

    auto* cards = new QHBoxLayout;
    cards->addWidget(
        metric_card(QStringLiteral("Toplam Teklif"), QStringLiteral("0"), &total_, this));
    cards->addWidget(metric_card(QStringLiteral("Açık Teklif"), QStringLiteral("0"), &open_, this));
    cards->addWidget(
        metric_card(QStringLiteral("Kabul Edilen"), QStringLiteral("0"), &accepted_, this));
    cards->addWidget(
        metric_card(QStringLiteral("TRY Teklif Toplamı"), QStringLiteral("0"), &try_total_, this));
    layout->addLayout(cards);

    list_ = new RecordList<Quote>(columns(), 3, this);
    const Card table_card = card_widget(this);
    table_card.layout->setContentsMargins(0, 0, 0, 0);
    list_->table()->setParent(table_card.frame);
    table_card.layout->addWidget(list_->table());
    layout->addWidget(table_card.frame, 1);
    auto* footer = new QLabel(QStringLiteral("0 teklif"), this);
    footer->setTextFormat(Qt::PlainText);
    layout->addWidget(footer);
    // The footer uses the count of all quotes and ignores the list of rows passed first.
    list_->set_footer(footer, [](const std::vector<const Quote*>&, std::size_t all) {
        return QStringLiteral("%1 teklif").arg(all);
    });
    // The buttons' enabled state follows the selection: the selected quote, possibly null, goes to
    // the predicates defined above.
    list_->on_selection([this](const Quote* quote) { actions_->update(quote); });
    list_->on_open([this](const Quote&) { show_details(); });

    reader_ = new BackgroundRead(this, Failure::operation(kPageTitle));
    // Starts the first read from the event loop, once the constructor has finished, so the page
    // can be set up without waiting for the data.
    QTimer::singleShot(0, this, [this] { refresh(); });
}

// Reads the quotes through reader_ and updates the page when the result arrives. Callers continue
// at once, so right after this call the list may still show the old rows.
void QuotePage::refresh()
{
    // The callable is captured by copy, so the read itself uses nothing of the page; only the
    // second function, which handles the result, touches widgets.
    reader_->run([list = callables_.list_quotes] { return list(); },
        [this](std::vector<Quote> quotes) {
            // The figures come first because fill() takes the vector over by move.
            show_figures(quotes);
            list_->fill(std::move(quotes));
        });
}

// Computes the four figures from the full result, independent of what the list shows.
void QuotePage::show_figures(const std::vector<Quote>& quotes)
{
    const QDate now = today();
    int open = 0;
    int accepted = 0;
    core::Decimal try_total;
    for (const Quote& quote : quotes) {
        // A quote counts as open through its last valid day: with a validity of today it is still
        // counted, tomorrow it is not, even if its stored status stays the same.
        if (is_open_quote_status(quote.status) && quote.valid_until >= now) {
            ++open;
        }
        if (quote.status == QLatin1String(ns::kAccepted)) {
            ++accepted;
        }
        // Only TRY quotes are added, whatever their status, since amounts in different currencies
        // cannot be summed. Quotes of 100 TRY and 50 USD give 100.
        if (quote.currency == QLatin1String("TRY")) {
            try_total += quote.grand_total;
        }
    }
    total_->setText(QString::number(quotes.size()));
    open_->setText(QString::number(open));
    accepted_->setText(QString::number(accepted));
    try_total_->setText(money(try_total, QStringLiteral("TRY")));
}

// Reads what the dialog needs, shows it and stores the accepted quote. The reads share one guard,
// so if one of them fails the dialog is not opened with half its data.
void QuotePage::create_quote()
{
    std::vector<ns::ServiceCatalogItemSummary> services;
    std::vector<application::parties::PartySummary> parties;
    QString number;
    if (!guarded(this, Failure::operation(kTitle), [&] {
            parties = callables_.list_parties();
            services = callables_.list_services();
            // The number is a proposal for the current year; the user can change it in the dialog.
            number = callables_.next_quote_no(today().year());
        })) {
        return;
    }
    QuoteDialog dialog(parties, services, number, callables_.create_party, std::nullopt, this);
    if (submit_form(dialog, this, Failure::operation(kTitle),
            [this](const ns::CreateSalesQuoteCommand& command) {
                callables_.create_quote(command);
            })) {
        refresh();
        dialogs().information(this, kTitle, QStringLiteral("Teklif taslak olarak oluşturuldu."));
    }
}

void QuotePage::show_details()
{
    const Quote* quote = list_->selected();
    if (!quote) {
        return;
    }
    // The id is captured by value, so the read does not depend on the list row, which a refresh
    // may replace in the meantime.
    open_after_read(
        this, Failure::operation(kTitle),
        [read = callables_.get_quote, id = quote->id] { return read(id); },
        [this](const ns::SalesQuoteDetails& details) {
            QuoteDetailDialog dialog(details, this);
            dialog.exec();
        });
}

void QuotePage::export_pdf()
{
    const Quote* quote = list_->selected();
    if (!quote) {
        return;
    }
    // Id and draft state are copied before the file dialog opens. It runs its own event loop, in
    // which a pending refresh can refill the list and leave `quote` dangling.
    const QUuid id = quote->id;
    const bool was_draft = quote->status == QLatin1String(ns::kDraft);
    QString path = dialogs().save_file(this, QStringLiteral("Teklif PDF Kaydet"),
        proposed_pdf_name(*quote), QStringLiteral("PDF Dosyası (*.pdf)"));
    // An empty path means the user cancelled; nothing has been written or stored at this point.
    if (path.isEmpty()) {
        return;
    }
    // The comparison ignores case: "a.PDF" stays as it is, "a" becomes "a.pdf".
    if (!path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) {
        path += QStringLiteral(".pdf");
    }
    // The file is complete before anything is stored; a failed file stores nothing.
    const bool made = guarded(this, Failure::operation(kTitle), [&] {
        const ns::SalesQuoteDetails details = callables_.get_quote(id);
        const ns::CompanyQuoteProfile company = callables_.get_company_profile();
        export_quote_pdf(details, company, path);
        callables_.set_pdf_path(id, path);
        // Only a draft moves on to prepared. Making the PDF of a sent or accepted quote again must
        // not set its status back. The path is stored first, so a failure there leaves the status
        // unchanged.
        if (was_draft) {
            callables_.set_status({ .quote_id = id, .status = QString::fromLatin1(ns::kPrepared) });
        }
    });
    if (!made) {
        return;
    }
    refresh();
    // Asked only after the file and its path are stored, so declining has no effect on the quote.
    if (dialogs().question(
            this, kTitle, QStringLiteral("Teklif PDF dosyası oluşturuldu. Şimdi açılsın mı?"))) {
        open_in_desktop(this, kTitle, path);
    }
}

// Sets a status that needs no further details and shows `done` on success. On a failure the guard
// reports it, and neither the refresh nor the message follows. Acceptance goes through
// accept_quote() instead, because it records who approved and how.
void QuotePage::set_status(const QString& status, const QString& done)
{
    const Quote* quote = list_->selected();
    if (!quote) {
        return;
    }
    const QUuid id = quote->id;
    if (guarded(this, Failure::operation(kTitle),
            [&] { callables_.set_status({ .quote_id = id, .status = status }); })) {
        refresh();
        dialogs().information(this, kTitle, done);
    }
}

// Collects the approval channel and the approver before anything is stored, so cancelling either
// question leaves the quote as it was.
void QuotePage::accept_quote()
{
    const Quote* quote = list_->selected();
    if (!quote) {
        return;
    }
    // Copied because two modal dialogs follow, during which the list can be refilled and the
    // pointer become invalid.
    const QUuid id = quote->id;
    const QString party_name = quote->party_name;
    const QStringList channels { QStringLiteral("WhatsApp"), QStringLiteral("E-posta"),
        QStringLiteral("İmzalı Belge"), QStringLiteral("Telefon"), QStringLiteral("Diğer") };
    const std::optional<int> channel = dialogs().choose_item(
        this, QStringLiteral("Teklif Onayı"), QStringLiteral("Müşteri onay kanalı:"), channels, 0);
    // The index is checked against the list as well, because channels.at() below requires a valid
    // one.
    if (!channel || *channel < 0 || *channel >= channels.size()) {
        return;
    }
    const std::optional<QString> approver = dialogs().get_text(
        this, QStringLiteral("Teklif Onayı"), QStringLiteral("Onaylayan kişi:"), party_name);
    // Only a cancelled input stops here; an empty name is passed on in the command.
    if (!approver) {
        return;
    }
    const ns::QuoteStatusCommand command {
        .quote_id = id,
        .status = QString::fromLatin1(ns::kAccepted),
        .approval_channel = channels.at(*channel),
        .approver_name = *approver,
        .approved_at = screen_now().toUTC(),
    };
    if (guarded(this, Failure::operation(kTitle), [&] { callables_.set_status(command); })) {
        refresh();
        dialogs().information(this, kTitle,
            QStringLiteral("Teklif kabul edildi ve değişikliklere karşı kilitlendi."));
    }
}

// Opens the quote dialog filled from the selected quote and stores the result as a new revision of
// it. The source is read again by its id, because the list holds only summaries without lines.
void QuotePage::create_revision()
{
    const Quote* quote = list_->selected();
    if (!quote) {
        return;
    }
    const QUuid id = quote->id;
    // Only a sent quote asks for confirmation, since the customer already has it; for the other
    // statuses the dialog opens directly. The question is the second operand, so it is not shown
    // unless the status matches.
    if (quote->status == QLatin1String(ns::kSent)
        && !dialogs().question(this, QStringLiteral("Gönderilmiş Teklifi Düzenle"),
            QStringLiteral("Bu teklif müşteriye daha önce gönderildi.\n\nEski teklif geçmişte "
                           "korunacak ve yaptığınız değişiklikler yeni revizyon olarak "
                           "kaydedilecektir. Devam edilsin mi?"))) {
        return;
    }
    ns::SalesQuoteDetails source;
    std::vector<application::parties::PartySummary> parties;
    std::vector<ns::ServiceCatalogItemSummary> services;
    if (!guarded(this, Failure::operation(kTitle), [&] {
            source = callables_.get_quote(id);
            parties = callables_.list_parties();
            services = callables_.list_services();
        })) {
        return;
    }
    // Passing the source quote switches the dialog to revision mode, in which the number is taken
    // from the source and is read-only.
    QuoteDialog dialog(
        parties, services, source.quote.document_no, callables_.create_party, source, this);
    // Filled by the save function below and read only after submit_form() has reported success;
    // the message needs the revision number assigned on saving.
    Quote made;
    if (submit_form(dialog, this, Failure::operation(kTitle),
            [&](const ns::CreateSalesQuoteCommand& command) {
                made = callables_.create_revision(id, command);
            })) {
        refresh();
        dialogs().information(this, kTitle,
            QStringLiteral("%1 için Revizyon %2 oluşturuldu.\n\nÖnceki teklif reddedilmedi; "
                           "geçmişte korunuyor. Yeni revizyonu PDF olarak oluşturup müşteriye "
                           "gönderebilirsiniz.")
                .arg(made.document_no, QString::number(made.revision_no)));
    }
}

void QuotePage::convert_to_job()
{
    const Quote* quote = list_->selected();
    if (!quote) {
        return;
    }
    // The id is copied before the question. The question's own text is put together from `quote`
    // before the dialog opens, so the pointer is not used afterwards.
    const QUuid id = quote->id;
    if (!dialogs().question(this, QStringLiteral("Teklifi İşe Dönüştür"),
            QStringLiteral("%1 · Revizyon %2 için yeni bir iş kartı oluşturulsun mu?")
                .arg(quote->document_no, QString::number(quote->revision_no)))) {
        return;
    }
    // Receives the created job from inside the guard, so that its number can be named in the
    // message. It is read only if the conversion went through.
    application::jobs::JobDetails job;
    if (guarded(this, Failure::operation(kTitle), [&] { job = callables_.convert_to_job(id); })) {
        refresh();
        dialogs().information(this, QStringLiteral("İş Takibi"),
            QStringLiteral("%1 numaralı iş kartı oluşturuldu.\n\nTeslim tarihini ve sorumlu "
                           "personeli İş Takibi bölümünden düzenleyebilirsiniz.")
                .arg(job.job.job_no));
    }
}

} // namespace erp::presentation
