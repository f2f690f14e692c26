#pragma once

#include "infrastructure/api/erp_api_client.h"

#include <QString>
#include <functional>
#include <optional>
#include <utility>

namespace erp::presentation::adapters {

// The frame of every central-mode callable, in this order: the write check (writes only; a
// refusal sends no request), exactly one operation of the client of the central server, and
// its answer handed on. The company and the user are those of the server session the client
// holds; no company id or user id is passed. Every failure reaches the page as the client
// raises it (ErpApiError and its kinds). Cheap to copy: callables keep it by value.
//
//   const RemoteAdapter api = ...;
//   .get_details = [api](const QUuid& id) { return api.read(&ErpApiClient::cash_account_details,
//   id); }, .create_account = [api](const CashAccountFormData& form) {
//       return api.write(&ErpApiClient::create_cash_account, to_command(form)); },
class RemoteAdapter {
public:
    using Client = infrastructure::api::ErpApiClient;
    using WriteCheck = std::function<void()>;

    // `client` outlives every callable made over this adapter (the composition root owns it
    // for the run).
    RemoteAdapter(Client& client, WriteCheck require_write_access);

    // `member(client, args...)`: one request.
    template <typename Member, typename... Args>
    decltype(auto) read(Member member, Args&&... args) const
    {
        return std::invoke(member, *client_, std::forward<Args>(args)...);
    }

    // The write check first, then the request.
    template <typename Member, typename... Args>
    decltype(auto) write(Member member, Args&&... args) const
    {
        require_write_access_();
        return read(member, std::forward<Args>(args)...);
    }

    Client& client() const { return *client_; }

private:
    Client* client_;
    WriteCheck require_write_access_;
};

// The totals of a box or account from its statement, for pages that want only the totals
// back from a movement or a transfer (the server answers the statements).
template <typename Details> auto account_of(const Details& details)
{
    return details.account;
}
template <typename Details> auto accounts_of(const std::pair<Details, Details>& statements)
{
    return std::pair { statements.first.account, statements.second.account };
}

// An optional text that a dialog left empty goes as null, as the client sends every optional
// value it lacks. For the dialogs that give what was typed, an empty field as an empty text:
// the notes of a new job, a job collection and a reminder, a collection's reference, the notes
// of a goods receipt and a new user's e-mail.
inline std::optional<QString> empty_as_null(std::optional<QString> text)
{
    if (text && text->isEmpty()) {
        return std::nullopt;
    }
    return text;
}

} // namespace erp::presentation::adapters
