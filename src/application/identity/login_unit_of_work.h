#pragma once

#include "core/exceptions.h"

#include <exception>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace erp::application::identity {

// Runs one login attempt in one unit of work whose bookkeeping must outlive a refusal.
//
// `run_unit_of_work(body)` runs `body(session)` in one session and commits when `body` returns
// normally, as Database::run does. `attempt(session)` builds the service over that session and
// logs in (and may do more work of the same session). When it throws core::AuthenticationError,
// the error is held so that the unit of work commits the failed attempt (the counter and the
// lock), and is then raised again unchanged. Any other error leaves through the unit of work,
// which rolls back.
//
//   const auto user = run_login_committing_failure<Session>(
//       [&](auto&& body) { database.run(body); },
//       [&](Session& session) { ... return service.login(command); });
template <typename Session, typename RunUnitOfWork, typename Attempt>
std::invoke_result_t<Attempt&, Session&> run_login_committing_failure(
    RunUnitOfWork&& run_unit_of_work, Attempt&& attempt)
{
    using Result = std::invoke_result_t<Attempt&, Session&>;
    std::exception_ptr refusal;
    if constexpr (std::is_void_v<Result>) {
        std::forward<RunUnitOfWork>(run_unit_of_work)([&](Session& session) {
            try {
                attempt(session);
            } catch (const core::AuthenticationError&) {
                refusal = std::current_exception();
            }
        });
        if (refusal) {
            std::rethrow_exception(refusal);
        }
    } else {
        std::optional<Result> result;
        std::forward<RunUnitOfWork>(run_unit_of_work)([&](Session& session) {
            try {
                result.emplace(attempt(session));
            } catch (const core::AuthenticationError&) {
                refusal = std::current_exception();
            }
        });
        if (refusal) {
            std::rethrow_exception(refusal);
        }
        if (!result) {
            throw std::logic_error("the unit of work did not run the login");
        }
        return std::move(*result);
    }
}

} // namespace erp::application::identity
