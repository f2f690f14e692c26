#pragma once

#include "application/instruments/instrument_records.h"
#include "presentation/qt/instruments/instrument_callables.h"

#include <QString>
#include <QWidget>

class QComboBox;
class QLabel;

namespace erp::presentation {

class BackgroundRead;

template <typename Record> class RecordList;
template <typename Record> class PageActions;

// The page "Çek / Senet Yönetimi" (module "Çek / Senet", local mode only): the cheques and
// promissory notes received from customers and given to suppliers, under four figures, with a
// search and type and status filters; from there a new instrument of each type, an
// instrument's detail and its next status. The moves offered are those the data source gives
// with the instrument's details; the page keeps only the list it last read.
class InstrumentPage : public QWidget {
    Q_OBJECT

public:
    using InstrumentSummary = application::instruments::InstrumentSummary;
    using Callables = InstrumentPageCallables;

    explicit InstrumentPage(Callables callables, QWidget* parent = nullptr);

    // Reads the list again and redraws the table, then the figures, then the filter.
    void refresh();

private:
    void new_instrument(const QString& instrument_type);
    void show_details();
    void change_status();
    void show_figures();

    Callables callables_;
    BackgroundRead* reader_ = nullptr; // the page's reads, off the window's thread
    RecordList<InstrumentSummary>* list_ = nullptr;
    PageActions<InstrumentSummary>* actions_ = nullptr;
    QComboBox* type_ = nullptr;
    QComboBox* status_ = nullptr;
    QLabel* total_ = nullptr;
    QLabel* open_ = nullptr;
    QLabel* due_soon_ = nullptr;
    QLabel* open_lira_ = nullptr;
};

} // namespace erp::presentation
