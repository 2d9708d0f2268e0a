#pragma once

#include <utility>

namespace quaystone {

// The wrapper the library hangs its own operations on, so they never clash with a platform type's
// members: operations for a host type are declared on Ext<Host> (see the services' Ext<QUrl>).
// It holds a copy of the value and never changes it.
template <class Host>
struct Ext {
    Host host;
};

template <class Host>
Ext<Host> ext(Host host) {
    return Ext<Host>{std::move(host)};
}

}  // namespace quaystone
