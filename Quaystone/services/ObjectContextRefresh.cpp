/*
 * Forces a full reload of cached objects by briefly making every cached row count as stale.
 */
#include "ObjectContextRefresh.h"

#include "platform/ObjectContext.h"

namespace quaystone {

void refreshFromStore(platform::ObjectContext& context) {
    context.setStalenessInterval(0);
    context.refreshAllObjects();
    context.setStalenessInterval(-1);
}

}  // namespace quaystone
