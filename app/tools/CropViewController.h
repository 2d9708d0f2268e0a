#pragma once

#include "ToolController.h"

#include "platform/CropDialog.h"
#include "platform/CropDialogDelegate.h"

#include <QPointer>

namespace lumaveil {

// The crop tool: presets redraw the current image to a ratio, "Custom" opens the free cropper.
// Neither writes the history or currentImage; only the commit ("ApplyCrop") does.
class CropViewController : public ToolController, public platform::CropDialogDelegate {
    Q_OBJECT
public:
    static constexpr double setUpDelay = 1.0;  // seconds after the view loads

    explicit CropViewController(StateManager& state, const AppServices& services, QWidget* parent = nullptr);
    ~CropViewController() override;

    void setCropImage(const QImage& image);

    void crop();
    void applyCrop();

    // The cropper on screen, if any.
    platform::CropDialog* presentedCropper() const { return cropper_; }

    void cropDialogDidCrop(platform::CropDialog* cropper, const QImage& cropped, const QTransform& transform,
                           const platform::CropInfo& info) override;
    void cropDialogDidCancel(platform::CropDialog* cropper) override;

protected:
    void viewDidLoad() override;
    // After the set-up the image view follows the editor area, as the window is resized.
    void viewDidLayoutSubviews() override {
        if (laidOut_) layoutCropViews();
    }
    void handleToolCommand(ToolCommand command, const platform::Notification& notification) override;

private:
    void layoutCropViews();
    void showPreview(const QImage& image);

    QPointer<platform::CropDialog> cropper_;
    bool laidOut_ = false;
};

}  // namespace lumaveil
