#pragma once

namespace platform {
class ObjectContext;
}

namespace quaystone {

// Drops every cached row of the context, so the next reads come from the store; the staleness
// interval ends at the platform default (never stale).
void refreshFromStore(platform::ObjectContext& context);

}  // namespace quaystone
