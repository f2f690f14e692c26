#pragma once

#include <QString>
#include <stdexcept>
#include <string>

namespace erp::core {

// Root of every failure a user is meant to read. It carries one finished Turkish
// sentence; what() returns it as UTF-8, message() as a QString.
class ErpError : public std::runtime_error {
public:
    explicit ErpError(const QString& message)
        : std::runtime_error(message.toStdString())
        , message_(message)
    {
    }
    explicit ErpError(const char* message)
        : ErpError(QString::fromUtf8(message))
    {
    }
    explicit ErpError(const std::string& message)
        : ErpError(QString::fromStdString(message))
    {
    }

    const QString& message() const noexcept { return message_; }

private:
    QString message_;
};

#define ERP_DECLARE_ERROR(Name, Base)                                                              \
    class Name : public Base {                                                                     \
    public:                                                                                        \
        using Base::Base;                                                                          \
    }

ERP_DECLARE_ERROR(ValidationError, ErpError);
ERP_DECLARE_ERROR(AuthorizationError, ErpError);
ERP_DECLARE_ERROR(AuthenticationError, ErpError);
ERP_DECLARE_ERROR(NotFoundError, ErpError);
// Another desktop's work at the same moment kept this one from completing (a deadlock or a
// serialization failure that ran again and failed again).
ERP_DECLARE_ERROR(ConcurrencyError, ErpError);
ERP_DECLARE_ERROR(BusinessRuleError, ErpError);

#undef ERP_DECLARE_ERROR

// Mixed into an error of a change that may or may not have been carried out (the central
// server's answer never came): a screen must not offer the same change again as if it had not.
class UnknownOutcome {
public:
    virtual ~UnknownOutcome() = default;
};

} // namespace erp::core
