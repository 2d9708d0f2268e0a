#pragma once

#include "ToolController.h"

#include <QThreadPool>

namespace lumaveil {

// The frame tool: shows the photo inside the device of StateManager::deviceFrameOption and renders again on
// "ApplyDeviceFrame". It never writes the history; the count it publishes is always 1. A mock-up takes
// longer than a frame to draw, so it is drawn on a worker; only the newest choice is shown.
class FrameViewController : public ToolController {
    Q_OBJECT
public:
    static constexpr double canvasHeight = 2400;

    explicit FrameViewController(StateManager& state, const AppServices& services, QWidget* parent = nullptr);

    void setFrameImage(const QImage& image);
    void renderFrameImage();
    void erase() override;

    // The workers that draw the mock-ups; tests wait on it.
    static QThreadPool& renderPool();
    bool renderPending() const { return renderPending_; }

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override { layoutImageView(); }
    void handleToolCommand(ToolCommand command, const platform::Notification& notification) override;

private:
    void showMockUp(const QImage& mockUp);
    void layoutImageView();

    quint64 renderSequence_ = 0;
    bool renderPending_ = false;
};

}  // namespace lumaveil
