/*
 * Lets the user put together a sales quote from a head, priced lines and terms, and hands the
 * result over as a command through data(). The constructor builds the widgets, fills the two
 * pickers, loads a source quote if there is one and then draws the lines. Catalogue picks and
 * typed values meet in the line form; add_or_update_line() turns that form into an entry of
 * lines_, and redraw() shows lines_ and the totals. lines_ is the model, so code that changes it
 * must call redraw() afterwards. Two guard flags keep programmatic changes of the picker and the
 * discount fields from being handled as user input.
 */
#include "presentation/qt/catalog_quotes/quote_dialog.h"

#include "application/catalog_quotes/quote_pricing.h"
#include "core/exceptions.h"
#include "presentation/qt/catalog_quotes/service_catalog_dialog.h"
#include "presentation/qt/dialogs.h"
#include "presentation/qt/parties/party_dialog.h"
#include "presentation/qt/widgets/date_fields.h"
#include "presentation/qt/widgets/failure_guard.h"
#include "presentation/qt/widgets/form_dialog.h"
#include "presentation/qt/widgets/formatters.h"
#include "presentation/qt/widgets/line_table.h"
#include "presentation/qt/widgets/number_fields.h"
#include "presentation/qt/widgets/quantity_text.h"
#include "presentation/qt/widgets/screen_kit.h"
#include "presentation/qt/widgets/text_labels.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <set>

