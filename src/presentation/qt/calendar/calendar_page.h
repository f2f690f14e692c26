#pragma once

#include "application/backoffice/reminder_records.h"
#include "application/common/lookup_option.h"

#include <QUuid>
#include <QWidget>
#include <functional>
#include <vector>

class QLabel;
class QPushButton;
class QTableWidget;

namespace erp::presentation {

// The page "Takvim ve Görevler" of "Takvim": the company's tasks and reminders in due order,
// with their state at the last refresh; new ones through ReminderDialog, completion and
// removal. It keeps only the list it last read.
class CalendarPage : public QWidget {
    Q_OBJECT

public:
    using ReminderSummary = application::backoffice::ReminderSummary;
    using CreateReminderCommand = application::backoffice::CreateReminderCommand;
    using LookupOption = application::common::LookupOption;

    struct Callables {
        std::function<std::vector<ReminderSummary>()> list_reminders;
        std::function<std::vector<LookupOption>()> list_parties;
        // The page reads its list again instead of using the answers.
        std::function<ReminderSummary(const CreateReminderCommand&)> create_reminder;
        std::function<ReminderSummary(const QUuid&)> complete_reminder;
        std::function<void(const QUuid&)> delete_reminder;
    };

    explicit CalendarPage(Callables callables, QWidget* parent = nullptr);

    // Reads the list again and redraws it; the states are judged against the time now.
    void refresh();

    // The reminder type's label on this page, the code itself for an unknown one.
    static QString type_label(const QString& code);

private:
    const ReminderSummary* selected() const;
    void update_buttons();
    void add_reminder();
    void complete_reminder();
    void delete_reminder();

    Callables callables_;
    std::vector<ReminderSummary> reminders_;
    QTableWidget* table_ = nullptr;
    QLabel* footer_ = nullptr;
    QPushButton* complete_button_ = nullptr;
    QPushButton* delete_button_ = nullptr;
};

} // namespace erp::presentation
