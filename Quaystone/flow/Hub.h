#pragma once

#include <QHashFunctions>

#include <functional>

namespace quaystone {

// The library's line to its host: events it reports and screens it asks the host to present.
// One closure each, read from Config::hub() at the moment of every send; no queue, no fan-out.
struct Hub {
    enum class Event { notStarted, appLaunched, onboardEnded, reviewRequested };
    enum class Action { showOnboard, showAskRatings };

    std::function<void(Event)> onEvent = [](Event) {};
    std::function<void(Action)> onAction = [](Action) {};

    // Calls the closure installed now, synchronously on the caller's thread. The closure is copied
    // first, so a host that installs a new hub from inside it does not pull the closure from under
    // the call; an empty closure drops the value.
    static void send(Event event);
    static void send(Action action);
};

inline size_t qHash(Hub::Event e, size_t seed = 0) { return ::qHash(int(e), seed); }
inline size_t qHash(Hub::Action a, size_t seed = 0) { return ::qHash(int(a), seed); }

}  // namespace quaystone
