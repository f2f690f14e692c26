#pragma once

#include "application/catalog_quotes/catalog_quote_records.h"
#include "application/parties/party_records.h"
#include "presentation/qt/parties/party_forms.h"

#include <QDialog>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

class QComboBox;
class QDateEdit;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QEvent;
class QKeyEvent;
class QScrollArea;
class QFormLayout;
class QVBoxLayout;

namespace erp::presentation {

template <typename Line> class LineTable;

// "Yeni Fiyat Teklifi" / "Yeni Teklif Revizyonu": the customer, number, dates, currency,
// payment plan and price display of a quote and its lines, each from the catalogue or typed.
// Every line and total is priced by the quote service's own line pricing, so what it shows is
// what will be stored. It stores nothing but a new customer (through `create_party`); the
// caller reads `data()` after "Kaydet".
class QuoteDialog : public QDialog {
    Q_OBJECT

public:
    using PartySummary = application::parties::PartySummary;
    using ServiceCatalogItemSummary = application::catalog_quotes::ServiceCatalogItemSummary;
    using SalesQuoteDetails = application::catalog_quotes::SalesQuoteDetails;
    using QuoteLineInput = application::catalog_quotes::QuoteLineInput;
    using CreatePartyCallable = std::function<PartySummary(const PartyFormData&)>;

    QuoteDialog(const std::vector<PartySummary>& parties,
        const std::vector<ServiceCatalogItemSummary>& services,
        const QString& suggested_document_no, CreatePartyCallable create_party,
        const std::optional<SalesQuoteDetails>& source_quote = std::nullopt,
        QWidget* parent = nullptr);

    // The quote as entered, for the page's save once "Kaydet" accepted the dialog.
    application::catalog_quotes::CreateSalesQuoteCommand data() const;

protected:
    // The scrolled content's width decides whether the totals wrap.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    struct Offered {
        QUuid id;
        QString code;
        QString name;
    };

    void build(const QString& title);
    void build_head(QVBoxLayout* body, QFormLayout* form, QWidget* content);
    void build_catalogue_row(QVBoxLayout* body, QWidget* content);
    void build_line_form(QVBoxLayout* body, QWidget* content);
    void build_lines(QVBoxLayout* body, QWidget* content);
    void build_terms(QVBoxLayout* body, QWidget* content);
    void fill_parties(const std::optional<QUuid>& select);
    void fill_picker();
    void pick_item(int index);
    void custom_line();
    void add_or_update_line();
    void edit_line(std::size_t line);
    void remove_line(std::size_t line);
    void redraw();
    void fit_totals();
    void clear_line_form();
    void leave_edit_mode();
    void new_party();
    void load(const SalesQuoteDetails& source);
    bool check();
    const ServiceCatalogItemSummary* item(const QUuid& id) const;
    QString currency() const;

    std::vector<Offered> offered_;
    QStringList known_codes_;
    std::vector<ServiceCatalogItemSummary> services_;
    CreatePartyCallable create_party_;
    // The lines in their order, and the currency they were last drawn in: a change of the
    // currency alone does not redraw them.
    std::vector<QuoteLineInput> lines_;
    QString drawn_currency_;
    std::optional<std::size_t> edit_line_;
    bool discount_guard_ = false;
    bool picker_guard_ = false;

    QScrollArea* scroll_ = nullptr;
    QComboBox* party_ = nullptr;
    QLineEdit* document_no_ = nullptr;
    QDateEdit* quote_date_ = nullptr;
    QDateEdit* valid_until_ = nullptr;
    QComboBox* currency_ = nullptr;
    QComboBox* payment_plan_ = nullptr;
    QComboBox* price_display_ = nullptr;
    QPlainTextEdit* notes_ = nullptr;
    QComboBox* category_ = nullptr;
    QComboBox* picker_ = nullptr;
    QLineEdit* description_ = nullptr;
    QDoubleSpinBox* quantity_ = nullptr;
    QComboBox* unit_ = nullptr;
    QDoubleSpinBox* list_price_ = nullptr;
    QDoubleSpinBox* discount_percent_ = nullptr;
    QDoubleSpinBox* discount_amount_ = nullptr;
    QDoubleSpinBox* vat_ = nullptr;
    QPushButton* add_line_ = nullptr;
    QPlainTextEdit* detail_ = nullptr;
    LineTable<QuoteLineInput>* table_ = nullptr;
    QLabel* totals_ = nullptr;
    QPlainTextEdit* terms_ = nullptr;
};

} // namespace erp::presentation
