#pragma once

#include <functional>

namespace quaystone {

// A run-once gate. The flag is set only after the block returns, so a block that throws runs again
// next time. No lock: one gate belongs to one thread.
class Once {
public:
    Once() = default;
    virtual ~Once() = default;

    virtual bool already() const { return already_; }
    virtual void setAlready(bool already) { already_ = already; }

    virtual void runOnce(const std::function<void()>& block);

private:
    bool already_ = false;
};

}  // namespace quaystone
