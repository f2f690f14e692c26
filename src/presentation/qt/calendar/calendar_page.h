#pragma once

#include "presentation/qt/calendar/calendar_callables.h"

#include <QDateTime>
#include <QUuid>
#include <QWidget>
#include <functional>
#include <vector>

class QLabel;

namespace erp::presentation {

class BackgroundRead;

template <typename Record> class PageActions;
template <typename Record> class RecordList;

// The page "Takvim ve Görevler" of "Takvim": the company's tasks and reminders in due order,
// with their state at the last refresh; new ones through ReminderDialog, completion and
// removal. It keeps only the list it last read.
class CalendarPage : public QWidget {
    Q_OBJECT

public:
    using ReminderSummary = application::backoffice::ReminderSummary;
    using CreateReminderCommand = application::backoffice::CreateReminderCommand;
    using LookupOption = application::common::LookupOption;

    using Callables = CalendarPageCallables;

    // `show_amounts`: whether the user may see money (the finance right); without it the
    // reminders' amounts are left out, and the reminder dialog asks for none.
    explicit CalendarPage(
        Callables callables, bool show_amounts = true, QWidget* parent = nullptr);

    // Reads the list again and redraws it; the states are judged against the time now.
    void refresh();

    // The reminder type's label on this page, the code itself for an unknown one.
    static QString type_label(const QString& code);

private:
    void add_reminder();
    void complete_reminder();
    void delete_reminder();

    Callables callables_;
    bool show_amounts_;
    BackgroundRead* reader_ = nullptr; // the page's reads, off the window's thread
    QDateTime refreshed_at_; // the rows' states are judged against it
    RecordList<ReminderSummary>* list_ = nullptr;
    PageActions<ReminderSummary>* actions_ = nullptr;
    QLabel* footer_ = nullptr;
};

} // namespace erp::presentation
