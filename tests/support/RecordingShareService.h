#pragma once

#include "tools/ShareService.h"
#include "tools/ToolCommands.h"

#include <QList>

namespace testsupport {

// Stands in for the share sheet: records each image and behaves like the real routine around it.
class RecordingShareService final : public lumaveil::ShareService {
public:
    RecordingShareService() { setShared(this); }
    ~RecordingShareService() override { setShared(nullptr); }

    void shareImage(const QImage& image, Completion completion) override {
        if (!hasWindow) {
            if (completion) completion(false);
            return;
        }
        images.append(image);
        pending = std::move(completion);
        platform::NotificationCenter::defaultCenter().post(lumaveil::ToolNotification::photoShared);
    }

    bool hasWindow = true;
    QList<QImage> images;
    Completion pending;
};

}  // namespace testsupport
