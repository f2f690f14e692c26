#include "presentation/qt/widgets/failure_guard.h"

#include "core/exceptions.h"
#include "presentation/qt/dialogs.h"

namespace erp::presentation {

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

bool guarded(QWidget* parent, const Failure& failure, const std::function<void()>& call)
{
    try {
        call();
        return true;
    } catch (...) {
        report_failure(parent, failure, std::current_exception());
    }
    return false;
}

void report_failure(QWidget* parent, const Failure& failure, const std::exception_ptr& error)
{
    if (!error) {
        return;
    }
    QString text;
    try {
        std::rethrow_exception(error);
    } catch (const core::ErpError& own) {
        if (!failure.every_failure_critical || !failure.critical_lead) {
            dialogs().warning(parent, failure.title, own.message());
            return;
        }
        text = own.message();
    } catch (const std::exception& other) {
        text = QString::fromUtf8(other.what());
    } catch (...) {
        text = QStringLiteral("bilinmeyen hata");
    }
    if (failure.critical_lead) {
        dialogs().critical(
            parent, failure.critical_title.value_or(failure.title), *failure.critical_lead + text);
    }
}

} // namespace erp::presentation
