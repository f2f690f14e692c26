/*
 * Lets the user enter one new invoice and hands it back as plain form data. The constructor builds
 * the header, the entry row, the line table and the totals, and only then connects the signals,
 * because the handlers use widgets from several of these parts. Each added line goes into lines_,
 * the one list that the table, the totals and data() are all made from, and redraw() must follow
 * every change to it. The combo boxes are filled in the order of the option vectors, so a combo
 * index is also a vector index. The save button runs check() first, and the caller then reads
 * data().
 */
#include "presentation/qt/invoices/invoice_dialog.h"

#include "application/common/checks.h"
#include "application/invoices/invoice_pricing.h"
#include "presentation/qt/dialogs.h"
#include "presentation/qt/widgets/date_fields.h"
#include "presentation/qt/widgets/form_dialog.h"
#include "presentation/qt/widgets/formatters.h"
#include "presentation/qt/widgets/line_table.h"
#include "presentation/qt/widgets/money_text.h"
#include "presentation/qt/widgets/number_fields.h"
#include "presentation/qt/widgets/quantity_text.h"
#include "presentation/qt/widgets/screen_kit.h"
#include "presentation/qt/widgets/text_labels.h"
#include "presentation/qt/widgets/widget_builders.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <utility>

namespace erp::presentation {

namespace {

using application::invoices::InvoiceLineAmounts;
using application::invoices::line_amounts;
using core::Decimal;

const QString kTitle = QStringLiteral("Fatura");
// party_changed() looks up an account's currency among these texts; the first one is the choice
// the dialog starts with.
const QStringList kCurrencies = { QStringLiteral("TRY"), QStringLiteral("USD"),
    QStringLiteral("EUR"), QStringLiteral("GBP") };
// The upper limit of both the quantity and the unit price field.
constexpr double kMaximum = 999999999;

// A choice of long names that asks for `characters` of width, not for its longest item's (the
// grid gives it the spare width; the list shows the whole names).
QComboBox* name_choice(int characters, QWidget* parent)
{
    auto* combo = new QComboBox(parent);
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // This count, together with the size policy above, sets the width the box asks for; without
    // the policy a long name could widen the whole dialog.
    combo->setMinimumContentsLength(characters);
    return combo;
}

// A number field of the entry row, as wide as `sample` needs (a value of everyday size): the
// row gives its spare width to the product and warehouse choices.
QDoubleSpinBox* entry_number(QDoubleSpinBox* box, double step, const QString& sample)
{
    box->setSingleStep(step);
    // The sample is only measured for width. It neither limits nor sets the value in the box.
    narrow_number_box(*box, sample);
    return box;
}

// A rate of the entry row: its caption names the unit ("İndirim %"), the field shows the number.
QDoubleSpinBox* rate_box(double start, QWidget* parent)
{
    QDoubleSpinBox* box = percent_spin_box(start, parent);
    box->setSuffix(QString());
    box->setGroupSeparatorShown(true);
    return box;
}

// Fields under their captions: the captions in `row`, the fields in the row below.
void captioned_row(QGridLayout* grid, int row, const QStringList& captions,
    const QList<QWidget*>& fields, QWidget* parent)
{
    // The captions may be fewer than the fields. The entry row passes seven captions for eight
    // fields, so its last one, the add button, gets none.
    for (int column = 0; column < fields.size(); ++column) {
        if (column < captions.size()) {
            grid->addWidget(field_caption(captions[column], fields[column], parent), row, column);
        }
        // A call with row 0 fills grid rows 0 and 1, which is why build_header() goes on at row 2.
        grid->addWidget(fields[column], row + 1, column);
    }
}

// A figure under the lines: the caption over its right-aligned value.
QLabel* total_card(QHBoxLayout* row, const QString& caption, int point_size, int weight)
{
    const Card card = card_widget();
    card.layout->setContentsMargins(14, 8, 14, 8);
    card.layout->addWidget(plain_label(caption, card.frame));
    // The zero is a placeholder that the first redraw() replaces with a figure in the chosen
    // currency. The label is returned so that the caller can keep it for those updates.
    QLabel* value = text_label(money_text(Decimal(0), QStringLiteral("TRY"), MoneyStyle::Symbol),
        point_size, weight, false, card.frame);
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    card.layout->addWidget(value);
    row->addWidget(card.frame);
    return value;
}

} // namespace

// Any type other than the sales one is titled as a purchase invoice.
QString InvoiceDialog::type_title(const QString& invoice_type)
{
    return invoice_type == QLatin1String(application::invoices::kSalesInvoice)
        ? QStringLiteral("Satış Faturası")
        : QStringLiteral("Alış Faturası");
}

InvoiceDialog::InvoiceDialog(const QString& invoice_type, std::vector<InvoicePartyOption> parties,
    std::vector<InvoiceProductOption> products, std::vector<InvoiceWarehouseOption> warehouses,
    QWidget* parent)
    : QDialog(parent)
    , invoice_type_(invoice_type)
    , parties_(std::move(parties))
    , products_(std::move(products))
    , warehouses_(std::move(warehouses))
{
    const QString title = type_title(invoice_type_);
    // The check passed here decides whether saving may go on: when it returns false, the dialog
    // stays open with the entries as they are.
    const FormDialog frame = form_dialog(*this, QStringLiteral("Yeni ") + title, title,
        QStringLiteral("Fatura kaydedildiğinde cari hesap ve stok hareketleri aynı işlem içinde "
                       "oluşturulur."),
        QStringLiteral("Faturayı Kaydet"), 920, [this] { return check(); });
    resize(1100, 720);
    setMinimumSize(920, 620);
    frame.layout->setContentsMargins(18, 18, 18, 18);
    frame.layout->setSpacing(12);
    // The invoice's heading is larger than the frame's.
    if (auto* heading = qobject_cast<QLabel*>(frame.layout->itemAt(0)->widget())) {
        heading->setStyleSheet(QStringLiteral("font-size: 20pt; font-weight: 700;"));
    }

    frame.form->addRow(build_header());
    // The position of the buttons is looked up for each insertion, since every inserted part
    // pushes them down by one. Inserting before them each time leaves the parts in the order of
    // the calls: entry row, lines, totals, buttons.
    const auto before_buttons = [&frame] { return frame.layout->indexOf(frame.buttons); };
    frame.layout->insertWidget(before_buttons(), build_entry_row());
    // The stretch of 1 gives spare height to the line table, so enlarging the window shows more
    // lines.
    frame.layout->insertWidget(before_buttons(), build_lines(), 1);
    frame.layout->insertLayout(before_buttons(), build_totals());

    // Connected after all parts exist. Adding the first item to an empty combo box already changes
    // its index, and product_changed() would then run before unit_ and the price fields were
    // created.
    connect(product_, &QComboBox::currentIndexChanged, this, &InvoiceDialog::product_changed);
    connect(party_, &QComboBox::currentIndexChanged, this, &InvoiceDialog::party_changed);
    connect(invoice_date_, &QDateEdit::dateChanged, this, &InvoiceDialog::invoice_date_changed);
    // The checkbox only switches the date field on and off; data() looks at the checkbox itself to
    // decide whether a due date is given.
    connect(has_due_date_, &QCheckBox::toggled, due_date_, &QWidget::setEnabled);
    // The currency affects how amounts are written, so a new choice rewrites the table and the
    // totals. The numbers themselves are not converted.
    connect(currency_, &QComboBox::currentIndexChanged, this, &InvoiceDialog::redraw);

    // The first product and account were selected before the signals were connected, so their
    // handlers are called by hand. The redraw() stays necessary after party_changed(), which
    // triggers one only if it actually changes the currency.
    product_changed();
    party_changed();
    redraw();
    party_->setFocus();
}

QWidget* InvoiceDialog::build_header()
{
    const Card header = card_widget(this);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(14);
    grid->setVerticalSpacing(8);
    header.layout->addLayout(grid);
    party_ = name_choice(24, header.frame);
    // Items are added in vector order, without sorting, because party_changed(), check() and
    // data() use the combo index to find the account in parties_.
    for (const InvoicePartyOption& party : parties_) {
        party_->addItem(party.display_name());
    }
    document_no_ = new QLineEdit(header.frame);
    document_no_->setPlaceholderText(QStringLiteral("Fatura / belge numarası"));
    document_no_->setMaxLength(application::invoices::kMaxDocumentNoChars);
    // Both date fields start from this one value, so they agree even if the dialog is opened
    // around midnight.
    const QDate today = screen_now().date();
    invoice_date_ = calendar_date_edit(today, header.frame);
    currency_ = new QComboBox(header.frame);
    currency_->addItems(kCurrencies);
    captioned_row(grid, 0,
        { QStringLiteral("Cari Hesap *"), QStringLiteral("Fatura No *"),
            QStringLiteral("Fatura Tarihi *"), QStringLiteral("Para Birimi *") },
        { party_, document_no_, invoice_date_, currency_ }, header.frame);
    has_due_date_ = new QCheckBox(QStringLiteral("Vade tarihi"), header.frame);
    due_date_ = calendar_date_edit(today, header.frame);
    // Matches the checkbox, which starts unchecked and sends no signal until it is toggled.
    due_date_->setEnabled(false);
    grid->addWidget(has_due_date_, 2, 0);
    grid->addWidget(due_date_, 2, 1);
    notes_ = new QPlainTextEdit(header.frame);
    grid->addWidget(field_caption(QStringLiteral("Not"), notes_, header.frame), 3, 0);
    notes_->setPlaceholderText(QStringLiteral("Fatura notu (isteğe bağlı)"));
    notes_->setMaximumHeight(80);
    // Tab moves on to the next field here and does not put a tab character into the note.
    notes_->setTabChangesFocus(true);
    // The note spans all four columns of the header.
    grid->addWidget(notes_, 4, 0, 1, 4);
    grid->setColumnStretch(0, 2);
    grid->setColumnStretch(1, 1);
    return header.frame;
}

QWidget* InvoiceDialog::build_entry_row()
{
    const Card entry = card_widget(this);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(7);
    entry.layout->addLayout(grid);
    product_ = name_choice(8, entry.frame);
    // As with the accounts, the order must stay that of products_, and the same holds for the
    // warehouses below; add_line() finds the chosen ones by index.
    for (const InvoiceProductOption& product : products_) {
        product_->addItem(product.display_name());
    }
    warehouse_ = name_choice(8, entry.frame);
    for (const InvoiceWarehouseOption& warehouse : warehouses_) {
        warehouse_->addItem(warehouse.display_name());
    }
    quantity_ = entry_number(
        quantity_spin_box(0, kMaximum, 1, entry.frame), 0.0001, QStringLiteral("9.999,9999"));
    // The unit is shown but cannot be edited; it follows the chosen product.
    unit_ = plain_label(QStringLiteral("—"), entry.frame);
    unit_->setAlignment(Qt::AlignCenter);
    unit_->setMinimumWidth(48);
    unit_price_ = entry_number(
        unit_price_spin_box(0, kMaximum, 0, entry.frame), 0.0001, QStringLiteral("99.999,9999"));
    discount_ = entry_number(rate_box(0, entry.frame), 0.01, QStringLiteral("100,00"));
    // The 20 is just a starting value, overwritten by the product's own rate as soon as
    // product_changed() runs for a valid product.
    vat_ = entry_number(rate_box(20, entry.frame), 0.01, QStringLiteral("100,00"));
    auto* add = primary_button(
        QStringLiteral("+ Satır Ekle"), [this] { add_line(); }, entry.frame);
    add->setMinimumHeight(36);
    // Push buttons inside a QDialog are auto-default unless told otherwise, which would let Enter
    // press this one from elsewhere in the dialog.
    add->setAutoDefault(false);
    captioned_row(grid, 0,
        { QStringLiteral("Ürün *"), QStringLiteral("Depo *"), QStringLiteral("Miktar *"),
            QStringLiteral("Birim"), QStringLiteral("Birim Fiyat *"), QStringLiteral("İndirim %"),
            QStringLiteral("KDV %") },
        { product_, warehouse_, quantity_, unit_, unit_price_, discount_, vat_, add }, entry.frame);
    // Enter in the row adds the typed line, never saves the invoice.
    line_entry_row({ product_, warehouse_, quantity_, unit_price_, discount_, vat_ }, add);
    // The names take twice the spare width of the quantity and the price; the two rates
    // (at most 100) keep the width their values need.
    grid->setColumnStretch(0, 2);
    // Column 1 is the warehouse, and columns 2 and 4 below are the quantity and the unit price.
    // These numbers follow the field order passed to captioned_row(), so a new field in the middle
    // shifts them.
    grid->setColumnStretch(1, 2);
    for (int column : { 2, 4 }) {
        grid->setColumnStretch(column, 1);
    }
    return entry.frame;
}

QWidget* InvoiceDialog::build_lines()
{
    // The columns read from EnteredLine, which holds copies of the chosen product and warehouse.
    // The amount columns capture the dialog, so they use the currency chosen at the moment of
    // drawing, not the one in force when the line was added.
    table_ = new LineTable<EnteredLine>(
        {
            { QStringLiteral("Ürün"),
                [](const EnteredLine& l) { return l.product.display_name(); } },
            { QStringLiteral("Depo"),
                [](const EnteredLine& l) { return l.warehouse.display_name(); } },
            { QStringLiteral("Miktar"),
                [](const EnteredLine& l) { return quantity_text(l.form.quantity); }, true },
            { QStringLiteral("Birim"), [](const EnteredLine& l) { return l.product.unit_code; },
                true },
            { QStringLiteral("Birim Fiyat"),
                [this](const EnteredLine& l) { return money(l.form.unit_price, 4); }, true },
            { QStringLiteral("İndirim"),
                [](const EnteredLine& l) { return percent(l.form.discount_rate); }, true },
            { QStringLiteral("KDV"), [](const EnteredLine& l) { return percent(l.form.vat_rate); },
                true },
            { QStringLiteral("Satır Toplamı"),
                [this](const EnteredLine& l) {
                    // The line total is not kept in the line but worked out with the same function
                    // redraw() uses, so a row and the totals below it come from one calculation.
                    return money(line_amounts(
                        l.form.quantity, l.form.unit_price, l.form.discount_rate, l.form.vat_rate)
                                     .line_total);
                },
                true },
        },
        { 0, 1 }, { QStringLiteral("Sil") }, this);
    // The second argument is the position in lines_. It matches because redraw() refills the table
    // from lines_ after each addition or removal.
    table_->on_button([this](int, std::size_t line) { remove_line(line); });
    return table_->table();
}

QLayout* InvoiceDialog::build_totals()
{
    auto* totals = new QHBoxLayout;
    // The leading stretch pushes the four cards to the right.
    totals->addStretch(1);
    subtotal_ = total_card(totals, QStringLiteral("Ara Toplam"), 13, 700);
    discount_total_ = total_card(totals, QStringLiteral("İndirim"), 13, 700);
    vat_total_ = total_card(totals, QStringLiteral("KDV"), 13, 700);
    grand_total_ = total_card(totals, QStringLiteral("Genel Toplam"), 16, 800);
    return totals;
}

// Falls back to TRY when the combo box has no text, so amounts can always be formatted with some
// currency.
QString InvoiceDialog::currency() const
{
    const QString code = currency_->currentText();
    return code.isEmpty() ? QStringLiteral("TRY") : code;
}

QString InvoiceDialog::money(const Decimal& value, int decimals) const
{
    return money_text(value, currency(), MoneyStyle::Symbol, decimals);
}

// Takes unit, price and VAT rate from the chosen product, replacing whatever was typed in those
// fields; quantity, discount and warehouse are kept. With no valid choice only the unit is cleared
// to a dash.
void InvoiceDialog::product_changed()
{
    const int index = product_->currentIndex();
    if (index < 0 || index >= static_cast<int>(products_.size())) {
        unit_->setText(QStringLiteral("—"));
        return;
    }
    const InvoiceProductOption& product = products_[static_cast<std::size_t>(index)];
    unit_->setText(product.unit_code);
    const bool sales = invoice_type_ == QLatin1String(application::invoices::kSalesInvoice);
    // A sales invoice proposes the product's sales price, a purchase invoice its purchase price.
    // It is only a proposal: add_line() takes what the field holds by then.
    unit_price_->setValue((sales ? product.sales_price : product.purchase_price).to_double());
    vat_->setValue(product.vat_rate.to_double());
}

// Proposes the account's currency, which the user may still change. Lines already entered keep
// their numbers and are only rewritten with the new currency.
void InvoiceDialog::party_changed()
{
    const int index = party_->currentIndex();
    if (index < 0 || index >= static_cast<int>(parties_.size())) {
        return;
    }
    const int currency = currency_->findText(parties_[static_cast<std::size_t>(index)].currency);
    // findText returns -1 for a currency that is not offered, and the present choice then stays.
    if (currency >= 0) {
        currency_->setCurrentIndex(currency);
    }
}

// Moves the due date forward when the invoice date passes it, even while the field is disabled.
// With a due date of 10 March, an invoice date of 20 March moves it to 20 March; one of 5 March
// leaves it alone.
void InvoiceDialog::invoice_date_changed()
{
    if (due_date_->date() < invoice_date_->date()) {
        due_date_->setDate(invoice_date_->date());
    }
}

// Turns the entry row into a line at the end of lines_. A failed test shows a warning and leaves
// both the row and the list untouched. The same product may be added again and then makes a
// separate line, not a larger quantity.
void InvoiceDialog::add_line()
{
    const int product = product_->currentIndex();
    const int warehouse = warehouse_->currentIndex();
    // An empty combo box has index -1, so this also covers a dialog opened without products or
    // warehouses.
    if (product < 0 || product >= static_cast<int>(products_.size()) || warehouse < 0
        || warehouse >= static_cast<int>(warehouses_.size())) {
        dialogs().warning(this, kTitle, QStringLiteral("Ürün ve depo seçilmelidir."));
        return;
    }
    // Read as a Decimal once, so the value tested here is the one stored in the line.
    const Decimal quantity = spin_decimal(*quantity_);
    if (quantity.is_zero()) {
        dialogs().warning(
            this, kTitle, QString::fromUtf8(application::common::kQuantityNotPositiveText));
        return;
    }
    const InvoiceProductOption& chosen = products_[static_cast<std::size_t>(product)];
    const InvoiceWarehouseOption& store = warehouses_[static_cast<std::size_t>(warehouse)];
    // The options are copied for display, while the form part carries only ids and numbers; data()
    // passes on the form part alone.
    lines_.push_back({ chosen, store,
        InvoiceLineFormData { .product_id = chosen.id,
            .warehouse_id = store.id,
            .quantity = quantity,
            .unit_price = spin_decimal(*unit_price_),
            .discount_rate = spin_decimal(*discount_),
            .vat_rate = spin_decimal(*vat_) } });
    redraw();
    // Only the quantity goes back to 1. Product, warehouse, price and rates stay, ready for a
    // similar line.
    quantity_->setValue(1);
}

// A position outside the list is ignored; otherwise the later lines move up by one and the redraw
// gives the table their new positions.
void InvoiceDialog::remove_line(std::size_t line)
{
    if (line < lines_.size()) {
        lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(line));
        redraw();
    }
}

