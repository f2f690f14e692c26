#pragma once

#include <QDate>

class QDateEdit;
class QWidget;

namespace erp::presentation {

// A day field of a dialog: a calendar pop-up, shown as "dd.MM.yyyy", starting at `start`.
QDateEdit* calendar_date_edit(const QDate& start, QWidget* parent = nullptr);

} // namespace erp::presentation
