#include "application/backoffice/password_policy.h"

#include "application/common/normalize.h"
#include "core/exceptions.h"

#include <QChar>
#include <QList>
#include <algorithm>

namespace erp::application::backoffice {

namespace {

constexpr qsizetype kMinimumLength = 10;

// Besides the letter categories, characters that change under case mapping count too (Roman
// numerals, circled letters: Unicode's Other_Uppercase and Other_Lowercase). Title-case letters
// are neither.
bool is_upper(char32_t c)
{
    return QChar::isUpper(c)
        || (QChar::toLower(c) != c && QChar::category(c) != QChar::Letter_Titlecase);
}

bool is_lower(char32_t c)
{
    return QChar::isLower(c)
        || (QChar::toUpper(c) != c && QChar::category(c) != QChar::Letter_Titlecase);
}

bool is_digit(char32_t c)
{
    // Any character with a digit value: the decimal digits of every script, superscripts too.
    return QChar::digitValue(c) >= 0;
}

} // namespace

void check_password_policy(const QString& password)
{
    // No hasher can take a NUL: refused first, as every text input is.
    common::refuse_nul(password);
    const QList<uint> characters = password.toUcs4();
    const auto any = [&](auto&& predicate) {
        return std::any_of(characters.begin(), characters.end(), predicate);
    };
    if (characters.size() < kMinimumLength) {
        throw core::ValidationError("Parola en az 10 karakter olmalıdır.");
    }
    if (!any([](uint c) { return is_upper(char32_t(c)); })) {
        throw core::ValidationError("Parolada en az bir büyük harf olmalıdır.");
    }
    if (!any([](uint c) { return is_lower(char32_t(c)); })) {
        throw core::ValidationError("Parolada en az bir küçük harf olmalıdır.");
    }
    if (!any([](uint c) { return is_digit(char32_t(c)); })) {
        throw core::ValidationError("Parolada en az bir rakam olmalıdır.");
    }
}

} // namespace erp::application::backoffice
