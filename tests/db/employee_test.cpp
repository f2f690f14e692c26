// Employees: cards, the five kinds of action with their rows and merged history, termination.
#include "application/backoffice/backoffice_service.h"
#include "infrastructure/database/database_errors.h"
#include "infrastructure/database/session.h"
#include "infrastructure/repositories/backoffice_repository.h"
#include "support/area_fixtures.h"
#include "support/company_fixture.h"
#include "support/refusals.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

namespace bo = erp::application::backoffice;
using erp::infrastructure::database::Session;
using erp::infrastructure::repositories::SqlBackofficeRepository;
using erp::testing::dec;
using erp::testing::missing;
using erp::testing::Refusal;
using erp::testing::refusal_of;
using erp::testing::validation;

// The helpers wrap single service calls in act(). The tests use separate number ranges, P-001 and
// P-002, P-100 and P-200, so employees hired by one do not clash with those of another.
class EmployeeTest
    : public erp::testing::AreaTest<SqlBackofficeRepository, bo::BackofficeService> {
protected:
    // A valid card for tests to use or to spoil in one field. The spaces around the first name and
    // the blank national id give the normalising something to do, the hire date is the edge for
    // the termination test, and the salary of 900 is the gross amount of the payroll test.
    static bo::CreateEmployeeCommand card(const char* number)
    {
        return { .employee_no = QString::fromUtf8(number),
            .first_name = QStringLiteral(" Ayşe "),
            .last_name = QStringLiteral("Yılmaz"),
            .national_id = QStringLiteral(" "),
            .title = QStringLiteral("Tasarımcı"),
            .department = std::nullopt,
            .hire_date = QDate(2025, 1, 15),
            .salary = dec("900"),
            .iban = std::nullopt };
    }

    static bo::EmployeeSummary hire(const char* number)
    {
        return act([&](bo::BackofficeService& s) { return s.create_employee(card(number)); });
    }

    // Records one action in its own unit of work and returns the employee with all actions so far,
    // so the result of the last call is enough to check the whole history.
    static bo::EmployeeDetails add(const QUuid& employee, const char* type, QDate date,
        const char* amount, std::optional<QDate> end = std::nullopt,
        std::optional<QString> text = std::nullopt)
    {
        return act([&](bo::BackofficeService& s) {
            return s.add_employee_action({ .employee_id = employee,
                .action_type = QString::fromLatin1(type),
                .action_date = date,
                .amount = dec(amount),
                .end_date = end,
                .text = text });
        });
    }

};

TEST_F(EmployeeTest, CardsAreNormalisedCheckedAndListedByNumber)
{
    // The higher number is hired first, so the expected listing cannot come from the order of
    // insertion. Its spaces are trimmed and the letter is raised, which gives "P-002".
    const bo::EmployeeSummary second = hire(" p-002 ");
    const bo::EmployeeSummary first = hire("P-001");
    EXPECT_EQ(second.employee_no, "P-002");
    EXPECT_EQ(second.first_name, "Ayşe");
    EXPECT_EQ(second.full_name(), "Ayşe Yılmaz");
    EXPECT_EQ(second.salary, dec("900.00"));
    const auto listed = act([](bo::BackofficeService& s) { return s.list_employees(); });
    // At least two, because other tests may have added employees. Their numbers sort after P-002,
    // so the first two places are fixed whatever order the tests run in.
    ASSERT_GE(listed.size(), 2u);
    EXPECT_EQ(listed[0].id, first.id);
    EXPECT_EQ(listed[1].id, second.id);
    EXPECT_EQ(
        act([](bo::BackofficeService& s) { return s.list_employees(); }, fixture_->other_company)
            .size(),
        0u);

    struct Case {
        std::function<void(bo::CreateEmployeeCommand&)> change;
        Refusal refusal;
    };
    // Each change spoils one field of a valid card, mostly just past its limit: 12 characters
    // where 11 fit, 101 where 100 fit, and a salary one cent below zero. A blank number counts as
    // missing just as an empty surname does.
    const Case cases[] = {
        { [](auto& c) { c.employee_no = " "; },
            validation("Personel no, ad ve soyad zorunludur.") },
        { [](auto& c) { c.last_name = ""; }, validation("Personel no, ad ve soyad zorunludur.") },
        { [](auto& c) { c.salary = dec("-0.01"); }, validation("Maaş negatif olamaz.") },
        { [](auto& c) { c.national_id = QStringLiteral("123456789012"); },
            validation("T.C. kimlik no en fazla 11 karakter olabilir.") },
        { [](auto& c) { c.first_name = QString(101, QChar(u'a')); },
            validation("Ad en fazla 100 karakter olabilir.") },
        { [](auto& c) { c.hire_date = QDate(); },
            validation("İşe giriş tarihi geçerli bir tarih olmalıdır.") },
    };
    for (const Case& c : cases) {
        // A fresh card each time keeps one case's change out of the next. Since each is refused,
        // P-999 is never stored.
        bo::CreateEmployeeCommand command = card("P-999");
        c.change(command);
        EXPECT_EQ(refusal_of([&] {
            act([&](bo::BackofficeService& s) { return s.create_employee(command); });
        }),
            c.refusal);
    }
    // A number already in use passes the card checks and comes back as the database's unique
    // violation, not as a refusal with a message.
    EXPECT_THROW(hire("P-001"), erp::infrastructure::database::UniqueViolation);
    // Works on a copy in memory to show that full_name() leaves no trailing space when the surname
    // is empty.
    bo::EmployeeSummary lone = second;
    lone.first_name = QStringLiteral("Can");
    lone.last_name.clear();
    EXPECT_EQ(lone.full_name(), "Can");
}

