#include "ShareService.h"

namespace lumaveil {
namespace {

// Before the shell installs its sheet there is no window to present from.
class NoWindowShareService final : public ShareService {
public:
    void shareImage(const QImage&, Completion completion) override {
        if (completion) completion(false);
    }
};

ShareService* installed = nullptr;

}  // namespace

ShareService& ShareService::shared() {
    static NoWindowShareService fallback;
    return installed ? *installed : fallback;
}

void ShareService::setShared(ShareService* service) { installed = service; }

void shareImage(const QImage& image, ShareService::Completion completion) {
    ShareService::shared().shareImage(image, std::move(completion));
}

}  // namespace lumaveil
