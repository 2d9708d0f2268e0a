#pragma once

#include "tools/ShareService.h"
#include "tools/ToolCommands.h"

#include <QList>

namespace testsupport {

// Stands in for the share sheet: records each image and behaves like the real routine around it,
// posting "PhotoShared" on `center`.
class RecordingShareService final : public lumaveil::ShareService {
public:
    explicit RecordingShareService(platform::NotificationCenter& center) : center_(center) {}

    void shareImage(const QImage& image, Completion completion) override {
        if (!hasWindow) {
            if (completion) completion(false);
            return;
        }
        images.append(image);
        pending = std::move(completion);
        center_.post(lumaveil::ToolNotification::photoShared);
    }

    bool hasWindow = true;
    QList<QImage> images;
    Completion pending;

private:
    platform::NotificationCenter& center_;
};

}  // namespace testsupport
