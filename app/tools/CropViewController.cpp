/*
 * Runs the crop tool in the editor area. A set delay after the view loads, it lays out the image
 * view and starts handling tool commands; later layout passes lay it out again. A crop command
 * either cuts the current image to the preset ratio or, for Custom, opens a full-window cropper
 * with this controller as delegate. Both paths only show the result and record its size in the
 * state. An apply-crop command commits the shown image and sets the option back to Original.
 */
#include "CropViewController.h"

#include "CropRatios.h"

#include "tools/ToolCommands.h"
#include "platform/Console.h"
#include "platform/CropDialog.h"
#include "platform/CropToolbar.h"
#include "platform/Scheduler.h"

namespace lumaveil {

CropViewController::CropViewController(StateManager& state, const AppServices& services, QWidget* parent)
    : ToolController(ToolKind::crop, state, services, parent) {}

CropViewController::~CropViewController() {
    platform::consoleLine(QStringLiteral("DEBUG: CropViewController released"));
    // A cropper left open would wait for a delegate that is gone.
    if (cropper_) {
        cropper_->setDelegate(nullptr);
        cropper_->dismiss();
    }
}

void CropViewController::setCropImage(const QImage& image) { adoptImage(image); }

void CropViewController::viewDidLoad() {
    // laidOut_ is set before the first layout, so viewDidLayoutSubviews only relays out once
    // set-up has run; the scheduled call takes this as its context object.
    services().scheduler.mainAfter(setUpDelay, this, [this] {
        laidOut_ = true;
        layoutCropViews();
        observeToolNotifications();
    });
}

void CropViewController::layoutCropViews() {
    const QImage original = originalImage();
    // An image without area is treated as no image, so its ratio never divides by zero.
    imageView()->setGeometry(fittedImageRect(original.size()).toRect());
    // The geometry is always set; the view is shown only for an image with area.
    if (!original.isNull() && !original.size().isEmpty()) imageView()->show();
}

void CropViewController::handleToolCommand(ToolCommand command, const platform::Notification& notification) {
    if (command == ToolCommand::crop) crop();
    else if (command == ToolCommand::applyCrop) applyCrop();
    else ToolController::handleToolCommand(command, notification);
}

void CropViewController::crop() {
    const QImage source = stateManager().currentImage();
    // Without a current image a crop command does nothing.
    if (source.isNull()) return;
    lowerBoxesOverlay();
    if (stateManager().cropOption() == CropOption::custom) {
        // Each Custom crop makes a new cropper; cropper_ is a QPointer, so it turns null once that
        // dialog is deleted.
        auto* cropper = new platform::CropDialog(source, platform::CropConfiguration{}, new platform::CropToolbar);
        cropper->setDelegate(this);
        cropper_ = cropper;
        cropper->presentFullWindow(this);
    } else {
        // For Original, cropToRatio hands back the picked image instead of cutting, so choosing
        // Original undoes earlier preset cuts in the preview.
        const QImage result = cropToRatio(source, cropRatio(stateManager().cropOption()), stateManager());
        showPreview(result);
        // The recorded size is what the top bar's W and H read, so they follow the preview before
        // anything is applied.
        stateManager().setImageSize(QSizeF(result.size()));
    }
}

void CropViewController::applyCrop() {
    // Setting the option back to Original is passed to the commit as its callback.
    commitShownImage([this] { stateManager().setCropOption(CropOption::original); });
}

void CropViewController::cropDialogDidCrop(platform::CropDialog* cropper, const QImage& cropped, const QTransform&,
                                           const platform::CropInfo&) {
    // A free crop is shown and sized the same way as a preset result before the cropper closes.
    showPreview(cropped);
    stateManager().setImageSize(QSizeF(cropped.size()));
    cropper->dismiss();
}

// A preview is the tool's own until it is applied: the document keeps the picture the crops are cut from.
void CropViewController::showPreview(const QImage& image) { imageView()->setImage(image); }

void CropViewController::cropDialogDidCancel(platform::CropDialog* cropper) { cropper->dismiss(); }

}  // namespace lumaveil
