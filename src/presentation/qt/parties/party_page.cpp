/*
 * Runs the account page: a searchable, filtered table of customer and supplier cards with actions
 * to create, edit, activate, delete, restore and post movements. The cards are read in the
 * background through callables_ and kept in list_, and the actions work on the row selected there.
 * A selection change goes to actions_, whose entries serve both the buttons and the context menu,
 * so the two agree. Changes to an existing card follow one path: check the selection, copy the id,
 * ask or show a form, run the callable with failures caught and reported, then refresh and
 * confirm.
 */
#include "presentation/qt/parties/party_page.h"

#include "presentation/qt/dialogs.h"
#include "presentation/qt/parties/party_detail_dialog.h"
#include "presentation/qt/parties/party_dialog.h"
#include "presentation/qt/parties/party_texts.h"
#include "presentation/qt/parties/party_transaction_dialog.h"
#include "presentation/qt/widgets/background_read.h"
#include "presentation/qt/widgets/failure_guard.h"
#include "presentation/qt/widgets/flow_layout.h"
#include "presentation/qt/widgets/form_dialog.h"
#include "presentation/qt/widgets/money_text.h"
#include "presentation/qt/widgets/page_actions.h"
#include "presentation/qt/widgets/record_list.h"
#include "presentation/qt/widgets/row_menu.h"
#include "presentation/qt/widgets/widget_builders.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <utility>

