#pragma once

#include "core/exceptions.h"

#include <QUuid>
#include <optional>

// A party named by a record of another area (a reminder, a cash, bank or card movement), and
// the party area's not-found text, which this area and every linking one read alike.
namespace erp::application::parties {

// An unknown, removed or foreign party.
inline constexpr const char* kPartyNotFoundText = "Cari hesap bulunamadı.";

// The party an optional link names. A null id names none: `id` is then empty and the link
// always holds.
struct LinkedParty {
    std::optional<QUuid> id {};
    bool found = true;

    // NotFoundError with kPartyNotFoundText when the named party is no live party of the company.
    void require() const
    {
        if (!found) {
            throw core::NotFoundError(kPartyNotFoundText);
        }
    }
};

// Holds the named party through `lock(id)`, the area repository's lock of the party's live row
// (held to the end of the unit of work, telling whether there is one), so that a removal of the
// card either waits for the write or is seen here. Call it before the caller locks rows of its
// own: the lock order puts the party first.
template <typename Lock>
LinkedParty lock_linked_party(const std::optional<QUuid>& party_id, Lock&& lock)
{
    if (!party_id || party_id->isNull()) {
        return {};
    }
    return { .id = party_id, .found = lock(*party_id) };
}

} // namespace erp::application::parties
