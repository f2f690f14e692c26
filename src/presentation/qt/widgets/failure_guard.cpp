/*
 * Runs a screen's call and turns what it throws into at most one message box. The Failure
 * factories only fill in a description; guarded_call catches, hands the current exception to
 * report_failure and returns how the call ended. report_failure recovers the concrete type and
 * leaves to report_critical what its own warning branch does not take. guarded_save adds a third
 * result by taking the unknown outcome out before guarded can see it.
 */
#include "presentation/qt/widgets/failure_guard.h"

#include "core/exceptions.h"
#include "presentation/qt/dialogs.h"

namespace erp::presentation {

namespace {

// The warning flag is tested first, so it wins even when a lead is set; with neither, nothing is
// shown.
void report_critical(QWidget* parent, const Failure& failure, const QString& text)
{
    if (failure.every_failure_warning) {
        dialogs().warning(parent, failure.title, text);
    } else if (failure.critical_lead) {
        dialogs().critical(
            parent, failure.critical_title.value_or(failure.title), *failure.critical_lead + text);
    }
}

} // namespace

Failure Failure::operation(const QString& title)
{
    return { title, QStringLiteral("İşlem tamamlanamadı: ") };
}

Failure Failure::read(const QString& title, const QString& lead)
{
    return { title, lead + QLatin1Char('\n') };
}

Failure Failure::technical(const QString& title, const QString& critical_title, const QString& lead)
{
    return { title, lead + QStringLiteral("\n\nTeknik bilgi: "), critical_title };
}

Failure Failure::quiet(const QString& title)
{
    return { title, std::nullopt };
}

Failure Failure::warning(const QString& title)
{
    // A lead (empty) marks the failures outside the family as reported, not quiet.
    return { .title = title, .critical_lead = QString(), .every_failure_warning = true };
}

bool guarded(QWidget* parent, const Failure& failure, const std::function<void()>& call)
{
    return guarded_call(parent, failure, call) == CallOutcome::Done;
}

CallOutcome guarded_call(QWidget* parent, const Failure& failure, const std::function<void()>& call)
{
    // The family's handler has to stand before the catch-all, or a refusal would come back as
    // Failed.
    try {
        call();
        return CallOutcome::Done;
    } catch (const core::ErpError&) {
        report_failure(parent, failure, std::current_exception());
        return CallOutcome::Refused;
    } catch (...) {
        report_failure(parent, failure, std::current_exception());
    }
    return CallOutcome::Failed;
}

SaveOutcome guarded_save(
    QWidget* parent, const Failure& failure, bool rereads, const std::function<void()>& save)
{
    std::optional<QString> unknown;
    const bool saved = guarded(parent, failure, [&] {
        try {
            save();
        } catch (const core::ErpError& error) {
            if (!dynamic_cast<const core::UnknownOutcome*>(&error)) {
                // The bare rethrow keeps the error's concrete type for the handlers in
                // guarded_call.
                throw;
            }
            unknown = error.message();
        }
    });
    // Tested before `saved`: the inner handler swallowed the error, so guarded returned true
    // although nothing is confirmed.
    if (unknown) {
        dialogs().warning(parent, failure.title,
            rereads ? *unknown + QStringLiteral(" Liste yeniden okunuyor.") : *unknown);
        return SaveOutcome::Unknown;
    }
    return saved ? SaveOutcome::Saved : SaveOutcome::NotSaved;
}

void report_failure(QWidget* parent, const Failure& failure, const std::exception& error)
{
    const auto* own = dynamic_cast<const core::ErpError*>(&error);
    // Without a lead the family keeps its warning, because report_critical would show nothing.
    if (own && !(failure.every_failure_critical && failure.critical_lead)) {
        dialogs().warning(parent, failure.title, own->message());
    } else {
        report_critical(parent, failure, own ? own->message() : QString::fromUtf8(error.what()));
    }
}

void report_failure(QWidget* parent, const Failure& failure, const std::exception_ptr& error)
{
    // Rethrowing is how the object behind the pointer is reached, and a null pointer must not be
    // rethrown.
    if (!error) {
        return;
    }
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& caught) {
        report_failure(parent, failure, caught);
    } catch (...) {
        report_critical(parent, failure, QStringLiteral("bilinmeyen hata"));
    }
}

} // namespace erp::presentation