namespace erp::presentation {

namespace {

namespace ns = application::catalog_quotes;
using core::Decimal;
using ns::CalculatedQuoteLine;
using ns::QuoteLineInput;

const QString kTitle = QStringLiteral("Fiyat Teklifi");
// Entry 0 of the picker, added without data. The code recognises it by its index, so it has to
// stay first: pick_item() and add_or_update_line() treat index 0 and -1 alike as "no catalogue
// item".
const QString kPickItem = QStringLiteral("Hizmet / paket seçin...");
const QString kAllCategories = QStringLiteral("Tüm Kategoriler");
// The button's caption tells which mode the line form is in: this text while edit_line_ is empty,
// kUpdateLine while it holds the index of a line.
const QString kAddLine = QStringLiteral("+ Satır Ekle");
const QString kUpdateLine = QStringLiteral("Satırı Güncelle");
// The first of the line table's two button columns, after the ten of a line.
constexpr int kActionsColumn = 10;

// Turns an empty text into a missing one, so an empty scope field is kept in the line as nullopt
// and not as an empty string. A text of blanks is not empty and passes unchanged.
std::optional<QString> some_text(const QString& text)
{
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

// An optional text of a line as its cell shows it: `none` when it is missing or empty.
QString text_or(const std::optional<QString>& text, const QString& none)
{
    return text && !text->isEmpty() ? *text : none;
}

// The line as the service prices it on saving; nothing for a line it would refuse (the dialog
// adds none, so only a stored line of another rule set could be one).
std::optional<CalculatedQuoteLine> priced(const QuoteLineInput& line)
{
    try {
        return ns::calculate_line(line);
    } catch (const core::ErpError&) {
        // The money cells of such a line show "-", and redraw() leaves the line out of the totals.
        // Only ErpError is turned into a missing price; other exceptions pass through.
        return std::nullopt;
    }
}

// A label before its field on one row; the label names the field (its buddy).
void add_labelled(QHBoxLayout* row, const QString& label, QWidget* field, int stretch = 0)
{
    row->addWidget(field_caption(label, field));
    row->addWidget(field, stretch);
}

// The form's place in the frame taken by a scroll area holding it: the dialog adds its further
// rows (lines, totals, terms) to the returned layout, which scrolls on a screen lower than the
// dialog wants while the buttons stay in sight.
QVBoxLayout* scrolled_body(const FormDialog& frame, QScrollArea*& scroll)
{
    // The position is read before the form is taken out, so that the scroll area can go in at the
    // same place, above whatever follows the form in the frame.
    const int at = frame.layout->indexOf(frame.form);
    frame.layout->removeItem(frame.form);
    // The form must be without a parent here, because build_head() puts it into another layout and
    // Qt does not adopt a layout that already has one. Until then nothing owns it.
    frame.form->setParent(nullptr);
    scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget(scroll);
    auto* body = new QVBoxLayout(content);
    // The 6 pixels on the right are subtracted again in fit_totals(); change both together.
    body->setContentsMargins(0, 0, 6, 0);
    scroll->setWidget(content);
    frame.layout->insertWidget(at, scroll, 1);
    return body;
}

} // namespace

// The order of the steps matters: build() creates the widgets that the later calls fill, load()
// needs the filled customer list and overwrites the suggested number, and redraw() comes last
// because load() changes lines_ and the currency without drawing them.
QuoteDialog::QuoteDialog(const std::vector<PartySummary>& parties,
    const std::vector<ServiceCatalogItemSummary>& services, const QString& suggested_document_no,
    CreatePartyCallable create_party, const std::optional<SalesQuoteDetails>& source_quote,
    QWidget* parent)
    : QDialog(parent)
    , create_party_(std::move(create_party))
{
    for (const PartySummary& party : parties) {
        // Codes are collected from all parties, also passive and deleted ones, since new_party()
        // derives its suggestion from this list and should know the codes already in use. Only
        // active, undeleted parties are offered for selection.
        known_codes_.append(party.code);
        if (party.is_active && !party.is_deleted) {
            offered_.push_back({ party.id, party.code, party.name });
        }
    }
    // Inactive services are dropped for good, so item() does not find them. A loaded line that
    // refers to one still keeps its stored id and code, because load() copies them without a
    // lookup.
    for (const ServiceCatalogItemSummary& service : services) {
        if (service.is_active) {
            services_.push_back(service);
        }
    }
    build(source_quote ? QStringLiteral("Yeni Teklif Revizyonu")
                       : QStringLiteral("Yeni Fiyat Teklifi"));
    setMinimumSize(980, 680);
    resize(1280, 860);
    document_no_->setText(suggested_document_no);
    fill_parties(std::nullopt);
    fill_picker();
    if (source_quote) {
        load(*source_quote);
    }
    redraw();
    party_->setFocus();
}

void QuoteDialog::build(const QString& title)
{
    // The last argument ties check() to the dialog's "Kaydet" button. The frame's own form layout
    // becomes the left column of the head once scrolled_body() has taken it out.
    const FormDialog frame = form_dialog(
        *this, title, {}, {}, QStringLiteral("Kaydet"), 980, [this] { return check(); });
    QVBoxLayout* body = scrolled_body(frame, scroll_);
    // The viewport is watched and not the dialog, because its width also shrinks when a vertical
    // scroll bar appears, and that width decides whether the totals fit on one line.
    scroll_->viewport()->installEventFilter(this);
    QWidget* content = scroll_->widget();
    build_head(body, frame.form, content);
    build_catalogue_row(body, content);
    build_line_form(body, content);
    build_lines(body, content);
    build_terms(body, content);
}

void QuoteDialog::build_head(QVBoxLayout* body, QFormLayout* form, QWidget* content)
{
    // The quote's head in two columns side by side, in its order (down the first, then the
    // second), so the lines and their totals stay in sight on a low screen.
    auto* head = new QHBoxLayout;
    party_ = new QComboBox(content);
    auto* party_row = new QHBoxLayout;
    party_row->addWidget(party_, 1);
    auto* add_party = new QPushButton(QStringLiteral("+ Yeni Müşteri"), content);
    add_party->setAutoDefault(false);
    connect(add_party, &QPushButton::clicked, this, [this] { new_party(); });
    party_row->addWidget(add_party);
    form->addRow(QStringLiteral("Müşteri:"), party_row);
    document_no_ = new QLineEdit(content);
    document_no_->setMaxLength(50);
    form->addRow(QStringLiteral("Teklif No:"), document_no_);
    const QDate today = screen_now().date();
    quote_date_ = calendar_date_edit(today, content);
    valid_until_ = calendar_date_edit(today.addDays(7), content);
    // A change of the quote date moves the validity to seven days later, for instance from 1 March
    // to 8 March, and replaces a validity date set by hand before. Setting the validity does not
    // touch the quote date.
    connect(quote_date_, &QDateEdit::dateChanged, this,
        [this](const QDate& date) { valid_until_->setDate(date.addDays(7)); });
    form->addRow(QStringLiteral("Teklif Tarihi:"), quote_date_);
    form->addRow(QStringLiteral("Son Geçerlilik:"), valid_until_);
    head->addLayout(form, 1);
    // A spacing item: the forms keep the content's row spacing.
    head->addSpacing(18);
    auto* second = new QFormLayout;
    currency_ = new QComboBox(content);
    currency_->addItems(quote_currencies());
    second->addRow(QStringLiteral("Para Birimi:"), currency_);
    payment_plan_ = new QComboBox(content);
    payment_plan_->setEditable(true);
    payment_plan_->addItems({ QStringLiteral("%50 peşin, %50 teslimde"),
        QStringLiteral("Tamamı peşin"), QStringLiteral("%60 peşin, %40 teslimde"),
        QStringLiteral("Aylık peşin ödeme"), QStringLiteral("Özel ödeme planı") });
    second->addRow(QStringLiteral("Ödeme Planı:"), payment_plan_);
    price_display_ = new QComboBox(content);
    // The second argument is the item's data: data() sends this key and load() finds the entry by
    // it, so the visible text can be reworded without affecting stored quotes.
    price_display_->addItem(
        QStringLiteral("Müşteriye yalnızca net fiyatı göster"), QStringLiteral("net_only"));
    price_display_->addItem(
        QStringLiteral("Liste fiyatı ve indirimi göster"), QStringLiteral("show_discount"));
    // Long entries open whole in their lists; the closed boxes let the two columns share the
    // width.
    for (QComboBox* choice : { party_, payment_plan_, price_display_ }) {
        choice->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        choice->setMinimumContentsLength(12);
    }
    second->addRow(QStringLiteral("Fiyat Görünümü:"), price_display_);
    notes_ = description_edit(60, content);
    notes_->setMinimumHeight(36);
    second->addRow(QStringLiteral("Teklif Notu:"), notes_);
    head->addLayout(second, 1);
    body->addLayout(head);
}

void QuoteDialog::build_catalogue_row(QVBoxLayout* body, QWidget* content)
{
    auto* catalogue = new QHBoxLayout;
    category_ = new QComboBox(content);
    // This entry carries an empty category as its data, which fill_picker() reads as "no filter".
    category_->addItem(kAllCategories, QString());
    // The set removes duplicates and sorts, so three services in two categories give two entries.
    // It is built from services_, so a category that has only inactive services does not appear.
    std::set<QString> categories;
    for (const ServiceCatalogItemSummary& service : services_) {
        categories.insert(service.category);
    }
    for (const QString& category : categories) {
        category_->addItem(category, category);
    }
    // Connected after the entries were added: the first addItem() on an empty box already changes
    // the index, and fill_picker() would then run while picker_ is still null.
    connect(category_, &QComboBox::currentIndexChanged, this, [this] { fill_picker(); });
    picker_ = new QComboBox(content);
    // With the guard set, the index can be moved without pick_item() overwriting the line form.
    // Code that changes the picker and wants the form left alone has to set and reset
    // picker_guard_ around the change.
    connect(picker_, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!picker_guard_) {
            pick_item(index);
        }
    });
    add_labelled(catalogue, QStringLiteral("Kategori:"), category_);
    add_labelled(catalogue, QStringLiteral("Hizmet / Paket:"), picker_, 1);
    auto* custom = new QPushButton(QStringLiteral("+ Özel Satır"), content);
    custom->setAutoDefault(false);
    connect(custom, &QPushButton::clicked, this, [this] { custom_line(); });
    catalogue->addWidget(custom);
    body->addLayout(catalogue);
}

