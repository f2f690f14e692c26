#pragma once

#include "presentation/qt/catalog_quotes/catalog_quote_callables.h"

#include <QWidget>
#include <vector>

class QComboBox;

namespace erp::presentation {

class BackgroundRead;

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
    void show_items(std::vector<ServiceCatalogItemSummary> items);
    void create_item();
    void edit_item();
    void toggle_active();

    Callables callables_;
    BackgroundRead* reader_ = nullptr; // the page's reads, off the window's thread
    RecordList<ServiceCatalogItemSummary>* list_ = nullptr;
    PageActions<ServiceCatalogItemSummary>* actions_ = nullptr;
    QComboBox* category_ = nullptr;
    QComboBox* status_ = nullptr;
};

} // namespace erp::presentation
