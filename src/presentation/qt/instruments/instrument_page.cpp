/*
 * Shows the instruments as a filtered table under four figures and runs the actions started from
 * it. Data enters through refresh(), which reads in the background, fills list_ and then recounts
 * the figures from the records list_ holds. Selecting a row updates the action buttons, and
 * opening one shows its details. Creating an instrument or changing a status goes through a modal
 * form and the callables, and ends in another refresh(), so the table is never patched by hand.
 */
#include "presentation/qt/instruments/instrument_page.h"

#include "presentation/qt/dialogs.h"
#include "presentation/qt/instruments/instrument_detail_dialog.h"
#include "presentation/qt/instruments/instrument_dialog.h"
#include "presentation/qt/instruments/instrument_status_dialog.h"
#include "presentation/qt/instruments/instrument_texts.h"
#include "presentation/qt/widgets/account_page.h"
#include "presentation/qt/widgets/background_read.h"
#include "presentation/qt/widgets/card_row.h"
#include "presentation/qt/widgets/failure_guard.h"
#include "presentation/qt/widgets/form_dialog.h"
#include "presentation/qt/widgets/page_actions.h"
#include "presentation/qt/widgets/record_list.h"
#include "presentation/qt/widgets/screen_kit.h"
#include "presentation/qt/widgets/widget_builders.h"

#include <QComboBox>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>
#include <optional>
#include <utility>