void QuoteDialog::build_line_form(QVBoxLayout* body, QWidget* content)
{
    description_ = new QLineEdit(content);
    description_->setPlaceholderText(QStringLiteral("Hizmet adı"));
    description_->setMaxLength(500);
    description_->setMinimumWidth(220);
    quantity_ = quantity_spin_box(0.0001, 999999, 1, content);
    quantity_->setGroupSeparatorShown(false);
    unit_ = new QComboBox(content);
    unit_->setEditable(true);
    unit_->addItems(quote_units());
    unit_->lineEdit()->setMaxLength(40);
    list_price_ = unit_price_spin_box(0, 999999999, 0, content);
    discount_percent_ = percent_spin_box(0, content);
    discount_amount_ = money_spin_box(0, 999999999, 0, content);
    vat_ = percent_spin_box(20, content);
    // One kind of discount per line: a value in one field clears the other.
    const auto clears = [this](QDoubleSpinBox* other) {
        return [this, other](double value) {
            if (value > 0 && !discount_guard_) {
                discount_guard_ = true;
                other->setValue(0);
                discount_guard_ = false;
            }
        };
    };
    connect(discount_percent_, &QDoubleSpinBox::valueChanged, this, clears(discount_amount_));
    connect(discount_amount_, &QDoubleSpinBox::valueChanged, this, clears(discount_percent_));
    // The line form in two rows, in its order, so that it fits the dialog's smallest width.
    auto* line_row = new QHBoxLayout;
    add_labelled(line_row, QStringLiteral("Hizmet:"), description_, 2);
    add_labelled(line_row, QStringLiteral("Miktar:"), quantity_);
    add_labelled(line_row, QStringLiteral("Birim:"), unit_);
    body->addLayout(line_row);
    auto* price_row = new QHBoxLayout;
    add_labelled(price_row, QStringLiteral("Liste Fiyatı:"), list_price_, 1);
    add_labelled(price_row, QStringLiteral("İndirim %:"), discount_percent_);
    add_labelled(price_row, QStringLiteral("İndirim TL:"), discount_amount_, 1);
    add_labelled(price_row, QStringLiteral("KDV:"), vat_);
    add_line_ = new QPushButton(kAddLine, content);
    add_line_->setAutoDefault(false);
    connect(add_line_, &QPushButton::clicked, this, [this] { add_or_update_line(); });
    price_row->addWidget(add_line_);
    body->addLayout(price_row);
    // Enter in the line form adds the typed line and never saves the quote; the scope below is
    // free text, where Enter starts a new line.
    line_entry_row(
        { description_, quantity_, unit_, list_price_, discount_percent_, discount_amount_, vat_ },
        add_line_);
    detail_ = description_edit(70, content);
    // On a low screen the two free texts give up height first, to the lines and the totals.
    detail_->setMinimumHeight(36);
    detail_->setPlaceholderText(
        QStringLiteral("Paket kapsamı, dahil olanlar veya satıra özel açıklama"));
    body->addWidget(detail_);
}

