#pragma once

#include "core/exceptions.h"
#include "infrastructure/database/database.h"
#include "infrastructure/database/database_errors.h"
#include "infrastructure/database/session.h"

#include <QString>
#include <QUuid>
#include <functional>
#include <type_traits>
#include <utility>

namespace erp::presentation::adapters {

// Who acts in a unit of work: the company and the signed-in user.
struct Actor {
    QUuid company_id;
    QUuid user_id;
};

// What the user reads when another desktop's work at the same moment kept a unit of work from
// completing twice.
inline const QString kConflictText = QStringLiteral(
    "İşlem, başka bir kullanıcının aynı anda yaptığı işlemle çakıştı. Lütfen yeniden deneyin.");

// Whether a refused statement or commit is an integrity violation (SQLSTATE class 23: unique,
// foreign key, check, not-null, exclusion).
bool is_integrity_violation(const infrastructure::database::DatabaseError& error);

// The frame of every local-mode callable, in this order: the write check (writes only), the
// company and user, one unit of work (one session, committed when the operation returns,
// rolled back with the error passed on otherwise) and, for creates, an integrity violation
// replaced after the rollback by the area's BusinessRuleError. Cheap to copy: callables keep
// it by value.
template <typename Repository, typename Service> class ServiceAdapter;

class LocalAdapter {
public:
    using WriteCheck = std::function<void()>;
    using ContextSource = std::function<std::pair<QUuid, QUuid>()>;

    LocalAdapter(infrastructure::database::Database& database, WriteCheck require_write_access,
        ContextSource require_context);

    // `operation(session, actor)` in one unit of work.
    // A unit of work that lost to another desktop's twice (Database::run has run it again once)
    // is the one sentence kConflictText, never the server's text.
    template <typename Operation> decltype(auto) read(Operation&& operation) const
    {
        const Actor actor = context();
        try {
            return database_->run(
                [&](infrastructure::database::Session& session) -> decltype(auto) {
                    return std::invoke(operation, session, actor);
                });
        } catch (const infrastructure::database::DatabaseError& error) {
            if (!infrastructure::database::is_transaction_conflict(error)) {
                throw;
            }
            throw core::ConcurrencyError(kConflictText);
        }
    }

    template <typename Operation> decltype(auto) write(Operation&& operation) const
    {
        require_write_access_();
        return read(std::forward<Operation>(operation));
    }

    // A write whose integrity violation means "already used": `conflict_text` is what the
    // user reads instead of the server's refusal.
    template <typename Operation>
    decltype(auto) create(const QString& conflict_text, Operation&& operation) const
    {
        require_write_access_();
        try {
            return read(std::forward<Operation>(operation));
        } catch (const infrastructure::database::DatabaseError& error) {
            if (!is_integrity_violation(error)) {
                throw;
            }
            throw core::BusinessRuleError(conflict_text);
        }
    }

    // The adapter of one area's service (below).
    template <typename Repository, typename Service>
    ServiceAdapter<Repository, Service> over() const;

private:
    Actor context() const;

    infrastructure::database::Database* database_;
    WriteCheck require_write_access_;
    ContextSource require_context_;
};

// The adapter of one area's service: `Repository` built over the unit's session and
// `Service(repository, company id, user id)` over it, then one member called.
//
//   const auto cash = local.over<SqlCashRepository, CashService>();
//   cash.read(&CashService::get_details, id);
template <typename Repository, typename Service> class ServiceAdapter {
public:
    explicit ServiceAdapter(LocalAdapter local)
        : local_(std::move(local))
    {
    }

    template <typename Member, typename... Args>
    decltype(auto) read(Member member, Args&&... args) const
    {
        return local_.read(call(member, std::forward<Args>(args)...));
    }
    template <typename Member, typename... Args>
    decltype(auto) write(Member member, Args&&... args) const
    {
        return local_.write(call(member, std::forward<Args>(args)...));
    }
    template <typename Member, typename... Args>
    decltype(auto) create(const QString& conflict_text, Member member, Args&&... args) const
    {
        return local_.create(conflict_text, call(member, std::forward<Args>(args)...));
    }

private:
    template <typename Member, typename... Args> static auto call(Member member, Args&&... args)
    {
        // The arguments are passed as lvalues, never moved from: a unit of work that lost to
        // another desktop runs a second time with the same arguments.
        return [member, &args...](infrastructure::database::Session& session,
                   const Actor& actor) -> decltype(auto) {
            Repository repository(session);
            Service service(repository, actor.company_id, actor.user_id);
            return std::invoke(member, service, std::as_const(args)...);
        };
    }

    LocalAdapter local_;
};

template <typename Repository, typename Service>
ServiceAdapter<Repository, Service> LocalAdapter::over() const
{
    return ServiceAdapter<Repository, Service>(*this);
}

} // namespace erp::presentation::adapters
