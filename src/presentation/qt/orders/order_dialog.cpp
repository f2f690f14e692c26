/*
 * Composes a new order in memory and gives it out as one command. Choosing a product puts its
 * proposed price in the entry row, add_line() turns that row into an element of lines_, and
 * redraw() paints the table and the total from lines_. complete() is given to the form frame as
 * its check, and data() collects the fields and lines afterwards. The product box and products_
 * must keep the same order, because the index in the box is used to look up the product.
 */
#include "presentation/qt/orders/order_dialog.h"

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

#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace erp::presentation {

using application::backoffice::CreateOrderCommand;
using application::backoffice::OrderLineInput;
using core::Decimal;

namespace {

const QString kTitle = QStringLiteral("Sipariş");
constexpr int kDocumentNoLimit = 50; // the column's length
constexpr double kMaximum = 999'999'999;

Decimal amount_of(const OrderLineInput& line)
{
    return line.quantity * line.unit_price;
}

} // namespace

// Splits at the first bar: "12.50|19.90" proposes 12.50 for "purchase" and 19.90 for every other
// type. A text without a bar proposes 0 even if it is a number itself, since nothing tells which
// of the two prices it would be.
Decimal OrderDialog::proposed_price(const QString& extra, const QString& order_type)
{
    const qsizetype bar = extra.indexOf(QLatin1Char('|'));
    if (bar < 0) {
        return {};
    }
    const QString part
        = order_type == QLatin1String("purchase") ? extra.left(bar) : extra.mid(bar + 1);
    return Decimal::try_parse(part).value_or(Decimal());
}

// The order of steps matters. propose_price() and redraw() use the product, price and currency
// fields, the table and the total label, so they are called at the end, when all of these exist.
// The check handed to form_dialog reads fields that are still null at that moment, so it must not
// run before the constructor is done.
OrderDialog::OrderDialog(const QString& order_type, const std::vector<LookupOption>& parties,
    const std::vector<LookupOption>& products, QWidget* parent)
    : QDialog(parent)
    , order_type_(order_type)
    , products_(products)
{
    const bool purchase = order_type == QLatin1String("purchase");
    const FormDialog frame = form_dialog(*this,
        purchase ? QStringLiteral("Yeni Satın Alma Siparişi")
                 : QStringLiteral("Yeni Satış Siparişi"),
        {}, {}, QStringLiteral("Kaydet"), 640, [this] { return complete(); });
    resize(980, 720);

    party_ = new QComboBox(this);
    for (const LookupOption& party : parties) {
        party_->addItem(party.display_name(), party.id);
    }
    document_no_ = new QLineEdit(this);
    document_no_->setPlaceholderText(QStringLiteral("Örn. SAT-2026-0001"));
    document_no_->setMaxLength(kDocumentNoLimit);
    // Read once, so both dates start from the same day: an order dated 1 March proposes delivery
    // on 8 March.
    const QDate today = screen_now().date();
    order_date_ = calendar_date_edit(today, this);
    delivery_date_ = calendar_date_edit(today.addDays(7), this);
    currency_ = new QComboBox(this);
    currency_->addItems({ QStringLiteral("TRY"), QStringLiteral("USD"), QStringLiteral("EUR"),
        QStringLiteral("GBP") });
    notes_ = description_edit(70, this);

    frame.form->addRow(QStringLiteral("Cari Hesap:"), party_);
    frame.form->addRow(QStringLiteral("Sipariş No:"), document_no_);
    frame.form->addRow(QStringLiteral("Tarih:"), order_date_);
    frame.form->addRow(QStringLiteral("Teslim Tarihi:"), delivery_date_);
    frame.form->addRow(QStringLiteral("Para Birimi:"), currency_);
    frame.form->addRow(QStringLiteral("Not:"), notes_);

    product_ = new QComboBox(this);
    // Fills the box from products_ without sorting, skipping or adding a placeholder, so row i is
    // products_[i]. propose_price() and add_line() rely on that.
    for (const LookupOption& product : products_) {
        product_->addItem(product.display_name(), product.id);
    }
    quantity_ = quantity_spin_box(0.0001, kMaximum, 1, this);
    unit_price_ = unit_price_spin_box(0, kMaximum, 0, this);
    auto* add = normal_button(
        QStringLiteral("+ Satır Ekle"), [this] { add_line(); }, this);
    // Push buttons in a QDialog are auto-default unless told otherwise, which would let this one
    // take over as the dialog's default button.
    add->setAutoDefault(false);
    auto* entry = new QHBoxLayout;
    entry->addWidget(field_caption(QStringLiteral("Ürün:"), product_, this));
    entry->addWidget(product_, 1);
    entry->addWidget(field_caption(QStringLiteral("Miktar:"), quantity_, this));
    entry->addWidget(quantity_);
    entry->addWidget(field_caption(QStringLiteral("Birim Fiyat:"), unit_price_, this));
    entry->addWidget(unit_price_);
    entry->addWidget(add);
    // Enter in the row adds the typed line, never saves the order.
    line_entry_row({ product_, quantity_, unit_price_ }, add);
    // The position of the buttons is looked up again for each insertion, so the entry row, the
    // table and the total end up above them in that order.
    frame.layout->insertLayout(frame.layout->indexOf(frame.buttons), entry);

    table_ = new LineTable<EnteredLine>(
        {
            { QStringLiteral("Ürün"), [](const EnteredLine& l) { return l.product.code; } },
            { QStringLiteral("Açıklama"), [](const EnteredLine& l) { return l.line.description; } },
            { QStringLiteral("Miktar"),
                [](const EnteredLine& l) { return quantity(l.line.quantity); }, true },
            { QStringLiteral("Birim Fiyat"),
                [this](const EnteredLine& l) {
                    return money_text(l.line.unit_price, drawn_currency_, MoneyStyle::Shared);
                },
                true },
            { QStringLiteral("Tutar"),
                [this](const EnteredLine& l) {
                    return money_text(amount_of(l.line), drawn_currency_, MoneyStyle::Shared);
                },
                true },
        },
        { 1 }, { QStringLiteral("Sil") }, this);
    // The button's index is ignored because "Sil" is the only button a row has.
    table_->on_button([this](int, std::size_t line) { remove_line(line); });
    frame.layout->insertWidget(frame.layout->indexOf(frame.buttons), table_->table(), 1);
    total_ = new QLabel(this);
    total_->setTextFormat(Qt::PlainText);
    total_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    total_->setStyleSheet(QStringLiteral("font-size: 14pt; font-weight: 700;"));
    frame.layout->insertWidget(frame.layout->indexOf(frame.buttons), total_);

    // Connected after the box is filled: the first addItem() on an empty box already selects row 0
    // and signals it. The product selected at the start therefore gets its price from the direct
    // call that follows.
    connect(product_, &QComboBox::currentIndexChanged, this, [this] { propose_price(); });
    propose_price();
    redraw();
    party_->setFocus();
}

