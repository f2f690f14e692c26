#pragma once

#include "application/invoices/invoice_records.h"
#include "presentation/qt/invoices/invoice_forms.h"

#include <QDialog>
#include <QString>
#include <vector>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QDoubleSpinBox;
class QLabel;
class QLayout;
class QLineEdit;
class QPlainTextEdit;

namespace erp::presentation {

template <typename Line> class LineTable;

// "Yeni Satış Faturası" / "Yeni Alış Faturası": the header of one new invoice and its product
// lines, entered one by one in the entry row. Every line and the totals are priced with the
// invoice area's own line_amounts, the function its service stores the invoice with, so what
// the dialog shows is what is stored. It writes nothing; the page saves what data() gives.
class InvoiceDialog : public QDialog {
    Q_OBJECT

public:
    using InvoicePartyOption = application::invoices::InvoicePartyOption;
    using InvoiceProductOption = application::invoices::InvoiceProductOption;
    using InvoiceWarehouseOption = application::invoices::InvoiceWarehouseOption;

    // A line as entered, with the choices it was made of (for its names and unit).
    struct EnteredLine {
        InvoiceProductOption product;
        InvoiceWarehouseOption warehouse;
        InvoiceLineFormData form;
    };

    InvoiceDialog(const QString& invoice_type, std::vector<InvoicePartyOption> parties,
        std::vector<InvoiceProductOption> products, std::vector<InvoiceWarehouseOption> warehouses,
        QWidget* parent = nullptr);

    // The form as entered: the number and the note stripped (an empty note as no value), the
    // due date only while "Vade tarihi" is checked, the lines in entry order. The page reads it
    // once the dialog is accepted, which "Faturayı Kaydet" does only after its checks.
    InvoiceFormData data() const;

    // "Satış Faturası" or "Alış Faturası".
    static QString type_title(const QString& invoice_type);

private:
    QWidget* build_header();
    QWidget* build_entry_row();
    QWidget* build_lines();
    QLayout* build_totals();
    void product_changed();
    void party_changed();
    void invoice_date_changed();
    void add_line();
    void remove_line(std::size_t line);
    void redraw();
    bool check();
    QString currency() const;
    QString money(const core::Decimal& value, int decimals = 2) const;

    QString invoice_type_;
    std::vector<InvoicePartyOption> parties_;
    std::vector<InvoiceProductOption> products_;
    std::vector<InvoiceWarehouseOption> warehouses_;
    std::vector<EnteredLine> lines_;

    QComboBox* party_ = nullptr;
    QLineEdit* document_no_ = nullptr;
    QDateEdit* invoice_date_ = nullptr;
    QComboBox* currency_ = nullptr;
    QCheckBox* has_due_date_ = nullptr;
    QDateEdit* due_date_ = nullptr;
    QPlainTextEdit* notes_ = nullptr;
    QComboBox* product_ = nullptr;
    QComboBox* warehouse_ = nullptr;
    QDoubleSpinBox* quantity_ = nullptr;
    QLabel* unit_ = nullptr;
    QDoubleSpinBox* unit_price_ = nullptr;
    QDoubleSpinBox* discount_ = nullptr;
    QDoubleSpinBox* vat_ = nullptr;
    LineTable<EnteredLine>* table_ = nullptr;
    QLabel* subtotal_ = nullptr;
    QLabel* discount_total_ = nullptr;
    QLabel* vat_total_ = nullptr;
    QLabel* grand_total_ = nullptr;
};

} // namespace erp::presentation
