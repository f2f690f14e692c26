#include "presentation/qt/widgets/code_labels.h"

#include <QComboBox>

namespace erp::presentation {

void CodeLabels::fill_combo(QComboBox* combo) const
{
    for (const Entry& entry : entries_) {
        combo->addItem(entry.label, entry.code);
    }
}

} // namespace erp::presentation
