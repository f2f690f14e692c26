#pragma once

#include "core/exceptions.h"
#include "infrastructure/database/database.h"
#include "infrastructure/database/database_errors.h"
#include "infrastructure/database/session.h"

#include <QString>
#include <QUuid>
#include <functional>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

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

// The unique keys of a create that mean "already used" when another row holds them (their
// names in the schema, uq_...), and the area's sentence the user reads then.
struct TakenKeys {
    QString text;
    std::vector<std::string_view> constraints {};
};

// What a create reads when a row it links is not there (a foreign key the server refused).
inline const QString kMissingLinkText
    = QStringLiteral("Kaydın bağlı olduğu kayıtlardan biri bulunamadı.");

// The refusal a create's failed statement or commit reads as, thrown here: a unique violation
// of one of `keys` is BusinessRuleError with their text, a foreign-key violation NotFoundError
// kMissingLinkText. Any other failure (another key, a check, a not-null column) returns, to
// pass on unchanged.
void throw_create_refusal(
    const TakenKeys& keys, const infrastructure::database::DatabaseError& error);

// The frame of every local-mode callable, in this order: the write check (writes only), the
// company and user, one unit of work (one session, committed when the operation returns,
// rolled back with the error passed on otherwise) and, for creates, an integrity violation
// replaced after the rollback by its refusal (throw_create_refusal). Cheap to copy: callables
// keep it by value.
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

    // A write whose violation of one of `keys` means "already used": their text is what the
    // user reads instead of the server's refusal, as a missing linked row reads
    // kMissingLinkText.
    template <typename Operation>
    decltype(auto) create(const TakenKeys& keys, Operation&& operation) const
    {
        require_write_access_();
        try {
            return read(std::forward<Operation>(operation));
        } catch (const infrastructure::database::DatabaseError& error) {
            throw_create_refusal(keys, error);
            throw;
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
    decltype(auto) create(const TakenKeys& keys, Member member, Args&&... args) const
    {
        return local_.create(keys, call(member, std::forward<Args>(args)...));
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
