#include "presentation/qt/orders/order_dialog.h"

#include "presentation/qt/dialogs.h"
#include "presentation/qt/widgets/date_fields.h"
#include "presentation/qt/widgets/form_dialog.h"
#include "presentation/qt/widgets/formatters.h"
#include "presentation/qt/widgets/line_editor.h"
#include "presentation/qt/widgets/money_text.h"
#include "presentation/qt/widgets/screen_kit.h"
#include "presentation/qt/widgets/widget_builders.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QTableWidget>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace erp::presentation {

using application::backoffice::CreateOrderCommand;
using application::backoffice::OrderLineInput;
using core::Decimal;

namespace {

const QString kTitle = QStringLiteral("Sipariş");
constexpr int kDocumentNoLimit = 50; // the column's length
constexpr double kMaximum = 999'999'999;

// The cells of an entered line: what the table shows, then what it carries unseen.
enum LineCell : std::size_t {
    kProduct, // the product id; shows its code
    kDescription,
    kQuantityText,
    kUnitPriceText,
    kAmount,
    kRemove,
    kQuantity,
    kUnitPrice,
};

Decimal amount_of(const LineEditor::Line& line)
{
    return line[kQuantity].number * line[kUnitPrice].number;
}

QDoubleSpinBox* four_place_box(double minimum, double start, QWidget* parent)
{
    auto* box = new QDoubleSpinBox(parent);
    box->setDecimals(4);
    box->setRange(minimum, kMaximum);
    box->setGroupSeparatorShown(true);
    box->setValue(start);
    return box;
}

// A label of the entry row, naming its field for the keyboard and for assistive tools.
QLabel* entry_label(const QString& text, QWidget* field, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setBuddy(field);
    return label;
}

} // namespace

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

OrderDialog::OrderDialog(const QString& order_type, const std::vector<LookupOption>& parties,
    const std::vector<LookupOption>& products, QWidget* parent)
    : QDialog(parent)
    , order_type_(order_type)
    , products_(products)
{
    const bool purchase = order_type == QLatin1String("purchase");
    const FormDialog frame = form_dialog(*this,
        purchase ? QStringLiteral("Yeni Satın Alma Siparişi") : QStringLiteral("Yeni Satış Siparişi"),
        {}, {}, QStringLiteral("Kaydet"), 640, [this] { return complete(); });
    resize(980, 720);

    party_ = new QComboBox(this);
    for (const LookupOption& party : parties) {
        party_->addItem(party.display_name(), party.id);
    }
    document_no_ = new QLineEdit(this);
    document_no_->setPlaceholderText(QStringLiteral("Örn. SAT-2026-0001"));
    document_no_->setMaxLength(kDocumentNoLimit);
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
    for (const LookupOption& product : products_) {
        product_->addItem(product.display_name(), product.id);
    }
    quantity_ = four_place_box(0.0001, 1, this);
    unit_price_ = four_place_box(0, 0, this);
    auto* add = normal_button(QStringLiteral("+ Satır Ekle"), [this] { add_line(); }, this);
    add->setAutoDefault(false);
    auto* entry = new QHBoxLayout;
    entry->addWidget(entry_label(QStringLiteral("Ürün:"), product_, this));
    entry->addWidget(product_, 1);
    entry->addWidget(entry_label(QStringLiteral("Miktar:"), quantity_, this));
    entry->addWidget(quantity_);
    entry->addWidget(entry_label(QStringLiteral("Birim Fiyat:"), unit_price_, this));
    entry->addWidget(unit_price_);
    entry->addWidget(add);
    frame.layout->insertLayout(frame.layout->indexOf(frame.buttons), entry);

    using Line = LineEditor::Line;
    const auto shown = [](QString header, std::function<QString(const Line&)> text) {
        return LineEditor::Column {
            .header = std::move(header), .kind = LineEditor::Kind::Shown, .computed = std::move(text)
        };
    };
    const auto computed = [](QString header, std::function<QString(const Line&)> text) {
        return LineEditor::Column { .header = std::move(header),
            .kind = LineEditor::Kind::Computed,
            .computed = std::move(text) };
    };
    const LineEditor::Column carried { .kind = LineEditor::Kind::Shown, .hidden = true };
    std::vector<LineEditor::Column> columns {
        shown(QStringLiteral("Ürün"), [this](const Line& l) { return product_code(l[kProduct].text); }),
        shown(QStringLiteral("Açıklama"), {}),
        computed(QStringLiteral("Miktar"), [](const Line& l) { return quantity(l[kQuantity].number); }),
        computed(QStringLiteral("Birim Fiyat"),
            [this](const Line& l) {
                return money_text(l[kUnitPrice].number, currency(), MoneyStyle::Shared);
            }),
        computed(QStringLiteral("Tutar"),
            [this](const Line& l) { return money_text(amount_of(l), currency(), MoneyStyle::Shared); }),
        LineEditor::Column { .kind = LineEditor::Kind::Actions,
            .actions = { { QStringLiteral("Sil"), [this](int row) { lines_->remove_line(row); } } } },
        carried,
        carried,
    };
    lines_ = new LineEditor(
        std::move(columns), kDescription,
        [this](const std::vector<Line>& lines) {
            Decimal total;
            for (const Line& line : lines) {
                total += amount_of(line);
            }
            return QStringLiteral("Genel Toplam: ")
                + money_text(total, currency(), MoneyStyle::Shared);
        },
        {}, {}, this);
    // Rows as high as their "Sil" button.
    lines_->table()->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    lines_->totals_label()->setStyleSheet(QStringLiteral("font-size: 14pt; font-weight: 700;"));
    frame.layout->insertWidget(frame.layout->indexOf(frame.buttons), lines_, 1);

    connect(product_, &QComboBox::currentIndexChanged, this, [this] { propose_price(); });
    propose_price();
    party_->setFocus();
}

QString OrderDialog::currency() const
{
    return currency_->currentText();
}

QString OrderDialog::product_code(const QString& product_id) const
{
    for (const LookupOption& product : products_) {
        if (product.id.toString(QUuid::WithoutBraces) == product_id) {
            return product.code;
        }
    }
    return {};
}

void OrderDialog::propose_price()
{
    const int index = product_->currentIndex();
    const Decimal price = index < 0
        ? Decimal()
        : proposed_price(products_[static_cast<std::size_t>(index)].extra, order_type_);
    unit_price_->setValue(price.to_double());
}

void OrderDialog::add_line()
{
    const int index = product_->currentIndex();
    if (index < 0) {
        return;
    }
    const LookupOption& product = products_[static_cast<std::size_t>(index)];
    LineEditor::Line line(kUnitPrice + 1);
    line[kProduct].text = product.id.toString(QUuid::WithoutBraces);
    line[kDescription].text = product.name;
    line[kQuantity].number = spin_decimal(*quantity_);
    line[kUnitPrice].number = spin_decimal(*unit_price_);
    lines_->add_line(line);
}

bool OrderDialog::complete()
{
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
    if (lines_->line_count() == 0) {
        return refuse("En az bir satır ekleyin.", product_);
    }
    return true;
}

CreateOrderCommand OrderDialog::order_command() const
{
    std::vector<OrderLineInput> lines;
    for (const LineEditor::Line& line : lines_->lines()) {
        lines.push_back({ .product_id = QUuid::fromString(line[kProduct].text),
            .description = line[kDescription].text,
            .quantity = line[kQuantity].number,
            .unit_price = line[kUnitPrice].number });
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
