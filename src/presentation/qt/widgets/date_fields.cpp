/*
 * Builds a date field with a calendar pop-up; a given parent owns it, otherwise the caller does.
 */
#include "presentation/qt/widgets/date_fields.h"

#include <QDateEdit>

namespace erp::presentation {

QDateEdit* calendar_date_edit(const QDate& start, QWidget* parent)
{
    auto* edit = new QDateEdit(parent);
    edit->setCalendarPopup(true);
    edit->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    edit->setDate(start);
    return edit;
}

} // namespace erp::presentation
