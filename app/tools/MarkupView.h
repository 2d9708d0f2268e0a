#pragma once

#include "editor/StateManager.h"

#include <QImage>
#include <QPointer>
#include <QKeySequence>
#include <QWidget>

namespace platform {
class TextRecognizer;
}

namespace lumaveil {

class MarkupViewController;

// Hosts the markup tool in the editor area. The controller is made once, with the host, and given the
// image once; a new image reaches the tool only through a new host.
class MarkupView : public QWidget {
    Q_OBJECT
public:
    // Shows or hides the recognised boxes while the tool is on screen.
    static inline const QKeySequence showBoxesShortcut{Qt::CTRL | Qt::Key_B};

    explicit MarkupView(const QImage& image, StateManager& state = StateManager::shared(), QWidget* parent = nullptr);
    MarkupView(const QImage& image, platform::TextRecognizer& recognizer, StateManager& state,
               QWidget* parent = nullptr);

    QImage image() const { return image_; }
    // The update step: the host keeps the value, the controller is left alone.
    void setImage(const QImage& image) { image_ = image; }
    MarkupViewController* controller() const { return controller_; }

private:
    QImage image_;
    QPointer<MarkupViewController> controller_;
};

}  // namespace lumaveil