QString OrderDialog::currency() const
{
    return currency_->currentText();
}

// Replaces whatever is in the price field, so a price typed by hand is lost when another product
// is chosen. With no product the index is -1 and the price becomes 0.
void OrderDialog::propose_price()
{
    const int index = product_->currentIndex();
    const Decimal price = index < 0
        ? Decimal()
        : proposed_price(products_[static_cast<std::size_t>(index)].extra, order_type_);
    unit_price_->setValue(price.to_double());
}

// Does nothing while no product is selected. Adding the same product twice makes two separate
// lines; quantities are not merged. The entry row keeps its values afterwards, and the line's
// description is the product's name.
void OrderDialog::add_line()
{
    const int index = product_->currentIndex();
    if (index < 0) {
        return;
    }
    const LookupOption& product = products_[static_cast<std::size_t>(index)];
    lines_.push_back({ product,
        { .product_id = product.id,
            .description = product.name,
            .quantity = spin_decimal(*quantity_),
            .unit_price = spin_decimal(*unit_price_) } });
    redraw();
}

void OrderDialog::remove_line(std::size_t line)
{
    if (line < lines_.size()) {
        lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(line));
        redraw();
    }
}

// Must follow every change of lines_, as nothing else updates the table or the total. The total is
// summed afresh instead of being adjusted: 2 at 10 and 3 at 5 give 35, and no lines give 0.
void OrderDialog::redraw()
{
    // Set before the table is filled, because its two price columns read this member when a cell
    // is drawn. Cells and total then name the same currency.
    drawn_currency_ = currency();
    table_->show_lines(lines_);
    Decimal total;
    for (const EnteredLine& entered : lines_) {
        total += amount_of(entered.line);
    }
    total_->setText(
        QStringLiteral("Genel Toplam: ") + money_text(total, drawn_currency_, MoneyStyle::Shared));
}

// Stops at the first thing missing, so the user sees one warning at a time. A number made only of
// blanks counts as missing.
bool OrderDialog::complete()
{
    // Returns false so that a check can warn, move the focus and refuse in one statement. The
    // texts are plain char literals with Turkish letters, hence the explicit UTF-8 decoding.
    const auto refuse = [this](const char* text, QWidget* field) {
        dialogs().warning(this, kTitle, QString::fromUtf8(text));
        field->setFocus();
        return false;
    };
    if (party_->currentIndex() < 0) {
        return refuse("Cari hesap seçin.", party_);
    }
    if (document_no_->text().trimmed().isEmpty()) {
        return refuse("Belge numarası girin.", document_no_);
    }
    if (lines_.empty()) {
        return refuse("En az bir satır ekleyin.", product_);
    }
    return true;
}

// Meant to be read once complete() has accepted the form: with no party selected the id would be a
// null UUID. Only the line part of each entry is copied, the product kept beside it for display
// stays behind, and the dialog itself is unchanged.
CreateOrderCommand OrderDialog::data() const
{
    std::vector<OrderLineInput> lines;
    lines.reserve(lines_.size());
    for (const EnteredLine& entered : lines_) {
        lines.push_back(entered.line);
    }
    return CreateOrderCommand {
        .order_type = order_type_,
        .party_id = party_->currentData().toUuid(),
        .document_no = document_no_->text(),
        .order_date = order_date_->date(),
        .delivery_date = delivery_date_->date(),
        .currency = currency(),
        .notes = notes_->toPlainText(),
        .lines = std::move(lines),
    };
}

} // namespace erp::presentation
