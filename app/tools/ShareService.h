#pragma once

#include <QImage>

#include <functional>

namespace lumaveil {

// Hands an image to the system's share sheet. With no active window it presents nothing, posts
// nothing and calls the completion at once; otherwise it posts "PhotoShared" right after presenting.
// It never reports an error. The app's start owns the one the tools use.
class ShareService {
public:
    using Completion = std::function<void(bool completed)>;

    virtual ~ShareService() = default;
    virtual void shareImage(const QImage& image, Completion completion = {}) = 0;
};

}  // namespace lumaveil