void QuoteDialog::build_lines(QVBoxLayout* body, QWidget* content)
{
    // The lines, priced by the service's own function.
    using Line = QuoteLineInput;
    // Makes the cell function for a money column from a pointer to a member of the calculated
    // line. The line is priced again for each cell, and drawn_currency_ is read through `this`
    // when the cell is asked for, not when the table is built.
    const auto money_of = [this](auto field) {
        return [this, field](const Line& line) {
            const std::optional<CalculatedQuoteLine> p = priced(line);
            return p ? money((*p).*field, drawn_currency_) : QStringLiteral("-");
        };
    };
    table_ = new LineTable<Line>(
        {
            { QStringLiteral("Kod"),
                [](const Line& l) { return text_or(l.item_code, QStringLiteral("ÖZEL")); } },
            { QStringLiteral("Hizmet"), [](const Line& l) { return l.description; } },
            { QStringLiteral("Not / Kapsam"),
                [](const Line& l) { return text_or(l.detail, QStringLiteral("—")); } },
            { QStringLiteral("Miktar"), [](const Line& l) { return quantity(l.quantity); } },
            { QStringLiteral("Birim"), [](const Line& l) { return l.unit; } },
            { QStringLiteral("Liste"), money_of(&CalculatedQuoteLine::list_unit_price) },
            { QStringLiteral("İndirim"),
                [this](const Line& l) {
                    // The amount is tested first and shown as money; a percentage is shown as
                    // such. This is the discount as entered, while the totals use the amount that
                    // the pricing works out.
                    if (l.discount_amount > 0) {
                        return money(l.discount_amount, drawn_currency_);
                    }
                    if (l.discount_percent > 0) {
                        return percent(l.discount_percent);
                    }
                    return QStringLiteral("-");
                },
                true },
            { QStringLiteral("KDV Hariç"), money_of(&CalculatedQuoteLine::net_total), true },
            { QStringLiteral("KDV"), money_of(&CalculatedQuoteLine::vat_amount), true },
            { QStringLiteral("Genel Toplam"), money_of(&CalculatedQuoteLine::gross_total), true },
        },
        // "Hizmet" takes the spare width with the scope beside it, and the two long texts give
        // way together when the amounts need the room.
        { 1, 2 }, { QStringLiteral("Düzenle"), QStringLiteral("Sil") }, content);
    // One caption over the two buttons of a line.
    table_->set_header(kActionsColumn, QStringLiteral("İşlemler"));
    // Button numbers follow the order of the captions passed to the table: 0 is "Düzenle", 1 is
    // "Sil". Swapping the captions would swap what the buttons do.
    table_->on_button([this](int button, std::size_t line) {
        if (button == 0) {
            edit_line(line);
        } else {
            remove_line(line);
        }
    });
    QTableView* table = table_->table();
    table->setMinimumHeight(220);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    table->horizontalHeader()->setMinimumSectionSize(90);
    body->addWidget(table, 1);
    totals_ = new QLabel(content);
    totals_->setTextFormat(Qt::PlainText);
    totals_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    totals_->setStyleSheet(QStringLiteral("font-size: 13pt; font-weight: 700;"));
    // Wrapped only when one line does not fit (fit_totals).
    body->addWidget(totals_);
}

