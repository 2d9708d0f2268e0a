/*
 * Forwards each event or action to the matching closure of the hub that the configuration holds at
 * that moment.
 */
#include "Hub.h"

#include "Config.h"

namespace quaystone {

void Hub::send(Event event) {
    const auto handler = Config::hub().onEvent;
    if (handler) handler(event);
}

void Hub::send(Action action) {
    const auto handler = Config::hub().onAction;
    if (handler) handler(action);
}

}  // namespace quaystone
