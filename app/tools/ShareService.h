#pragma once

#include <QImage>

#include <functional>

namespace lumaveil {

// Hands an image to the system's share sheet. With no active window it presents nothing, posts
// nothing and calls the completion at once; otherwise it posts "PhotoShared" right after presenting.
// It never reports an error.
class ShareService {
public:
    using Completion = std::function<void(bool completed)>;

    virtual ~ShareService() = default;
    virtual void shareImage(const QImage& image, Completion completion = {}) = 0;

    static ShareService& shared();
    // Installs the service the app uses (the shell's sheet, or a fake in tests); nullptr restores the
    // default, which has no window to present from. The caller keeps ownership.
    static void setShared(ShareService* service);
};

// The routine the tool controllers call.
void shareImage(const QImage& image, ShareService::Completion completion = {});

}  // namespace lumaveil