void QuoteDialog::build_terms(QVBoxLayout* body, QWidget* content)
{
    auto* terms_form = new QFormLayout;
    terms_ = description_edit(125, content);
    terms_->setMinimumHeight(52);
    // The default terms are a starting text the user can edit. load() replaces them with the
    // source quote's terms if it has any.
    terms_->setPlainText(QString::fromUtf8(ns::DEFAULT_TERMS));
    terms_form->addRow(QStringLiteral("Teklif Şartları:"), terms_);
    body->addLayout(terms_form);
}

QString QuoteDialog::currency() const
{
    return currency_->currentText();
}

// Sorts the offered customers by name regardless of case and rebuilds the box. Without `select`,
// or if its id is not among them, the first customer is chosen; with no customers the index is -1,
// which check() refuses.
void QuoteDialog::fill_parties(const std::optional<QUuid>& select)
{
    std::stable_sort(offered_.begin(), offered_.end(), [](const Offered& a, const Offered& b) {
        return full_case_fold(a.name) < full_case_fold(b.name);
    });
    // Clearing and refilling would otherwise emit a series of index changes for selections the
    // user did not make.
    const QSignalBlocker quiet(party_);
    party_->clear();
    for (const Offered& party : offered_) {
        party_->addItem(party.code + QStringLiteral(" · ") + party.name, party.id);
    }
    const int at = select ? party_->findData(*select) : -1;
    party_->setCurrentIndex(at >= 0 ? at : (party_->count() > 0 ? 0 : -1));
}

// Rebuilds the picker for the chosen category, sorted by name regardless of case, and puts it back
// on the prompt. The line form keeps what it holds, but as index 0 is selected, a line added now
// is stored without a link to a service unless an item is picked again.
void QuoteDialog::fill_picker()
{
    const QString category = category_->currentData().toString();
    // Pointers into services_ are sorted instead of copies; they stay valid because services_ does
    // not change after the constructor.
    std::vector<const ServiceCatalogItemSummary*> shown;
    for (const ServiceCatalogItemSummary& service : services_) {
        if (category.isEmpty() || service.category == category) {
            shown.push_back(&service);
        }
    }
    std::stable_sort(shown.begin(), shown.end(), [](const auto* a, const auto* b) {
        return full_case_fold(a->name) < full_case_fold(b->name);
    });
    picker_guard_ = true;
    picker_->clear();
    picker_->addItem(kPickItem);
    for (const ServiceCatalogItemSummary* service : shown) {
        picker_->addItem(service->display_name(), service->id);
    }
    picker_->setCurrentIndex(0);
    picker_guard_ = false;
}

// Returns a pointer into services_, or null for an id that is not among the active services.
// Callers have to test for null.
const QuoteDialog::ServiceCatalogItemSummary* QuoteDialog::item(const QUuid& id) const
{
    for (const ServiceCatalogItemSummary& service : services_) {
        if (service.id == id) {
            return &service;
        }
    }
    return nullptr;
}

