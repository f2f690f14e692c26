#pragma once

#include <QString>
#include <exception>
#include <functional>
#include <optional>

class QWidget;

namespace erp::presentation {

// How a screen reports a failed call: an ErpError (the program's own family, the central
// client's errors included) as a warning box titled `title` with exactly its text; any other
// failure as a critical box with `critical_lead` followed by the failure's text, or, without
// a lead, not at all (the call just ends).
struct Failure {
    QString title;
    std::optional<QString> critical_lead {};
    // The critical box's own title, where it differs from the warning's ("Veritabanı Hatası").
    std::optional<QString> critical_title {};
    // An ErpError too is the critical box with the lead, for a step whose every failure reads
    // the same ("Bilgiler yüklenemedi.").
    bool every_failure_critical = false;
    // Any failure too is the warning box with its own text, for a step whose every failure
    // reads the same ("Cari Hareketi").
    bool every_failure_warning = false;

    // "İşlem tamamlanamadı: {text}", the shared report of a failed operation.
    static Failure operation(const QString& title);
    // "{lead}\n{text}", the report of a page whose list could not be read.
    static Failure read(const QString& title, const QString& lead);
    // "{lead}\n\nTeknik bilgi: {text}" under `critical_title`: what failed, then the failure's
    // own text.
    static Failure technical(
        const QString& title, const QString& critical_title, const QString& lead);
    // Other failures end the call without a message.
    static Failure quiet(const QString& title);
    // Every failure, of the family or not, a warning with the failure's own text.
    static Failure warning(const QString& title);
};

// Runs `call`; a failure is reported as `failure` says. True when the call went through.
bool guarded(QWidget* parent, const Failure& failure, const std::function<void()>& call);

// The same, telling a refusal of the program's own (an ErpError) from any other failure, for
// the screens that go on differently after each.
enum class CallOutcome { Done, Refused, Failed };
CallOutcome guarded_call(QWidget* parent, const Failure& failure, const std::function<void()>& call);

// A save's end: through; refused or failed (shown as `failure` says); or with its outcome
// unknown, an ErpError that is a core::UnknownOutcome (the central server's answer never came),
// shown as a warning with its sentence, followed by "Liste yeniden okunuyor." when the caller
// `rereads`.
enum class SaveOutcome { Saved, NotSaved, Unknown };
SaveOutcome guarded_save(
    QWidget* parent, const Failure& failure, bool rereads, const std::function<void()>& save);

// Reports an error already caught (`catch (...)`: std::current_exception()) as `failure` says.
void report_failure(QWidget* parent, const Failure& failure, const std::exception_ptr& error);
void report_failure(QWidget* parent, const Failure& failure, const std::exception& error);

} // namespace erp::presentation
