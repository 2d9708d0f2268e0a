#pragma once

#include <QImage>
#include <QPointer>
#include <QWidget>

namespace lumaveil {

class ToolController;

// The host that the home screen puts in the editor area for any of the six tools. It makes the
// controller once, hands it the image once, and lets it know before it goes; a later image needs a new
// host (the home screen makes one).
class ToolHostView : public QWidget {
    Q_OBJECT
public:
    QImage image() const { return image_; }
    // The update step: the host keeps the value, the controller is left alone.
    void setImage(const QImage& image) { image_ = image; }
    ToolController* controller() const { return controller_; }

    // Tells the controller it is leaving the screen; also done, once, when the host is destroyed.
    void aboutToDisappear();
    ~ToolHostView() override;

protected:
    ToolHostView(const QImage& image, QWidget* parent);
    // Lays the controller, made as a child of the host, over the whole host.
    void adoptController(ToolController* controller);

private:
    QImage image_;
    QPointer<ToolController> controller_;
};

}  // namespace lumaveil