// Copies a catalogue item into the line form without adding a line. Quantity and edit mode stay as
// they are, so picking an item while editing prepares a replacement for the edited line.
void QuoteDialog::pick_item(int index)
{
    if (index <= 0) {
        return;
    }
    const ServiceCatalogItemSummary* chosen = item(picker_->itemData(index).toUuid());
    if (!chosen) {
        return;
    }
    description_->setText(chosen->name);
    // The notes stand in only when the description is missing, not when it is present but empty.
    QString scope = chosen->description.value_or(chosen->notes.value_or(QString()));
    unit_->setCurrentText(chosen->unit);
    // An item that needs a manual price starts at zero, so that the user enters the price.
    const Decimal catalogue_price = chosen->requires_manual_price ? Decimal() : chosen->min_price;
    // Three cases. The first line of a quote may still set the quote's currency to the item's.
    // Later lines take the catalogue price if the currencies match. Otherwise nothing is
    // converted: for a USD item in a TRY quote the price becomes 0, and the catalogue price is
    // written below the scope for reference.
    if (lines_.empty()) {
        const int at = currency_->findText(chosen->currency);
        if (at >= 0) {
            currency_->setCurrentIndex(at);
        }
        list_price_->setValue(catalogue_price.to_double());
    } else if (chosen->currency == currency()) {
        list_price_->setValue(catalogue_price.to_double());
    } else {
        list_price_->setValue(0);
        scope = (scope
            + QStringLiteral("\nKatalog fiyatı: %1 %2.")
                  .arg(chosen->min_price.to_string(), chosen->currency))
                    .trimmed();
    }
    detail_->setPlainText(scope);
    // The catalogue holds the rate as a fraction and the field a percentage: 0.2 becomes 20. The
    // multiplication is done in Decimal, before the conversion to double.
    vat_->setValue((chosen->vat_rate * 100).to_double());
    discount_percent_->setValue(0);
    discount_amount_->setValue(0);
}

// Forgets which line was being edited, so the next add appends. It leaves the fields alone;
// clearing them is up to the callers.
void QuoteDialog::leave_edit_mode()
{
    edit_line_.reset();
    add_line_->setText(kAddLine);
}

// Prepares the form for a line without a catalogue item. The picker goes to -1, which shows it
// blank, where clear_line_form() returns it to the prompt. A line being edited stays in lines_
// unchanged, since edit mode is left first.
void QuoteDialog::custom_line()
{
    leave_edit_mode();
    picker_guard_ = true;
    picker_->setCurrentIndex(-1);
    picker_guard_ = false;
    description_->clear();
    detail_->clear();
    quantity_->setValue(1);
    unit_->setCurrentText(QStringLiteral("İş"));
    list_price_->setValue(0);
    discount_percent_->setValue(0);
    discount_amount_->setValue(0);
    vat_->setValue(20);
    description_->setFocus();
}

// Resets the form after a line was added, updated or removed. The unit is not reset, so the next
// line starts with the unit used last.
void QuoteDialog::clear_line_form()
{
    leave_edit_mode();
    picker_guard_ = true;
    picker_->setCurrentIndex(0);
    picker_guard_ = false;
    description_->clear();
    detail_->clear();
    quantity_->setValue(1);
    list_price_->setValue(0);
    discount_percent_->setValue(0);
    discount_amount_->setValue(0);
    vat_->setValue(20);
}

// Builds a line from the form, lets the pricing function judge it and only then changes lines_. On
// a refusal the form and the edit mode stay as they are, so the user can correct the entry and try
// again.
void QuoteDialog::add_or_update_line()
{
    if (description_->text().trimmed().isEmpty()) {
        dialogs().warning(this, kTitle, QStringLiteral("Hizmet açıklaması girin."));
        return;
    }
    QuoteLineInput input {
        .description = description_->text(),
        .detail = some_text(detail_->toPlainText()),
        .quantity = spin_decimal(*quantity_),
        .unit = unit_->currentText(),
        .list_unit_price = spin_decimal(*list_price_),
        .discount_percent = spin_decimal(*discount_percent_),
        .discount_amount = spin_decimal(*discount_amount_),
        .vat_rate = spin_decimal(*vat_).divide(100, 4, core::Rounding::HalfEven),
    };
    // The link to the service comes from the picker alone, so it survives changes to the
    // description or price. At index 0 or -1 the id and code stay unset, and the table shows
    // "ÖZEL" as the code.
    if (const QVariant data = picker_->currentData();
        picker_->currentIndex() > 0 && data.isValid()) {
        if (const ServiceCatalogItemSummary* chosen = item(data.toUuid())) {
            input.service_item_id = chosen->id;
            input.item_code = chosen->code;
        }
    }
    // The service's own refusals ("İndirim tutarı satır toplamını aşamaz." and the limits).
    try {
        // The result is not used; the call is made for the exception it throws on a line it
        // refuses. This keeps lines that cannot be priced out of lines_.
        ns::calculate_line(input);
    } catch (const core::ErpError& error) {
        dialogs().warning(this, kTitle, error.message());
        return;
    }
    // An update keeps the line's place in the quote. If there is no line to update, the input is
    // appended.
    if (edit_line_ && *edit_line_ < lines_.size()) {
        lines_[*edit_line_] = std::move(input);
    } else {
        lines_.push_back(std::move(input));
    }
    redraw();
    clear_line_form();
}

