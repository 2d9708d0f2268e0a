#pragma once

#include "editor/StateManager.h"
#include "platform/HapticsSink.h"
#include "platform/Scheduler.h"
#include "platform/ZoomableImageView.h"
#include "support/FakeTextRecognizer.h"
#include "support/TestPaths.h"
#include "support/TestServices.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QGuiApplication>
#include <QPainter>

namespace testsupport {

// A 400 x 200 image with two recognised lines, and the fake recogniser that reports them:
//   "Account number 12345678"  words at (40,40,80,20) (140,40,80,20) (240,40,120,20)
//   "secret SECRET"            words at (40,120,80,20) (160,120,80,20)
// Each word's box is painted in its own grey so renderers' effects are easy to find.
inline QImage twoLineImage() {
    QImage image(400, 200, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    for (const QRect& r : {QRect(40, 40, 80, 20), QRect(140, 40, 80, 20), QRect(240, 40, 120, 20),
                           QRect(40, 120, 80, 20), QRect(160, 120, 80, 20)})
        painter.fillRect(r, QColor(60, 60, 60));
    return image;
}

// Normalised boxes (origin bottom left) of the words above in a 400 x 200 image.
inline std::vector<platform::TextObservation> twoLineObservations() {
    return {
        fakeLine("Account number 12345678", QRectF(0.1, 0.7, 0.8, 0.1),
                 {{{0, 7}, QRectF(0.1, 0.7, 0.2, 0.1)},
                  {{8, 14}, QRectF(0.35, 0.7, 0.2, 0.1)},
                  {{15, 23}, QRectF(0.6, 0.7, 0.3, 0.1)}}),
        fakeLine("secret SECRET", QRectF(0.1, 0.3, 0.8, 0.1),
                 {{{0, 6}, QRectF(0.1, 0.3, 0.2, 0.1)}, {{7, 13}, QRectF(0.4, 0.3, 0.2, 0.1)}}),
    };
}

// Per-test folders, the test's own services (a manual clock, preferences, a notification centre, a
// recorded share sheet) and a fresh editor state.
class ControllerFixture : public TestPaths {
protected:
    void SetUp() override {
        TestPaths::SetUp();
        platform::HapticsSink::shared().clear();
        QGuiApplication::clipboard()->clear();
        state.setImageHeight(200);
        state.setDetectLanguages({lumaveil::DetectLanguage::enUS});
    }

    int hapticCount(platform::HapticEvent::Kind kind) const {
        int n = 0;
        for (const auto& e : platform::HapticsSink::shared().events()) n += e.kind == kind;
        return n;
    }

    // The pointer's shape once it has moved to `point` of a zooming view's image view.
    static Qt::CursorShape pointerOver(platform::ZoomableImageView* view, QPointF point) {
        QWidget* canvas = view->imageViewWidget();
        QMouseEvent move(QEvent::MouseMove, point, canvas->mapToGlobal(point), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(canvas, &move);
        return canvas->cursor().shape();
    }

    lumaveil::StateManager state;
    TestServices services{*defaults, TestServices::Reach::library};
    platform::ManualScheduler& scheduler = services.scheduler;
    platform::NotificationCenter& center = services.notifications;
    FakeTextRecognizer recognizer{twoLineObservations()};
    RecordingShareService& share = services.share;
};

}  // namespace testsupport
