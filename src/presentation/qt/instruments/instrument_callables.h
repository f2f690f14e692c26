#pragma once

#include "application/instruments/instrument_records.h"
#include "presentation/qt/instruments/instrument_forms.h"

#include <QUuid>
#include <functional>
#include <vector>

namespace erp::presentation {

// What the cheques and notes page calls (adapters/instrument_local.*; central mode has no
// such page); no widget here, so the adapter includes only this and the forms.
struct InstrumentPageCallables {
    using InstrumentSummary = application::instruments::InstrumentSummary;
    using InstrumentDetails = application::instruments::InstrumentDetails;
    using InstrumentPartyOption = application::instruments::InstrumentPartyOption;

    // Due date first, then the newest created.
    std::function<std::vector<InstrumentSummary>()> list_instruments;
    // Every party that is not deleted, passive ones included, by code; the dialog picks the
    // eligible ones.
    std::function<std::vector<InstrumentPartyOption>()> list_parties;
    // The results of the two writes are not used: the page reads the list again.
    std::function<InstrumentDetails(const InstrumentFormData&)> create_instrument;
    // With the next statuses the instrument's status allows.
    std::function<InstrumentDetails(const QUuid&)> get_details;
    std::function<InstrumentDetails(const QUuid&, const InstrumentStatusFormData&)> change_status;
};

} // namespace erp::presentation