namespace erp::presentation {

namespace {

namespace in = application::instruments;
using in::InstrumentDetails;
using in::InstrumentSummary;

const QString kTitle = QStringLiteral("Çek / Senet");

// Amounts and dates are turned into display text here, while the search fields and filters set in
// the constructor work on the record itself.
std::vector<Column<InstrumentSummary>> columns()
{
    using I = InstrumentSummary;
    // Makes a cell function from a pointer to an optional text member. The pointer is captured by
    // value, so the returned function stays valid after this helper is gone; a missing value gives
    // a blank cell.
    const auto optional = [](std::optional<QString> I::*field) {
        return [field](const I& i) { return (i.*field).value_or(QString()); };
    };
    return {
        { QStringLiteral("Vade"),
            [](const I& i) { return i.due_date.toString(QStringLiteral("dd.MM.yyyy")); } },
        { QStringLiteral("Tür"),
            [](const I& i) { return instrument_type_label(i.instrument_type); } },
        { QStringLiteral("Belge No"), [](const I& i) { return i.serial_no; } },
        { QStringLiteral("Cari Kodu"), optional(&I::party_code) },
        { QStringLiteral("Cari Ünvanı"), optional(&I::party_name) },
        { QStringLiteral("Banka"), optional(&I::bank_name) },
        { QStringLiteral("Tutar"),
            [](const I& i) { return instrument_money(i.amount, i.currency); }, true },
        { QStringLiteral("Para Birimi"), [](const I& i) { return i.currency; } },
        { QStringLiteral("Durum"), [](const I& i) { return instrument_status_label(i.status); } },
    };
}

// "Tüm …" (no code), then each code with its label.
QComboBox* code_filter(const QString& all, const CodeLabels& labels, QWidget* parent)
{
    auto* combo = new QComboBox(parent);
    // Added first, so it is the initial choice and the table starts unfiltered. keeps_code() reads
    // its empty code as "keep everything".
    combo->addItem(all, QString());
    labels.fill_combo(combo);
    return combo;
}

bool keeps_code(const QString& code, const QVariant& choice)
{
    // With the "Tüm …" row chosen every record passes; otherwise the code must match exactly,
    // including case.
    const QString chosen = choice.toString();
    return chosen.isEmpty() || chosen == code;
}

bool is_open(const InstrumentSummary* instrument)
{
    // Null stands for no selection, and gives false, so the status button is disabled then as well
    // as for a closed instrument.
    return instrument && is_open_instrument_status(instrument->status);
}

} // namespace

// Builds the page from top to bottom. The callbacks capture this and use members when they run, so
// some are registered before the widget they need has been created.
InstrumentPage::InstrumentPage(Callables callables, QWidget* parent)
    : QWidget(parent)
    , callables_(std::move(callables))
{
    QVBoxLayout* layout = page_layout(this);

    const PageHeader header = page_header(QStringLiteral("Çek / Senet Yönetimi"),
        QStringLiteral("Alınan ve verilen çek/senetleri, vadeleri, cari bağlantıları ve "
                       "durumlarını yönetin."));
    actions_ = new PageActions<InstrumentSummary>(this);
    actions_->add(header.actions,
        { .text = QStringLiteral("Detay / İncele"),
            .run = [this] { show_details(); },
            .enabled = any_selected<InstrumentSummary> });
    actions_->add(header.actions,
        { .text = QStringLiteral("Durum Değiştir"),
            .run = [this] { change_status(); },
            .enabled = is_open });
    // One button per type, in the order of the label table, so a type added there gets its button
    // here. The type is captured by copy, which lets each button keep its own code after the loop.
    for (const auto& [type, label] : instrument_type_labels()) {
        actions_->add(header.actions,
            { .text = QStringLiteral("+ ") + label,
                .run = [this, type] { new_instrument(type); },
                .primary = true });
    }
    layout->addLayout(header.header);

    // Each metric_card() call stores its value label through the pointer it is given;
    // show_figures() writes to those labels later. The zeros stand until the first read has
    // finished.
    auto* cards = new CardRow(this);
    cards->add(metric_card(QStringLiteral("Toplam Belge"), QStringLiteral("0"), &total_, this));
    cards->add(metric_card(QStringLiteral("Açık / Portföy"), QStringLiteral("0"), &open_, this));
    cards->add(
        metric_card(QStringLiteral("7 Gün İçinde Vade"), QStringLiteral("0"), &due_soon_, this));
    cards->add(metric_card(QStringLiteral("Açık TRY Tutarı"),
        instrument_money(core::Decimal(0), QStringLiteral("TRY")), &open_lira_, this));
    layout->addWidget(cards);

    type_ = code_filter(QStringLiteral("Tüm Türler"), instrument_type_labels(), this);
    status_ = code_filter(QStringLiteral("Tüm Durumlar"), instrument_status_labels(), this);
    list_ = new RecordList<InstrumentSummary>(columns(), 4, this);
    const ListFrame frame
        = add_list_frame(this, layout, QStringLiteral("Belge no, cari, banka veya açıklama ara..."),
            list_->table(), [this] { refresh(); }, QStringLiteral("0 kayıt"), { type_, status_ });
    list_->set_search(frame.search);
    // Serial number, party code and name, bank, then the notes (which no column shows), joined
    // in this order.
    list_->set_search_fields([](const InstrumentSummary& i) {
        return QStringList { i.serial_no, i.party_code.value_or(QString()),
            i.party_name.value_or(QString()), i.bank_name.value_or(QString()),
            i.notes.value_or(QString()) };
    });
    list_->add_filter(type_, [](const InstrumentSummary& i, const QVariant& choice) {
        return keeps_code(i.instrument_type, choice);
    });
    list_->add_filter(status_, [](const InstrumentSummary& i, const QVariant& choice) {
        return keeps_code(i.status, choice);
    });
    // With 3 of 12 records passing the filters the footer reads "3 gösteriliyor · Toplam 12
    // kayıt".
    list_->set_footer(
        frame.footer, [](const std::vector<const InstrumentSummary*>& shown, std::size_t all) {
            return QStringLiteral("%1 gösteriliyor · Toplam %2 kayıt").arg(shown.size()).arg(all);
        });
    list_->on_selection([this](const InstrumentSummary* i) { actions_->update(i); });
    list_->on_open([this](const InstrumentSummary&) { show_details(); });

    reader_
        = new BackgroundRead(this, Failure { kTitle, QStringLiteral("Kayıtlar yüklenemedi: ") });
    // The first read waits until the event loop runs, after construction is over. Passing this as
    // context drops the call if the page is destroyed before then.
    QTimer::singleShot(0, this, [this] { refresh(); });
}

void InstrumentPage::refresh()
{
    // The callable is copied into the reading function so that the read does not reach into the
    // page from another thread. The second function receives the result and works with the
    // widgets.
    reader_->run([list = callables_.list_instruments] { return list(); },
        [this](std::vector<InstrumentSummary> instruments) {
            // The table first, then the figures over it, then the filter (which fill applies).
            list_->fill(std::move(instruments));
            // Must follow fill(), because the figures are counted from list_->records(); called
            // earlier, it would show the previous read.
            show_figures();
        });
}

// Over every record read, whatever the filter; only open ones in TRY are summed.
void InstrumentPage::show_figures()
{
    // One date is used for the whole count, and both ends are included: on 10 March, due dates
    // from 10 to 17 March count as due soon. An overdue open instrument still counts as open but
    // not as due soon.
    const QDate today = screen_now().date();
    const QDate week = today.addDays(7);
    int open = 0;
    int due_soon = 0;
    core::Decimal lira;
    for (const InstrumentSummary& instrument : list_->records()) {
        if (!is_open_instrument_status(instrument.status)) {
            continue;
        }
        ++open;
        if (instrument.due_date >= today && instrument.due_date <= week) {
            ++due_soon;
        }
        // Amounts in other currencies are left out because they cannot be added to lira. For
        // example, open records of 100 TRY due today, 50 USD due in 20 days and 200 TRY overdue
        // give 3 open, 1 due soon and 300 TRY.
        if (instrument.currency == QLatin1String("TRY")) {
            lira += instrument.amount;
        }
    }
    total_->setText(QString::number(list_->records().size()));
    open_->setText(QString::number(open));
    due_soon_->setText(QString::number(due_soon));
    open_lira_->setText(instrument_money(lira, QStringLiteral("TRY")));
}

// Reads the parties, lets the user fill the form, saves through create_instrument and reloads. A
// failed party read or an abandoned form returns early, leaving the list as it is and showing no
// success message.
void InstrumentPage::new_instrument(const QString& instrument_type)
{
    const Failure failure = Failure::operation(kTitle);
    std::vector<InstrumentPageCallables::InstrumentPartyOption> parties;
    // The parties are read anew each time, so the form offers the current ones rather than those
    // of an earlier opening.
    if (!guarded(this, failure, [&] { parties = callables_.list_parties(); })) {
        return;
    }
    InstrumentDialog dialog(instrument_type, std::move(parties), this);
    // A refused save opens the same dialog again with everything entered still in it.
    if (!submit_form(dialog, this, failure,
            [this](const InstrumentFormData& form) { callables_.create_instrument(form); })) {
        return;
    }
    // This only starts the background read, so the success message need not wait for the table.
    refresh();
    dialogs().information(
        this, kTitle, QStringLiteral("Çek / senet kaydı cari hareketiyle birlikte oluşturuldu."));
}

void InstrumentPage::show_details()
{
    // Checked here too, since this is also reached by opening a row and not just through the
    // button, which needs a selection.
    const InstrumentSummary* instrument = list_->selected();
    if (!instrument) {
        return;
    }
    // The id is copied into the read, so it does not depend on the list's record staying in place.
    // The dialog shows the details just read, not the summary in the table.
    open_after_read(
        this, Failure::operation(kTitle),
        [read = callables_.get_details, id = instrument->id] { return read(id); },
        [this](const InstrumentDetails& details) {
            InstrumentDetailDialog dialog(details, this);
            dialog.exec();
        });
}

void InstrumentPage::change_status()
{
    const InstrumentSummary* selected = list_->selected();
    if (!selected) {
        return;
    }
    // Copied because selected points to a record of the list, and a refresh finishing while a
    // dialog is open can replace those records.
    const QUuid id = selected->id;
    const Failure failure = Failure::operation(kTitle);
    // Optional so that it can be declared before the guarded read fills it; it is dereferenced
    // only after guarded() reported success.
    std::optional<InstrumentDetails> details;
    if (!guarded(this, failure, [&] { details = callables_.get_details(id); })) {
        return;
    }
    // The button's state comes from the last list read, but the permitted moves come from the
    // details read just now. They can be empty even for a row that looked open, for instance after
    // a change made elsewhere; the form would then have nothing to choose.
    if (details->allowed_statuses.empty()) {
        dialogs().information(
            this, kTitle, QStringLiteral("Bu kayıt için başka durum işlemi bulunmuyor."));
        return;
    }
    InstrumentStatusDialog dialog(details->instrument.serial_no, details->allowed_statuses, this);
    if (!submit_form(dialog, this, failure, [this, &id](const InstrumentStatusFormData& form) {
            callables_.change_status(id, form);
        })) {
        return;
    }
    refresh();
    dialogs().information(this, kTitle, QStringLiteral("Durum başarıyla güncellendi."));
}

} // namespace erp::presentation
