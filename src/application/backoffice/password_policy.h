#pragma once

#include <QString>

namespace erp::application::backoffice {

// The password rules, checked in order on the password exactly as typed: at least 10 characters,
// an upper-case letter, a lower-case letter and a digit. Characters are code points and are judged
// by their Unicode properties ("Ş" is upper case, "ı" lower case, "²" a digit).
// Throws ValidationError with the first rule broken; a NUL character is refused before the rules.
void check_password_policy(const QString& password);

} // namespace erp::application::backoffice
