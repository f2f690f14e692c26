#pragma once

#include "application/invoices/invoice_records.h"
#include "presentation/qt/invoices/invoice_callables.h"

#include <QString>
#include <QWidget>

class QComboBox;
class QLabel;

namespace erp::presentation {

class BackgroundRead;

template <typename Record> class RecordList;
template <typename Record> class PageActions;

// The page "Fatura Yönetimi" (module "Faturalar"): the sales and purchase invoices under four
// figures in TRY, with a search and a type filter; from there a new sales or purchase invoice,
// an invoice's detail and, with the e-invoice flag, a sales invoice's UBL-TR file. Invoices are
// never changed here. It keeps only the invoices it last read.
class InvoicePage : public QWidget {
    Q_OBJECT

public:
    using InvoiceOverview = application::invoices::InvoiceOverview;
    using InvoiceSummary = application::invoices::InvoiceSummary;
    using Callables = InvoicePageCallables;

    explicit InvoicePage(Callables callables, QWidget* parent = nullptr);

    // Reads the overview again and redraws the figures and the list.
    void refresh();

private:
    struct Shown;
    void show_read(Shown shown);
    void new_invoice(const QString& invoice_type);
    void show_details();
    void export_einvoice();

    Callables callables_;
    BackgroundRead* reader_ = nullptr; // the page's reads, off the window's thread
    RecordList<InvoiceSummary>* list_ = nullptr;
    PageActions<InvoiceSummary>* actions_ = nullptr;
    QComboBox* type_ = nullptr;
    QLabel* count_ = nullptr;
    QLabel* sales_ = nullptr;
    QLabel* purchases_ = nullptr;
    QLabel* balance_ = nullptr;
};

} // namespace erp::presentation
