/*
 * Stores the client's address without owning it, and takes the write check over by move.
 */
#include "presentation/qt/adapters/remote_adapter.h"

namespace erp::presentation::adapters {

RemoteAdapter::RemoteAdapter(Client& client, WriteCheck require_write_access)
    : client_(&client)
    , require_write_access_(std::move(require_write_access))
{
}

} // namespace erp::presentation::adapters
