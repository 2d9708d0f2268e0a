#pragma once

#include "editor/StateManager.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

namespace platform {
class TextRecognizer;
}

namespace lumaveil {

class ScanViewController;

// Hosts the scan tool in the editor area. The controller is made once, with the host, and given the
// image once; a new image reaches the tool only through a new host.
class ScanView : public QWidget {
    Q_OBJECT
public:
    explicit ScanView(const QImage& image, StateManager& state = StateManager::shared(), QWidget* parent = nullptr);
    ScanView(const QImage& image, platform::TextRecognizer& recognizer, StateManager& state,
               QWidget* parent = nullptr);

    QImage image() const { return image_; }
    // The update step: the host keeps the value, the controller is left alone.
    void setImage(const QImage& image) { image_ = image; }
    ScanViewController* controller() const { return controller_; }

private:
    QImage image_;
    QPointer<ScanViewController> controller_;
};

}  // namespace lumaveil