// Loads a line into the form for editing. lines_ stays untouched until add_or_update_line() writes
// the line back, so leaving the edit mode needs no undo.
void QuoteDialog::edit_line(std::size_t at_line)
{
    if (at_line >= lines_.size()) {
        return;
    }
    const QuoteLineInput line = lines_[at_line];
    edit_line_ = at_line;
    // Without the guard, selecting the item would run pick_item() and bring in catalogue values,
    // while the form has to show the line's own.
    picker_guard_ = true;
    const int at = line.service_item_id ? picker_->findData(*line.service_item_id) : -1;
    // Index 0 is the prompt, so a match has to lie above it. A line without a service, or whose
    // service the picker does not list at the moment, leaves the picker blank.
    picker_->setCurrentIndex(at > 0 ? at : -1);
    picker_guard_ = false;
    description_->setText(line.description);
    detail_->setPlainText(line.detail.value_or(QString()));
    quantity_->setValue(line.quantity.to_double());
    unit_->setCurrentText(line.unit);
    list_price_->setValue(line.list_unit_price.to_double());
    discount_percent_->setValue(line.discount_percent.to_double());
    discount_amount_->setValue(line.discount_amount.to_double());
    vat_->setValue((line.vat_rate * 100).to_double());
    add_line_->setText(kUpdateLine);
    description_->setFocus();
}

void QuoteDialog::remove_line(std::size_t line)
{
    if (line < lines_.size()) {
        lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(line));
    }
    redraw();
    clear_line_form();
}

// Shows lines_ and their sums in the currency selected now. It has to run after each change of
// lines_, because the table and the totals are not updated otherwise.
void QuoteDialog::redraw()
{
    // Set before show_lines(), since the money cells read drawn_currency_ when they are formatted.
    drawn_currency_ = currency();
    table_->show_lines(lines_);
    Decimal list;
    Decimal discount;
    Decimal vat;
    Decimal gross;
    for (const QuoteLineInput& line : lines_) {
        // Sums the calculated values of each line instead of recomputing them from the totals, so
        // the footer agrees with the rows.
        if (const std::optional<CalculatedQuoteLine> p = priced(line)) {
            list += p->list_total;
            discount += p->discount_amount;
            vat += p->vat_amount;
            gross += p->gross_total;
        }
    }
    const QString& c = drawn_currency_;
    totals_->setText(
        unbroken_pieces({ QStringLiteral("Liste: ") + money(list, c),
                            QStringLiteral("İndirim: ") + money(discount, c),
                            QStringLiteral("Hizmet Bedeli: ") + money(list - discount, c),
                            QStringLiteral("KDV: ") + money(vat, c),
                            QStringLiteral("Genel Toplam: ") + money(gross, c) },
            QStringLiteral("   ")));
    fit_totals();
}

void QuoteDialog::keyPressEvent(QKeyEvent* event)
{
    // "Kaydet" is pressed on purpose, never by Enter in a field (Escape still cancels).
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Returning without calling the base class matters: QDialog would click the default button
        // on Enter.
        return;
    }
    QDialog::keyPressEvent(event);
}

// Only observes the resize and passes the event on to the base class, so the viewport still
// handles it.
bool QuoteDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (scroll_ && watched == scroll_->viewport() && event->type() == QEvent::Resize) {
        fit_totals();
    }
    return QDialog::eventFilter(watched, event);
}

void QuoteDialog::fit_totals()
{
    // A wrapped label would give the scrolled content its preferred height (the height for its
    // width), however low the screen; on one line it lets the free texts give up height first,
    // so the table and the totals stay in sight.
    totals_->ensurePolished();
    const int room = scroll_->viewport()->width() - 6;
    const bool wrap = totals_->fontMetrics().horizontalAdvance(totals_->text()) > room;
    // The wrap mode is set only when it changes, because setting it invalidates the layout, and
    // this runs on each resize of the viewport.
    if (wrap != totals_->wordWrap()) {
        totals_->setWordWrap(wrap);
    }
}