// Recalculates everything from lines_ rather than adjusting the old totals, so additions, removals
// and currency changes all share this one path and no difference can build up.
void InvoiceDialog::redraw()
{
    table_->show_lines(lines_);
    Decimal subtotal;
    Decimal discount;
    Decimal vat;
    Decimal total;
    for (const EnteredLine& line : lines_) {
        const InvoiceLineAmounts amounts = line_amounts(
            line.form.quantity, line.form.unit_price, line.form.discount_rate, line.form.vat_rate);
        // The subtotal sums the gross amounts, before discount; the discount is shown in its own
        // card, and the grand total sums the finished line totals.
        subtotal += amounts.gross_amount;
        discount += amounts.discount_amount;
        vat += amounts.vat_amount;
        total += amounts.line_total;
    }
    subtotal_->setText(money(subtotal));
    discount_total_->setText(money(discount));
    vat_total_->setText(money(vat));
    grand_total_->setText(money(total));
}

// Stops at the first failed test, so the user sees one warning at a time. A line still being typed
// in the entry row does not count; it must have been added.
bool InvoiceDialog::check()
{
    const int party = party_->currentIndex();
    if (party < 0 || party >= static_cast<int>(parties_.size())) {
        dialogs().warning(this, kTitle, QStringLiteral("Cari hesap seçilmelidir."));
        return false;
    }
    // Trimmed as in data(), so a number made only of spaces is refused here and not handed over as
    // an empty text.
    if (document_no_->text().trimmed().isEmpty()) {
        dialogs().warning(
            this, kTitle, QString::fromUtf8(application::invoices::kDocumentNoRequiredText));
        document_no_->setFocus();
        return false;
    }
    if (lines_.empty()) {
        dialogs().warning(this, kTitle, QStringLiteral("En az bir ürün satırı eklenmelidir."));
        return false;
    }
    return true;
}

InvoiceFormData InvoiceDialog::data() const
{
    // With no valid account the form gets a null id. After an accepted dialog this does not arise,
    // because check() has tested the same condition.
    const int party = party_->currentIndex();
    InvoiceFormData form { .invoice_type = invoice_type_,
        .party_id = party >= 0 && party < static_cast<int>(parties_.size())
            ? parties_[static_cast<std::size_t>(party)].id
            : QUuid(),
        .document_no = document_no_->text().trimmed(),
        .invoice_date = invoice_date_->date(),
        .due_date = has_due_date_->isChecked() ? std::optional(due_date_->date()) : std::nullopt,
        .currency = currency_->currentText(),
        .notes = optional_text(notes_->toPlainText()) };
    form.lines.reserve(lines_.size());
    for (const EnteredLine& line : lines_) {
        form.lines.push_back(line.form);
    }
    return form;
}

} // namespace erp::presentation
