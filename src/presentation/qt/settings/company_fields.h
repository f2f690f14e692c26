#pragma once

#include "application/backoffice/company_settings.h"

#include <QString>
#include <exception>
#include <optional>

class QComboBox;
class QFormLayout;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

namespace erp::presentation {

// The company form both settings pages share: the profile texts, the default currency and
// the program's theme, filled from the stored settings.
struct CompanyFields {
    QLineEdit* legal_name = nullptr;
    QLineEdit* trade_name = nullptr;
    QLineEdit* tax_office = nullptr;
    QLineEdit* tax_number = nullptr;
    QLineEdit* mersis_number = nullptr;
    QLineEdit* phone = nullptr;
    QLineEdit* email = nullptr;
    QPlainTextEdit* address = nullptr;
    QComboBox* currency = nullptr;
    QComboBox* theme = nullptr;

    // "Resmî Unvan:" to "Adres:", the address at most `address_height` pixels high.
    void add_profile_rows(QFormLayout* form, QWidget* parent, int address_height);
    // "Varsayılan Para Birimi:" and the theme under `theme_caption`: the four designs, each
    // keeping its code.
    void add_choice_rows(QFormLayout* form, QWidget* parent, const QString& theme_caption);

    // The texts (no value as empty), the currency when it is offered (else the choice stays),
    // and the design the stored theme is shown in: an older theme its mapped design, an
    // unknown one the first.
    void fill(const application::backoffice::CompanySettings& settings) const;

    QString currency_code() const;
    QString theme_code() const;
};

// The read of both settings pages: the company's settings, the roles and the users, in this
// order, off the window's thread. A failure ends it; what was read before the failure is
// kept beside it, so that the page shows that and then the failure.
template <typename Callables> auto settings_read(const Callables& callables)
{
    struct Read {
        std::optional<decltype(callables.get_settings())> settings;
        std::optional<decltype(callables.list_roles())> roles;
        std::optional<decltype(callables.list_users())> users;
        std::exception_ptr failed;
    };
    return [settings = callables.get_settings, roles = callables.list_roles,
               users = callables.list_users] {
        Read read;
        try {
            read.settings = settings();
            read.roles = roles();
            read.users = users();
        } catch (...) {
            read.failed = std::current_exception();
        }
        return read;
    };
}

} // namespace erp::presentation
