#include "presentation/qt/widgets/error_display.h"

#include "core/exceptions.h"
#include "presentation/qt/dialogs.h"

namespace erp::presentation {

void show_error(QWidget* parent, const QString& title, const std::exception& error)
{
    if (const auto* own = dynamic_cast<const core::ErpError*>(&error)) {
        dialogs().warning(parent, title, own->message());
        return;
    }
    dialogs().critical(
        parent, title, QStringLiteral("İşlem tamamlanamadı: ") + QString::fromUtf8(error.what()));
}

void show_error(QWidget* parent, const QString& title, const std::exception_ptr& error)
{
    if (!error) {
        return;
    }
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& caught) {
        show_error(parent, title, caught);
    } catch (...) {
        dialogs().critical(parent, title, QStringLiteral("İşlem tamamlanamadı: bilinmeyen hata"));
    }
}

} // namespace erp::presentation