namespace erp::presentation {

namespace {

using application::parties::kCollectionMovement;
using application::parties::kCreditMovement;
using application::parties::kDebitMovement;
using application::parties::kPaymentMovement;
using application::parties::PartySummary;

// These titles must stay above kReadFailure, which is built from two of them: objects of one
// source file are initialised in the order they are defined.
const QString kPageTitle = QStringLiteral("Cari Hesaplar");
const QString kCardTitle = QStringLiteral("Cari Kartı");
const QString kDetailTitle = QStringLiteral("Cari Detayı");
const QString kMovementTitle = QStringLiteral("Cari Hareketi");
const QString kStatusTitle = QStringLiteral("Cari Durumu");
const QString kDeleteTitle = QStringLiteral("Cari Kartını Sil");
const QString kRestoreTitle = QStringLiteral("Cari Kartını Geri Yükle");
const QString kDatabaseTitle = QStringLiteral("Veritabanı Hatası");

// Each step reports an ErpError under its warning title, anything else in a critical box of
// its own title ending with the technical text.
const Failure kReadFailure
    = Failure::technical(kPageTitle, kDatabaseTitle, QStringLiteral("Cari hesaplar yüklenemedi."));

// The status filter's entries and what each keeps.
enum class StatusFilter { Live, Active, Passive, Deleted, All };

// Deletion outranks the active flag: a deleted card whose is_active is still true appears under
// Deleted and All, not under Active.
bool keeps_status(const PartySummary& party, StatusFilter filter)
{
    switch (filter) {
    case StatusFilter::Live:
        return !party.is_deleted;
    case StatusFilter::Active:
        return !party.is_deleted && party.is_active;
    case StatusFilter::Passive:
        return !party.is_deleted && !party.is_active;
    case StatusFilter::Deleted:
        return party.is_deleted;
    case StatusFilter::All:
        return true;
    }
    // Reached only by a number that is none of the entries, which the cast from the combo box's
    // data would let through; the card is then kept.
    return true;
}

bool live(const PartySummary* party)
{
    return party && !party->is_deleted;
}

// Not the opposite of live: with nothing selected both are false. Actions shown by "not deleted"
// and enabled by live therefore stay visible but greyed out when no row is selected.
bool deleted(const PartySummary* party)
{
    return party && party->is_deleted;
}

// The condition for movements: a passive card can be edited or deleted but takes no postings.
// add_movement tests the same points again, with a message for each.
bool postable(const PartySummary* party)
{
    return live(party) && party->is_active;
}

std::vector<Column<PartySummary>> columns()
{
    const auto text = [](QString header, std::function<QString(const PartySummary&)> cell,
                          bool amount = false) {
        return Column<PartySummary> { std::move(header), std::move(cell), amount, true };
    };
    // A missing value becomes an empty cell.
    const auto optional
        = [](const std::optional<QString>& value) { return value.value_or(QString()); };
    return {
        text(QStringLiteral("Kod"), [](const PartySummary& p) { return p.code; }),
        text(QStringLiteral("Tür"),
            [](const PartySummary& p) { return party_type_label(p.party_type); }),
        text(QStringLiteral("Firma / Ünvan"),
            [](const PartySummary& p) { return party_display_name(p); }),
        text(QStringLiteral("Yetkili"),
            [=](const PartySummary& p) { return optional(p.authorized_person); }),
        text(QStringLiteral("Telefon"), [=](const PartySummary& p) { return optional(p.phone); }),
        text(QStringLiteral("E-posta"), [=](const PartySummary& p) { return optional(p.email); }),
        text(QStringLiteral("Vergi No"),
            [=](const PartySummary& p) { return optional(p.tax_number); }),
        text(
            // On two lines, so the column is as wide as its amounts rather than its header.
            QStringLiteral("Net Durum\n(+ Bize Borcu / - Bizim Borcumuz)"),
            [](const PartySummary& p) { return party_money(p.balance); }, true),
        text(
            QStringLiteral("Durum"),
            [](const PartySummary& p) { return party_status_text(p.is_active, p.is_deleted); },
            true),
    };
}

} // namespace

// The actions are made before the list although they use it, which works because their lambdas run
// only later. The selection handler is connected after the actions exist, since it updates them.
PartyPage::PartyPage(Callables callables, QWidget* parent)
    : QWidget(parent)
    , callables_(std::move(callables))
{
    QVBoxLayout* layout = page_layout(this);

    // The header with the card actions.
    const PageHeader header = page_header(kPageTitle,
        QStringLiteral("Müşteri ve tedarikçi kartlarını yönetin; pasife alın, silin veya geri "
                       "yükleyin."));
    // Each action brings its own conditions on the selected card, so a new one needs no extra code
    // in selection_changed.
    actions_ = new PageActions<PartySummary>(this);
    actions_->add(header.actions,
        { .text = QStringLiteral("Müşteri Hesabı"),
            .run = [this] { show_details(); },
            .enabled = any_selected<PartySummary> });
    edit_ = actions_->add(header.actions,
        { .text = QStringLiteral("Düzenle"), .run = [this] { edit_party(); }, .enabled = live });
    // The label names the change on offer, not the present state: an active card reads "Pasife
    // Al". It takes a reference and so needs a card, which is why selection_changed sets the text
    // itself when none is selected.
    status_ = actions_->add(header.actions,
        { .text = QStringLiteral("Aktifleştir"),
            .run = [this] { toggle_active(); },
            .enabled = live,
            .visible = [](const PartySummary* party) { return !deleted(party); },
            .label =
                [](const PartySummary& party) {
                    return party.is_active ? QStringLiteral("Pasife Al")
                                           : QStringLiteral("Aktifleştir");
                } });
    // Delete and restore take turns: a deleted card hides this button and shows the next one.
    // Without a selection delete is visible but disabled, and restore is hidden.
    delete_ = actions_->add(header.actions,
        { .text = QStringLiteral("Sil"),
            .run = [this] { delete_party(); },
            .enabled = live,
            .visible = [](const PartySummary* party) { return !deleted(party); } });
    restore_ = actions_->add(header.actions,
        { .text = QStringLiteral("Geri Yükle"),
            .run = [this] { restore_party(); },
            .enabled = deleted,
            .visible = deleted });
    // No enabling condition here, because a new card needs no selected row.
    QAction* create = actions_->add(header.actions,
        { .text = QStringLiteral("+ Yeni Cari"),
            .run = [this] { create_party(); },
            .primary = true });
    actions_->button_of(create)->setCursor(Qt::PointingHandCursor);
    // The statement under the name the context menu gives it.
    statement_ = actions_->add({ .text = QStringLiteral("Detay / Ekstre"),
        .run = [this] { show_details(); },
        .enabled = any_selected<PartySummary> });
    layout->addLayout(header.header);

    // The movement row.
    auto* movement_row = new QHBoxLayout;
    auto* section = new QLabel(QStringLiteral("Cari İşlemleri"));
    section->setObjectName(QStringLiteral("sectionTitle"));
    movement_row->addWidget(section);
    movement_row->addStretch(1);
    auto* movement_buttons = new FlowLayout;
    movement_row->addLayout(movement_buttons);
    const std::pair<const char*, const char*> movements[] = {
        { "Borçlandır", kDebitMovement },
        { "Alacaklandır", kCreditMovement },
        { "Tahsilat", kCollectionMovement },
        { "Ödeme", kPaymentMovement },
    };
    for (const auto& [text, type] : movements) {
        // A QString of its own for each button, captured by value, because the lambda runs long
        // after the loop has ended.
        const QString code = QString::fromLatin1(type);
        // The actions are also collected in movements_, from which the context menu fills its
        // submenu.
        movements_.push_back(actions_->add(movement_buttons,
            { .text = QString::fromUtf8(text),
                .run = [this, code] { add_movement(code); },
                .enabled = postable }));
    }
    layout->addLayout(movement_row);

    // The filters, the list and its footer.
    list_ = new RecordList<PartySummary>(columns(), std::nullopt, this);
    // The name and e-mail columns, counted from zero in columns(); reordering the columns means
    // changing these numbers too.
    keep_stretch_columns(list_->table(), { 2, 5 });
    list_->set_sortable(true);
    type_filter_ = new QComboBox;
    // The entry for all types carries an empty value, which the type filter below reads as no
    // restriction.
    type_filter_->addItem(QStringLiteral("Tüm Cari Türleri"), QString());
    party_type_labels().fill_combo(type_filter_);
    type_filter_->setMinimumWidth(185);
    status_filter_ = new QComboBox;
    // The first entry is the one a new combo box shows, so deleted cards stay out of sight until
    // the user picks another filter.
    const std::pair<const char*, StatusFilter> statuses[] = {
        { "Silinmemiş (Aktif + Pasif)", StatusFilter::Live },
        { "Yalnız Aktif", StatusFilter::Active },
        { "Yalnız Pasif", StatusFilter::Passive },
        { "Silinmiş", StatusFilter::Deleted },
        { "Tümü", StatusFilter::All },
    };
    for (const auto& [text, filter] : statuses) {
        // Stored as an int; the filter below casts it back, and restore_party looks the entry up
        // by the same number.
        status_filter_->addItem(QString::fromUtf8(text), static_cast<int>(filter));
    }
    status_filter_->setMinimumWidth(205);
    const ListFrame frame = add_list_frame(this, layout,
        QStringLiteral("Kod, ünvan, telefon, vergi numarası veya e-posta ara..."), list_->table(),
        [this] { refresh(); }, QStringLiteral("0 cari hesap"), { type_filter_, status_filter_ });
    list_->set_search(frame.search);
    // The choice is the data of the chosen entry, not its text, so it is compared with the stored
    // type code and the visible wording can change freely.
    list_->add_filter(type_filter_, [](const PartySummary& party, const QVariant& choice) {
        const QString type = choice.toString();
        return type.isEmpty() || party.party_type == type;
    });
    list_->add_filter(status_filter_, [](const PartySummary& party, const QVariant& choice) {
        return keeps_status(party, static_cast<StatusFilter>(choice.toInt()));
    });
    // The first number counts the cards that pass search and filters, the second all that were
    // read: with 3 of 40 shown it reads "3 gösteriliyor • Toplam 40 cari hesap".
    list_->set_footer(
        frame.footer, [](const std::vector<const PartySummary*>& shown, std::size_t all) {
            return QStringLiteral("%1 gösteriliyor • Toplam %2 cari hesap")
                .arg(shown.size())
                .arg(all);
        });
    list_->on_selection([this](const PartySummary* party) { selection_changed(party); });
    list_->on_open([this](const PartySummary&) { show_details(); });
    // The menu is filled when it is asked for, from the card selected at that moment; without one
    // it gets no entries.
    attach_row_menu(list_->table(), [this](QMenu& menu) {
        if (const PartySummary* party = selected()) {
            open_menu(menu, *party);
        }
    });

    reader_ = new BackgroundRead(this, kReadFailure);
    // A zero timer puts the first read off until the event loop runs again, after the constructor
    // has returned. With the page as context, the call is dropped if the page is destroyed before
    // that.
    QTimer::singleShot(0, this, [this] { refresh(); });
}

// Only starts the read and returns, so callers must not expect the new cards in the list on the
// next line. The read gets copies of the callable and the keyer and does not touch the page.
void PartyPage::refresh()
{
    // The search keys are made beside the window too.
    reader_->run([list = callables_.list_parties, keyer = list_->keyer()] { return keyer(list()); },
        [this](KeyedRecords<PartySummary> parties) { list_->fill_keyed(std::move(parties)); });
}

// Null when no row is selected. The card belongs to the list, so the methods below copy the id and
// whatever else they need before a dialog or a refresh can replace it.
const PartySummary* PartyPage::selected() const
{
    return list_->selected();
}

void PartyPage::selection_changed(const PartySummary* party)
{
    // Runs first, so that the text set below for an empty selection has the last word.
    actions_->update(party);
    if (!party) {
        // With nothing selected the status button offers activation, as for a passive card.
        status_->setText(QStringLiteral("Aktifleştir"));
    }
}

// The entries are the page's actions, so a read-only user meets the same locks here; only the
// statement, a read, is always offered.
void PartyPage::open_menu(QMenu& menu, const PartySummary& party)
{
    menu.addAction(statement_);
    // A deleted card offers just its statement and the restore; the early return keeps out
    // everything that would change it.
    if (party.is_deleted) {
        menu.addAction(restore_);
        return;
    }
    menu.addAction(edit_);
    // Left out for a passive card, whose movements would all be disabled by postable anyway.
    if (party.is_active) {
        QMenu* movement = menu.addMenu(QStringLiteral("Cari Hareketi"));
        movement->addActions(movements_);
    }
    // Its text already fits this card, because selection_changed set it when the row was selected.
    menu.addAction(status_);
    menu.addSeparator();
    menu.addAction(delete_);
}

void PartyPage::create_party()
{
    // Read anew and not taken from list_, so the proposed code also takes account of cards stored
    // since the page last read. If the read fails, the dialog does not open.
    std::vector<PartySummary> parties;
    if (!guarded(this, kReadFailure, [&] { parties = callables_.list_parties(); })) {
        return;
    }
    // Deleted cards are not filtered out here. From "CR-000007" and "cr-12" the proposal is
    // "CR-000013".
    QStringList codes;
    codes.reserve(static_cast<qsizetype>(parties.size()));
    for (const PartySummary& party : parties) {
        codes.append(party.code);
    }
    PartyDialog dialog(this, { .suggested_code = suggest_next_party_code(codes) });
    // A failed save brings the form back with what was entered. The result is false when the user
    // gives up, and then the list is not read and no message appears.
    const bool saved = submit_form(dialog, this,
        Failure::technical(kCardTitle, QStringLiteral("Kayıt Hatası"),
            QStringLiteral("Cari kartı kaydedilemedi.")),
        [this](const PartyFormData& form) { callables_.create_party(form); });
    if (saved) {
        refresh();
        dialogs().information(
            this, kCardTitle, QStringLiteral("Cari kartı kalıcı olarak kaydedildi."));
    }
}

// The button is disabled without a live card, but the method checks again and tells the user why
// nothing can be edited.
void PartyPage::edit_party()
{
    const PartySummary* chosen = selected();
    if (!chosen) {
        dialogs().information(
            this, kCardTitle, QStringLiteral("Düzenlemek için listeden bir cari hesap seçin."));
        return;
    }
    if (chosen->is_deleted) {
        dialogs().warning(this, kCardTitle,
            QStringLiteral("Silinmiş cari kartı düzenlenemez. Önce geri yükleyin."));
        return;
    }
    // Copied now, because the save happens after the dialog has been open and the row may have
    // been replaced by then.
    const QUuid id = chosen->id;
    // The form starts from a fresh read of the whole card, not from the row, which may be older
    // than what is stored.
    application::parties::PartyDetails details;
    if (!guarded(this,
            Failure::technical(
                kCardTitle, kDatabaseTitle, QStringLiteral("Cari kartı yüklenemedi.")),
            [&] { details = callables_.get_party_details(id); })) {
        return;
    }
    PartyDialog dialog(this, { .initial_data = party_form(details) });
    const bool saved = submit_form(dialog, this,
        Failure::technical(kCardTitle, QStringLiteral("Güncelleme Hatası"),
            QStringLiteral("Cari kartı güncellenemedi.")),
        [this, id](const PartyFormData& form) { callables_.update_party(id, form); });
    if (saved) {
        refresh();
        dialogs().information(
            this, kCardTitle, QStringLiteral("Cari kartı başarıyla güncellendi."));
    }
}

// Serves the header button, the menu's statement entry and the opening of a row. Deleted cards are
// let through, since this only needs a selection.
void PartyPage::show_details()
{
    const PartySummary* chosen = selected();
    if (!chosen) {
        dialogs().information(this, kDetailTitle,
            QStringLiteral("Detayını görmek için listeden bir cari hesap seçin."));
        return;
    }
    open_after_read(
        this,
        Failure::technical(
            kDetailTitle, kDatabaseTitle, QStringLiteral("Cari ayrıntıları yüklenemedi.")),
        [read = callables_.get_party_details, id = chosen->id] { return read(id); },
        [this](application::parties::PartyDetails details) {
            // The dialog gets callables of its own and may change the account, so the list is read
            // again however it is closed.
            PartyDetailDialog dialog(std::move(details), detail_callables(callables_), this);
            dialog.exec();
            refresh();
        });
}

void PartyPage::add_movement(const QString& type)
{
    const PartySummary* chosen = selected();
    if (!chosen) {
        dialogs().information(this, kMovementTitle,
            QStringLiteral("Hareket girmek için listeden aktif bir cari hesap seçin."));
        return;
    }
    // Tested before the passive state: a card can be both, and the advice to activate it first
    // would not help while it is deleted.
    if (chosen->is_deleted) {
        dialogs().warning(
            this, kMovementTitle, QStringLiteral("Silinmiş cari karta hareket girilemez."));
        return;
    }
    if (!chosen->is_active) {
        dialogs().warning(this, kMovementTitle,
            QStringLiteral("Pasif cari karta hareket girilemez. Önce aktifleştirin."));
        return;
    }
    const QUuid id = chosen->id;
    // Supplies the code, name and default currency that the movement dialog opens with.
    application::parties::PartyDetails details;
    if (!guarded(this,
            Failure::technical(
                kMovementTitle, kDatabaseTitle, QStringLiteral("Cari bilgileri yüklenemedi.")),
            [&] { details = callables_.get_party_details(id); })) {
        return;
    }
    // Only collections and payments move money through a cash box or bank account; a debit or
    // credit changes just the party's balance.
    const bool settles
        = type == QLatin1String(kCollectionMovement) || type == QLatin1String(kPaymentMovement);
    std::vector<application::cash::CashAccountSummary> boxes;
    std::vector<application::bank::BankAccountSummary> banks;
    // The guarded read runs only when settles is true. For a debit the condition ends at once, no
    // account is read, and the dialog receives two empty lists.
    if (settles
        && !guarded(this,
            Failure::technical(QStringLiteral("Kasa Listesi"), kDatabaseTitle,
                QStringLiteral("Kasa listesi yüklenemedi.")),
            [&] {
                boxes = callables_.list_cash_accounts();
                banks = callables_.list_bank_accounts();
            })) {
        return;
    }
    PartyTransactionDialog dialog(
        details.code, details.name, type, details.default_currency, boxes, banks, this);
    // Filled by the save itself. It has a value only once the callable has returned, so it may be
    // read only after saved was found true.
    std::optional<PartySummary> after;
    const bool saved = submit_form(dialog, this,
        Failure::technical(kMovementTitle, QStringLiteral("Kayıt Hatası"),
            QStringLiteral("Cari hareketi kaydedilemedi.")),
        [&](const PartyTransactionFormData& form) {
            after = callables_.add_party_transaction(id, form);
        });
    if (!saved) {
        return;
    }
    refresh();
    // The balance comes from the save's own result, because the refresh just started may not have
    // reached the list yet.
    QString text = QStringLiteral("Cari hareketi başarıyla kaydedildi.\nGüncel bakiye: %1")
                       .arg(party_money(after->balance));
    if (settles) {
        text += QStringLiteral("\nSeçilen kasa veya banka hesabı da güncellendi.");
    }
    dialogs().information(this, kMovementTitle, text);
}

void PartyPage::toggle_active()
{
    const PartySummary* chosen = selected();
    if (!chosen || chosen->is_deleted) {
        return;
    }
    const QUuid id = chosen->id;
    // Fixed before the question is asked, so the answer applies to what the user read even if the
    // list changes meanwhile. An active card gives false, and the question speaks of making it
    // passive.
    const bool target = !chosen->is_active;
    const QString question
        = QStringLiteral("'%1' cari kartını %2 istiyor musunuz?")
              .arg(party_display_name(*chosen),
                  target ? QStringLiteral("aktifleştirmek") : QStringLiteral("pasife almak"));
    // The question text was put together beforehand; from here on only id and target are used, not
    // the list's record.
    if (!dialogs().question(this, kStatusTitle, question)) {
        return;
    }
    if (!guarded(this,
            Failure::technical(kStatusTitle, QStringLiteral("Güncelleme Hatası"),
                QStringLiteral("Cari durumu değiştirilemedi.")),
            [&] { callables_.set_party_active(id, target); })) {
        return;
    }
    refresh();
    dialogs().information(this, kStatusTitle,
        target ? QStringLiteral("Cari kartı aktifleştirildi.")
               : QStringLiteral("Cari kartı pasife alındı."));
}

void PartyPage::delete_party()
{
    const PartySummary* chosen = selected();
    if (!chosen || chosen->is_deleted) {
        return;
    }
    const QUuid id = chosen->id;
    // Refusing is the default answer, so accepting has to be chosen. The page does not itself test
    // for movements or an open balance, which the text mentions; a refusal comes from the delete
    // call below.
    const Confirmation confirmation { .icon = MessageIcon::Warning,
        .title = kDeleteTitle,
        .text = QStringLiteral("'%1' cari kartı geri alınabilir biçimde silinecek.\n\nSilinen "
                               "kayıt yalnızca 'Silinmiş' filtresinde görünür. Hesap hareketi "
                               "veya açık bakiyesi bulunan kayıtlar silinemez; bu kayıtlar "
                               "pasife alınmalıdır.\n\nDevam edilsin mi?")
                    .arg(party_display_name(*chosen)),
        .informative_text = {},
        .accept_text = QStringLiteral("Evet"),
        .reject_text = QStringLiteral("Hayır"),
        .reject_is_default = true };
    if (!dialogs().confirm(this, confirmation)) {
        return;
    }
    // When the call fails, the method ends here: the list keeps its rows and no success message
    // follows.
    if (!guarded(this,
            Failure::technical(kDeleteTitle, QStringLiteral("Silme Hatası"),
                QStringLiteral("Cari kartı silinemedi.")),
            [&] { callables_.delete_party(id); })) {
        return;
    }
    refresh();
    dialogs().information(this, kDeleteTitle,
        QStringLiteral("Cari kartı silindi. Silinmiş filtresinden geri yüklenebilir."));
}

void PartyPage::restore_party()
{
    const PartySummary* chosen = selected();
    // The reverse of the other checks: only a deleted card can be restored.
    if (!chosen || !chosen->is_deleted) {
        return;
    }
    const QUuid id = chosen->id;
    const QString question = QStringLiteral("'%1' cari kartı geri yüklensin mi?\n\nGüvenlik "
                                            "amacıyla kayıt pasif durumda geri yüklenecektir.")
                                 .arg(party_display_name(*chosen));
    if (!dialogs().question(this, kRestoreTitle, question)) {
        return;
    }
    if (!guarded(this,
            Failure::technical(kRestoreTitle, QStringLiteral("Geri Yükleme Hatası"),
                QStringLiteral("Cari kartı geri yüklenemedi.")),
            [&] { callables_.restore_party(id); })) {
        return;
    }
    refresh();
    // The card comes back passive, so it would drop out of the "Silinmiş" view in which it was
    // probably chosen. Switching to the passive filter brings it into view, unless the type filter
    // or the search, both left as they are, exclude it.
    status_filter_->setCurrentIndex(
        status_filter_->findData(static_cast<int>(StatusFilter::Passive)));
    dialogs().information(
        this, kRestoreTitle, QStringLiteral("Cari kartı pasif durumda geri yüklendi."));
}

} // namespace erp::presentation
