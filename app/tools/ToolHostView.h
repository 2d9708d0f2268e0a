#pragma once

#include <QImage>
#include <QPointer>
#include <QWidget>

namespace lumaveil {

class ToolViewController;

// The host that the home screen puts in the editor area for one tool. It makes the controller once,
// hands it the image once, and lets it know before it goes; a later image needs a new host.
class ToolHostView : public QWidget {
    Q_OBJECT
public:
    QImage image() const { return image_; }
    ToolViewController* controller() const { return controller_; }

    // Tells the controller it is leaving the screen; also done, once, when the host is destroyed.
    void aboutToDisappear();
    ~ToolHostView() override;

protected:
    ToolHostView(const QImage& image, QWidget* parent);
    // Lays the controller, made as a child of the host, over the whole host.
    void adoptController(ToolViewController* controller);

private:
    QImage image_;
    QPointer<ToolViewController> controller_;
};

}  // namespace lumaveil
