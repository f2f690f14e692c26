// Checks the first user's password before the program is started with it: reads
// ERP_ADMIN_PASSWORD exactly as the program does and applies the program's own password rules.
// Exit status 0 when it would be accepted; otherwise 1, with the reason on standard error.
#include "application/backoffice/password_policy.h"
#include "core/exceptions.h"
#include "infrastructure/bootstrap/first_user.h"

#include <QString>
#include <iostream>
#include <optional>

int main()
{
    namespace bootstrap = erp::infrastructure::bootstrap;
    const std::optional<QString> password = bootstrap::take_admin_password_from_environment();
    if (!password) {
        std::cerr << bootstrap::missing_admin_password_message().toStdString() << std::endl;
        return 1;
    }
    try {
        erp::application::backoffice::check_password_policy(*password);
    } catch (const erp::core::ErpError& error) {
        std::cerr << error.what() << std::endl;
        return 1;
    }
    return 0;
}