// Creates a customer from within the quote and selects it. The customer is stored right away
// through create_party_, so it remains even if the quote is cancelled later.
void QuoteDialog::new_party()
{
    PartyDialog dialog(this, { .suggested_code = suggest_next_party_code(known_codes_) });
    // A refused card comes back with what was typed in it.
    PartySummary created;
    if (!submit_form(dialog, this, Failure::warning(QStringLiteral("Yeni Müşteri")),
            [&](const PartyFormData& form) { created = create_party_(form); })) {
        return;
    }
    // Adding the code here lets a second new customer in the same dialog get a suggestion that
    // takes the first one into account.
    known_codes_.append(created.code);
    offered_.push_back({ created.id, created.code, created.name });
    fill_parties(created.id);
}

// Fills the dialog from an existing quote as the basis for a revision. Number, customer, texts and
// lines are taken over, but the dates start anew from today. Lines keep their stored prices and
// rates and are not refreshed from the catalogue. The caller has to call redraw() afterwards.
void QuoteDialog::load(const SalesQuoteDetails& source)
{
    const ns::SalesQuoteSummary& quote = source.quote;
    // A revision stays with its customer, also one that is passive or removed by now.
    const bool offered = std::any_of(offered_.begin(), offered_.end(),
        [&](const Offered& party) { return party.id == quote.party_id; });
    if (!offered) {
        offered_.push_back({ quote.party_id, quote.party_code, quote.party_name });
    }
    fill_parties(quote.party_id);
    document_no_->setText(quote.document_no);
    // A revision belongs to the number of its source quote, so the number is shown but cannot be
    // edited.
    document_no_->setReadOnly(true);
    const QDate today = screen_now().date();
    quote_date_->setDate(today);
    // Set explicitly, because the handler on quote_date_ does not run when that field already
    // holds today's date.
    valid_until_->setDate(today.addDays(7));
    const int currency = currency_->findText(quote.currency);
    // A currency that is not in the list leaves the box at its current entry; the same goes for
    // the price display below.
    if (currency >= 0) {
        currency_->setCurrentIndex(currency);
    }
    payment_plan_->setCurrentText(quote.payment_plan);
    const int display = price_display_->findData(quote.price_display);
    if (display >= 0) {
        price_display_->setCurrentIndex(display);
    }
    notes_->setPlainText(quote.notes.value_or(QString()));
    terms_->setPlainText(quote.terms.value_or(QString::fromUtf8(ns::DEFAULT_TERMS)));
    lines_.clear();
    for (const ns::SalesQuoteLineSummary& line : source.lines) {
        lines_.push_back({
            .service_item_id = line.service_item_id,
            .item_code = some_text(line.item_code.value_or(QString())),
            .description = line.description,
            .detail = some_text(line.detail.value_or(QString())),
            .quantity = line.quantity,
            .unit = line.unit,
            .list_unit_price = line.list_unit_price,
            .discount_percent = line.discount_percent,
            .discount_amount = line.discount_amount,
            .vat_rate = line.vat_rate,
        });
    }
}

// Reports the first fault found and returns false, or returns true without a message. The lines
// need no check of their own here, as add_or_update_line() has already put the entered ones
// through the pricing. A validity equal to the quote date is accepted.
bool QuoteDialog::check()
{
    const char* fault = nullptr;
    if (party_->currentIndex() < 0 || !party_->currentData().isValid()) {
        fault = "Müşteri seçin.";
    } else if (document_no_->text().trimmed().isEmpty()) {
        fault = ns::kQuoteNoRequiredText;
    } else if (valid_until_->date() < quote_date_->date()) {
        fault = "Son geçerlilik tarihi teklif tarihinden önce olamaz.";
    } else if (lines_.empty()) {
        fault = "En az bir hizmet satırı ekleyin.";
    }
    if (fault) {
        dialogs().warning(this, kTitle, QString::fromUtf8(fault));
        return false;
    }
    return true;
}

// Meant to be read after check() has passed: without a selected customer party_id would be a null
// id. Texts go out as typed, untrimmed, and the currency is the one selected now, even if the
// table was drawn in another.
ns::CreateSalesQuoteCommand QuoteDialog::data() const
{
    return {
        .party_id = party_->currentData().toUuid(),
        .document_no = document_no_->text(),
        .quote_date = quote_date_->date(),
        .valid_until = valid_until_->date(),
        .currency = currency(),
        .payment_plan = payment_plan_->currentText(),
        .price_display = price_display_->currentData().toString(),
        .notes = notes_->toPlainText(),
        .terms = terms_->toPlainText(),
        .lines = lines_,
    };
}

} // namespace erp::presentation
