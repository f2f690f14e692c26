#pragma once

#include "presentation/qt/catalog_quotes/catalog_quote_callables.h"

#include <QWidget>

class QComboBox;

namespace erp::presentation {

template <typename Record> class RecordList;
template <typename Record> class PageActions;

// The page "Hizmetler ve Paketler": the agency's price list, searched and filtered by category
// and status; new items, edits and the active flag. Items are never deleted here.
class ServiceCatalogPage : public QWidget {
    Q_OBJECT

public:
    using Callables = ServiceCatalogPageCallables;
    using ServiceCatalogItemSummary = application::catalog_quotes::ServiceCatalogItemSummary;

    explicit ServiceCatalogPage(Callables callables, QWidget* parent = nullptr);

    // Reads the list again; a failed read keeps what was shown.
    void refresh();

private:
    void create_item();
    void edit_item();
    void toggle_active();

    Callables callables_;
    RecordList<ServiceCatalogItemSummary>* list_ = nullptr;
    PageActions<ServiceCatalogItemSummary>* actions_ = nullptr;
    QComboBox* category_ = nullptr;
    QComboBox* status_ = nullptr;
};

} // namespace erp::presentation
