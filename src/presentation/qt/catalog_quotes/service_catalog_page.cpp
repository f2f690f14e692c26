/*
 * Shows the service price list as one searchable table and passes new items, edits and status
 * changes to the callables the page was given. Every read goes through reader_, whose result
 * arrives in show_items(); that rebuilds the category choices first and then fills list_. The edit
 * and status actions take their item from the selection in list_, so they have nothing to act on
 * until a row is chosen. After a change succeeds the page reads the whole list again instead of
 * patching the row.
 */
#include "presentation/qt/catalog_quotes/service_catalog_page.h"

#include "presentation/qt/catalog_quotes/service_catalog_dialog.h"
#include "presentation/qt/dialogs.h"
#include "presentation/qt/widgets/background_read.h"
#include "presentation/qt/widgets/failure_guard.h"
#include "presentation/qt/widgets/form_dialog.h"
#include "presentation/qt/widgets/formatters.h"
#include "presentation/qt/widgets/page_actions.h"
#include "presentation/qt/widgets/record_list.h"
#include "presentation/qt/widgets/widget_builders.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <set>

namespace erp::presentation {

namespace {

using Item = application::catalog_quotes::ServiceCatalogItemSummary;
using application::catalog_quotes::CreateServiceCatalogItemCommand;
using application::catalog_quotes::UpdateServiceCatalogItemCommand;

const QString kPageTitle = QStringLiteral("Hizmetler ve Paketler");
const QString kTitle = QStringLiteral("Hizmet / Paket");
const QString kAllCategories = QStringLiteral("Tüm Kategoriler");

// Zero-based position of the scope column in columns(). A column inserted before it must raise
// this number, or the page hides the wrong column and shows the long scope text.
constexpr int kScopeColumn = 8;

// Kept as an int in the data of each status choice and cast back in the status filter, so both
// places must use the same enum.
enum class StatusFilter { All, Active, Passive };

std::vector<Column<Item>> columns()
{
    return {
        { QStringLiteral("Kod"), [](const Item& i) { return i.code; }, false, true },
        { QStringLiteral("Kategori"), [](const Item& i) { return i.category; }, false, true },
        { QStringLiteral("Hizmet / Paket"), [](const Item& i) { return i.name; }, false, true },
        { QStringLiteral("Liste Fiyatı"),
            [](const Item& i) {
                // An item priced by hand shows this text whatever min_price holds; the upper price
                // column shows a dash for the same reason.
                return i.requires_manual_price ? QStringLiteral("Elle Girilecek")
                                               : money(i.min_price, i.currency);
            },
            true },
        { QStringLiteral("Üst Fiyat"),
            [](const Item& i) {
                return i.requires_manual_price ? QStringLiteral("-")
                                               : money(i.max_price, i.currency);
            },
            true },
        { QStringLiteral("Birim"), [](const Item& i) { return i.unit; } },
        { QStringLiteral("KDV"),
            [](const Item& i) {
                // vat_rate is a fraction, so 0.20 becomes 20 and shows as "%20". Rounding is to
                // whole percents with halves going to the even side: 0.125 gives 12.5 and shows as
                // "%12". Only the displayed text is rounded.
                return QStringLiteral("%")
                    + (i.vat_rate * 100).quantize(0, core::Rounding::HalfEven).to_string();
            } },
        { QStringLiteral("Durum"),
            [](const Item& i) {
                return i.is_active ? QStringLiteral("Aktif") : QStringLiteral("Pasif");
            } },
        // Hidden: the search also looks into the scope text.
        { QStringLiteral("Kapsam"), [](const Item& i) { return i.description.value_or(QString()); },
            false, true },
    };
}

} // namespace

// Builds the widgets, then connects them to list_, and leaves the first read to the event loop.
// list_ has to exist before its table is placed and its filters are added, and actions_ before the
// selection handler uses it.
ServiceCatalogPage::ServiceCatalogPage(Callables callables, QWidget* parent)
    : QWidget(parent)
    , callables_(std::move(callables))
{
    QVBoxLayout* layout = page_layout(this);

    const PageHeader header = page_header(kPageTitle,
        QStringLiteral("Velkordin Medya fiyat kataloğunu yönetin. Liste fiyatları KDV hariçtir."));
    actions_ = new PageActions<Item>(this);
    actions_->add(header.actions,
        { .text = QStringLiteral("Düzenle"),
            .run = [this] { edit_item(); },
            .enabled = any_selected<Item> });
    actions_->add(header.actions,
        { .text = QStringLiteral("Aktif / Pasif"),
            .run = [this] { toggle_active(); },
            .enabled = any_selected<Item> });
    // Has no enabled condition, unlike the two actions above, because creating an item needs no
    // selection.
    actions_->add(header.actions,
        { .text = QStringLiteral("+ Yeni Hizmet"),
            .run = [this] { create_item(); },
            .primary = true });
    layout->addLayout(header.header);

    list_ = new RecordList<Item>(columns(), 2, this);
    list_->table()->setColumnHidden(kScopeColumn, true);

    const Card filters = card_widget(this);
    auto* row = new QHBoxLayout;
    auto* search = new QLineEdit(filters.frame);
    search->setPlaceholderText(QStringLiteral("Hizmet, paket veya kod ara..."));
    search->setClearButtonEnabled(true);
    category_ = new QComboBox(filters.frame);
    // The empty data marks the choice that lets every category through; the category filter tests
    // for it. show_items() adds the same entry again after each read.
    category_->addItem(kAllCategories, QString());
    category_->setMinimumWidth(200);
    status_ = new QComboBox(filters.frame);
    status_->addItem(QStringLiteral("Tümü"), static_cast<int>(StatusFilter::All));
    status_->addItem(QStringLiteral("Aktif"), static_cast<int>(StatusFilter::Active));
    status_->addItem(QStringLiteral("Pasif"), static_cast<int>(StatusFilter::Passive));
    row->addWidget(new QLabel(QStringLiteral("Ara:"), filters.frame));
    row->addWidget(search, 1);
    row->addWidget(new QLabel(QStringLiteral("Kategori:"), filters.frame));
    row->addWidget(category_);
    row->addWidget(new QLabel(QStringLiteral("Durum:"), filters.frame));
    row->addWidget(status_);
    filters.layout->addLayout(row);
    layout->addWidget(filters.frame);

    const Card table_card = card_widget(this);
    table_card.layout->setContentsMargins(0, 0, 0, 0);
    // Moves the table from the page into the card's frame; list_ still fills and filters it.
    list_->table()->setParent(table_card.frame);
    table_card.layout->addWidget(list_->table());
    layout->addWidget(table_card.frame, 1);
    auto* footer = new QLabel(QStringLiteral("0 hizmet"), this);
    footer->setTextFormat(Qt::PlainText);
    layout->addWidget(footer);

    list_->set_search(search);
    // Compares the whole category text, case included, so two spellings of a category are two
    // separate choices.
    list_->add_filter(category_, [](const Item& item, const QVariant& choice) {
        const QString category = choice.toString();
        return category.isEmpty() || item.category == category;
    });
    list_->add_filter(status_, [](const Item& item, const QVariant& choice) {
        switch (static_cast<StatusFilter>(choice.toInt())) {
        case StatusFilter::Active:
            return item.is_active;
        case StatusFilter::Passive:
            return !item.is_active;
        // Leaves the switch and reaches the final return, which keeps the row. Passive and active
        // items are then listed together.
        case StatusFilter::All:
            break;
        }
        return true;
    });
    // Counts the rows that pass the search and filters against the whole catalogue: with 12 of 40
    // items shown it reads "12 hizmet · Toplam katalog: 40".
    list_->set_footer(footer, [](const std::vector<const Item*>& shown, std::size_t all) {
        return QStringLiteral("%1 hizmet · Toplam katalog: %2").arg(shown.size()).arg(all);
    });
    list_->on_selection([this](const Item* item) { actions_->update(item); });
    // The opened item is ignored because edit_item() asks list_ for the selection itself.
    list_->on_open([this](const Item&) { edit_item(); });

    reader_ = new BackgroundRead(this, Failure::operation(kPageTitle));
    // A zero timer queues the first read until control is back in the event loop, after the
    // constructor has finished. With the page as context object, Qt drops the call if the page is
    // destroyed first.
    QTimer::singleShot(0, this, [this] { refresh(); });
}

void ServiceCatalogPage::refresh()
{
    // The callable is captured by value, so the work done off the window's thread does not reach
    // into the page's members. Only the second function, which receives the result, touches the
    // widgets.
    reader_->run([list = callables_.list_items] { return list(); },
        [this](std::vector<Item> items) { show_items(std::move(items)); });
}

void ServiceCatalogPage::show_items(std::vector<Item> items)
{
    // The set removes duplicates and sorts the choices. QString's ordering goes by character code
    // and not by Turkish alphabet, so "Ç" comes after "Z".
    std::set<QString> categories;
    for (const Item& item : items) {
        categories.insert(item.category);
    }
    {
        // Clearing and refilling the combo box changes its current index several times. With its
        // signals blocked, nothing connected to it reacts to a half-built list of choices.
        const QSignalBlocker quiet(category_);
        // Must be read before clear(), which discards the current entry and its data.
        const QString chosen = category_->currentData().toString();
        category_->clear();
        category_->addItem(kAllCategories, QString());
        for (const QString& category : categories) {
            category_->addItem(category, category);
        }
        // findData() gives -1 when the chosen category no longer occurs in the items; the maximum
        // turns that into 0, the entry for all categories. Otherwise the user's choice survives
        // the refresh.
        category_->setCurrentIndex(std::max(0, category_->findData(chosen)));
    }
    // Comes last, when the category box already holds its final choice.
    list_->fill(std::move(items));
}

void ServiceCatalogPage::create_item()
{
    // Without an item the dialog's data() holds the create command, which the std::get below
    // relies on; the other alternative would make it throw.
    ServiceCatalogDialog dialog(std::nullopt, this);
    if (submit_form(dialog, this, Failure::operation(kTitle),
            [this](const ServiceCatalogDialog::Data& item) {
                callables_.create_item(std::get<CreateServiceCatalogItemCommand>(item));
            })) {
        // Starts the new read before the message is shown, so the read does not wait for the user
        // to dismiss it.
        refresh();
        dialogs().information(this, kTitle, QStringLiteral("Hizmet kataloğa eklendi."));
    }
}

void ServiceCatalogPage::edit_item()
{
    const Item* item = list_->selected();
    if (!item) {
        return;
    }
    // The conversion to std::optional copies the item, so the open dialog does not depend on the
    // row in list_. Opened on an item, it returns the update command expected below.
    ServiceCatalogDialog dialog(*item, this);
    if (submit_form(dialog, this, Failure::operation(kTitle),
            [this](const ServiceCatalogDialog::Data& item) {
                callables_.update_item(std::get<UpdateServiceCatalogItemCommand>(item));
            })) {
        refresh();
        dialogs().information(this, kTitle, QStringLiteral("Hizmet bilgileri güncellendi."));
    }
}

void ServiceCatalogPage::toggle_active()
{
    const Item* item = list_->selected();
    if (!item) {
        return;
    }
    // The id and the opposite of the current flag are taken from the row before the call, so an
    // active item is sent false. The pointer is not used after refresh() starts replacing rows.
    const QUuid id = item->id;
    const bool active = !item->is_active;
    if (guarded(this, Failure::operation(kTitle), [&] { callables_.set_active(id, active); })) {
        refresh();
    }
}

} // namespace erp::presentation