TEST_F(EmployeeTest, ActionsAreStoredAndMergedNewestFirst)
{
    const bo::EmployeeSummary employee = hire("P-100");
    const QDate day(2026, 3, 17);
    add(employee.id, "advance", day, "100");
    add(employee.id, "bonus", day, "50");
    // Given as 17 March but expected in the history as 2026-03-01: a payroll is dated to the first
    // of its month, so it sorts below the leave of 2 March.
    add(employee.id, "payroll", day, "750");
    add(employee.id, "leave", QDate(2026, 3, 2), "0", QDate(2026, 3, 2), QStringLiteral("Yıllık"));
    add(employee.id, "leave", QDate(2026, 2, 1), "0", QDate(2026, 2, 3));
    // Added last but dated earliest, so it must end the list. The history follows the dates of the
    // actions and not the order in which they were entered.
    const bo::EmployeeDetails details = add(employee.id, "overtime", QDate(2026, 1, 5), "0");
    std::vector<std::pair<QString, QString>> history;
    for (const auto& a : details.actions) {
        history.push_back({ a.action_type + " " + a.action_date.toString(Qt::ISODate) + " "
                + a.amount.to_string() + " " + a.status,
            a.text.value_or(QStringLiteral("<none>")) });
    }
    // Of the two actions on 17 March the bonus stands first although the advance was entered
    // first. A leave without a text falls back to "annual", and the overtime amount keeps four
    // decimals where the others have two.
    EXPECT_EQ(history,
        (std::vector<std::pair<QString, QString>> {
            { "bonus 2026-03-17 50.00 recorded", "bonus:" },
            { "advance 2026-03-17 100.00 open", "<none>" },
            { "leave 2026-03-02 0.00 approved", "Yıllık: Yıllık" },
            { "payroll 2026-03-01 750.00 approved", "Bordro" },
            { "leave 2026-02-01 0.00 approved", "annual:" },
            { "overtime 2026-01-05 0.0000 approved", "Çarpan: 1.50" },
        }));
    const auto payroll = fixture_->database->run([&](Session& session) {
        return session.exec_one("SELECT gross_salary::text, deduction_total::text FROM payrolls"
                                " WHERE employee_id = $1",
            { employee.id });
    });
    EXPECT_EQ(payroll.get<QString>(0), "900.00");
    // The amount given was the net pay, so the deduction is derived: 900 gross less 750 paid out
    // is 150.
    EXPECT_EQ(payroll.get<QString>(1), "150.00");
    // One payroll per employee and month.
    EXPECT_THROW(add(employee.id, "payroll", QDate(2026, 3, 2), "950"),
        erp::infrastructure::database::UniqueViolation);
}

TEST_F(EmployeeTest, ActionAndTerminationRefusals)
{
    const bo::EmployeeSummary employee = hire("P-200");
    const QDate day(2026, 5, 4);
    struct Case {
        const char* type;
        const char* amount;
        std::optional<QDate> end;
        std::optional<QString> text;
        std::optional<Refusal> refusal;
    };
    // Types must match exactly, so a capital or a leading space is refused. The advance of 0.004
    // is positive but becomes 0.00 at two decimals, so it counts as zero. A leave needs an end
    // date, and one day before its start is too early. The last case is accepted, hence no
    // refusal: overtime may be zero.
    const Case cases[] = {
        { "Bonus", "10", {}, {}, validation("Geçersiz personel işlemi.") },
        { " bonus", "10", {}, {}, validation("Geçersiz personel işlemi.") },
        { "bonus", "0", {}, {}, validation("Tutar sıfırdan büyük olmalıdır.") },
        { "advance", "0.004", {}, {}, validation("Tutar sıfırdan büyük olmalıdır.") },
        { "payroll", "0", {}, {}, validation("Tutar sıfırdan büyük olmalıdır.") },
        { "leave", "0", {}, {}, validation("İzin bitiş tarihi başlangıç tarihinden önce olamaz.") },
        { "leave", "0", QDate(2026, 5, 3), {},
            validation("İzin bitiş tarihi başlangıç tarihinden önce olamaz.") },
        { "leave", "0", day, QString(41, QChar(u'x')),
            validation("İzin türü en fazla 40 karakter olabilir.") },
        { "overtime", "1000000", {}, {},
            validation("Fazla mesai saati izin verilen en büyük değeri aşıyor.") },
        { "overtime", "0", {}, {}, std::nullopt },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(
            refusal_of([&] { add(employee.id, c.type, day, c.amount, c.end, c.text); }), c.refusal)
            << c.type << " " << c.amount;
    }
    EXPECT_EQ(refusal_of([&] { add(QUuid::createUuid(), "bonus", day, "1"); }),
        missing("Personel bulunamadı."));

    // Gives the refusal, or nothing when the termination went through. A refused attempt must
    // leave the employee as before, since the next call uses the same one.
    const auto terminate = [&](QDate date) {
        return refusal_of([&] {
            act([&](bo::BackofficeService& s) { return s.terminate_employee(employee.id, date); });
        });
    };
    // One day before the hire date is refused, while the hire date itself is accepted.
    EXPECT_EQ(terminate(QDate(2025, 1, 14)),
        validation("İşten çıkış tarihi işe giriş tarihinden önce olamaz."));
    EXPECT_EQ(terminate(QDate(2025, 1, 15)), std::nullopt);
    EXPECT_EQ(act([&](bo::BackofficeService& s) {
        return s.get_employee(employee.id);
    }).employee.termination_date,
        QDate(2025, 1, 15));
    // The id is real but belongs to another company, and the answer is the same as for an id that
    // does not exist.
    EXPECT_EQ(refusal_of([&] {
        act([&](bo::BackofficeService& s) { return s.get_employee(employee.id); },
            fixture_->other_company);
    }),
        missing("Personel bulunamadı."));
}

} // namespace
