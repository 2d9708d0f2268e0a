#pragma once

#include "ToolViewController.h"

namespace lumaveil {

// The frame tool: shows the photo inside the device of StateManager::deviceFrameOption and renders again on
// "ApplyDeviceFrame". It never writes the history; the count it publishes is always 1.
class FrameViewController : public ToolViewController {
    Q_OBJECT
public:
    static constexpr double canvasHeight = 2400;

    explicit FrameViewController(StateManager& state = StateManager::shared(), QWidget* parent = nullptr);

    void setFrameImage(const QImage& image);
    void renderFrameImage();
    void erase() override;

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override { layoutImageView(); }
    void handleToolCommand(const QString& name) override;

private:
    void showMockUp(const QImage& mockUp);
    void layoutImageView();
};

}  // namespace lumaveil
