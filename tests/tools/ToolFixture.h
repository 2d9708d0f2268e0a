/*
 * Test helpers for the tool tests: solid and three-band images, a per-channel colour match with
 * slack, a centre-pixel sampler, and a fixture built on TestPaths. SetUp gives every test an empty
 * undo-image folder. The files() and newestColour() methods then read that folder through
 * ImageSaver, so they see only what the test pushed. The state, the services and the references
 * into them are members, so each test gets its own.
 */
#pragma once

#include "editor/StateManager.h"
#include "editor/UndoHistory.h"
#include "platform/NotificationCenter.h"
#include "platform/Scheduler.h"
#include "platform/UserDefaults.h"
#include "support/TestPaths.h"
#include "support/TestServices.h"

#include <QImage>
#include <QPainter>

#include "support/ImageFixtures.h"

#include <cstdlib>

namespace tooltest {

inline const QColor red(255, 0, 0), green(0, 255, 0), blue(0, 0, 255), yellow(255, 255, 0), white(255, 255, 255);

inline QImage solid(int w, int h, QColor colour) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

using testsupport::quadrants;

// Red | green | blue thirds across.
inline QImage thirds(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    QPainter p(&image);
    p.fillRect(0, 0, w / 3, h, red);
    // The middle band takes the remainder, so every column is painted when w isn't a multiple of
    // 3: w = 10 gives bands of 3, 4 and 3 pixels, with the right band starting at x = 7.
    p.fillRect(w / 3, 0, w - 2 * (w / 3), h, green);
    p.fillRect(w - w / 3, 0, w / 3, h, blue);
    return image;
}

// History entries are JPEG: compare solid areas with a little slack.
inline bool near(QColor a, QColor b, int slack = 6) {
    return std::abs(a.red() - b.red()) <= slack && std::abs(a.green() - b.green()) <= slack &&
           std::abs(a.blue() - b.blue()) <= slack;
}

inline QColor centre(const QImage& image) { return image.pixelColor(image.width() / 2, image.height() / 2); }

// Own folders, state and services (preferences, clock, notification centre, share sheet) for every test.
class ToolFixture : public testsupport::TestPaths {
protected:
    void SetUp() override {
        TestPaths::SetUp();
        // Failing here stops a test that would otherwise count images left over from an earlier
        // test.
        ASSERT_TRUE(lumaveil::ImageSaver().listUndoImages().isEmpty());
    }

    static int files() { return int(lumaveil::ImageSaver().listUndoImages().size()); }
    static QColor newestColour() {
        const QStringList list = lumaveil::ImageSaver().listUndoImages();
        // An empty history gives an invalid QColor instead of loading a file; otherwise the centre
        // of the first listed image is sampled.
        return list.isEmpty() ? QColor() : centre(lumaveil::ImageSaver().loadUndoImage(list.front()));
    }
    void post(const QString& name) { center.post(name); }
    qint64 imageGenerated() const { return services.preferences.integer(QStringLiteral("imageGenerated")); }

    lumaveil::StateManager state;
    // The scheduler, center and share references below bind into this member, so they must stay
    // declared after it.
    testsupport::TestServices services{*defaults, testsupport::TestServices::Reach::library};
    platform::ManualScheduler& scheduler = services.scheduler;
    platform::NotificationCenter& center = services.notifications;
    testsupport::RecordingShareService& share = services.share;
};

}  // namespace tooltest
