/*
 * Lists employees and runs the operations on them through the callables it was given. Reads of the
 * list go through refresh(), which fetches in the background and fills the table; selection
 * changes there update the action buttons. Creating and terminating an employee reload the list
 * after success, while recording an action or opening the details leaves it as it is. Handlers
 * look up the current selection themselves and check it again before acting.
 */
#include "presentation/qt/employees/employee_page.h"

#include "presentation/qt/dialogs.h"
#include "presentation/qt/employees/employee_action_dialog.h"
#include "presentation/qt/employees/employee_detail_dialog.h"
#include "presentation/qt/employees/employee_dialog.h"
#include "presentation/qt/widgets/background_read.h"
#include "presentation/qt/widgets/failure_guard.h"
#include "presentation/qt/widgets/form_dialog.h"
#include "presentation/qt/widgets/money_text.h"
#include "presentation/qt/widgets/page_actions.h"
#include "presentation/qt/widgets/record_list.h"
#include "presentation/qt/widgets/screen_kit.h"
#include "presentation/qt/widgets/widget_builders.h"

#include <QLabel>
#include <QRegularExpression>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <stdexcept>
#include <utility>

namespace erp::presentation {

namespace {

const QString kTitle = QStringLiteral("Personel");

using Employee = EmployeePage::EmployeeSummary;

QString day_text(const QDate& date)
{
    return date.toString(QStringLiteral("dd.MM.yyyy"));
}

// Accepts null for "nothing selected", so it serves both as a button's enabling rule and as the
// guard in the handlers. Any termination date counts, even one in the future.
bool employed(const Employee* employee)
{
    return employee && !employee->termination_date;
}

} // namespace

std::optional<QDate> EmployeePage::typed_date(const QString& text)
{
    // Static, so the pattern is compiled once and shared by later calls.
    static const QRegularExpression shape(QStringLiteral("^(\\d{2})\\.(\\d{2})\\.(\\d{4})$"));
    const QRegularExpressionMatch match = shape.match(text);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    // QDate takes year, month, day, the reverse of the typed order: "05.03.2024" becomes
    // QDate(2024, 3, 5). The pattern checks digits only, so "31.02.2025" gets this far and is
    // turned down by isValid().
    const QDate date(match.captured(3).toInt(), match.captured(2).toInt(), match.captured(1).toInt());
    return date.isValid() ? std::optional(date) : std::nullopt;
}

EmployeePage::EmployeePage(Callables callables, QWidget* parent)
    : QWidget(parent)
    , callables_(std::move(callables))
{
    QVBoxLayout* layout = page_layout(this);

    const PageHeader header = page_header(QStringLiteral("Personel Yönetimi"),
        QStringLiteral("Personel kartları, izin, avans, prim, mesai ve bordro kayıtlarını yönetin."));
    // Each action carries its own enabling rule: details work for anyone selected, terminated
    // employees included, while the next two need someone still employed. A new card needs no
    // selection and has no rule.
    actions_ = new PageActions<Employee>(this);
    actions_->add(header.actions,
        { .text = QStringLiteral("Detay"), .run = [this] { show_employee(); },
            .enabled = any_selected<Employee> });
    actions_->add(header.actions,
        { .text = QStringLiteral("Personel İşlemi"), .run = [this] { add_action(); },
            .enabled = employed });
    actions_->add(header.actions,
        { .text = QStringLiteral("İşten Çıkış"), .run = [this] { terminate(); }, .enabled = employed });
    actions_->add(header.actions,
        { .text = QStringLiteral("+ Yeni Personel"), .run = [this] { new_employee(); },
            .primary = true });
    layout->addLayout(header.header);

    list_ = new RecordList<Employee>(
        {
            { QStringLiteral("Personel No"), [](const Employee& e) { return e.employee_no; } },
            { QStringLiteral("Ad Soyad"), [](const Employee& e) { return e.full_name(); } },
            { QStringLiteral("Departman"),
                [](const Employee& e) { return e.department.value_or(QString()); } },
            { QStringLiteral("Unvan"), [](const Employee& e) { return e.title.value_or(QString()); } },
            { QStringLiteral("İşe Giriş"), [](const Employee& e) { return day_text(e.hire_date); } },
            { QStringLiteral("Maaş"),
                [](const Employee& e) {
                    return money_text(e.salary, QStringLiteral("TRY"), MoneyStyle::Shared);
                },
                true },
            { QStringLiteral("Durum"),
                [](const Employee& e) {
                    // The date's presence alone decides the state, for example "Ayrıldı
                    // (05.03.2024)"; without one the row reads "Aktif".
                    return e.termination_date
                        ? QStringLiteral("Ayrıldı (") + day_text(*e.termination_date) + QLatin1Char(')')
                        : QStringLiteral("Aktif");
                } },
        },
        1, this);
    layout->addWidget(list_->table(), 1);

    footer_ = new QLabel(QStringLiteral("0 kayıt"), this);
    footer_->setTextFormat(Qt::PlainText);
    layout->addWidget(footer_);
    // Counts the rows shown, not all those loaded; the second argument is ignored.
    list_->set_footer(footer_, [](const std::vector<const Employee*>& shown, std::size_t) {
        return QStringLiteral("%1 personel").arg(shown.size());
    });
    list_->on_selection([this](const Employee* employee) { actions_->update(employee); });
    // The opened record is ignored because show_employee() works from the selection.
    list_->on_open([this](const Employee&) { show_employee(); });

    reader_ = new BackgroundRead(this, Failure::operation(kTitle));
    // A zero timer puts the first read off until the event loop runs, after the constructor has
    // returned.
    QTimer::singleShot(0, this, [this] { refresh(); });
}

void EmployeePage::refresh()
{
    // The read works on its own copy of the callable, so the background work does not touch the
    // page's members; only the second lambda uses the page, to fill the list.
    reader_->run([list = callables_.list_employees] { return list(); },
        [this](auto employees) { list_->fill(std::move(employees)); });
}

void EmployeePage::new_employee()
{
    EmployeeDialog dialog(this);
    if (submit_form(dialog, this, Failure::operation(kTitle),
            [this](const Callables::CreateEmployeeCommand& command) {
                callables_.create_employee(command);
            })) {
        // refresh() only starts the read, so the message can appear before the new row does.
        refresh();
        dialogs().information(this, kTitle, QStringLiteral("Personel kartı oluşturuldu."));
    }
}

void EmployeePage::add_action()
{
    const EmployeeSummary* employee = list_->selected();
    // Repeats the button's rule, because the pointer is null without a selection and is
    // dereferenced below.
    if (!employed(employee)) {
        return;
    }
    EmployeeActionDialog dialog(employee->id, this);
    // The list does not change with an action: it is not read again.
    if (submit_form(dialog, this, Failure::operation(kTitle),
            [this](const Callables::EmployeeActionCommand& command) {
                callables_.add_action(command);
            })) {
        dialogs().information(this, kTitle, QStringLiteral("Personel işlemi kaydedildi."));
    }
}

void EmployeePage::terminate()
{
    const EmployeeSummary* employee = list_->selected();
    if (!employed(employee)) {
        return;
    }
    // Copied before the prompt opens: the pointer leads into the list's records, and a background
    // read finishing while the prompt is open can replace them.
    const QUuid id = employee->id;
    const std::optional<QString> typed = dialogs().get_text(this, QStringLiteral("İşten Çıkış"),
        QStringLiteral("İşten çıkış tarihi (GG.AA.YYYY):"), day_text(screen_now().date()));
    // No value means the prompt was cancelled; an emptied field is still a text and fails as a
    // date below.
    if (!typed) {
        return;
    }
    // Parsing happens inside the guard, so a mistyped date is reported the same way as a failed
    // termination. The throw comes before the call, so nothing is sent for a bad date, and the
    // list is reloaded only on success.
    if (guarded(this, Failure::operation(kTitle), [&] {
            const std::optional<QDate> date = typed_date(*typed);
            if (!date) {
                throw std::invalid_argument(
                    QStringLiteral("\"%1\" GG.AA.YYYY biçiminde bir tarih değil.")
                        .arg(*typed)
                        .toStdString());
            }
            callables_.terminate_employee(id, *date);
        })) {
        refresh();
    }
}

void EmployeePage::show_employee()
{
    const EmployeeSummary* employee = list_->selected();
    if (!employee) {
        return;
    }
    const QUuid id = employee->id;
    Callables::EmployeeDetails details;
    // The card is read afresh by id on this thread, and the dialog opens only if that succeeded,
    // so it never shows the empty details declared above.
    if (guarded(this, Failure::operation(kTitle), [&] { details = callables_.get_employee(id); })) {
        EmployeeDetailDialog dialog(details, this);
        dialog.exec();
    }
}

} // namespace erp::presentation
