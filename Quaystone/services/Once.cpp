/*
 * Reads and sets the flag through virtual calls, so subclasses may store it.
 */
#include "services/Once.h"

namespace quaystone {

void Once::runOnce(const std::function<void()>& block) {
    if (already()) return;
    block();
    setAlready(true);
}

}  // namespace quaystone
