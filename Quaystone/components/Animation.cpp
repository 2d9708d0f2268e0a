#include "Animation.h"

#include <atomic>

namespace quaystone {

namespace {
std::atomic<bool> animationsOn{true};
}

bool Animation::enabled() {
    return animationsOn.load();
}

void Animation::setEnabled(bool on) {
    animationsOn.store(on);
}

}  // namespace quaystone
