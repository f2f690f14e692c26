#pragma once

#include "presentation/qt/catalog_quotes/catalog_quote_callables.h"

#include <QWidget>

class QLabel;

namespace erp::presentation {

class BackgroundRead;

template <typename Record> class RecordList;
template <typename Record> class PageActions;

// The page "Fiyat Teklifleri": every quote revision as a row, four figures over them, and the
// life of a quote: a new quote in the quote editor, its detail, its PDF, sent / accepted /
// rejected, a new revision, and the job card made from an accepted quote.
class QuotePage : public QWidget {
    Q_OBJECT

public:
    using Callables = QuotePageCallables;
    using SalesQuoteSummary = application::catalog_quotes::SalesQuoteSummary;

    explicit QuotePage(Callables callables, QWidget* parent = nullptr);

    // Reads the list again; a failed read keeps the rows and figures shown.
    void refresh();

    // The proposed file name of a quote's PDF: number and customer, made safe for a file name.
    static QString proposed_pdf_name(const SalesQuoteSummary& quote);

private:
    void show_figures(const std::vector<SalesQuoteSummary>& quotes);
    void create_quote();
    void show_details();
    void export_pdf();
    void set_status(const QString& status, const QString& done);
    void accept_quote();
    void create_revision();
    void convert_to_job();

    Callables callables_;
    BackgroundRead* reader_ = nullptr; // the page's reads, off the window's thread
    RecordList<SalesQuoteSummary>* list_ = nullptr;
    PageActions<SalesQuoteSummary>* actions_ = nullptr;
    QLabel* total_ = nullptr;
    QLabel* open_ = nullptr;
    QLabel* accepted_ = nullptr;
    QLabel* try_total_ = nullptr;
};

} // namespace erp::presentation
